// Where each version of an open document is read and judged: the diagnoser
// reads it with positions, publishes lint's findings on that reading, and
// keeps both, so that the requests on the same version take them instead of
// reading and linting the text again.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lint/Lint.h"
#include "lsp/Analysis.h"
#include "lsp/Documents.h"
#include "lsp/Protocol.h"

namespace Sonalith::Lsp {

using Findings = std::shared_ptr<const std::vector<Tool::LintFinding>>;

// The reading and the findings of each document's newest version, as the
// diagnoser makes them. A request on that version waits for them while the
// diagnoser works, and gets none for any other text (then it makes its own).
class Judgements {
  public:
    // text is the newest version: the diagnoser judges it next.
    void expect(const std::string& uri, const Text& text);
    void keep(const std::string& uri, const Text& text, std::shared_ptr<const Analysis> analysis);
    void keep(const std::string& uri, const Text& text, Findings findings);
    // The diagnoser will not judge text (it ran out of memory).
    void giveUp(const std::string& uri, const Text& text);
    void forget(const std::string& uri);

    // The reading of exactly this text, or null.
    std::shared_ptr<const Analysis> analysis(const std::string& uri, const Text& text);
    // lint's findings on exactly this text, or null.
    Findings findings(const std::string& uri, const Text& text);

  private:
    struct Entry {
        Text text;
        std::shared_ptr<const Analysis> analysis;
        Findings findings;
        bool givenUp = false;
    };
    // The entry of text once what ready asks of it is there, or null.
    template <class Ready>
    const Entry* wait(std::unique_lock<std::mutex>& lock, const std::string& uri, const Text& text,
                      Ready ready);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Entry> entries_;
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
    Judgements& judgements() { return judgements_; }

  protected:
    Judgements judgements_;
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

// One worker: for each document only the newest version waits, and a result
// is sent only if no newer version was scheduled while it was worked out.
class BackgroundDiagnoser : public Diagnoser {
  public:
    explicit BackgroundDiagnoser(Sender& sender);
    ~BackgroundDiagnoser() override;

    void schedule(const std::string& uri, const Json& version, Text text,
                  Encoding encoding) override;
    void forget(const std::string& uri) override;

  private:
    struct Job {
        std::uint64_t serial;
        Json version;
        Text text;
        Encoding encoding;
    };
    bool stale(const std::string& uri, std::uint64_t serial);
    void run();
    // Reads and lints one job; false when it went stale on the way.
    bool judge(const std::string& uri, const Job& job, Json& params);

    Sender& sender_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Job> pending_;
    std::map<std::string, std::uint64_t> latest_;
    std::uint64_t serial_ = 0;
    bool stopping_ = false;
    std::thread worker_;  // last: starts once the rest is built
};

}  // namespace Sonalith::Lsp
