#include "lsp/Session.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include "lsp/Analysis.h"
#include "lsp/Features.h"
#include "lsp/Framing.h"
#include "lsp/Server.h"

namespace Sonalith::Lsp {

namespace {

#if defined(_WIN32)
long readSome(int fd, char* buffer, unsigned size) {
    return _read(fd, buffer, size);
}
long writeSome(int fd, const char* bytes, std::size_t size) {
    return _write(fd, bytes, static_cast<unsigned>(size > 1u << 30 ? 1u << 30 : size));
}
#else
long readSome(int fd, char* buffer, unsigned size) {
    return static_cast<long>(::read(fd, buffer, size));
}
long writeSome(int fd, const char* bytes, std::size_t size) {
    return static_cast<long>(::write(fd, bytes, size));
}
#endif

class StreamSender : public Sender {
  public:
    explicit StreamSender(int fd) : fd_(fd) {}
    void send(const Json& message) override {
        const std::string bytes = frame(serialized(message));
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t written = 0;
        while (written < bytes.size()) {
            const long n = writeSome(fd_, bytes.data() + written, bytes.size() - written);
            if (n <= 0)
                return;  // the client is gone; the end of its input follows
            written += static_cast<std::size_t>(n);
        }
    }

  private:
    int fd_;
    std::mutex mutex_;
};

// Message bodies from the reading thread to the server, then the end.
class Inbox {
  public:
    void put(std::string body) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            bodies_.push_back(std::move(body));
        }
        ready_.notify_one();
    }
    void close(std::optional<std::string> why) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
            why_ = std::move(why);
        }
        ready_.notify_one();
    }
    // The next body; none once the input has ended and every body was taken.
    std::optional<std::string> take() {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return closed_ || !bodies_.empty(); });
        if (bodies_.empty())
            return std::nullopt;
        std::string body = std::move(bodies_.front());
        bodies_.pop_front();
        return body;
    }
    std::optional<std::string> why() {
        std::lock_guard<std::mutex> lock(mutex_);
        return why_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> bodies_;
    bool closed_ = false;
    std::optional<std::string> why_;  // a framing error, after the end
};

// One worker: for each document only the newest version waits, and a result
// is sent only if no newer version was scheduled while it was worked out.
class BackgroundDiagnoser : public Diagnoser {
  public:
    BackgroundDiagnoser(Sender& sender, LintResults& results)
        : sender_(sender), results_(results), worker_([this] { run(); }) {}
    ~BackgroundDiagnoser() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }

    void schedule(const std::string& uri, const Json& version, Text text,
                  Encoding encoding) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const std::uint64_t serial = ++serial_;
            latest_[uri] = serial;
            pending_[uri] = Job{serial, version, std::move(text), encoding};
        }
        wake_.notify_one();
    }

    void forget(const std::string& uri) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_.erase(uri);
            latest_[uri] = ++serial_;  // whatever runs now is stale
        }
        sender_.send(notification("textDocument/publishDiagnostics",
                                  {{"uri", uri}, {"diagnostics", Json::array()}}));
    }

  private:
    bool stale(const std::string& uri, std::uint64_t serial) {
        std::lock_guard<std::mutex> lock(mutex_);
        return latest_[uri] != serial;
    }

    struct Job {
        std::uint64_t serial;
        Json version;
        Text text;
        Encoding encoding;
    };

    void run() {
        for (;;) {
            std::string uri;
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
                if (stopping_)
                    return;
                uri = pending_.begin()->first;
                job = std::move(pending_.begin()->second);
                pending_.erase(pending_.begin());
            }
            Json params;
            try {
                // Dropped as soon as a newer version comes: lint stops
                // while it reads or between its checks, and what follows it
                // is not done.
                auto found = Tool::lintBytes(*job.text, [&] { return stale(uri, job.serial); });
                if (!found || stale(uri, job.serial))
                    continue;
                const auto findings =
                    std::make_shared<const std::vector<Tool::LintFinding>>(std::move(*found));
                results_.keep(uri, job.text, findings);
                const Analysis analysis(uri, std::move(job.text), job.encoding);
                params = diagnostics(analysis, *findings, job.version);
            } catch (const std::exception&) {
                continue;  // out of memory: the next change tries again
            }
            // Sent under the lock, so that a later version's forget or result
            // cannot overtake it.
            std::lock_guard<std::mutex> lock(mutex_);
            if (latest_[uri] == job.serial)
                sender_.send(notification("textDocument/publishDiagnostics", std::move(params)));
        }
    }

    Sender& sender_;
    LintResults& results_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Job> pending_;
    std::map<std::string, std::uint64_t> latest_;
    std::uint64_t serial_ = 0;
    bool stopping_ = false;
    std::thread worker_;  // last: starts once the rest is built
};

// What the reading thread shares with the server; owned by both, so that a
// thread left reading (on Windows) never outlives it.
struct Input {
    Inbox inbox;
    Cancellations cancellations;
    std::mutex mutex;
    bool stop = false;

    bool stopped() {
        std::lock_guard<std::mutex> lock(mutex);
        return stop;
    }
};

// Reads until the end of the input, a framing error or stop.
void readInput(int in, Input& input) {
    Inbox& inbox = input.inbox;
    Frames frames;
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        if (input.stopped())
            break;
#if !defined(_WIN32)
        pollfd ready{in, POLLIN, 0};
        const int polled = ::poll(&ready, 1, 100);
        if (polled == 0)
            continue;
        if (polled < 0) {
            inbox.close(std::nullopt);
            return;
        }
#endif
        const long n = readSome(in, &buffer[0], static_cast<unsigned>(buffer.size()));
        if (n <= 0)
            break;
        frames.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        // Every cancellation of what this read brought is noted before any of
        // its requests reaches the server, so that a request cancelled in the
        // same write is never answered, however fast the server takes them.
        std::vector<std::string> bodies;
        while (std::optional<std::string> body = frames.next()) {
            if (body->find("$/cancelRequest") != std::string::npos) {
                const Json message = Json::parse(*body, nullptr, false);
                if (message.is_object() && message.value("method", "") == "$/cancelRequest" &&
                    message.contains("params") && message["params"].is_object() &&
                    message["params"].contains("id"))
                    input.cancellations.add(message["params"]["id"]);
            }
            bodies.push_back(std::move(*body));
        }
        for (std::string& body : bodies)
            inbox.put(std::move(body));
        if (frames.error()) {
            inbox.close(frames.error()->message);
            return;
        }
    }
    inbox.close(std::nullopt);
}

}  // namespace

int serve(int in, int out, const std::string& version) {
#if defined(_WIN32)
    _setmode(in, _O_BINARY);
    _setmode(out, _O_BINARY);
#endif
    StreamSender sender(out);
    const auto input = std::make_shared<Input>();
    Inbox& inbox = input->inbox;
    int status = 1;
    {
        LintResults results;
        BackgroundDiagnoser diagnoser(sender, results);
        Server server(sender, diagnoser, input->cancellations, results, version);
        std::thread reader([input, in] { readInput(in, *input); });
        while (std::optional<std::string> body = inbox.take()) {
            try {
                server.handle(*body);
            } catch (const std::exception&) {
                // Memory ran out on this message; the server goes on with the next.
            }
            if (server.exited())
                break;
        }
        {
            std::lock_guard<std::mutex> lock(input->mutex);
            input->stop = true;
        }
#if defined(_WIN32)
        // A read on a console or pipe cannot be interrupted here: the thread
        // ends with the process.
        reader.detach();
#else
        reader.join();
#endif
        if (server.exited())
            status = server.exitCode();
        else if (inbox.why())
            status = 1;
        else
            status = server.shutdownReceived() ? 0 : 1;
    }
    if (inbox.why()) {
        const std::string line = "sonalith lsp: " + *inbox.why() + "\n";
        writeSome(2, line.data(), line.size());
    }
    return status;
}

}  // namespace Sonalith::Lsp
