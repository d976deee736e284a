// sonalith lsp's message handling on arbitrary bytes, two ways: the bytes as
// the stream a client sends after initialize (framing, JSON, dispatch), and the
// bytes as a document that requests at positions taken from its last bytes
// then query and change. Every request must get exactly one answer, its own,
// and every range must lie in the document in order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "lsp/Framing.h"
#include "lsp/Protocol.h"
#include "lsp/Scheduler.h"
#include "lsp/Server.h"

namespace SonalithFuzz {

namespace {

using Sonalith::Lsp::Json;

// Keeps messages in the order sent, so a request's answer can be told by the growth of the list
// and read from its back.
class Recorder : public Sonalith::Lsp::Sender {
  public:
    void send(const Json& message) override { messages.push_back(message); }
    std::vector<Json> messages;
};

// The members' order matters: server is built from references to the three above it, so they are
// declared first and outlive it. The constructor finishes the handshake, leaving the initialize
// answer, id 0, among the messages.
struct Session {
    explicit Session(bool utf8) : diagnoser(out), server(out, diagnoser, cancellations, "fuzz") {
        Json capabilities = Json::object();
        if (utf8)
            capabilities["general"]["positionEncodings"] = {"utf-8"};
        handle({{"jsonrpc", "2.0"},
                {"id", 0},
                {"method", "initialize"},
                {"params", {{"capabilities", capabilities}}}});
        handle({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", Json::object()}});
    }
    void handle(const Json& message) { server.handle(Sonalith::Lsp::serialized(message)); }

    Recorder out;
    Sonalith::Lsp::ImmediateDiagnoser diagnoser;
    Sonalith::Lsp::Cancellations cancellations;
    Sonalith::Lsp::Server server;
};

const char* const kUri = "file:///fuzz.xml";

// Equal positions count as in order, so an empty range passes.
bool before(const Json& a, const Json& b) {
    return a["line"] < b["line"] || (a["line"] == b["line"] && a["character"] <= b["character"]);
}

// Ranges anywhere in a message: start before end, within lines.
void checkRanges(const Json& value, std::size_t lines) {
    if (value.is_object()) {
        if (value.contains("start") && value.contains("end") && value["start"].is_object()) {
            check(before(value["start"], value["end"]), "a range ends before it starts");
            check(value["end"]["line"].get<std::size_t>() <= lines, "a range past the last line");
        }
        for (const auto& item : value.items())
            checkRanges(item.value(), lines);
    } else if (value.is_array()) {
        for (const Json& item : value)
            checkRanges(item, lines);
    }
}

void asStream(const std::string& bytes) {
    Session session(false);
    Sonalith::Lsp::Frames frames;
    frames.feed(bytes);
    while (std::optional<std::string> body = frames.next()) {
        session.server.handle(*body);
        if (session.server.exited())
            break;
    }
}

void asDocument(const std::string& bytes) {
    // 20 bytes give 4 of text and 16 of steps, read as four steps of four bytes. Fewer than 16
    // bytes are all text, and then no request is sent.
    const std::size_t tail = bytes.size() < 16 ? 0 : 16;
    std::string text = bytes.substr(0, bytes.size() - tail);
    const std::string steps = bytes.substr(bytes.size() - tail);
    // The first step's low bit also takes part in choosing its method, so an odd byte means UTF-8
    // positions and an odd index in kMethods.
    Session session(!steps.empty() && (steps[0] & 1));
    session.handle({{"jsonrpc", "2.0"},
                    {"method", "textDocument/didOpen"},
                    {"params",
                     {{"textDocument",
                       {{"uri", kUri}, {"languageId", "xml"}, {"version", 1}, {"text", text}}}}}});
    // Lines end at LF, CR LF or CR alone, as the protocol counts them.
    std::size_t lines = 0;
    // A CR before an LF is skipped and the LF counts for both: "a\r\nb\r" has 2 breaks.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    for (std::size_t i = 0; i + 4 <= steps.size(); i += 4) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(steps[i + k]); };
        const Json position{{"line", byte(1) % 64}, {"character", byte(2)}};
        const Json document{{"uri", kUri}};
        static const char* const kMethods[] = {
            "textDocument/hover",      "textDocument/definition", "textDocument/references",
            "textDocument/completion", "textDocument/codeAction", "textDocument/documentSymbol",
            "textDocument/didChange",  "textDocument/didChange"};
        const std::string method = kMethods[byte(0) % 8];
        if (method == "textDocument/didChange") {
            // The end is 0 to 3 characters after the start on the same line, so the range is never
            // reversed. With byte(3) at 6, two characters are replaced by the byte 6.
            const Json end{{"line", byte(1) % 64}, {"character", byte(2) + byte(3) % 4}};
            session.handle({{"jsonrpc", "2.0"},
                            {"method", method},
                            {"params",
                             {{"textDocument", {{"uri", kUri}, {"version", 2 + i}}},
                              {"contentChanges",
                               {{{"range", {{"start", position}, {"end", end}}},
                                 {"text", std::string(1, static_cast<char>(byte(3)))}}}}}}});
            continue;
        }
        Json params{{"textDocument", document}, {"position", position}};
        if (method == "textDocument/codeAction")
            params = {{"textDocument", document},
                      {"range", {{"start", position}, {"end", {{"line", 64}, {"character", 0}}}}},
                      {"context", {{"diagnostics", Json::array()}}}};
        if (method == "textDocument/references")
            params["context"] = {{"includeDeclaration", (byte(3) & 1) != 0}};
        // Counted just before the request, since earlier steps have left answers and notifications
        // in the list.
        const std::size_t sent = session.out.messages.size();
        const int id = static_cast<int>(100 + i);
        session.handle({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
        check(session.out.messages.size() == sent + 1, "a request without exactly one answer");
        const Json& answer = session.out.messages.back();
        check(answer["id"] == id, "an answer to another request");
        check(answer.contains("result"), "a request on an open document failed");
        // The count is of the opened text, and each change since may have added a line, hence the
        // slack of 64.
        checkRanges(answer, lines + 64);
    }
    // Diagnostics come as notifications, outside the per-request checks, so they are checked here
    // at the end. Answers have no method and are passed over.
    for (const Json& message : session.out.messages) {
        if (message.value("method", "") == "textDocument/publishDiagnostics")
            checkRanges(message["params"], lines + 64);
    }
}

}  // namespace

// Each way builds its own session, so nothing the stream did to a server affects the document run.
void exerciseLsp(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    asStream(bytes);
    asDocument(bytes);
}

}  // namespace SonalithFuzz
