// The input file stream the reader loads documents through: opened from a UTF-8
// path, for reading, in binary mode, without locking other readers or writers
// out. A file that cannot be opened leaves the stream not open; nothing is raised.
#pragma once

#include <fstream>
#include <string>

namespace Vesk {

class FileInputStream : public std::ifstream {
  public:
    // Uses path up to its first NUL. A path that is not valid UTF-8 and a
    // directory both count as a file that cannot be opened.
    explicit FileInputStream(const std::string& path);
};

}  // namespace Vesk
