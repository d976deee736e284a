// Stateless string and file operations of the reader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "LargeBlock.h"
#include "MessageException.h"

namespace Vesk {

namespace StringUtil {

class Exception : public detail::MessageException {
  public:
    using MessageException::MessageException;
};

// Every byte of the file at path (UTF-8), exactly as stored: CR, a byte-order
// mark, NUL and 0x1A included. Raises Exception("unable to open file '" + path +
// "'") when the file cannot be opened: missing, unreadable, not a regular file
// (a directory, a pipe, a device), or a path that is not valid UTF-8. Raises
// Exception("file of 4 GiB or more: '" + path + "'") for content past
// Parser::kMaxLength, which the reader would refuse. A read error after opening
// ends the content there. The file is closed again before the call returns.
std::string readFile(const std::string& path);

// The free front part of a block for a document of size bytes that starts
// with sample.
using FrontFor = std::size_t (*)(std::string_view sample, std::size_t size);

// readFile into a block of its own, which is not zeroed before it is read
// into, after a front part that frontFor sizes from the file's first bytes:
// what OpenTuningFile parses.
detail::ByteBlock readFileBlock(const std::string& path, FrontFor frontFor);

// text without the members of set at either end; inner bytes stay.
std::string trim(const std::string& text, const std::string& set);
// trim(text, " \t\r\n").
std::string trim(const std::string& text);

}  // namespace StringUtil

}  // namespace Vesk
