// Opening tuning files on Windows: UTF-8 names reach the wide-character open,
// malformed names are refused, and the library neither locks writers out nor
// keeps the file open once a call returns.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "InterfaceSupport.h"

namespace {

using testing_files::ScratchDir;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;

// The UTF-16 form of a UTF-8 text, malformed sequences replaced rather than refused.
std::wstring utf16(const std::string& utf8) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    if (units <= 0)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], units);
    wide.resize(static_cast<std::size_t>(units) - 1);
    return wide;
}

// A Win32 file handle, closed at the end of the scope.
class Win32File {
  public:
    Win32File(const std::wstring& path, DWORD access, DWORD share, DWORD disposition)
        : handle_(CreateFileW(path.c_str(), access, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~Win32File() {
        if (isOpen())
            CloseHandle(handle_);
    }
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool write(const std::string& bytes) {
        DWORD written = 0;
        return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr) &&
               written == bytes.size();
    }

  private:
    HANDLE handle_;
};

const std::string kDocument =
    deviceData("<xml_version value='3.2'/><setting><rate value='48000'/></setting>");

std::string formatVersion(const std::string& path) {
    char buffer[16] = "untouched";
    GetFormatVersion(path.c_str(), buffer, sizeof buffer);
    return buffer;
}

TEST(WindowsFiles, OpensAFileThatAnotherHandleHoldsOpenForWriting) {
    ScratchDir dir;
    const std::string path = dir.file("written.xml");
    // This writer lets others read only: a reader that asked for write access,
    // or that refused to share with writers, could not open the file now.
    Win32File writer(utf16(path), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW);
    ASSERT_TRUE(writer.isOpen()) << GetLastError();
    ASSERT_TRUE(writer.write(kDocument));

    Handle handle(path);
    ASSERT_TRUE(handle);
    EXPECT_EQ(take(ParseSettings(handle.get())), "rate=48000");
    EXPECT_EQ(formatVersion(path), "3.2");
}

TEST(WindowsFiles, LeavesTheFileFreeToWriteAndDeleteOnceACallReturns) {
    const struct {
        const char* call;
        std::function<void(const std::string&)> use;
    } calls[] = {
        {"OpenTuningFile",
         [](const std::string& path) {
             Handle handle(path);
             ASSERT_TRUE(handle);
             EXPECT_EQ(take(ParseSettings(handle.get())), "rate=48000");
         }},
        {"GetFormatVersion",
         [](const std::string& path) { EXPECT_EQ(formatVersion(path), "3.2"); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        ScratchDir dir;
        const std::string path = dir.write("free.xml", kDocument);
        c.use(path);
        {
            // Refuses all sharing: opens only while no other handle is open on the file.
            Win32File exclusive(utf16(path), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
            ASSERT_TRUE(exclusive.isOpen()) << GetLastError();
            EXPECT_TRUE(exclusive.write("<other/>"));
        }
        EXPECT_TRUE(DeleteFileW(utf16(path).c_str())) << GetLastError();
    }
}

TEST(WindowsFiles, KeepsItsTreeWhenTheFileIsDeletedWhileAHandleIsOpen) {
    ScratchDir dir;
    const std::string path = dir.write("deleted.xml", kDocument);
    Handle handle(path);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(DeleteFileW(utf16(path).c_str())) << GetLastError();
    EXPECT_EQ(take(ParseSettings(handle.get())), "rate=48000");
}

TEST(WindowsFiles, OpensNamesMadeThroughTheWideCharacterInterface) {
    ScratchDir dir;
    const struct {
        const char* utf8;
        const wchar_t* utf16;
    } names[] = {
        {"r\xC3\xA9glage.xml", L"r\u00E9glage.xml"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.xml", L"\u65E5\u672C.xml"},
        {"\xF0\x9F\x8E\xA7.xml", L"\U0001F3A7.xml"},  // a surrogate pair in UTF-16
    };
    for (const auto& name : names) {
        const std::wstring path = utf16(dir.file("")) + name.utf16;
        {
            Win32File file(path, GENERIC_WRITE, 0, CREATE_NEW);
            ASSERT_TRUE(file.isOpen()) << name.utf8;
            ASSERT_TRUE(file.write(kDocument));
        }
        EXPECT_EQ(formatVersion(dir.file(name.utf8)), "3.2") << name.utf8;
    }
}

TEST(WindowsFiles, RefusesMalformedNamesEvenWhereALenientConversionNamesAFile) {
    ScratchDir dir;
    for (const char* bad : testing_files::kMalformedUtf8) {
        const std::string path = dir.file(std::string("x") + bad + ".xml");
        // The file that replacing the bad bytes would lead to exists.
        const std::wstring lenient = utf16(path);
        ASSERT_FALSE(lenient.empty()) << testing::PrintToString(bad);
        {
            Win32File file(lenient, GENERIC_WRITE, 0, CREATE_ALWAYS);
            ASSERT_TRUE(file.isOpen()) << testing::PrintToString(bad) << " " << GetLastError();
            ASSERT_TRUE(file.write(kDocument));
        }
        EXPECT_FALSE(Handle(path)) << testing::PrintToString(bad);
        EXPECT_EQ(formatVersion(path), "untouched") << testing::PrintToString(bad);
    }
}

}  // namespace
