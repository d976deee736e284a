/*
 * Takes one JSON-RPC message at a time, checks its shape and routes it as a request, which gets an
 * answer, or as a notification, which gets none. Requests on a document are looked up in a table
 * that also supplies the capabilities announced by initialize. Opening or changing a document
 * stores the text and schedules it with the diagnoser; a request then takes the diagnoser's
 * reading and findings of that text, or makes and caches its own. Apart from exit and
 * cancellations, messages are acted on only between initialize and shutdown.
 */
#include "lsp/Server.h"

#include "lsp/Features.h"

namespace Sonalith::Lsp {

namespace {

// Carries a protocol error code out to Server::request. It does not derive from std::exception, so
// it needs a catch clause of its own there.
struct RequestError {
    int code;
    std::string message;
};

// Never throws for a missing name or a value that is not an object, so calls can be nested for
// optional parts of the params. The reference points into object or to the shared null, so object
// must outlive it.
const Json& member(const Json& object, const char* name) {
    static const Json kNull;  // an absent member reads as null
    if (!object.is_object())
        return kNull;
    const auto found = object.find(name);
    return found == object.end() ? kNull : *found;
}

// The JSON text keeps the id's type: the number 1 gives 1 while the string "1" keeps its quotes,
// so the two do not collide.
std::string idKey(const Json& id) {
    return id.dump();
}

TextChange changeOf(const Json& change) {
    TextChange result;
    result.text = change.at("text").get<std::string>();
    const Json& range = member(change, "range");
    // Without a range the field stays unset, which in the protocol means that text is the whole
    // new content. A missing or mistyped field throws, and the caller drops the notification.
    if (!range.is_null()) {
        const auto position = [](const Json& p) {
            return Position{p.at("line").get<std::size_t>(), p.at("character").get<std::size_t>()};
        };
        result.range = std::make_pair(position(range.at("start")), position(range.at("end")));
    }
    return result;
}

// The requests on one open document, each a row: its method, the capability
// that announces it, and its answer. initialize announces what this table
// holds, and a request is answered by its row.
struct DocumentMethod {
    const char* method;
    const char* capability;
    Json (*announce)();
    Json (*answer)(const Analysis& analysis, const Json& params, const Findings& findings);
    bool needsFindings;  // lint's findings on the text: the quick fixes
};

Json yes() {
    return true;
}

// A missing position throws a Json::exception, which Server::request answers with kInvalidParams.
// The same holds for the range below.
std::size_t offsetIn(const Analysis& analysis, const Json& params) {
    return analysis.offsetOf(params.at("position"));
}

std::pair<std::size_t, std::size_t> rangeIn(const Analysis& analysis, const Json& params) {
    const Json& range = params.at("range");
    return {analysis.offsetOf(range.at("start")), analysis.offsetOf(range.at("end"))};
}

// An answer that follows its findings argument must have needsFindings set, because request passes
// null to the other rows.
const DocumentMethod kDocumentMethods[] = {
    {"textDocument/hover", "hoverProvider", yes,
     [](const Analysis& a, const Json& p, const Findings&) { return hover(a, offsetIn(a, p)); },
     false},
    {"textDocument/definition", "definitionProvider", yes,
     [](const Analysis& a, const Json& p, const Findings&) {
         return definition(a, offsetIn(a, p));
     },
     false},
    {"textDocument/references", "referencesProvider", yes,
     [](const Analysis& a, const Json& p, const Findings&) {
         // Compared with true rather than converted: an absent context or flag reads as null,
         // which is unequal to true, where a conversion to bool would throw.
         return references(a, offsetIn(a, p),
                           member(member(p, "context"), "includeDeclaration") == true);
     },
     false},
    {"textDocument/documentHighlight", "documentHighlightProvider", yes,
     [](const Analysis& a, const Json& p, const Findings&) {
         return highlights(a, offsetIn(a, p));
     },
     false},
    {"textDocument/rename", "renameProvider", yes,
     [](const Analysis& a, const Json& p, const Findings&) {
         return rename(a, offsetIn(a, p), p.at("newName").get<std::string>());
     },
     false},
    {"textDocument/completion", "completionProvider",
     [] {
         return Json{{"triggerCharacters", {"\"", "<", " "}}};
     },
     [](const Analysis& a, const Json& p, const Findings&) {
         return completion(a, offsetIn(a, p));
     },
     false},
    {"textDocument/codeAction", "codeActionProvider",
     [] {
         return Json{{"codeActionKinds", {"quickfix"}}};
     },
     [](const Analysis& a, const Json& p, const Findings& findings) {
         const auto [begin, end] = rangeIn(a, p);
         return codeActions(a, *findings, begin, end);
     },
     true},
    {"textDocument/documentSymbol", "documentSymbolProvider", yes,
     [](const Analysis& a, const Json&, const Findings&) { return documentSymbols(a); }, false},
    {"textDocument/inlayHint", "inlayHintProvider", yes,
     [](const Analysis& a, const Json& p, const Findings&) {
         const auto [begin, end] = rangeIn(a, p);
         return inlayHints(a, begin, end);
     },
     false},
};

// Null means that no row has this method, which request turns into kMethodNotFound.
const DocumentMethod* documentMethod(const std::string& method) {
    for (const DocumentMethod& row : kDocumentMethods) {
        if (method == row.method)
            return &row;
    }
    return nullptr;
}

Json capabilities(Encoding encoding) {
    // Change kind 2 is the protocol's incremental sync: the client sends edited ranges, which
    // changeOf reads.
    Json capabilities{
        {"positionEncoding", encoding.units == Tool::Encoding::kUtf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}}}};
    for (const DocumentMethod& row : kDocumentMethods)
        capabilities[row.capability] = row.announce();
    return capabilities;
}

}  // namespace

void Cancellations::add(const Json& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    ids_.insert(idKey(id));
}

// Removes the id as it reports it, so one cancellation stops one request and the id can be used
// again.
bool Cancellations::take(const Json& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return ids_.erase(idKey(id)) > 0;
}

Server::Server(Sender& sender, Diagnoser& diagnoser, Cancellations& cancellations,
               std::string version)
    : sender_(sender),
      diagnoser_(diagnoser),
      cancellations_(cancellations),
      version_(std::move(version)) {}

void Server::handle(std::string_view body) {
    // With exceptions turned off, a body that does not parse comes back as a discarded value,
    // tested next.
    const Json message = Json::parse(body.begin(), body.end(), nullptr, false);
    if (message.is_discarded()) {
        sender_.send(errorResponse(nullptr, kParseError, "the message is not JSON"));
        return;
    }
    const Json& method = member(message, "method");
    const Json& id = member(message, "id");
    // member gives null both for an absent id and for an id that is null, so presence is tested
    // apart. A message with a null id is a faulty request, not a notification.
    const bool hasId = message.is_object() && message.contains("id");
    // A message that is not an object, such as an array, also ends up here, as its method reads as
    // null.
    if (!method.is_string()) {
        // A response to a request of ours (we send none) is passed over.
        if (hasId && (message.contains("result") || message.contains("error")))
            return;
        // The id is echoed only if it has a type an id can have; otherwise the error goes out with
        // a null id.
        sender_.send(errorResponse(id.is_number() || id.is_string() ? id : Json(), kInvalidRequest,
                                   "a message without a method"));
        return;
    }
    // A fractional number such as 1.5 is refused as well, since only integers pass.
    if (hasId && !id.is_number_integer() && !id.is_string()) {
        sender_.send(
            errorResponse(nullptr, kInvalidRequest, "an id that is not a number or string"));
        return;
    }
    const Json& params = member(message, "params");
    if (hasId)
        request(id, method.get<std::string>(), params);
    else
        notified(method.get<std::string>(), params);
}

void Server::request(const Json& id, const std::string& method, const Json& params) {
    // Checked before the other refusals, so the id is taken out of the set even when the request
    // would have been turned down anyway.
    if (cancellations_.take(id)) {
        sender_.send(errorResponse(id, kRequestCancelled, "cancelled"));
        return;
    }
    if (!initialized_ && method != "initialize") {
        sender_.send(errorResponse(id, kServerNotInitialized, "initialize first"));
        return;
    }
    if (shutdown_) {
        sender_.send(errorResponse(id, kInvalidRequest, "the server is shut down"));
        return;
    }
    try {
        // Stays null unless a branch sets it; that is the answer to shutdown and to most requests
        // on a document that is not open.
        Json result;
        if (method == "initialize") {
            if (initialized_)
                throw RequestError{kInvalidRequest, "initialize was already sent"};
            result = initialize(params);
        } else if (method == "shutdown") {
            shutdown_ = true;
        } else if (const DocumentMethod* row = documentMethod(method)) {
            const auto analysis = analysisOf(params);
            if (analysis)
                result = row->answer(*analysis, params,
                                     row->needsFindings ? findingsOf(*analysis) : nullptr);
            else if (row->needsFindings)
                result = Json::array();
        } else {
            throw RequestError{kMethodNotFound, "no method " + method};
        }
        sender_.send(response(id, std::move(result)));
    } catch (const RequestError& e) {
        // The order of these clauses matters: Json::exception and std::invalid_argument both
        // derive from std::exception, so the general clause has to come last.
        sender_.send(errorResponse(id, e.code, e.message));
    } catch (const Json::exception& e) {
        sender_.send(errorResponse(id, kInvalidParams, e.what()));
    } catch (const std::invalid_argument& e) {
        // A request the server understood but cannot do here (a rename).
        sender_.send(errorResponse(id, kRequestFailed, e.what()));
    } catch (const std::exception& e) {
        sender_.send(errorResponse(id, kInternalError, e.what()));
    }
}

void Server::notified(const std::string& method, const Json& params) {
    // Handled ahead of the state checks below, so exit works before initialize and after shutdown.
    if (method == "exit") {
        exited_ = true;
        return;
    }
    if (method == "$/cancelRequest") {
        // Its request, come before it, has been answered: forget the id.
        if (params.is_object() && params.contains("id"))
            cancellations_.take(params["id"]);
        return;
    }
    if (!initialized_ || shutdown_)
        return;
    try {
        if (method == "textDocument/didOpen") {
            const Json& document = params.at("textDocument");
            const std::string uri = document.at("uri").get<std::string>();
            documents_.open(uri, document.at("text").get<std::string>(),
                            member(document, "version").is_number_integer()
                                ? document["version"].get<std::int64_t>()
                                : 0);
            // The stored text is what gets scheduled, because analysisOf later asks the judgements
            // for exactly this text.
            const OpenDocument* open = documents_.find(uri);
            diagnoser_.schedule(uri, open->version, open->text, encoding_);
        } else if (method == "textDocument/didChange") {
            const std::string uri = params.at("textDocument").at("uri").get<std::string>();
            std::vector<TextChange> changes;
            // The changes are all read before the document is touched, so a malformed one leaves
            // the text as it was.
            for (const Json& change : params.at("contentChanges"))
                changes.push_back(changeOf(change));
            const Json& version = member(params.at("textDocument"), "version");
            if (!documents_.change(uri, changes,
                                   version.is_number_integer() ? version.get<std::int64_t>() : 0,
                                   encoding_))
                return;
            const OpenDocument* open = documents_.find(uri);
            diagnoser_.schedule(uri, open->version, open->text, encoding_);
        } else if (method == "textDocument/didClose") {
            const std::string uri = params.at("textDocument").at("uri").get<std::string>();
            documents_.close(uri);
            // The server's own cached reading goes together with the document; forget then drops
            // the diagnoser's results and clears the client's list.
            analyses_.erase(uri);
            diagnoser_.forget(uri);
        }
    } catch (const std::exception&) {
        // A notification has no answer: one with bad params, or one that runs
        // out of memory, changes nothing.
    }
}

Json Server::initialize(const Json& params) {
    const Json& offered =
        member(member(member(params, "capabilities"), "general"), "positionEncodings");
    // Starts from the default encoding and switches to UTF-8 if the client offers it anywhere in
    // its list, so utf-16 followed by utf-8 still gives UTF-8.
    encoding_ = Encoding{};
    if (offered.is_array()) {
        for (const Json& name : offered) {
            if (name == "utf-8")
                encoding_.units = Tool::Encoding::kUtf8;
        }
    }
    // The protocol ends a line at a CR alone too; an editor that keeps a
    // buffer's lines between LFs does not, and sends its changes and places
    // its diagnostics by its own lines. The protocol has no word for it, so
    // the client's name tells.
    const Json& client = member(member(params, "clientInfo"), "name");
    if (client.is_string()) {
        for (const char* name : {"Neovim", "vim", "Vim"}) {
            // The whole name must match, including case; a longer name that merely contains one of
            // these keeps the default.
            if (client == name)
                encoding_.loneCrEndsLine = false;
        }
    }
    // Set only after encoding_ is settled, since documents are accepted from then on and their
    // positions are read by it.
    initialized_ = true;
    return {{"capabilities", capabilities(encoding_)},
            {"serverInfo", {{"name", "sonalith"}, {"version", version_}}}};
}

std::shared_ptr<const Analysis> Server::analysisOf(const Json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const OpenDocument* open = documents_.find(uri);
    if (!open)
        return nullptr;
    // This may block while the diagnoser is still reading the text. It yields null if the
    // diagnoser gave up or holds another text, and the reading is then made here.
    if (auto judged = diagnoser_.judgements().analysis(uri, open->text))
        return judged;
    Cached& cached = analyses_[uri];
    // One text is cached per document. A new text replaces the entry as a whole, so findings made
    // on the old reading go with it.
    if (cached.text != open->text)
        cached = Cached{open->text, std::make_shared<const Analysis>(uri, open->text, encoding_),
                        nullptr};
    return cached.analysis;
}

// Does not return null: findings come from the diagnoser, from the cache or from a lint run here.
// That is why the code action row can follow the pointer unchecked.
Findings Server::findingsOf(const Analysis& analysis) {
    if (Findings judged = diagnoser_.judgements().findings(analysis.uri(), analysis.shared()))
        return judged;
    Cached& cached = analyses_[analysis.uri()];
    if (cached.text == analysis.shared() && cached.findings)
        return cached.findings;
    Findings findings = std::make_shared<const std::vector<Tool::LintFinding>>(
        *Tool::lintReading(analysis.reading(), [] { return false; }));
    // The reading may have come from the diagnoser while the cache holds a different text or none;
    // findings are stored only next to the text they belong to.
    if (cached.text == analysis.shared())
        cached.findings = findings;
    return findings;
}

}  // namespace Sonalith::Lsp
