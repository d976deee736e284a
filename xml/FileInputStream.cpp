// The one place where opening a file differs between platforms: Windows takes
// UTF-16 file names, elsewhere the UTF-8 bytes are the name.
#include "FileInputStream.h"

#include <algorithm>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <windows.h>

#include <memory>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Utf8.h"
#endif

namespace Vesk {

namespace {

// One read asks for at most this much: the Windows runtime counts in int.
constexpr std::size_t kMaxRead = std::size_t(1) << 30;

#ifdef _WIN32
// The size of the file behind descriptor when it is a file on disk that is not
// a directory; false for the console, NUL, a pipe or a directory.
bool regularFileSize(int descriptor, std::uint64_t& size) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

int openForReading(const char* name) {
    // MB_ERR_INVALID_CHARS makes a malformed sequence fail the conversion.
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (units <= 0)
        return -1;
    // A plain array rather than std::wstring, whose instantiation alone would
    // add a tenth to the size of the DLL.
    const auto wide = std::make_unique<wchar_t[]>(static_cast<std::size_t>(units));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide.get(), units) != units)
        return -1;
    // _SH_DENYNO: other readers and writers keep their access. Opening a pipe's
    // client end or a device does not wait; the type is checked afterwards.
    return _wsopen(wide.get(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO);
}

void closeDescriptor(int descriptor) {
    _close(descriptor);
}
#else
bool regularFileSize(int descriptor, std::uint64_t& size) {
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

int openForReading(const char* name) {
    if (!detail::isValidUtf8(name))
        return -1;
    // O_NONBLOCK: a FIFO without a writer, or a device, does not make the open
    // wait; neither is read, and on a regular file the flag changes nothing.
    // O_NOCTTY: a terminal never becomes the process's controlling terminal.
    return ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

void closeDescriptor(int descriptor) {
    ::close(descriptor);
}
#endif

}  // namespace

FileInputStream::FileInputStream(const std::string& path) {
    const int descriptor = openForReading(path.c_str());  // ends at the first NUL
    if (descriptor < 0)
        return;
    if (!regularFileSize(descriptor, size_)) {
        size_ = 0;
        closeDescriptor(descriptor);
        return;
    }
    descriptor_ = descriptor;
}

FileInputStream::~FileInputStream() {
    if (isOpen())
        closeDescriptor(descriptor_);
}

std::size_t FileInputStream::read(char* buffer, std::size_t count) {
    if (!isOpen())
        return 0;
    count = std::min(count, kMaxRead);
#ifdef _WIN32
    const int got = _read(descriptor_, buffer, static_cast<unsigned>(count));
#else
    ssize_t got;
    do {
        got = ::read(descriptor_, buffer, count);
    } while (got < 0 && errno == EINTR);
#endif
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

}  // namespace Vesk
