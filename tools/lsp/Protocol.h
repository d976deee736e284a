// JSON-RPC as the language server protocol uses it: the error codes, and the
// three shapes of message the server sends.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Sonalith::Lsp {

using Json = nlohmann::json;

enum ErrorCode {
    kParseError = -32700,
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    kInternalError = -32603,
    kServerNotInitialized = -32002,
    kRequestFailed = -32803,
    kRequestCancelled = -32800,
};

Json response(const Json& id, Json result);
Json errorResponse(const Json& id, int code, const std::string& message);
Json notification(const std::string& method, Json params);

// The message as JSON text; bytes that are not UTF-8 become U+FFFD rather
// than failing the write.
std::string serialized(const Json& message);

// Where the server's messages go; implementations may be called from more than
// one thread.
class Sender {
  public:
    virtual ~Sender() = default;
    virtual void send(const Json& message) = 0;
};

}  // namespace Sonalith::Lsp
