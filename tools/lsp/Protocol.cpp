/*
 * Wraps results, errors and notifications in JSON-RPC 2.0 envelopes and writes a message out as
 * text.
 */
#include "lsp/Protocol.h"

namespace Sonalith::Lsp {

Json response(const Json& id, Json result) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json errorResponse(const Json& id, int code, const std::string& message) {
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json notification(const std::string& method, Json params) {
    return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

std::string serialized(const Json& message) {
    // The indent of -1 keeps the text on one line, and false leaves non-ASCII characters
    // unescaped.
    return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Sonalith::Lsp
