// Handles: what opens, what does not, and how handles and texts outlive files
// and each other.
#include <gtest/gtest.h>

#include <filesystem>

#include "InterfaceSupport.h"

namespace {

using testing_files::ScratchDir;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;

// Follows handles from opening to closing and checks that each keeps its own copy of what it read.
// A refused file gives a null handle, whereas a readable file with the wrong root gives a handle
// whose parse calls return null. Later tests rewrite or delete the file, or close a handle, and
// then read what should remain.
const std::string kSettings = deviceData("<setting><a value='1'/><b value='2'/></setting>");

TEST(Lifecycle, NullAndFailedOpensGiveNull) {
    ScratchDir dir;
    EXPECT_EQ(OpenTuningFile(nullptr), nullptr);
    EXPECT_EQ(OpenTuningFile(""), nullptr);
    EXPECT_EQ(OpenTuningFile(dir.file("").c_str()), nullptr);
    EXPECT_EQ(OpenTuningFile(dir.file("missing.xml").c_str()), nullptr);
    const char* bad[] = {"",
                         "no element",
                         "<device_data>",
                         "<device_data></other>",
                         "<device_data><setting a='1'></device_data>",
                         "<1/>"};
    int i = 0;
    for (const char* document : bad) {
        const std::string path = dir.write("bad" + std::to_string(i++), document);
        if (std::string(document) == "<device_data>") {
            // The one early end the reader allows: a start tag as the last bytes.
            Handle h(path);
            EXPECT_TRUE(h);
            continue;
        }
        EXPECT_EQ(OpenTuningFile(path.c_str()), nullptr) << document;
    }
}

TEST(Lifecycle, NullHandleAndNullTextAreHarmless) {
    CloseTuningFile(nullptr);
    FreeBuffer(nullptr);
    EXPECT_EQ(ParseSettings(nullptr), nullptr);
    EXPECT_EQ(ParseTuningData(nullptr, "", "", "", "", ""), nullptr);
}

TEST(Lifecycle, OtherRootsOpenButAreRefused) {
    ScratchDir dir;
    for (const char* root :
         {"<other><setting><a value='1'/></setting></other>",
          "<Device_data><setting/></Device_data>", "<device_data_x><setting/></device_data_x>"}) {
        // The root's name is tested when parsing, not when opening. The first document holds a
        // valid setting, so its null can only come from the root; the others show that case and
        // the full length of the name count.
        Handle h(dir.write("other.xml", root));
        ASSERT_TRUE(h) << root;
        EXPECT_EQ(ParseSettings(h.get()), nullptr);
        EXPECT_EQ(ParseTuningData(h.get(), "", "", "", "", ""), nullptr);
    }
    // Only the local name counts.
    Handle prefixed(dir.write("ns.xml",
                              "<ns:device_data><setting><a value='1'/></setting>"
                              "</ns:device_data>"));
    EXPECT_EQ(take(ParseSettings(prefixed.get())), "a=1");
}

TEST(Lifecycle, HandlesAreIndependentOfTheFileAndOfEachOther) {
    ScratchDir dir;
    const std::string path = dir.write("t.xml", kSettings);
    // Held by pointer so that it can be closed in mid-test, while second stays open on the same
    // path.
    auto first = std::make_unique<Handle>(path);
    Handle second(path);
    ASSERT_TRUE(*first);
    ASSERT_TRUE(second);
    EXPECT_NE(first->get(), second.get());

    dir.write("t.xml", deviceData("<setting><changed value='x'/></setting>"));
    EXPECT_EQ(take(ParseSettings(second.get())), "a=1\r\nb=2");
    first.reset();
    EXPECT_EQ(take(ParseSettings(second.get())), "a=1\r\nb=2");

    // This form of remove throws on failure, so the test would also fail where an open handle kept
    // the file from being deleted.
    std::filesystem::remove(std::filesystem::u8path(path));
    EXPECT_EQ(take(ParseSettings(second.get())), "a=1\r\nb=2");
}

TEST(Lifecycle, TextsOutliveTheirHandle) {
    ScratchDir dir;
    char* settings;
    {
        Handle h(dir.write("t.xml", kSettings));
        settings = ParseSettings(h.get());
        char* again = ParseSettings(h.get());
        // Both texts are alive at this point, so equal pointers would mean a shared block, and
        // freeing one would take the other with it.
        ASSERT_NE(again, settings);
        FreeBuffer(again);
    }
    EXPECT_EQ(take(settings), "a=1\r\nb=2");
}

}  // namespace
