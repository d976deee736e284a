// The file the reader loads a document from: opened from a UTF-8 path, for
// reading, in binary mode, without locking other readers or writers out, and
// read with plain reads (no stream buffer, no locale). Only a regular file
// opens: a directory, a pipe, a socket or a device counts as a file that cannot
// be opened, and the open never waits for one. Nothing is raised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vesk {

class FileInputStream {
  public:
    // Uses path up to its first NUL. A path that is not valid UTF-8 counts as
    // a file that cannot be opened.
    explicit FileInputStream(const std::string& path);
    ~FileInputStream();
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    // The file's size when it was opened; 0 when it is not open. A file may
    // grow since, and some (those under /proc) hold more than they report.
    std::uint64_t size() const { return size_; }
    // Reads up to count bytes into buffer and returns how many it read: 0 at
    // the end of the file, after a read error, and when the file is not open.
    std::size_t read(char* buffer, std::size_t count);

  private:
    int descriptor_ = -1;  // a C runtime descriptor on Windows, a system one elsewhere
    std::uint64_t size_ = 0;
};

}  // namespace Vesk
