// The server's state and its answer to each message, one message at a time in
// the order they came: the lifecycle (initialize, shutdown, exit), the open
// documents, and the requests of the editor's features. It starts no thread;
// the session around it reads the input, and diagnostics are computed where
// the Diagnoser says; a request on a version takes the Diagnoser's reading of
// it.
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
#include "lsp/Scheduler.h"

namespace Sonalith::Lsp {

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
    Server(Sender& sender, Diagnoser& diagnoser, Cancellations& cancellations, std::string version);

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
    // lint's findings on that analysis's text.
    Findings findingsOf(const Analysis& analysis);

    Sender& sender_;
    Diagnoser& diagnoser_;
    Cancellations& cancellations_;
    std::string version_;
    bool initialized_ = false;  // initialize answered
    bool shutdown_ = false;
    bool exited_ = false;
    Encoding encoding_;
    Documents documents_;
    // Made here only when the diagnoser has none for the open text.
    struct Cached {
        Text text;
        std::shared_ptr<const Analysis> analysis;
        Findings findings;
    };
    std::map<std::string, Cached> analyses_;
};

}  // namespace Sonalith::Lsp
