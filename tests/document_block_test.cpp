// Opening through the document's own block: the front part that is sized
// from the file's first bytes, whatever they are, and the tree read there,
// which must be the tree read from the same bytes anywhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classify.h"
#include "LargeBlock.h"
#include "Parser.h"
#include "ReadWith.h"
#include "ReadingOutcome.h"
#include "StringUtil.h"
#include "TestFiles.h"
#include "TreeBuffer.h"
#include "XmlElement.h"

namespace {

using Vesk::detail::TreeBuffer;

// Samples that once led the estimate astray, and its extremes.
const std::vector<std::string> kSamples = {
    "",
    "<>" + std::string(200, ' ') + "<x/>",  // a "close tag" of white space
    std::string(256, '<'),
    std::string(256, '"'),
    std::string(256, ' '),
    "</" + std::string(300, 'n') + ">",
    std::string(64 * 20, 'v'),
};

TEST(DocumentBlock, TheFrontStaysWithinItsBound) {
    for (const std::string& sample : kSamples) {
        for (const std::size_t size : {sample.size(), std::size_t(1) << 20}) {
            const std::size_t front = TreeBuffer::frontFor(sample, size);
            EXPECT_GE(front, 4096u) << sample.substr(0, 8);
            EXPECT_LE(front, 4096 + 3 * size) << sample.substr(0, 8);
        }
    }
}

// Files past the size that is sampled, starting with each sample: the tree
// read in the file's block is the one read from the bytes by a Parser.
TEST(DocumentBlock, LargeFilesReadAsTheirBytes) {
    const testing_files::ScratchDir dir;
    std::string body = "<r>";
    while (body.size() < (std::size_t(200) << 10))
        body += "<g5 value=\"3\"/>\n<p><f value=\"1\"/><g preset=\"q1\"/><q value=\"7\"/></p>\n";
    body += "</r>";
    for (const std::string& sample : kSamples) {
        const std::string bytes = sample + body;
        const std::string path = dir.write("large.xml", bytes);
        Vesk::detail::ByteBlock block = Vesk::StringUtil::readFileBlock(path, TreeBuffer::frontFor);
        ASSERT_EQ(block.size(), bytes.size());
        Vesk::Parser parser(block.data(), block.size());
        const std::string inBlock =
            ReadingOutcome::outcome(parser, [&] { return Vesk::XmlElement::read(parser, block); });
        const std::string expected =
            ReadingOutcome::of(bytes, [](Vesk::Parser& p) { return Vesk::XmlElement::read(p); });
        EXPECT_EQ(inBlock, expected) << sample.substr(0, 8);
    }
}

}  // namespace
