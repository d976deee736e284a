/*
 * Returns the program's arguments, without the program name, as strings. On Windows it splits the
 * wide command line again and converts each piece to UTF-8, using argv only when the split fails;
 * elsewhere it copies argv unchanged.
 */
#include "cli/Arguments.h"

#if defined(_WIN32)
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <memory>
#endif

namespace Sonalith::Tool {

#if defined(_WIN32)

namespace {

std::string toUtf8(const wchar_t* text) {
    // The length -1 makes the size include the NUL: "ab" gives 3, so 3 bytes are filled and then
    // cut to 2. A size of 0 is a failure and 1 an empty text; both return an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], size, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(size - 1));  // without the NUL
    return bytes;
}

// CommandLineToArgvW returns its list as one block that must be released with LocalFree, not
// delete.
struct LocalFreer {
    void operator()(wchar_t** list) const { LocalFree(list); }
};

}  // namespace

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    if (!wide) {  // fall back to what the runtime gave
        for (int i = 1; i < argc; ++i)
            arguments.emplace_back(argv[i]);
        return arguments;
    }
    for (int i = 1; i < count; ++i)
        arguments.push_back(toUtf8(wide.get()[i]));
    return arguments;
}

#else

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    // With argc at 0 the range must start at argv itself, or its start would lie behind its end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

}  // namespace Sonalith::Tool
