// GetFormatVersion and GetBrandAndModel: what reaches the host's buffers, and
// when they stay as they were.
#include <gtest/gtest.h>

#include <cstring>

#include "InterfaceSupport.h"

namespace {

using testing_files::ScratchDir;
using testing_host::deviceData;

// Checks what the two header calls write into a caller's buffers by filling each buffer with a
// marker first. A marker still in place means the call wrote nothing, while an empty text means
// the value was found but did not fit, or was itself empty. The fixture writes each document to
// one path, so a new document replaces the last.
constexpr const char* kUntouched = "untouched";

struct Buffer {
    explicit Buffer(int32_t n = 16) : size(n) { std::strcpy(bytes, kUntouched); }
    char bytes[64];
    // The size a test reports to the call, not the real room: bytes holds 64 whatever this says,
    // which leaves space for the marker even when the reported size is 0 or -1.
    int32_t size;
    std::string text() const { return bytes; }
};

class Header : public ::testing::Test {
  protected:
    std::string write(const std::string& document) { return dir_.write("h.xml", document); }
    ScratchDir dir_;
};

TEST_F(Header, FormatVersion) {
    // "2.1" needs 4 bytes with its NUL, so size 4 gives the text, 3 and 1 an empty one, and 0 or
    // less leaves the buffer alone. Only the first xml_version directly under the root counts: if
    // it lacks the attribute, a second one is not consulted.
    struct {
        std::string document;
        int32_t size;
        const char* expected;
    } cases[] = {
        {deviceData("<xml_version value='2.1'/>"), 8, "2.1"},
        {deviceData("<xml_version value='2.1'/>"), 4, "2.1"},
        {deviceData("<xml_version value='2.1'/>"), 3, ""},
        {deviceData("<xml_version value='2.1'/>"), 1, ""},
        {deviceData("<xml_version value='2.1'/>"), 0, kUntouched},
        {deviceData("<xml_version value='2.1'/>"), -1, kUntouched},
        {deviceData("<xml_version value=''/>"), 8, ""},
        {deviceData("<xml_version id='x' value=' 3 '/>"), 8, " 3 "},
        {deviceData("<xml_version>2.1</xml_version>"), 8, kUntouched},
        {deviceData("<xml_version/><xml_version value='2'/>"), 8, kUntouched},
        {deviceData("<xml_version Value='2'/>"), 8, kUntouched},
        {deviceData("<x><xml_version value='2'/></x>"), 8, kUntouched},
        {deviceData(""), 8, kUntouched},
        {"<other><xml_version value='2.1'/></other>", 8, kUntouched},
        {"<device_data><xml_version value='2.1'/>", 8, kUntouched},  // not parsable
    };
    for (const auto& c : cases) {
        // A new buffer for each case, so that an earlier result cannot pass for this one.
        Buffer b;
        GetFormatVersion(write(c.document).c_str(), b.bytes, c.size);
        EXPECT_EQ(b.text(), c.expected) << c.document << " size " << c.size;
    }
    Buffer b;
    GetFormatVersion(nullptr, b.bytes, 16);
    GetFormatVersion(dir_.file("missing").c_str(), b.bytes, 16);
    GetFormatVersion(write(deviceData("<xml_version value='1'/>")).c_str(), nullptr, 16);
    EXPECT_EQ(b.text(), kUntouched);
}

TEST_F(Header, BrandAndModelOfTheFirstEndpoint) {
    // Each attribute is judged by itself, and one missing from the first endpoint is not taken
    // from the second. With the default size of 16, fifteen characters fit and sixteen give an
    // empty text.
    struct {
        std::string body;
        const char* brand;
        const char* model;
    } cases[] = {
        {"<endpoint brand='Acme' model='X1'/>", "Acme", "X1"},
        {"<endpoint brand='Acme'/><endpoint brand='B' model='M'/>", "Acme", kUntouched},
        {"<endpoint model='M'/>", kUntouched, "M"},
        {"<endpoint/><endpoint brand='B' model='M'/>", kUntouched, kUntouched},
        {"<endpoint brand='' model=''/>", "", ""},
        {"<endpoint Brand='B' MODEL='M'/>", kUntouched, kUntouched},
        {"<x><endpoint brand='B' model='M'/></x>", kUntouched, kUntouched},
        {"<endpoint brand='123456789012345' model='1234567890123456'/>", "123456789012345", ""},
    };
    for (const auto& c : cases) {
        Buffer brand, model;
        GetBrandAndModel(write(deviceData(c.body)).c_str(), brand.bytes, brand.size, model.bytes,
                         model.size);
        EXPECT_EQ(brand.text(), c.brand) << c.body;
        EXPECT_EQ(model.text(), c.model) << c.body;
    }
}

TEST_F(Header, WorkedExample) {
    const std::string path = write(deviceData(
        "<xml_version value='2.1'/><endpoint brand='Brand'/><endpoint brand='B2' model='M2'/>"));
    Buffer version(8);
    GetFormatVersion(path.c_str(), version.bytes, 8);
    // Compares four bytes, so the terminating NUL is checked along with the text.
    EXPECT_EQ(0, std::memcmp(version.bytes, "\x32\x2E\x31\x00", 4));
    Buffer small(3);
    GetFormatVersion(path.c_str(), small.bytes, 3);
    EXPECT_EQ(small.text(), "");
    Buffer brand, model;
    GetBrandAndModel(path.c_str(), brand.bytes, 16, model.bytes, 16);
    EXPECT_EQ(brand.text(), "Brand");
    EXPECT_EQ(model.text(), kUntouched);
}

TEST_F(Header, BuffersSizedIndependently) {
    const std::string path = write(deviceData("<endpoint brand='Acme' model='X1'/>"));
    Buffer brand, model;
    // "Acme" needs 5 bytes and gets 4, "X1" needs 3 and gets 3: a brand that does not fit does not
    // hold back the model.
    GetBrandAndModel(path.c_str(), brand.bytes, 4, model.bytes, 3);
    EXPECT_EQ(brand.text(), "");
    EXPECT_EQ(model.text(), "X1");
    Buffer untouched;
    GetBrandAndModel(path.c_str(), nullptr, 16, untouched.bytes, 0);
    EXPECT_EQ(untouched.text(), kUntouched);
    // Neither of these calls may write, so the buffers must still hold the results of the first
    // call, not the marker.
    GetBrandAndModel(nullptr, brand.bytes, 16, model.bytes, 16);
    GetBrandAndModel(write("<other><endpoint brand='A' model='B'/></other>").c_str(), brand.bytes,
                     16, model.bytes, 16);
    EXPECT_EQ(brand.text(), "");
    EXPECT_EQ(model.text(), "X1");
}

TEST_F(Header, EachCallReadsTheFileAnew) {
    const std::string path = write(deviceData("<xml_version value='1'/>"));
    Buffer b;
    GetFormatVersion(path.c_str(), b.bytes, 16);
    EXPECT_EQ(b.text(), "1");
    // Replaces the file behind path; a result remembered by path would still read 1 below.
    write(deviceData("<xml_version value='2'/>"));
    GetFormatVersion(path.c_str(), b.bytes, 16);
    EXPECT_EQ(b.text(), "2");
}

}  // namespace
