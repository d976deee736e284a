// The one place where opening a file differs between platforms: Windows takes
// UTF-16 file names, elsewhere the UTF-8 bytes are the name.
#include "FileInputStream.h"

#include <ios>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include "Utf8.h"
#endif

namespace Vesk {

FileInputStream::FileInputStream(const std::string& path) {
    const char* const name = path.c_str();  // ends at the first NUL
    constexpr std::ios::openmode kMode = std::ios::in | std::ios::binary;
#ifdef _WIN32
    // MB_ERR_INVALID_CHARS makes a malformed sequence fail the conversion.
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (units > 0) {
        std::wstring wide(static_cast<std::size_t>(units), L'\0');
        if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, &wide[0], units) ==
            units) {
            // The runtime opens with sharing for readers and writers (_SH_DENYNO).
            open(wide.c_str(), kMode);
        }
    }
#else
    struct stat info;
    const bool directory = ::stat(name, &info) == 0 && S_ISDIR(info.st_mode);
    if (detail::isValidUtf8(name) && !directory)
        open(name, kMode);
#endif
    if (!is_open())
        setstate(std::ios::failbit);
}

}  // namespace Vesk
