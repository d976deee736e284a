#include "StringUtil.h"

#include "FileInputStream.h"
#include "Parser.h"

namespace Vesk {

std::string StringUtil::readFile(const std::string& path) {
    FileInputStream in(path);
    if (!in.isOpen())
        throw Exception("unable to open file '" + path + "'");

    // The reader takes no document past Parser::kMaxLength: refuse such a file
    // from its size rather than after gigabytes of reading, and cut off one
    // that keeps growing at the same point.
    const auto tooLong = [&] { return Exception("file of 4 GiB or more: '" + path + "'"); };
    if (in.size() > Parser::kMaxLength)
        throw tooLong();
    // What the size promises, in as few reads as the system allows. A read
    // error ends the content where it happened.
    std::string content(static_cast<std::size_t>(in.size()), '\0');
    std::size_t have = 0;
    while (have < content.size()) {
        const std::size_t got = in.read(&content[have], content.size() - have);
        if (got == 0)
            break;
        have += got;
    }
    if (have < content.size()) {
        content.resize(have);
        return content;
    }
    // Then whatever the file holds beyond that: it may have grown since it was
    // opened, and some files report no size at all. The buffer is small so
    // that a thread with little stack can read too.
    char more[4096];
    for (std::size_t got; (got = in.read(more, sizeof more)) != 0;) {
        if (got > Parser::kMaxLength - content.size())
            throw tooLong();
        content.append(more, got);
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
