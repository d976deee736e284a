// Scratch files for tests: a fresh directory per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testing_files {

// Malformed UTF-8, each refused as a file name: what the Windows conversion
// with MB_ERR_INVALID_CHARS refuses.
inline constexpr const char* kMalformedUtf8[] = {
    "\xC3",              // truncated
    "\xC0\xAF",          // overlong '/'
    "\xE0\x80\xAF",      // overlong
    "\xED\xA0\x80",      // surrogate
    "\xF4\x90\x80\x80",  // above U+10FFFF
    "\xFF",
    "\x80",
};

class ScratchDir {
  public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A random part keeps test runs at the same time (two builds, two
        // checkouts) out of each other's files.
        std::string name = std::string("sonalith-") + info->test_suite_name() + "-" + info->name() +
                           "-" + std::to_string(std::random_device()());
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The UTF-8 path of name inside the directory, the file holding bytes.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = file(name);
        std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // The UTF-8 path of name inside the directory; the file need not exist. The
    // name is joined as bytes, so that it may be invalid UTF-8 (Windows' u8path
    // would refuse to convert it).
    std::string file(const std::string& name) const {
        return path_.u8string() + static_cast<char>(std::filesystem::path::preferred_separator) +
               name;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_files
