// The language server in process, for the tests of its features: the server's
// own message handling and features, answered on the caller's thread with the
// diagnostics worked out at once, so that no pipe or process is needed and the
// tests run wherever the tool is built (under Wine too). The same calls as the
// pipe client of LspClient.h, for the tests written against either.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "lsp/Protocol.h"
#include "lsp/Scheduler.h"
#include "lsp/Server.h"

namespace testing_lsp {

using Json = Sonalith::Lsp::Json;

class InProcessClient {
  public:
    InProcessClient() : diagnoser_(sent_), server_(sent_, diagnoser_, cancellations_, "test") {}

    void notify(const std::string& method, const Json& params) {
        handle({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
    }
    // The answer to a request sent now; notifications sent before it are kept
    // for diagnostics().
    Json request(const std::string& method, const Json& params) {
        const int id = nextId_++;
        Json message{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
        if (!params.is_null())
            message["params"] = params;
        handle(message);
        while (!sent_.messages.empty()) {
            Json reply = std::move(sent_.messages.front());
            sent_.messages.pop_front();
            if (reply.contains("id") && !reply.contains("method")) {
                EXPECT_EQ(reply["id"], id) << reply.dump();
                return reply;
            }
            notifications_.push_back(std::move(reply));
        }
        return Json{{"no answer", method}};
    }
    Json initialize(const Json& capabilities = Json::object()) {
        Json reply =
            request("initialize",
                    {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", capabilities}});
        notify("initialized", Json::object());
        return reply;
    }
    // The diagnostics published for uri at version; none if they were not.
    std::optional<Json> diagnostics(const std::string& uri, int version) {
        while (!sent_.messages.empty()) {
            notifications_.push_back(std::move(sent_.messages.front()));
            sent_.messages.pop_front();
        }
        while (!notifications_.empty()) {
            Json message = std::move(notifications_.front());
            notifications_.pop_front();
            if (message["method"] == "textDocument/publishDiagnostics" &&
                message["params"]["uri"] == uri &&
                message["params"].value("version", -1) == version)
                return message["params"]["diagnostics"];
        }
        return std::nullopt;
    }

  private:
    struct Recorder : Sonalith::Lsp::Sender {
        void send(const Json& message) override { messages.push_back(message); }
        std::deque<Json> messages;
    };
    void handle(const Json& message) { server_.handle(Sonalith::Lsp::serialized(message)); }

    Recorder sent_;
    Sonalith::Lsp::ImmediateDiagnoser diagnoser_;
    Sonalith::Lsp::Cancellations cancellations_;
    Sonalith::Lsp::Server server_;
    std::deque<Json> notifications_;
    int nextId_ = 1;
};

}  // namespace testing_lsp
