// The tuning file a command works on: a file the user named, or the example
// built into the tool. The exports read it by path, the reader by its bytes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Sonalith::Tool {

// A file in a fresh private directory under the system's temporary directory,
// removed with the directory when the object goes.
class TemporaryFile {
  public:
    // Raises std::runtime_error or std::filesystem::filesystem_error.
    explicit TemporaryFile(std::string_view bytes);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // UTF-8.
    const std::string& path() const { return path_; }

  private:
    std::filesystem::path directory_;
    std::string path_;
};

// Cannot read the file; what() is the whole line for the user.
class UnreadableFile : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TuningSource {
  public:
    // path: UTF-8, as the user gave it, "-" for the standard input; none for
    // the built-in example.
    explicit TuningSource(std::optional<std::string> path);
    ~TuningSource();

    // The file's name in messages: its path, "<stdin>" or "<built-in>".
    const std::string& name() const { return name_; }

    // A UTF-8 path for the exports, which read regular files only. The
    // built-in example, the standard input and a pipe (a FIFO, a process
    // substitution) are copied to a temporary file on first use; raises
    // UnreadableFile when that fails.
    const std::string& exportPath();

    // The bytes as the library's reader loads them; raises UnreadableFile
    // with the reason (no such file, a directory, not readable).
    const std::string& bytes();

  private:
    // The example or the stream, read once and copied to copy_.
    const TemporaryFile& copy();

    std::optional<std::string> path_;
    bool stream_ = false;  // the standard input or a pipe
    std::string name_;
    std::optional<std::string> bytes_;
    std::unique_ptr<TemporaryFile> copy_;
};

}  // namespace Sonalith::Tool
