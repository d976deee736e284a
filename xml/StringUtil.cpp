#include "StringUtil.h"

#include <cstring>

#include "FileInputStream.h"
#include "Parser.h"

namespace Vesk {

namespace {

// What readFile reads, into out: a std::string, or a block that is not zeroed
// before it is read into. Out gives extend(n), room for n more bytes after its
// size(), and resize(size), which must not shrink below what was read.
template <class Out>
void readWhole(const std::string& path, Out& out) {
    FileInputStream in(path);
    if (!in.isOpen())
        throw StringUtil::Exception("unable to open file '" + path + "'");

    // The reader takes no document past Parser::kMaxLength: refuse such a file
    // from its size rather than after gigabytes of reading, and cut off one
    // that keeps growing at the same point.
    const auto tooLong = [&] {
        return StringUtil::Exception("file of 4 GiB or more: '" + path + "'");
    };
    if (in.size() > Parser::kMaxLength)
        throw tooLong();
    // What the size promises, in as few reads as the system allows. A read
    // error ends the content where it happened.
    const auto promised = static_cast<std::size_t>(in.size());
    char* const start = out.extend(promised);
    std::size_t have = 0;
    while (have < promised) {
        const std::size_t got = in.read(start + have, promised - have);
        if (got == 0)
            break;
        have += got;
    }
    out.resize(have);
    if (have < promised)
        return;
    // Then whatever the file holds beyond that: it may have grown since it was
    // opened, and some files report no size at all. The buffer is small so
    // that a thread with little stack can read too.
    char more[4096];
    for (std::size_t got; (got = in.read(more, sizeof more)) != 0;) {
        if (got > Parser::kMaxLength - out.size())
            throw tooLong();
        std::memcpy(out.extend(got), more, got);
        out.resize(out.size() + got);
    }
}

// std::string as readWhole's Out.
class StringOut {
  public:
    explicit StringOut(std::string& text) : text_(text) {}
    std::size_t size() const { return size_; }
    char* extend(std::size_t n) {
        text_.resize(size_ + n);
        return &text_[0] + size_;
    }
    void resize(std::size_t size) {
        size_ = size;
        text_.resize(size);
    }

  private:
    std::string& text_;
    std::size_t size_ = 0;
};

}  // namespace

std::string StringUtil::readFile(const std::string& path) {
    std::string content;
    StringOut out(content);
    readWhole(path, out);
    return content;
}

detail::ByteBlock StringUtil::readFileBlock(const std::string& path) {
    detail::ByteBlock content;
    readWhole(path, content);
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
