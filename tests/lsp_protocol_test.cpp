// sonalith lsp over pipes: diagnostics as the buffer changes, positions in
// both encodings, and the protocol's lifecycle and error paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "LspClient.h"
#include "TestFiles.h"
#include "ToolRunner.h"

namespace {

using testing_lsp::Client;
using testing_lsp::framed;
using testing_lsp::Json;

const char* const kUri = "file:///work/draft.xml";

// A fault after multibyte characters and a tab on its line.
const std::string kDraft =
    "<device_data>\n"
    "  <!-- ✓ réglé -->\n"
    "  <xml_version value=\"2.2\"/>\n"
    "  <constant><f fs_48000=\"48000\"/></constant>\n"
    "  <endpoint type=\"é🎧\"\toperating_mode=\"stereo\" brand=\"B\" model=\"M\" x=1>\n"
    "    <profile type=\"music\"><tuning-cpp/></profile>\n"
    "  </endpoint>\n"
    "</device_data>\n";

std::size_t offsetOf(const std::string& text, std::size_t line, std::size_t column) {
    std::size_t offset = 0;
    for (std::size_t i = 1; i < line; ++i)
        offset = text.find('\n', offset) + 1;
    return offset + column - 1;
}

// Counted by code points, apart from the server's own counting.
Json positionAt(const std::string& text, std::size_t offset, bool utf8) {
    std::size_t line = 0, character = 0;
    for (std::size_t i = 0; i < offset;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line, character = 0, ++i;
            continue;
        }
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        character += utf8 ? length : (length == 4 ? 2 : 1);
        i += length;
    }
    return {{"line", line}, {"character", character}};
}

void open(Client& client, const std::string& text, int version = 1) {
    client.notify("textDocument/didOpen",
                  {{"textDocument",
                    {{"uri", kUri}, {"languageId", "xml"}, {"version", version}, {"text", text}}}});
}

// Every diagnostic starts where `sonalith lint` puts its finding, with its
// code, in both encodings.
TEST(LspDiagnostics, AtLintsPositionsInBothEncodings) {
    const testing_files::ScratchDir dir;
    const std::string file = dir.write("draft.xml", kDraft);
    const testing_tool::ToolRun lint = testing_tool::runTool(dir, {"lint", "--json", file});
    const Json findings = Json::parse(lint.out)["findings"];
    ASSERT_EQ(findings.size(), 2u) << lint.out;
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "utf-8" : "utf-16");
        Client client;
        const Json reply =
            client.initialize(utf8 ? Json{{"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}}
                                   : Json::object());
        EXPECT_EQ(reply["result"]["capabilities"]["positionEncoding"], utf8 ? "utf-8" : "utf-16");
        open(client, kDraft);
        const std::optional<Json> diagnostics = client.diagnostics(kUri, 1);
        ASSERT_TRUE(diagnostics);
        ASSERT_EQ(diagnostics->size(), findings.size()) << diagnostics->dump();
        for (std::size_t i = 0; i < findings.size(); ++i) {
            const Json& d = (*diagnostics)[i];
            const std::size_t at = offsetOf(kDraft, findings[i]["line"], findings[i]["column"]);
            EXPECT_EQ(d["range"]["start"], positionAt(kDraft, at, utf8)) << d.dump();
            EXPECT_EQ(d["code"], findings[i]["code"]);
            EXPECT_EQ(d["message"], findings[i]["message"]);
            EXPECT_EQ(d["source"], "sonalith");
            EXPECT_EQ(d["severity"], 2);
        }
        // Each range ends past the construct's last byte: the unquoted x=1, the
        // start tag of the unknown block.
        EXPECT_EQ((*diagnostics)[0]["range"]["end"],
                  positionAt(kDraft, kDraft.find("x=1") + 3, utf8));
        EXPECT_EQ((*diagnostics)[1]["range"]["end"],
                  positionAt(kDraft, kDraft.find("<tuning-cpp/>") + 13, utf8));
    }
}

TEST(LspDiagnostics, FollowTheBufferAndClearWhenFixed) {
    Client client;
    client.initialize();
    open(client, kDraft);
    ASSERT_EQ(client.diagnostics(kUri, 1)->size(), 2u);
    // x=1 quoted by an incremental change, in UTF-16 units past the headphone.
    const Json start = positionAt(kDraft, kDraft.find("x=1") + 2, false);
    Json end = start;
    end["character"] = start["character"].get<int>() + 1;
    client.notify(
        "textDocument/didChange",
        {{"textDocument", {{"uri", kUri}, {"version", 2}}},
         {"contentChanges", {{{"range", {{"start", start}, {"end", end}}}, {"text", "\"1\""}}}}});
    const std::optional<Json> after = client.diagnostics(kUri, 2);
    ASSERT_TRUE(after);
    ASSERT_EQ(after->size(), 1u) << after->dump();
    EXPECT_EQ((*after)[0]["code"], "unknown-block");
    // The whole text, fixed.
    std::string fixed = kDraft;
    fixed.replace(fixed.find("<tuning-cpp/>"), 13, "<tuning-cp/>");
    fixed.replace(fixed.find("x=1"), 3, "x=\"1\"");
    client.notify("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 3}}},
                                             {"contentChanges", {{{"text", fixed}}}}});
    EXPECT_EQ(*client.diagnostics(kUri, 3), Json::array());
    // A file that does not open: the reader's message with its hint.
    client.notify("textDocument/didChange",
                  {{"textDocument", {{"uri", kUri}, {"version", 4}}},
                   {"contentChanges", {{{"text", "<device_data><a></device_data>"}}}}});
    const std::optional<Json> broken = client.diagnostics(kUri, 4);
    ASSERT_TRUE(broken);
    ASSERT_EQ(broken->size(), 1u);
    EXPECT_EQ((*broken)[0]["code"], "parse-error");
    EXPECT_EQ((*broken)[0]["severity"], 1);
    EXPECT_NE((*broken)[0]["message"].get<std::string>().find("; "), std::string::npos)
        << "a hint follows the reader's message: " << (*broken)[0]["message"];
    client.notify("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}});
    EXPECT_EQ(*client.diagnostics(kUri, -1), Json::array()) << "cleared on close";
}

// A burst of changes to a large document: the diagnostics come for the newest
// text, never for an older one after a newer.
TEST(LspDiagnostics, StaleVersionsNeverOvertakeTheNewest) {
    std::string big = "<device_data>\n<setting>\n";
    for (int i = 0; i < 40000; ++i)
        big += "  <s" + std::to_string(i) + " value=\"" + std::to_string(i) + "\"/>\n";
    big += "</setting>\n</device_data>\n";
    Client client;
    client.initialize();
    open(client, big);
    std::string burst;
    for (int version = 2; version <= 8; ++version) {
        // Each version leaves one more setting without a value.
        const std::string change = Json{{"jsonrpc", "2.0"},
                                        {"method", "textDocument/didChange"},
                                        {"params",
                                         {{"textDocument", {{"uri", kUri}, {"version", version}}},
                                          {"contentChanges",
                                           {{{"range",
                                              {{"start", {{"line", version}, {"character", 0}}},
                                               {"end", {{"line", version}, {"character", 0}}}}},
                                             {"text", "  <bare/>\n"}}}}}}}
                                       .dump();
        burst += framed(change);
    }
    client.sendRaw(burst);
    const std::optional<Json> last = client.diagnostics(kUri, 8);
    ASSERT_TRUE(last);
    const auto bare = std::count_if(last->begin(), last->end(), [](const Json& d) {
        return d["code"] == "setting-without-value";
    });
    EXPECT_EQ(bare, 7) << "the seven settings without value of the last text";
    const std::vector<int>& seen = client.published();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.size(), 8u);
}

// Requests that fail, and the code of each failure, after initialize.
TEST(LspProtocol, ErrorRows) {
    struct Row {
        const char* name;
        std::string body;
        Json id;
        int code;
    };
    const std::vector<Row> rows = {
        {"an unknown method", R"({"jsonrpc":"2.0","id":7,"method":"textDocument/formatting"})", 7,
         -32601},
        {"a body that is not JSON", R"({"jsonrpc":"2.0","id":8,)", nullptr, -32700},
        {"a message without a method", R"({"jsonrpc":"2.0","id":9})", 9, -32600},
        {"an id of the wrong type", R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})", nullptr,
         -32600},
        {"params of the wrong type",
         R"({"jsonrpc":"2.0","id":"h","method":"textDocument/hover",)"
         R"("params":{"textDocument":{"uri":"file:///work/draft.xml"},"position":"x"}})",
         "h", -32602},
        {"initialize twice", R"({"jsonrpc":"2.0","id":10,"method":"initialize","params":{}})", 10,
         -32600},
    };
    Client client;
    client.initialize();
    open(client, kDraft);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        client.sendRaw(framed(row.body));
        const std::optional<Json> reply = client.answer();
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)["id"], row.id) << reply->dump();
        EXPECT_EQ((*reply)["error"]["code"], row.code) << reply->dump();
    }
    // Still serving after all of them.
    EXPECT_TRUE(client.request("shutdown", nullptr)["result"].is_null());
    EXPECT_EQ(client.request("textDocument/hover", nullptr)["error"]["code"], -32600)
        << "requests after shutdown are invalid";
    client.notify("exit", nullptr);
    EXPECT_EQ(client.exitStatus(), 0);
}

TEST(LspProtocol, RequestBeforeInitializeIsRefused) {
    Client client;
    const Json reply = client.request("textDocument/hover", nullptr);
    EXPECT_EQ(reply["error"]["code"], -32002);
    client.initialize();
    client.notify("exit", nullptr);
    EXPECT_EQ(client.exitStatus(), 1) << "exit without shutdown";
}

TEST(LspProtocol, AnswersInOrderAndHonoursCancellation) {
    Client client;
    client.initialize();
    open(client, kDraft);
    const auto hover = [](int id) {
        return framed(Json{
            {"jsonrpc", "2.0"},
            {"id", id},
            {"method", "textDocument/hover"},
            {"params",
             {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 4}, {"character", 4}}}}}}
                          .dump());
    };
    // 20 requests and the cancellation of the 10th in one write: the 10th is
    // cancelled (its cancellation arrived before its turn), the others answered,
    // all in the order sent.
    std::string burst;
    for (int id = 100; id < 120; ++id)
        burst += hover(id);
    burst += framed(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":109}})");
    // A pipe delivers a write of up to 4096 bytes whole, so the server reads
    // the cancellation together with the request it names.
    ASSERT_LE(burst.size(), 4096u);
    client.sendRaw(burst);
    for (int id = 100; id < 120; ++id) {
        const std::optional<Json> reply = client.answer();
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)["id"], id);
        if (id == 109)
            EXPECT_EQ(reply->value("error", Json::object()).value("code", 0), -32800)
                << reply->dump();
        else
            EXPECT_TRUE(reply->contains("result")) << reply->dump();
    }
}

// A stream the server cannot go on from ends it cleanly with a line on stderr.
TEST(LspProtocol, BrokenStreamsEndCleanly) {
    struct Row {
        const char* name;
        std::string bytes;
        int status;
        const char* error;
    };
    const std::vector<Row> rows = {
        {"a length that is not a number", "Content-Length: ten\r\n\r\n{}", 1, "Content-Length"},
        {"no length", "Content-Type: x\r\n\r\n{}", 1, "without Content-Length"},
        {"a field without a colon", "Content-Length 2\r\n\r\n{}", 1, "without ':'"},
        {"a length past the limit", "Content-Length: 99999999999\r\n\r\n", 1, "Content-Length"},
        {"the end of the input without exit", "", 1, ""},
        {"the end inside a body", "Content-Length: 100\r\n\r\n{\"jsonrpc\"", 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Client client;
        client.sendRaw(row.bytes);
        EXPECT_EQ(client.exitStatus(), row.status);
        EXPECT_NE(client.errors().find(row.error), std::string::npos);
    }
    Client client;
    client.initialize();
    client.request("shutdown", nullptr);
    EXPECT_EQ(client.exitStatus(), 0) << "the end of the input after shutdown";
    // A client that goes away without closing our input: the server's next
    // answer fails to reach it, and it ends by itself, not by a signal.
    Client gone;
    gone.initialize();
    gone.closeOutput();
    open(gone, kDraft);
    gone.notify("textDocument/didChange",
                {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                 {"contentChanges", Json::array({{{"text", kDraft + " "}}})}});
    gone.sendRaw(framed(R"({"jsonrpc":"2.0","id":5,"method":"textDocument/documentSymbol",)"
                        R"("params":{"textDocument":{"uri":"file:///work/draft.xml"}}})"));
    EXPECT_EQ(gone.exitStatus(false), 1) << "not the status of a signal (128 + 13 for SIGPIPE)";
}

}  // namespace
