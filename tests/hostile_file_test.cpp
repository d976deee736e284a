// Hostile files through the exports: each gives null or the right result, and
// never a crash, a hang or a leak (the sanitizer build watches for the last).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "InterfaceSupport.h"
#include "SampleTuning.h"

namespace {

using testing_files::ScratchDir;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;

// Feeds damaged, oversized and vanishing tuning files to the exported calls and checks that each
// is refused or read exactly. Every test writes its files into its own ScratchDir, declared ahead
// of the handles so that it outlives them. Inputs too large to build in memory go through
// StreamedFile, and a call on a path or handle then compares the text with one worked out
// beforehand. The last test opens a path while a second thread keeps rewriting it.
std::optional<std::string> formatVersion(const std::string& path) {
    // The marker tells a call that wrote nothing from one that wrote an empty text: the first
    // leaves it whole, the second puts a NUL in front.
    char buffer[64] = "untouched";
    GetFormatVersion(path.c_str(), buffer, sizeof buffer);
    if (std::strcmp(buffer, "untouched") == 0)
        return std::nullopt;
    return std::string(buffer);
}

std::optional<std::string> musicTuning(const Handle& h) {
    return take(ParseTuningData(h.get(), "speaker", "normal", "Acme", "X1", "music"));
}

// Every prefix of the sample opens only where the document is complete: just
// after the root's start tag (a start tag may end the document) and from the
// end of the root's close tag on.
TEST(Hostile, EveryPrefixOfATuningFile) {
    ScratchDir dir;
    const std::string file = testing_sample::tuningFile();
    const std::size_t rootStart = file.find("<device_data>") + std::strlen("<device_data>");
    const std::size_t rootEnd = file.find("</device_data>") + std::strlen("</device_data>");
    for (std::size_t n = 0; n <= file.size(); ++n) {
        const std::string path = dir.write("prefix.xml", file.substr(0, n));
        Handle h(path);
        // Between the two accepted zones every cut must fail, even one that falls between two
        // complete children of the root. A failed assertion ends the test, so only the first bad
        // length is reported.
        ASSERT_EQ(static_cast<bool>(h), n == rootStart || n >= rootEnd) << "prefix of " << n;
        if (n >= rootEnd) {
            ASSERT_EQ(take(ParseSettings(h.get())), testing_sample::kSettings) << n;
            ASSERT_EQ(musicTuning(h), testing_sample::kMusicTuning) << n;
            ASSERT_EQ(formatVersion(path), "2.1") << n;
        } else {
            ASSERT_EQ(formatVersion(path), std::nullopt) << n;
            if (h) {
                // A root with nothing in it counts as a document without settings, hence an empty
                // text and not null; the tuning text is null, as there is no endpoint to match.
                ASSERT_EQ(take(ParseSettings(h.get())), "") << n;
                ASSERT_EQ(musicTuning(h), std::nullopt) << n;
            }
        }
    }
}

TEST(Hostile, NestingPastTheBound) {
    ScratchDir dir;
    const auto nested = [](std::size_t depth, bool closed) {
        std::string body;
        // The root is the first level, so depth - 1 inner elements are added: nested(3, true)
        // gives the root around two e elements.
        for (std::size_t i = 1; i < depth; ++i)
            body += "<e>";
        for (std::size_t i = 1; closed && i < depth; ++i)
            body += "</e>";
        return "<device_data>" + body + (closed ? "</device_data>" : "");
    };
    {
        Handle atBound(dir.write("1000.xml", nested(1000, true)));
        ASSERT_TRUE(atBound);
        EXPECT_EQ(take(ParseSettings(atBound.get())), "");
    }
    EXPECT_FALSE(Handle(dir.write("1001.xml", nested(1001, true))));
    EXPECT_FALSE(Handle(dir.write("million.xml", nested(1000000, false))));
    EXPECT_EQ(formatVersion(dir.file("million.xml")), std::nullopt);
}

// Writes the file in pieces: the hostile part is generated, never held whole.
class StreamedFile {
  public:
    explicit StreamedFile(const std::string& path) : out_(path, std::ios::binary) {}
    StreamedFile& operator<<(const std::string& bytes) {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return *this;
    }
    // Gathers pieces and writes them out once a mebibyte has built up, so memory stays near that
    // size whatever times is. The final write carries the rest, which may be empty.
    StreamedFile& repeat(const std::string& bytes, std::size_t times) {
        std::string chunk;
        for (std::size_t i = 0; i < times; ++i) {
            chunk += bytes;
            if (chunk.size() >= (1u << 20)) {
                *this << chunk;
                chunk.clear();
            }
        }
        return *this << chunk;
    }
    // Closing flushes what the stream still buffers, so a test has to end the object's block
    // before it opens the path.
    ~StreamedFile() { out_.close(); }

  private:
    std::ofstream out_;
};

// A 100 MB value, of bytes a value may hold: '<', '>', the other quote, line breaks.
const std::string kHugePiece = "0123456789<abcdef>\t'ghij\r\nklmno ";
// The piece is 32 bytes, so 3,276,800 repeats make exactly 104,857,600 bytes. kHugePiece must stay
// defined above this line, because the two are initialized in that order.
const std::size_t kHugeRepeats = (100u << 20) / kHugePiece.size();

// The length must match first, so it is a whole number of pieces and no comparison runs past the
// text. A CR LF turned into LF would already fail there.
bool isHugeValue(const char* text, std::size_t length) {
    if (length != kHugeRepeats * kHugePiece.size())
        return false;
    for (std::size_t at = 0; at < length; at += kHugePiece.size()) {
        if (std::memcmp(text + at, kHugePiece.data(), kHugePiece.size()) != 0)
            return false;
    }
    return true;
}

TEST(Hostile, AHundredMegabyteValue) {
    ScratchDir dir;
    const std::string path = dir.file("huge.xml");
    {
        StreamedFile out(path);
        out << "<device_data><xml_version value=\"";
        out.repeat(kHugePiece, kHugeRepeats);
        out << "\"/><setting><big value=\"v\"/></setting></device_data>";
    }
    Handle h(path);
    ASSERT_TRUE(h);
    EXPECT_EQ(take(ParseSettings(h.get())), "big=v");

    // The host buffer that holds it exactly, and one byte short.
    const std::size_t length = kHugeRepeats * kHugePiece.size();
    std::unique_ptr<char[]> buffer(new char[length + 1]);
    std::memset(buffer.get(), 'u', length + 1);
    // The value alone would fit here but its NUL does not, and the result is an empty text, not a
    // shortened one.
    GetFormatVersion(path.c_str(), buffer.get(), static_cast<std::int32_t>(length));
    EXPECT_EQ(buffer[0], '\0');
    GetFormatVersion(path.c_str(), buffer.get(), static_cast<std::int32_t>(length + 1));
    EXPECT_TRUE(isHugeValue(buffer.get(), std::strlen(buffer.get())));
    buffer.reset();
    std::filesystem::remove(path);

    // The same value as a setting: one text of 100 MB and a few bytes.
    {
        StreamedFile out(path);
        out << "<device_data><setting><big value=\"";
        out.repeat(kHugePiece, kHugeRepeats);
        out << "\"/></setting></device_data>";
    }
    Handle settings(path);
    ASSERT_TRUE(settings);
    char* text = ParseSettings(settings.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strncmp(text, "big=", 4), 0);
    EXPECT_TRUE(isHugeValue(text + 4, std::strlen(text + 4)));
    FreeBuffer(text);
}

TEST(Hostile, AMillionAttributesOnOneElement) {
    ScratchDir dir;
    const std::string path = dir.file("attributes.xml");
    {
        StreamedFile out(path);
        out << "<device_data><endpoint";
        out.repeat(" a=\"1\"", 1000000);
        out << " brand=\"B\" model=\"M\"/><setting><s";
        // The name value2 begins with value, so a lookup that compared only the first five letters
        // would give an empty string instead of v.
        out.repeat(" value2=''", 1000000);
        out << " value=\"v\"/></setting></device_data>";
    }
    Handle h(path);
    ASSERT_TRUE(h);
    EXPECT_EQ(take(ParseSettings(h.get())), "s=v");
    char brand[8] = "";
    char model[8] = "";
    GetBrandAndModel(path.c_str(), brand, sizeof brand, model, sizeof model);
    EXPECT_STREQ(brand, "B");
    EXPECT_STREQ(model, "M");
}

TEST(Hostile, AMillionSiblings) {
    constexpr std::size_t kSiblings = 1000000;
    ScratchDir dir;
    const std::string path = dir.file("siblings.xml");
    {
        StreamedFile out(path);
        out << "<device_data><setting>";
        out.repeat("<s value=\"1\"/>\n", kSiblings);
        out << "</setting></device_data>";
    }
    Handle h(path);
    ASSERT_TRUE(h);
    char* text = ParseSettings(h.get());
    ASSERT_NE(text, nullptr);
    const std::size_t length = std::strlen(text);
    // Each entry takes 3 bytes and each gap between two entries a CR LF: 3,000,000 + 1,999,998 =
    // 4,999,998. Nothing follows the last entry.
    EXPECT_EQ(length, kSiblings * 3 + (kSiblings - 1) * 2);
    std::size_t lines = 0;
    for (const char* line = text; line < text + length; line += 5) {
        if (std::strncmp(line, "s=1", 3) != 0)
            break;
        ++lines;
    }
    EXPECT_EQ(lines, kSiblings);
    FreeBuffer(text);
}

TEST(Hostile, NulBytesAndInvalidUtf8InNamesAndValues) {
    ScratchDir dir;
    using namespace std::string_literals;
    // The s suffix covers the whole joined literal and keeps its NULs; a plain C string would stop
    // after the first 2. In "4\0008" the octal escape takes three digits, so the bytes are 4, NUL
    // and 8.
    const std::string body =
        "<xml_version value=\"2\0.1\"/>"
        "<endpoint type=\"sp\0k\" operating_mode=\"\" brand=\"\xff\xfe\" model=\"a\0b\">"
        "<profile type=\"p\"><tuning-cp><e\0f value=\"\xc0\x80\"/></tuning-cp></profile></endpoint>"
        "<constant><r fs_48000=\"4\0008\"/></constant>"
        "<setting><n\0m value=\"v\0w\"/><\xc0\x80 value=\"\xed\xa0\x80\"/><\x80 value=\"\xf8\"/>"
        "<z\0></z\0></setting>"s;
    const std::string path = dir.write("bytes.xml", deviceData(body));
    Handle h(path);
    ASSERT_TRUE(h);
    // The host reads C strings: a name or value ends at its first NUL.
    EXPECT_EQ(take(ParseSettings(h.get())), "n=v\r\n\xc0\x80=\xed\xa0\x80\r\n\x80=\xf8\r\nz=");
    EXPECT_EQ(formatVersion(path), "2");
    char brand[8] = "";
    char model[8] = "";
    GetBrandAndModel(path.c_str(), brand, sizeof brand, model, sizeof model);
    EXPECT_STREQ(brand, "\xff\xfe");
    EXPECT_STREQ(model, "a");
    // Matching compares every byte of the attribute, so a host criterion (a C
    // string) never equals a value that holds a NUL.
    EXPECT_EQ(take(ParseTuningData(h.get(), "sp", "", "", "", "p")), std::nullopt);
}

TEST(Hostile, ADirectoryOrAFileThatVanishes) {
    ScratchDir dir;
    const std::string directory = dir.file("folder.xml");
    std::filesystem::create_directory(directory);
    EXPECT_FALSE(Handle(directory));
    EXPECT_EQ(formatVersion(directory), std::nullopt);

    const std::string gone = dir.write("gone.xml", testing_sample::tuningFile());
    std::filesystem::remove(gone);
    EXPECT_FALSE(Handle(gone));
    EXPECT_EQ(formatVersion(gone), std::nullopt);

    // A file rewritten, cut short and deleted while it is being opened: every
    // open sees some prefix of it, or nothing.
    const std::string path = dir.file("churn.xml");
    const std::string file = testing_sample::tuningFile();
    std::atomic<bool> done{false};
    std::thread churn([&] {
        while (!done) {
            dir.write("churn.xml", file);
            dir.write("churn.xml", file.substr(0, file.size() / 2));
            std::error_code ignored;
            // This overload reports failure through the error code; an exception leaving the
            // thread function would end the whole program.
            std::filesystem::remove(path, ignored);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        Handle h(path);
        if (h) {
            const auto settings = take(ParseSettings(h.get()));
            // The empty text is for an open that caught the file cut exactly after the root's
            // start tag.
            ASSERT_TRUE(settings == testing_sample::kSettings || settings == "")
                << settings.value_or("null");
        }
        const auto version = formatVersion(path);
        ASSERT_TRUE(version == std::nullopt || version == "2.1");
    }
    done = true;
    churn.join();
}

}  // namespace
