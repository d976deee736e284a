// Loading files: bytes exactly as stored, and every way a file can fail to
// open. What is not a regular file (a pipe, a socket, a device) is refused at
// once, without waiting for a writer and without reading an endless device; a
// file that reports no size is read whole; a read error ends the content
// without a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "FileInputStream.h"
#include "StringUtil.h"
#include "TestFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Utf8.h"
#endif

namespace {

using testing_files::ScratchDir;
using Vesk::StringUtil::readFile;
using Vesk::StringUtil::trim;

std::string openFailure(const std::string& path) {
    try {
        readFile(path);
        return "opened";
    } catch (const Vesk::StringUtil::Exception& e) {
        return e.what();
    }
}

TEST(ReadFile, ReturnsEveryByteUnchanged) {
    ScratchDir dir;
    const std::string cases[] = {
        "",
        "<a>\r\n</a>\r\n",
        "\xEF\xBB\xBF<a/>",
        std::string("x\0y\x1Az\r\n\0", 8),
        std::string(200000, 'q') + "\x1A" + std::string(70000, '\0'),
    };
    int i = 0;
    for (const std::string& bytes : cases) {
        const std::string path = dir.write("f" + std::to_string(i++), bytes);
        EXPECT_EQ(readFile(path), bytes) << "case " << i;
    }
}

TEST(ReadFile, FailsWithThePathAsPassed) {
    ScratchDir dir;
    const std::string missing = dir.file("missing.xml");
    EXPECT_EQ(openFailure(missing), "unable to open file '" + missing + "'");
    EXPECT_EQ(openFailure(""), "unable to open file ''");
    EXPECT_EQ(openFailure(dir.file("")), "unable to open file '" + dir.file("") + "'");
    const std::string directory = dir.file("sub");
    std::filesystem::create_directory(std::filesystem::u8path(directory));
    EXPECT_EQ(openFailure(directory), "unable to open file '" + directory + "'");
}

TEST(ReadFile, OpensNonAsciiUtf8Names) {
    ScratchDir dir;
    const std::string path = dir.write("r\xC3\xA9glage-\xE2\x99\xAB-\xF0\x9F\x8E\xA7.xml", "<a/>");
    EXPECT_EQ(readFile(path), "<a/>");
}

TEST(ReadFile, UsesThePathUpToItsFirstNul) {
    ScratchDir dir;
    const std::string path = dir.write("plain.xml", "<a/>");
    EXPECT_EQ(readFile(path + std::string("\0ignored", 8)), "<a/>");
}

TEST(ReadFile, RefusesInvalidUtf8Paths) {
    ScratchDir dir;
    for (const char* bad : testing_files::kMalformedUtf8) {
        const std::string path = dir.file(std::string("x") + bad);
#ifndef _WIN32
        // Such a name can exist on Linux: it must still be refused.
        { std::ofstream(path, std::ios::binary) << "<a/>"; }
#endif
        EXPECT_EQ(openFailure(path), "unable to open file '" + path + "'");
    }
}

TEST(FileInputStream, OpensOnlyWhatCanBeReadAndReadsItInPieces) {
    ScratchDir dir;
    Vesk::FileInputStream missing(dir.file("none"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.size(), 0u);
    char buffer[4] = {'u', 'u', 'u', 'u'};
    EXPECT_EQ(missing.read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer, 4), "uuuu");

    Vesk::FileInputStream present(dir.write("some", "abcdef"));
    ASSERT_TRUE(present.isOpen());
    EXPECT_EQ(present.size(), 6u);
    EXPECT_EQ(present.read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(present.read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(present.read(buffer, sizeof buffer), 0u);
}

#ifndef _WIN32
TEST(Utf8, AcceptsWellFormedAndRefusesMalformed) {
    struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain/ascii.xml", true},
        {"\xC2\x80", true},
        {"\xDF\xBF", true},
        {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},       // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", true},       // U+E000, just above them
        {"\xF0\x90\x80\x80", true},   // U+10000
        {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
        {"\xC1\xBF", false},          // overlong
        {"\xE0\x9F\xBF", false},      // overlong
        {"\xF0\x8F\xBF\xBF", false},  // overlong
        {"\xED\xBF\xBF", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE2\x82", false},      // truncated
        {"\xE2\x28\xA1", false},  // bad continuation
        {"\xBF", false},          // lone continuation
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vesk::detail::isValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
    }
}

TEST(Utf8, MeasuresTheSequenceAtTheStart) {
    using Vesk::detail::utf8SequenceAt;
    EXPECT_EQ(utf8SequenceAt(""), 0u);
    EXPECT_EQ(utf8SequenceAt("ab"), 1u);
    EXPECT_EQ(utf8SequenceAt("\xC3\xA9"
                             "t"),
              2u);
    EXPECT_EQ(utf8SequenceAt("\xE2\x82\xAC\xE2"), 3u);  // what follows is not looked at
    EXPECT_EQ(utf8SequenceAt("\xF0\x90\x80\x80"), 4u);
    EXPECT_EQ(utf8SequenceAt("\xE2\x82"), 0u);
    EXPECT_EQ(utf8SequenceAt("\x80"
                             "a"),
              0u);
}
#endif

std::string refusal(const std::string& path) {
    return "unable to open file '" + path + "'";
}

// Guards a call that must not wait: if it has not returned after a while,
// release() makes it return (by giving a pipe a writer, say), and fired()
// tells the test that the call did wait.
class Watchdog {
  public:
    explicit Watchdog(std::function<void()> release)
        : thread_([this, release = std::move(release)] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!stopped_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) {
                  fired_ = true;
                  release();
              }
          }) {}
    ~Watchdog() { stop(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Ends the watch; true when the call had to be released.
    bool stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        stopped_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return fired_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

#ifndef _WIN32

TEST(SpecialFiles, RefusesAFifoWithoutWaitingForAWriter) {
    ScratchDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    // A blocking open waits for a writer; this one comes, writes nothing and goes.
    Watchdog watchdog([&] { ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)); });
    const std::string failure = openFailure(fifo);
    EXPECT_FALSE(watchdog.stop()) << "the open waited for a writer";
    EXPECT_EQ(failure, refusal(fifo));
    EXPECT_FALSE(Vesk::FileInputStream(fifo).isOpen());
}

TEST(SpecialFiles, RefusesDevicesAndSockets) {
    ScratchDir dir;
    const std::string socketPath = dir.file("socket");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0) << std::strerror(errno);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);

    // /dev/zero never ends: reading it instead of refusing it would take
    // seconds and end at the 4 GiB refusal. /dev/null reads as empty.
    for (const std::string& path :
         {std::string("/dev/zero"), std::string("/dev/null"), socketPath}) {
        ASSERT_EQ(::access(path.c_str(), R_OK), 0) << path << ": " << std::strerror(errno);
        EXPECT_EQ(openFailure(path), refusal(path));
        Vesk::FileInputStream stream(path);
        EXPECT_FALSE(stream.isOpen()) << path;
        char byte = 'u';
        EXPECT_EQ(stream.read(&byte, 1), 0u) << path;
        EXPECT_EQ(byte, 'u') << path;
    }
    ::close(listener);
}

// A regular file that reports a size of 0 and still holds text.
TEST(SpecialFiles, ReadsAFileThatReportsNoSize) {
    struct stat info;
    ASSERT_EQ(::stat("/proc/self/status", &info), 0) << std::strerror(errno);
    ASSERT_TRUE(S_ISREG(info.st_mode));
    ASSERT_EQ(info.st_size, 0);
    const std::string status = readFile("/proc/self/status");
    EXPECT_EQ(status.compare(0, 5, "Name:"), 0) << status.substr(0, 40);
    EXPECT_EQ(status.back(), '\n');
}

// /proc/self/mem opens as a regular file, but reading from its start fails:
// nothing is mapped at address 0.
TEST(SpecialFiles, EndsTheContentAtAReadError) {
    const char* const path = "/proc/self/mem";
    const int probe = ::open(path, O_RDONLY | O_CLOEXEC);
    if (probe < 0)
        GTEST_SKIP() << path << " cannot be opened here: " << std::strerror(errno);
    char byte;
    const ssize_t got = ::read(probe, &byte, 1);
    const int error = errno;
    ::close(probe);
    if (got >= 0)
        GTEST_SKIP() << "reading " << path << " does not fail here";
    ASSERT_EQ(error, EIO) << std::strerror(error);

    std::string content = "untouched";
    EXPECT_NO_THROW(content = readFile(path));
    EXPECT_EQ(content, "");
}

#else

TEST(SpecialFiles, RefusesTheNulDevice) {
    for (const std::string path : {"NUL", "nul", "\\\\.\\NUL"}) {
        EXPECT_EQ(openFailure(path), refusal(path));
        EXPECT_FALSE(Vesk::FileInputStream(path).isOpen()) << path;
    }
}

// The pipe's client end opens at once; a reader would then wait for the
// server to write, which it never does.
TEST(SpecialFiles, RefusesANamedPipeWithoutWaitingForData) {
    const std::string path = "\\\\.\\pipe\\sonalith-test-" + std::to_string(GetCurrentProcessId());
    const HANDLE server =
        CreateNamedPipeW(std::wstring(path.begin(), path.end()).c_str(), PIPE_ACCESS_OUTBOUND,
                         PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << GetLastError();
    // Breaking the connection ends a read that waits.
    Watchdog watchdog([&] { DisconnectNamedPipe(server); });
    const std::string failure = openFailure(path);
    EXPECT_FALSE(watchdog.stop()) << "the read waited for the pipe's server";
    EXPECT_EQ(failure, refusal(path));
    CloseHandle(server);
}

#endif

TEST(Trim, StripsTheSetAtBothEndsOnly) {
    struct {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {" \t\r\n \r\n", ""},
        {"  a  b \r\n c\t", "a  b \r\n c"},
        {"\va\f", "\va\f"},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
        {"x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trim(c.text), c.expected) << c.text;
    EXPECT_EQ(trim("--a-b--", "-"), "a-b");
    EXPECT_EQ(trim("abcba", "ab"), "c");
    EXPECT_EQ(trim("aaa", "a"), "");
}

}  // namespace
