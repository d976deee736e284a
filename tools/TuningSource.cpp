/*
 * Supplies the content of a tuning file, or a path to it, from a path the caller gave or from the
 * built-in example. Without a path, bytes() copies the example into memory and exportPath() writes
 * it to a temporary file; each works on its first call and keeps the result in the object. A copy
 * or read that fails is raised as UnreadableFile, with the source's name in front. The temporary
 * file has a directory of its own, which goes when its owner is destroyed.
 */
#include "TuningSource.h"

#include <fstream>
#include <random>
#include <system_error>

#include "ExampleFile.h"
#include "StringUtil.h"
#include "Utf8.h"

namespace Sonalith::Tool {

namespace fs = std::filesystem;

namespace {

// A directory that did not exist before: create_directory fails on any name
// already taken, so nobody else's file or link can stand in for ours.
fs::path makePrivateDirectory() {
    std::random_device seed;
    // Two draws make up the 64-bit seed, the first in the upper half and the second in the lower.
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
        // With an error code passed in, a missing file comes back as a status instead of an
        // exception. A status that is neither missing nor a directory, such as after a refused
        // access, ends at the last return.
        status = fs::status(fs::u8path(path), error);
    } catch (const std::exception&) {  // a name that is not UTF-8
        return "cannot be read";
    }
    if (status.type() == fs::file_type::not_found)
        return "no such file";
    if (status.type() == fs::file_type::directory)
        return "is a directory";
    return "cannot be read";
}

}  // namespace

TemporaryFile::TemporaryFile(std::string_view bytes) : directory_(makePrivateDirectory()) {
    const fs::path file = directory_ / "tuning.xml";
    path_ = file.u8string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, since closing writes out what is still buffered; a full disk may
    // show up only then.
    out.close();
    if (!out) {
        // A constructor that throws gets no destructor call, so the directory has to be removed
        // here.
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
        throw std::runtime_error("cannot write " + path_);
    }
}

TemporaryFile::~TemporaryFile() {
    // The overload with an error code is used because an exception must not leave a destructor.
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

TuningSource::TuningSource(std::optional<std::string> path)
    : path_(std::move(path)), name_(path_ ? *path_ : std::string("<built-in>")) {}

TuningSource::~TuningSource() = default;

// A given path is returned without looking at the file. The path of a temporary copy is good only
// as long as this object lives, since the copy is deleted with it.
const std::string& TuningSource::exportPath() {
    if (path_)
        return *path_;
    if (!copy_) {
        try {
            copy_ = std::make_unique<TemporaryFile>(exampleTuningFile());
        } catch (const std::exception& e) {
            throw UnreadableFile(name_ + ": cannot make a temporary copy: " + e.what());
        }
    }
    return copy_->path();
}

// Reads once: later calls return the same bytes even if the file has changed meanwhile. A failed
// read stores nothing, so the next call tries again.
const std::string& TuningSource::bytes() {
    if (!bytes_) {
        if (!path_) {
            bytes_ = std::string(exampleTuningFile());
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
