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
#include <signal.h>
#include <unistd.h>
#endif

#include "lsp/Analysis.h"
#include "lsp/Features.h"
#include "lsp/Framing.h"
#include "lsp/Scheduler.h"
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
        while (!gone_ && written < bytes.size()) {
            const long n = writeSome(fd_, bytes.data() + written, bytes.size() - written);
            if (n <= 0)
                gone_ = true;  // the client closed its end: nothing more reaches it
            else
                written += static_cast<std::size_t>(n);
        }
    }
    bool gone() {
        std::lock_guard<std::mutex> lock(mutex_);
        return gone_;
    }

  private:
    int fd_;
    std::mutex mutex_;
    bool gone_ = false;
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
#if !defined(_WIN32)
    // A client that goes away closes the pipe we write to: a write then fails,
    // and the server ends as for the end of its input, instead of dying of
    // the signal.
    ::signal(SIGPIPE, SIG_IGN);
#endif
    StreamSender sender(out);
    const auto input = std::make_shared<Input>();
    Inbox& inbox = input->inbox;
    int status = 1;
    {
        BackgroundDiagnoser diagnoser(sender);
        Server server(sender, diagnoser, input->cancellations, version);
        std::thread reader([input, in] { readInput(in, *input); });
        while (std::optional<std::string> body = inbox.take()) {
            try {
                server.handle(*body);
            } catch (const std::exception&) {
                // Memory ran out on this message; the server goes on with the next.
            }
            if (server.exited() || sender.gone())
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
