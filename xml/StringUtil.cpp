#include "StringUtil.h"

#include <ios>
#include <streambuf>

#include "FileInputStream.h"
#include "Parser.h"

namespace Vesk {

std::string StringUtil::readFile(const std::string& path) {
    FileInputStream in(path);
    if (!in.is_open())
        throw Exception("unable to open file '" + path + "'");

    std::streambuf& file = *in.rdbuf();
    std::string content;
    // Read what the file's size promises in one go, then whatever it holds beyond
    // that (it may have grown, or not be seekable at all).
    const std::streamoff size = file.pubseekoff(0, std::ios::end, std::ios::in);
    // The reader takes no document past Parser::kMaxLength: refuse such a file
    // from its size rather than after gigabytes of reading, and cut off one
    // that keeps growing (a device, a pipe) at the same point.
    const auto tooLong = [&] { return Exception("file of 4 GiB or more: '" + path + "'"); };
    if (size > static_cast<std::streamoff>(Parser::kMaxLength))
        throw tooLong();
    if (size > 0 && file.pubseekpos(0, std::ios::in) == std::streampos(0)) {
        content.resize(static_cast<std::size_t>(size));
        content.resize(static_cast<std::size_t>(file.sgetn(&content[0], size)));
    }
    constexpr std::streamsize kChunk = 64 * 1024;
    while (file.sgetc() != std::streambuf::traits_type::eof()) {
        if (content.size() > Parser::kMaxLength)
            throw tooLong();
        const std::size_t had = content.size();
        content.resize(had + kChunk);
        const std::streamsize got = file.sgetn(&content[had], kChunk);
        content.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < kChunk)
            break;
    }
    return content;
}

std::string StringUtil::trim(const std::string& text, const std::string& set) {
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

std::string StringUtil::trim(const std::string& text) {
    return trim(text, std::string(" \t\r\n"));
}

}  // namespace Vesk
