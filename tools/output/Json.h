// The tool's --json output, made with nlohmann-json. Tuning files are bytes
// and JSON strings are Unicode: every byte string goes through JsonStrings,
// which keeps valid UTF-8 as it is and replaces each byte that is not part of
// a valid UTF-8 sequence by U+FFFD, counting them for the document's
// "replaced_bytes".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Sonalith::Tool {

using Json = nlohmann::ordered_json;

class JsonStrings {
  public:
    Json operator()(std::string_view bytes);
    Json operator()(const std::string& bytes) { return (*this)(std::string_view(bytes)); }
    Json operator()(const char* bytes) { return (*this)(std::string_view(bytes)); }
    Json operator()(const std::optional<std::string>& bytes);  // null for none
    std::size_t replaced() const { return replaced_; }

  private:
    std::size_t replaced_ = 0;
};

// Valid UTF-8 as it is, every other byte as U+FFFD; adds the bytes replaced to
// replaced.
std::string asUtf8(std::string_view bytes, std::size_t& replaced);

// Adds "replaced_bytes" to document and writes it to stdout with a line break.
void writeJson(Json document, const JsonStrings& strings);

}  // namespace Sonalith::Tool
