// The server's state and its answer to each message, one message at a time in
// the order they came: the lifecycle (initialize, shutdown, exit), the open
// documents, and the requests of the editor's features. It starts no thread;
// the session around it reads the input, and diagnostics are computed where
// the Diagnoser says.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "lint/Lint.h"
#include "lsp/Analysis.h"
#include "lsp/Documents.h"
#include "lsp/Protocol.h"

namespace Sonalith::Lsp {

// lint's findings on the texts it has run on, one per document: the worker
// that publishes diagnostics keeps them, and the quick fixes for the same text
// take them instead of linting it again (on a 20 MB file, most of a second).
class LintResults {
  public:
    using List = std::shared_ptr<const std::vector<Tool::LintFinding>>;
    void keep(const std::string& uri, const Text& text, List findings);
    // The findings on exactly this text, or null.
    List find(const std::string& uri, const Text& text);
    // The findings on this text, from lint now if they are not kept.
    List of(const std::string& uri, const Text& text);
    void forget(const std::string& uri);

  private:
    std::mutex mutex_;
    std::map<std::string, std::pair<Text, List>> kept_;
};

// Works out and publishes the diagnostics of a document version. schedule may
// return before they are sent; a version scheduled later makes an earlier one
// stale, and its diagnostics are then never sent.
class Diagnoser {
  public:
    virtual ~Diagnoser() = default;
    virtual void schedule(const std::string& uri, const Json& version, Text text,
                          Encoding encoding) = 0;
    // The document is closed: its diagnostics are cleared, pending work dropped.
    virtual void forget(const std::string& uri) = 0;
};

// Computes and sends at once, on the caller's thread.
class ImmediateDiagnoser : public Diagnoser {
  public:
    explicit ImmediateDiagnoser(Sender& sender) : sender_(sender) {}
    void schedule(const std::string& uri, const Json& version, Text text,
                  Encoding encoding) override;
    void forget(const std::string& uri) override;

  private:
    Sender& sender_;
};

// The ids of requests the client cancelled before their answer; filled by
// whoever reads the input (possibly ahead of the server), read by the server.
class Cancellations {
  public:
    void add(const Json& id);
    // True, once, for a cancelled id.
    bool take(const Json& id);

  private:
    std::mutex mutex_;
    std::set<std::string> ids_;
};

class Server {
  public:
    // version: the tool's, for the client's log.
    Server(Sender& sender, Diagnoser& diagnoser, Cancellations& cancellations, LintResults& results,
           std::string version);

    // One message's body, as framed.
    void handle(std::string_view body);

    bool exited() const { return exited_; }
    // 0 after shutdown then exit, 1 for an exit without shutdown.
    int exitCode() const { return shutdown_ ? 0 : 1; }
    bool shutdownReceived() const { return shutdown_; }

  private:
    void request(const Json& id, const std::string& method, const Json& params);
    void notified(const std::string& method, const Json& params);

    Json initialize(const Json& params);
    // The analysis of the open document a request names, null when not open.
    std::shared_ptr<const Analysis> analysisOf(const Json& params);

    Sender& sender_;
    Diagnoser& diagnoser_;
    Cancellations& cancellations_;
    LintResults& results_;
    std::string version_;
    bool initialized_ = false;  // initialize answered
    bool shutdown_ = false;
    bool exited_ = false;
    Encoding encoding_ = Encoding::kUtf16;
    Documents documents_;
    struct Cached {
        Text text;
        std::shared_ptr<const Analysis> analysis;
    };
    std::map<std::string, Cached> analyses_;
};

}  // namespace Sonalith::Lsp
