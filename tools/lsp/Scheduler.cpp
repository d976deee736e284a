/*
 * Reads and lints each scheduled version of a document, publishes the diagnostics and shares the
 * results with requests. A version is announced with expect, its reading and findings are stored
 * with keep as each is ready, and a request blocks in wait until it has what it needs, the text is
 * replaced or forgotten, or the work is given up. The background diagnoser hands jobs to one
 * worker and uses serial numbers to drop outdated ones. Judgements and the worker's queue have
 * separate mutexes, which are not held at the same time.
 */
#include "lsp/Scheduler.h"

#include "lsp/Features.h"

namespace Sonalith::Lsp {

void Judgements::expect(const std::string& uri, const Text& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Replacing the whole entry drops the results of the old text. The notification below then
        // wakes requests that still wait for that text, and they leave with null.
        entries_[uri] = Entry{text, nullptr, nullptr, false};
    }
    changed_.notify_all();
}

void Judgements::keep(const std::string& uri, const Text& text,
                      std::shared_ptr<const Analysis> analysis) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry& entry = entries_[uri];
        // A late result for a text that is no longer the newest is dropped here, so an entry does
        // not mix two versions.
        if (entry.text != text)
            return;
        entry.analysis = std::move(analysis);
    }
    changed_.notify_all();
}

void Judgements::keep(const std::string& uri, const Text& text, Findings findings) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry& entry = entries_[uri];
        if (entry.text != text)
            return;
        entry.findings = std::move(findings);
    }
    changed_.notify_all();
}

void Judgements::giveUp(const std::string& uri, const Text& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry& entry = entries_[uri];
        if (entry.text != text)
            return;
        // Results already kept stay: if lint fails after the reading was stored, analysis still
        // returns the reading and findings returns null.
        entry.givenUp = true;
    }
    changed_.notify_all();
}

void Judgements::forget(const std::string& uri) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.erase(uri);
    }
    changed_.notify_all();
}

// Must be called with mutex_ held. The returned pointer is into entries_ and is good only while
// the lock is held, so callers copy the shared pointer out before they return.
template <class Ready>
const Judgements::Entry* Judgements::wait(std::unique_lock<std::mutex>& lock,
                                          const std::string& uri, const Text& text, Ready ready) {
    for (;;) {
        // Looked up anew after each wake, since the entry may have been erased or replaced while
        // the lock was released.
        const auto found = entries_.find(uri);
        if (found == entries_.end() || found->second.text != text)
            return nullptr;
        // An entry that was given up is returned even without the result, so its field can be null
        // and the caller then does the work itself.
        if (ready(found->second) || found->second.givenUp)
            return &found->second;
        changed_.wait(lock);
    }
}

std::shared_ptr<const Analysis> Judgements::analysis(const std::string& uri, const Text& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    const Entry* entry =
        wait(lock, uri, text, [](const Entry& e) { return e.analysis != nullptr; });
    return entry ? entry->analysis : nullptr;
}

Findings Judgements::findings(const std::string& uri, const Text& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    const Entry* entry =
        wait(lock, uri, text, [](const Entry& e) { return e.findings != nullptr; });
    return entry ? entry->findings : nullptr;
}

namespace {

Json cleared(const std::string& uri) {
    // An empty list makes the client remove the diagnostics it shows for the document.
    return notification("textDocument/publishDiagnostics",
                        {{"uri", uri}, {"diagnostics", Json::array()}});
}

}  // namespace

void ImmediateDiagnoser::schedule(const std::string& uri, const Json& version, Text text,
                                  Encoding encoding) {
    judgements_.expect(uri, text);
    try {
        const auto analysis = std::make_shared<const Analysis>(uri, text, encoding);
        judgements_.keep(uri, text, analysis);
        // The stop test is constantly false, so the lint runs to its end and its result is taken
        // without a check.
        const Findings findings = std::make_shared<const std::vector<Tool::LintFinding>>(
            *Tool::lintReading(analysis->reading(), [] { return false; }));
        judgements_.keep(uri, text, findings);
        sender_.send(notification("textDocument/publishDiagnostics",
                                  diagnostics(*analysis, *findings, version)));
    } catch (const std::exception&) {
        // Without this, a later request for the text would wait for a result that nobody is going
        // to deliver.
        judgements_.giveUp(uri, text);
        throw;
    }
}

void ImmediateDiagnoser::forget(const std::string& uri) {
    judgements_.forget(uri);
    sender_.send(cleared(uri));
}

BackgroundDiagnoser::BackgroundDiagnoser(Sender& sender)
    : sender_(sender), worker_([this] { run(); }) {}

BackgroundDiagnoser::~BackgroundDiagnoser() {
    {
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep. A job being judged still runs to its end before join returns; jobs that
        // wait are dropped.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void BackgroundDiagnoser::schedule(const std::string& uri, const Json& version, Text text,
                                   Encoding encoding) {
    // Must come before the job is queued. Otherwise the worker could offer its results before the
    // entry exists, keep would drop them, and requests would wait for them in vain.
    judgements_.expect(uri, text);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // One counter serves all documents. If a text gets serial 7 and the next version of it
        // serial 8, latest_ holds 8 and the job with 7 is stale; if that job had not started, the
        // new one replaces it in pending_.
        const std::uint64_t serial = ++serial_;
        latest_[uri] = serial;
        pending_[uri] = Job{serial, version, std::move(text), encoding};
    }
    wake_.notify_one();
}

void BackgroundDiagnoser::forget(const std::string& uri) {
    judgements_.forget(uri);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.erase(uri);
        latest_[uri] = ++serial_;  // whatever runs now is stale
    }
    // By now latest_ has moved on, so a result of the worker went out before this message or is
    // not sent at all.
    sender_.send(cleared(uri));
}

// Takes mutex_ itself, so it must not be called with that lock held.
bool BackgroundDiagnoser::stale(const std::string& uri, std::uint64_t serial) {
    std::lock_guard<std::mutex> lock(mutex_);
    return latest_[uri] != serial;
}

bool BackgroundDiagnoser::judge(const std::string& uri, const Job& job, Json& params) {
    // Dropped as soon as a newer version comes: the reading and lint stop
    // every few thousand elements or between checks, and what follows is not
    // done.
    const auto stop = [&] { return stale(uri, job.serial); };
    const auto analysis = Analysis::make(uri, job.text, job.encoding, stop);
    if (!analysis)
        return false;
    // Kept before the lint starts, so requests that need only the reading do not wait for the
    // findings.
    judgements_.keep(uri, job.text, analysis);
    auto found = Tool::lintReading(analysis->reading(), stop);
    if (!found || stop())
        return false;
    const Findings findings =
        std::make_shared<const std::vector<Tool::LintFinding>>(std::move(*found));
    judgements_.keep(uri, job.text, findings);
    params = diagnostics(*analysis, *findings, job.version);
    return true;
}

void BackgroundDiagnoser::run() {
    for (;;) {
        std::string uri;
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
            if (stopping_)
                return;
            // Jobs are taken in the order of their uris, not of their arrival. The job leaves the
            // map before the lock is released, so a newer version can queue under the same uri
            // meanwhile.
            uri = pending_.begin()->first;
            job = std::move(pending_.begin()->second);
            pending_.erase(pending_.begin());
        }
        Json params;
        try {
            if (!judge(uri, job, params))
                continue;
        } catch (const std::exception&) {
            // Out of memory: a request on this version reads it itself, and
            // the next change tries again.
            judgements_.giveUp(uri, job.text);
            continue;
        }
        // Sent under the lock, so that a later version's forget or result
        // cannot overtake it.
        std::lock_guard<std::mutex> lock(mutex_);
        // Checked once more, because a newer version may have come after judge looked last. The
        // sender runs with mutex_ held here and must not call back into this diagnoser.
        if (latest_[uri] == job.serial)
            sender_.send(notification("textDocument/publishDiagnostics", std::move(params)));
    }
}

}  // namespace Sonalith::Lsp
