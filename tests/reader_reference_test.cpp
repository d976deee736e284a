// The library's reader against the move-by-move reader of ReferenceReader.h,
// with every classifier this machine runs: the same tree, or the same failure
// with the same message, and the cursor in the same place, on the fuzz corpus
// cut at every length and on generated documents that cross the reader's block
// and window boundaries with every kind of token.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Classify.h"
#include "Parser.h"
#include "ReadWith.h"
#include "ReadingOutcome.h"
#include "ReferenceReader.h"
#include "TreeBuffer.h"
#include "XmlElement.h"

namespace {

using Vesk::Parser;
using Vesk::XmlAttribute;
using Vesk::XmlElement;
using Vesk::detail::Classifier;

std::string outcome(const std::string& document, Vesk::detail::ClassifyBlocks classify) {
    return ReadingOutcome::of(
        document, [classify](Parser& parser) { return Vesk::detail::readWith(parser, classify); });
}

struct Implementation {
    const char* name;
    Vesk::detail::ClassifyBlocks classify;
};

std::vector<Implementation> implementations() {
    std::vector<Implementation> found;
    for (const auto& [name, kind] :
         {std::pair{"portable", Classifier::kPortable}, std::pair{"SSE2", Classifier::kSse2},
          std::pair{"AVX2", Classifier::kAvx2}}) {
        if (auto classify = Vesk::detail::classifier(kind))
            found.push_back({name, classify});
    }
    return found;
}

// The reading into the document's own block, after a front part of front
// bytes.
std::string outcomeInBlock(const std::string& document, std::size_t front,
                           Vesk::detail::ClassifyBlocks classify) {
    return ReadingOutcome::ofBlock(document, front,
                                   [classify](Parser& parser, Vesk::detail::ByteBlock& block) {
                                       return Vesk::detail::readWith(parser, block, classify);
                                   });
}

// Empty when every implementation reads document as the reference does, into
// a block of its own and into the document's block: with no front part, with
// a front smaller than the tree needs, and with the front the library gives.
std::string difference(const std::string& document) {
    const std::string expected = ReferenceReader::read(document);
    const std::size_t fronts[] = {0, 64,
                                  Vesk::detail::TreeBuffer::frontFor(document, document.size())};
    for (const Implementation& implementation : implementations()) {
        std::string actual = outcome(document, implementation.classify);
        std::string how = " gives ";
        for (std::size_t i = 0; actual == expected && i != std::size(fronts); ++i) {
            actual = outcomeInBlock(document, fronts[i], implementation.classify);
            how = " in the document's block after " + std::to_string(fronts[i]) + " bytes gives ";
        }
        if (actual != expected)
            return std::string(implementation.name) + how + actual + "\nreference " + expected;
    }
    return {};
}

TEST(ReferenceReader, ThePortableClassifierIsAlwaysThere) {
    EXPECT_FALSE(implementations().empty());
    EXPECT_STREQ(implementations().front().name, "portable");
}

// Every byte value at every position of a block: each classifier marks
// exactly the bytes the portable one does (a vector lookup that takes a
// control byte for white space once made the reader loop).
TEST(ReferenceReader, ClassifiersAgreeOnEveryByte) {
    constexpr std::size_t kBlocks = Vesk::detail::MaskRows::kBlocks;
    char bytes[kBlocks * 64];
    for (std::size_t shift = 0; shift != 64; ++shift) {
        for (std::size_t i = 0; i != sizeof bytes; ++i)
            bytes[i] = static_cast<char>((i + shift * 7) % 256);
        Vesk::detail::MaskRows expected = {}, actual = {};
        Vesk::detail::classifier(Classifier::kPortable)(bytes, kBlocks, expected, 0);
        for (const Implementation& implementation : implementations()) {
            // Placed after a first block, each at its own place in every row.
            actual = {};
            implementation.classify(bytes, 1, actual, 0);
            implementation.classify(bytes + 64, kBlocks - 1, actual, 1);
            for (unsigned kind = 0; kind != Vesk::detail::kMasks; ++kind)
                for (std::size_t b = 0; b != Vesk::detail::MaskRows::kStride; ++b)
                    ASSERT_EQ(expected.row[kind][b], actual.row[kind][b])
                        << implementation.name << ", mask " << kind << ", block " << b << ", shift "
                        << shift;
        }
    }
}

TEST(ReferenceReader, CorpusCutAtEveryLength) {
    std::size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SONALITH_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string whole{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        // Large members at a stride, so that the test stays quick.
        const std::size_t step = whole.size() > 512 ? whole.size() / 256 : 1;
        for (std::size_t length = 0; length <= whole.size(); length += step) {
            const std::string document = whole.substr(0, length);
            ASSERT_EQ(difference(document), "") << entry.path() << " cut at " << length;
            ++compared;
        }
        ASSERT_EQ(difference(whole), "") << entry.path();
    }
    EXPECT_GT(compared, 1000u);
}

// Tokens of every kind the reader treats apart, and white space and values of
// lengths around the 64-byte blocks of the classifiers.
class Generator {
  public:
    explicit Generator(unsigned seed) : random_(seed) {}

    std::string document(std::size_t tokens) {
        std::string out;
        for (std::size_t i = 0; i < tokens; ++i)
            out += token();
        return out;
    }

  private:
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    std::string run(char c) { return std::string(pick(4) == 0 ? 60 + pick(10) : pick(4), c); }

    std::string token() {
        static const std::string kTokens[] = {"<a",
                                              "<b",
                                              "<p:a",
                                              "<:a",
                                              "<a:b:c",
                                              "</a>",
                                              "</b>",
                                              "</p:a>",
                                              "</q:a>",
                                              "</a ",
                                              "</a\t>",
                                              "</b x>",
                                              ">",
                                              "/>",
                                              "/ >",
                                              "/",
                                              " x='1'",
                                              " y=\"2\"",
                                              " z=3",
                                              " = ",
                                              "=",
                                              " on",
                                              "\"",
                                              "'",
                                              " n=\"a'b\"",
                                              " v='<>'",
                                              "<!-- c -->",
                                              "<!-- a > b -->",
                                              "<!DOCTYPE d>",
                                              "<![CDATA[ x ]]>",
                                              "<?xml v='1'?>",
                                              "<?a?b?>",
                                              "<?p?>",
                                              "t",
                                              " text ",
                                              "&amp;",
                                              "<1",
                                              "< a",
                                              "<-",
                                              std::string("\0", 1),
                                              "\xC3\xA9",
                                              "\t",
                                              "\r\n",
                                              ":",
                                              "<",
                                              "a",
                                              "_",
                                              "\x01",
                                              "\x0b",
                                              "\x0c",
                                              "\x1f",
                                              "\x7f",
                                              "\xff"};
        switch (pick(8)) {
            case 0:
                return run(' ');
            case 1:
                return run('\n');
            case 2:
                return " v='" + run('x') + "'";
            default:
                return kTokens[pick(sizeof kTokens / sizeof kTokens[0])];
        }
    }

    std::mt19937 random_;
};

TEST(ReferenceReader, GeneratedDocuments) {
    Generator generator(20261230);
    for (int i = 0; i < 20000; ++i) {
        const std::string document = generator.document(1 + static_cast<std::size_t>(i % 60));
        ASSERT_EQ(difference(document), "") << "document " << i << ": [" << document << "]";
    }
}

// Well-formed trees, whose reading goes far before it stops, with junk where
// the reader skips bytes, across many windows of the classifiers.
std::string wellFormed(std::mt19937& random, std::size_t depth) {
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    static const char* const kNames[] = {"entry", "p:block", "a", "setting", "x_1"};
    const std::string name = kNames[pick(5)];
    std::string out = "<" + name;
    for (std::size_t i = pick(4); i > 0; --i)
        out += std::string(1 + pick(2), ' ') + "k" + std::to_string(i) + "=\"" +
               std::string(pick(3) ? pick(8) : 70 + pick(70), 'v') + "\"";
    if (pick(3) == 0)
        out += " loose";
    if (depth == 0 || pick(3) == 0)
        return out + (pick(2) ? "/>" : " />");
    out += ">" + std::string(pick(20), ' ') + (pick(4) == 0 ? "some text" : "");
    for (std::size_t i = 1 + pick(4); i > 0; --i) {
        out += "\n" + std::string(pick(40), ' ');
        if (pick(6) == 0)
            out += "<!-- note > -->";
        out += wellFormed(random, depth - 1);
        if (pick(6) == 0)
            out += " dropped ";
    }
    return out + "\n</" + name + (pick(4) == 0 ? " >" : ">");
}

TEST(ReferenceReader, GeneratedTreesWholeAndCut) {
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        const std::string document = "<?xml version='1.0'?>\n" + wellFormed(random, 5) + " tail";
        ASSERT_EQ(difference(document), "") << "tree " << i;
        const std::size_t cut =
            std::uniform_int_distribution<std::size_t>(0, document.size())(random);
        ASSERT_EQ(difference(document.substr(0, cut)), "") << "tree " << i << " cut at " << cut;
    }
}

}  // namespace

// Runs of elements as tuning files spell them, which the reader takes in one
// go, among spellings that differ from them by one byte or one length: at a
// name or value of 16 and 17 bytes, at a start tag of about 56, with tabs or
// single quotes, a colon, text, or white space running to the next block.
TEST(ReferenceReader, PlainStartTagsAndTheirNearMisses) {
    const std::string n16(16, 'n'), n17(17, 'n'), v16(16, 'v'), v17(17, 'v');
    const std::string kSpellings[] = {
        "<g5 value=\"3\"/>",
        "<g5/>",
        "<g5 a=\"1\" b=\"2\"/>",
        "<g5 a=\"1\"b=\"2\"/>",
        "<e value=\"\"/>",
        "<" + n16 + " " + n16 + "=\"" + v16 + "\"/>",
        "<" + n17 + " a=\"1\"/>",
        "<e " + n17 + "=\"1\"/>",
        "<e a=\"" + v17 + "\"/>",
        "<e a=\"" + v16 + "\" b=\"" + v16 + "\" c=\"" + v16 + "\"/>",
        "<e a=\"" + v16 + "\" b=\"" + v16 + "\" c=\"1\"/>",
        "<e a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\"/>",
        "<e a=\"1\"" + std::string(50, ' ') + "/>",
        "<p:e a=\"1\"/>",
        "<:e a=\"1\"/>",
        "<p:a=\"1\"/>",
        "<e p:a=\"1\"/>",
        "<e a='1'/>",
        "<e\ta=\"1\"/>",
        "<e a=\"1\"\r\n/>",
        "<e a =\"1\"/>",
        "<e a= \"1\"/>",
        "<e a==\"1\"/>",
        "<e a=1/>",
        "<e =\"1\"/>",
        "<e a/>",
        "<e a=\"1\" b/>",
        "<e a=\"x>y\"/>",
        "<e a=\"x<y\"/>",
        "<e a=\"1\" />",
        "<e a=\"1\"/ >",
        "<e a=\"1\"/x>",
        "<e a=\"1\">",
        "<e a=\"1\"> text <i/>",
        "<e a=\"1\">" + std::string(60, ' ') + "<i/>",
        "<e a=\"1\">\n  <i/>",
        "</e>",
        "</e >",
        "</x>",
        "<!-- c -->",
        "\n",
        "\n  ",
        std::string(58, ' '),
        "junk",
    };
    std::mt19937 random(56);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int i = 0; i < 3000; ++i) {
        std::string document = std::string(pick(64), ' ') + "<root>";
        for (std::size_t k = 4 + pick(40); k > 0; --k) {
            document += kSpellings[pick(std::size(kSpellings))];
            if (pick(2))
                document += "\n";
        }
        document += "</root>";
        ASSERT_EQ(difference(document), "") << "document " << i << ": [" << document << "]";
        const std::size_t cut = pick(document.size() + 1);
        ASSERT_EQ(difference(document.substr(0, cut)), "")
            << "document " << i << " cut at " << cut << ": [" << document << "]";
    }
}
