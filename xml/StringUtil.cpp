#include "StringUtil.h"

#include <cstring>
#include <memory>

#include "FileInputStream.h"
#include "Parser.h"

namespace Vesk {

namespace {

// Up to n bytes into buffer, in as few reads as the system allows; fewer only
// when the file ends or a read fails.
std::size_t readUpTo(FileInputStream& in, char* buffer, std::size_t n) {
    std::size_t have = 0;
    while (have < n) {
        const std::size_t got = in.read(buffer + have, n - have);
        if (got == 0)
            break;
        have += got;
    }
    return have;
}

// What Out::begin read: ended when the file ended or failed within it.
struct Begun {
    std::size_t have;
    bool ended;
};

// What readFile reads, into out: a std::string, or a block that is not zeroed
// before it is read into. Out gives extend(n), room for n more bytes after its
// size(), resize(size), which must not shrink below what was read, and
// begin(in, promised), which may read the first bytes itself, into the start
// of extend(promised).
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
    const Begun begun = out.begin(in, promised);
    char* const start = out.extend(promised);
    std::size_t have = begun.have;
    if (!begun.ended)
        have += readUpTo(in, start + have, promised - have);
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
    Begun begin(FileInputStream&, std::size_t) { return {0, false}; }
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

// A ByteBlock as readWhole's Out, its front sized from the document's start.
class BlockOut {
  public:
    BlockOut(detail::ByteBlock& block, StringUtil::FrontFor frontFor)
        : block_(block), frontFor_(frontFor) {}

    Begun begin(FileInputStream& in, std::size_t promised) {
        // A small file's block is sized without a sample: it costs a read and
        // a count that a small file does not pay back.
        const std::size_t wanted = promised < kSmallFile ? 0 : kSample;
        const std::unique_ptr<char[]> sample(new char[wanted]);
        const std::size_t have = readUpTo(in, sample.get(), wanted);
        block_ = detail::ByteBlock(frontFor_({sample.get(), have}, promised));
        std::memcpy(block_.extend(promised), sample.get(), have);
        return {have, have < wanted};
    }
    std::size_t size() const { return block_.size(); }
    char* extend(std::size_t n) { return block_.extend(n); }
    void resize(std::size_t size) { block_.resize(size); }

  private:
    static constexpr std::size_t kSample = 16 * 1024;
    static constexpr std::size_t kSmallFile = 128 * 1024;
    detail::ByteBlock& block_;
    StringUtil::FrontFor frontFor_;
};

}  // namespace

std::string StringUtil::readFile(const std::string& path) {
    std::string content;
    StringOut out(content);
    readWhole(path, out);
    return content;
}

detail::ByteBlock StringUtil::readFileBlock(const std::string& path, FrontFor frontFor) {
    detail::ByteBlock content;
    BlockOut out(content, frontFor);
    readWhole(path, out);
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
