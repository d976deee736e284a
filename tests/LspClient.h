// A small language server client for the tests: starts `sonalith lsp` with
// pipes for its standard input and output, frames and sends messages, and
// reads the server's messages, keeping notifications apart from answers.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_lsp {

using Json = nlohmann::json;

inline std::string framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class Client {
  public:
    // environment: extra NAME=value entries for the server.
    explicit Client(const std::vector<std::string>& environment = {}) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
            throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
                close(fd);
            for (const std::string& entry : environment)
                putenv(const_cast<char*>(entry.c_str()));
            execl(SONALITH_TOOL, SONALITH_TOOL, "lsp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        toServer_ = in[1];
        fromServer_ = out[0];
        errors_ = err[0];
        signal(SIGPIPE, SIG_IGN);
    }
    // The server ends at the end of its input; a sanitizer's report (a leak
    // at exit, an error) shows as another status.
    ~Client() {
        if (pid_ > 0 && !waited_) {
            const int status = exitStatus();
            EXPECT_TRUE(status == 0 || status == 1) << "the server ended with status " << status;
            if (status == -1) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (fromServer_ >= 0)
            close(fromServer_);
        close(errors_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void sendRaw(const std::string& bytes) {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = write(toServer_, bytes.data() + written, bytes.size() - written);
            if (n <= 0)
                return;
            written += static_cast<std::size_t>(n);
        }
    }
    void send(const Json& message) { sendRaw(framed(message.dump())); }
    void notify(const std::string& method, const Json& params) {
        send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
    }
    // Sends a request and returns its id.
    int ask(const std::string& method, const Json& params) {
        const int id = nextId_++;
        Json message{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
        if (!params.is_null())
            message["params"] = params;
        send(message);
        return id;
    }
    void closeInput() {
        if (toServer_ >= 0) {
            close(toServer_);
            toServer_ = -1;
        }
    }

    // The next message with an id (an answer); notifications that come first
    // are kept for notifications(). None when the server ends or 60 s pass.
    std::optional<Json> answer() {
        for (;;) {
            std::optional<Json> message = next();
            if (!message)
                return std::nullopt;
            if (message->contains("id") && !message->contains("method"))
                return message;
            notifications_.push_back(std::move(*message));
        }
    }
    // The answer to a request sent now.
    Json request(const std::string& method, const Json& params) {
        const int id = ask(method, params);
        std::optional<Json> reply = answer();
        if (!reply)
            return Json{{"no answer", method}};
        EXPECT_EQ((*reply)["id"], id) << reply->dump();
        return *reply;
    }
    Json initialize(const Json& capabilities = Json::object()) {
        Json reply =
            request("initialize",
                    {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", capabilities}});
        notify("initialized", Json::object());
        return reply;
    }

    // The diagnostics published for uri at version, waiting for them; the
    // publications for other versions before it are dropped.
    std::optional<Json> diagnostics(const std::string& uri, int version) {
        for (;;) {
            while (!notifications_.empty()) {
                Json message = std::move(notifications_.front());
                notifications_.pop_front();
                if (message["method"] == "textDocument/publishDiagnostics" &&
                    message["params"]["uri"] == uri) {
                    published_.push_back(message["params"].value("version", -1));
                    if (message["params"].value("version", -1) == version)
                        return message["params"]["diagnostics"];
                }
            }
            std::optional<Json> message = next();
            if (!message)
                return std::nullopt;
            notifications_.push_back(std::move(*message));
        }
    }
    // The versions of every publication diagnostics() has passed.
    const std::vector<int>& published() const { return published_; }

    // The client stops reading: the server's writes fail from now on.
    void closeOutput() {
        close(fromServer_);
        fromServer_ = -1;
    }

    // The server's exit status, after its input is closed (unless asked not
    // to); -1 if it does not end.
    int exitStatus(bool closingInput = true) {
        if (closingInput)
            closeInput();
        int status = 0;
        for (int i = 0; i < 6000; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10 * 1000);
        }
        return -1;
    }
    std::string errors() {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(errors_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

  private:
    // One whole message from the server, none at its end or after 60 s.
    std::optional<Json> next() {
        for (;;) {
            const std::size_t headerEnd = buffer_.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                const std::string header = buffer_.substr(0, headerEnd);
                const std::size_t length = std::stoul(header.substr(header.find(':') + 1));
                if (buffer_.size() >= headerEnd + 4 + length) {
                    Json message = Json::parse(buffer_.substr(headerEnd + 4, length));
                    buffer_.erase(0, headerEnd + 4 + length);
                    return message;
                }
            }
            pollfd ready{fromServer_, POLLIN, 0};
            if (poll(&ready, 1, 60 * 1000) <= 0)
                return std::nullopt;
            char chunk[65536];
            const ssize_t n = read(fromServer_, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    bool waited_ = false;
    int toServer_ = -1, fromServer_ = -1, errors_ = -1;
    int nextId_ = 1;
    std::string buffer_;
    std::deque<Json> notifications_;
    std::vector<int> published_;
};

}  // namespace testing_lsp
