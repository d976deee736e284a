#include "source/TuningSource.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "Parser.h"
#include "StringUtil.h"
#include "Utf8.h"
#include "source/ExampleFile.h"

namespace Sonalith::Tool {

namespace fs = std::filesystem;

namespace {

// A directory that did not exist before: create_directory fails on any name
// already taken, so nobody else's file or link can stand in for ours.
fs::path makePrivateDirectory() {
    std::random_device seed;
    std::mt19937_64 generator((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("sonalith-" + std::to_string(generator()));
        if (fs::create_directory(candidate))
            return candidate;
    }
    throw std::runtime_error("no fresh temporary directory in " + base.u8string());
}

// Why the file at path cannot be read, in a few words.
std::string unreadableReason(const std::string& path) {
    if (!Vesk::detail::isValidUtf8(path))
        return "the name is not valid UTF-8, which the library takes file names in";
    std::error_code error;
    fs::file_status status;
    try {
        status = fs::status(fs::u8path(path), error);
    } catch (const std::exception&) {  // a name that is not UTF-8
        return "cannot be read";
    }
    if (status.type() == fs::file_type::not_found)
        return "no such file";
    if (status.type() == fs::file_type::directory)
        return "is a directory";
    if (status.type() != fs::file_type::regular)
        return "is not a regular file";  // a device or a socket
    return "cannot be read";
}

// The user's name for the standard input.
constexpr const char* kStandardInput = "-";

// A FIFO, or a process substitution (bash's <(...) names a pipe).
bool isPipe(const std::string& path) {
    std::error_code error;
    try {
        return fs::status(fs::u8path(path), error).type() == fs::file_type::fifo;
    } catch (const std::exception&) {  // a name that is not UTF-8
        return false;
    }
}

// Every byte of in up to its end, within what the reader takes.
std::string readAll(std::FILE* in, const std::string& name) {
    std::string bytes;
    char chunk[64 * 1024];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) != 0;) {
        if (got > Vesk::Parser::kMaxLength - bytes.size())
            throw UnreadableFile(name + ": 4 GiB or more");
        bytes.append(chunk, got);
    }
    if (std::ferror(in))
        throw UnreadableFile(name + ": cannot be read");
    return bytes;
}

// The bytes of the standard input (path "-") or of a pipe.
std::string readStream(const std::string& path, const std::string& name) {
    if (path == kStandardInput) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        return readAll(stdin, name);
    }
    // Only POSIX systems have named pipes in the file system, and there the
    // UTF-8 path is the name.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
    if (!in)
        throw UnreadableFile(name + ": cannot be read");
    return readAll(in.get(), name);
}

}  // namespace

TemporaryFile::TemporaryFile(std::string_view bytes) : directory_(makePrivateDirectory()) {
    const fs::path file = directory_ / "tuning.xml";
    path_ = file.u8string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
        throw std::runtime_error("cannot write " + path_);
    }
}

TemporaryFile::~TemporaryFile() {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

TuningSource::TuningSource(std::optional<std::string> path)
    : path_(std::move(path)),
      stream_(path_ && (*path_ == kStandardInput || isPipe(*path_))),
      name_(!path_                     ? std::string("<built-in>")
            : *path_ == kStandardInput ? std::string("<stdin>")
                                       : *path_) {}

TuningSource::~TuningSource() = default;

const TemporaryFile& TuningSource::copy() {
    if (!copy_) {
        const std::string& content = bytes();
        try {
            copy_ = std::make_unique<TemporaryFile>(content);
        } catch (const std::exception& e) {
            throw UnreadableFile(name_ + ": cannot make a temporary copy: " + e.what());
        }
    }
    return *copy_;
}

const std::string& TuningSource::exportPath() {
    if (path_ && !stream_)
        return *path_;
    return copy().path();
}

const std::string& TuningSource::bytes() {
    if (!bytes_) {
        if (!path_) {
            bytes_ = std::string(exampleTuningFile());
        } else if (stream_) {
            bytes_ = readStream(*path_, name_);
        } else {
            try {
                bytes_ = Vesk::StringUtil::readFile(*path_);
            } catch (const Vesk::StringUtil::Exception&) {
                throw UnreadableFile(name_ + ": " + unreadableReason(*path_));
            }
        }
    }
    return *bytes_;
}

}  // namespace Sonalith::Tool
