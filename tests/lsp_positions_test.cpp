// The language server's base layers in process: positions between byte
// offsets and the protocol's lines and characters, the framing of messages
// however the bytes arrive, and a buffer changed by ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/Documents.h"
#include "lsp/Framing.h"
#include "source/LineIndex.h"

namespace {

using Sonalith::Lsp::Documents;
using Sonalith::Lsp::Frames;
using Sonalith::Lsp::Position;
using Sonalith::Lsp::TextChange;
using Sonalith::Tool::Encoding;
using TextPositions = Sonalith::Tool::LineIndex;

TEST(LspPositions, OffsetsAndPositionsBothWays) {
    // "é" is 2 bytes and 1 unit, "—" 3 bytes and 1 unit, "🎧" 4 bytes and 2 units.
    const std::string text = "a\tb\r\né—x🎧y\rz\n\nlast";
    struct Row {
        const char* name;
        std::size_t offset;
        Position utf16, utf8;
    };
    const std::vector<Row> rows = {
        {"the start", 0, {0, 0}, {0, 0}},
        {"after a tab", 2, {0, 2}, {0, 2}},
        {"the CR of CR LF is the line's end", 3, {0, 3}, {0, 3}},
        {"the LF of CR LF too", 4, {0, 3}, {0, 3}},
        {"after CR LF", 5, {1, 0}, {1, 0}},
        {"after a two-byte character", 7, {1, 1}, {1, 2}},
        {"after a three-byte character", 10, {1, 2}, {1, 5}},
        {"after a four-byte character", 15, {1, 5}, {1, 10}},
        {"inside a four-byte character: its start", 13, {1, 3}, {1, 6}},
        {"after a CR alone", 17, {2, 0}, {2, 0}},
        {"an empty line", 19, {3, 0}, {3, 0}},
        {"the end", text.size(), {4, 4}, {4, 4}},
        {"past the end", text.size() + 9, {4, 4}, {4, 4}},
    };
    const TextPositions positions(text);
    EXPECT_EQ(positions.lineCount(), 5u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(positions.positionOf(row.offset, Encoding::kUtf16), row.utf16);
        EXPECT_EQ(positions.positionOf(row.offset, Encoding::kUtf8), row.utf8);
        // lint's LINE:COLUMN names the same line, by the same rule.
        EXPECT_EQ(positions.at(row.offset).line, row.utf8.line + 1);
        const std::size_t back = std::min(row.offset, text.size());
        if (row.offset == 13 || row.offset == 4 || row.offset > text.size())
            continue;  // not the first byte of a position
        EXPECT_EQ(positions.at(row.offset).column, row.utf8.character + 1);
        EXPECT_EQ(positions.offsetOf(row.utf16, Encoding::kUtf16), back);
        EXPECT_EQ(positions.offsetOf(row.utf8, Encoding::kUtf8), back);
    }
    // Past a line's end is its end, before the line break; past the last
    // line is the end of the text.
    EXPECT_EQ(positions.offsetOf({0, 99}, Encoding::kUtf16), 3u);
    EXPECT_EQ(positions.offsetOf({1, 99}, Encoding::kUtf8), 16u);
    EXPECT_EQ(positions.offsetOf({9, 0}, Encoding::kUtf16), text.size());
    // Half of a surrogate pair goes past the whole character.
    EXPECT_EQ(positions.offsetOf({1, 4}, Encoding::kUtf16), 15u);
}

TEST(LspFraming, MessagesHoweverTheBytesArrive) {
    const std::string stream =
        "Content-Length: 2\r\n\r\n{}"
        "content-length:3\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[1]"
        "Content-Length: 0\r\n\r\n";
    for (std::size_t piece : {std::size_t(1), std::size_t(5), stream.size()}) {
        SCOPED_TRACE(piece);
        Frames frames;
        std::vector<std::string> bodies;
        for (std::size_t i = 0; i < stream.size(); i += piece) {
            frames.feed(std::string_view(stream).substr(i, piece));
            while (std::optional<std::string> body = frames.next())
                bodies.push_back(*body);
        }
        EXPECT_EQ(bodies, (std::vector<std::string>{"{}", "[1]", ""}));
        EXPECT_FALSE(frames.error());
        EXPECT_FALSE(frames.pending());
    }
}

TEST(LspFraming, HeadersItCannotGoOnFrom) {
    const std::vector<std::string> headers = {
        "Content-Length: 1x\r\n\r\n", "Content-Length: -1\r\n\r\n",
        "Content-Length:\r\n\r\n",    "X: 1\r\n\r\n",
        "no colon\r\n\r\n",           "Content-Length: 1073741825\r\n\r\n",
        std::string(70 * 1024, 'a')};
    for (const std::string& header : headers) {
        Frames frames;
        frames.feed(header);
        EXPECT_FALSE(frames.next()) << header.substr(0, 40);
        EXPECT_TRUE(frames.error()) << header.substr(0, 40);
    }
}

TEST(LspDocuments, ChangesByRangeInEitherEncoding) {
    const Sonalith::Lsp::Encoding kUtf16{Encoding::kUtf16, true};
    const Sonalith::Lsp::Encoding kUtf8{Encoding::kUtf8, true};
    Documents documents;
    documents.open("u", "é🎧\nab", 1);
    // After the headphone: 3 UTF-16 units, 6 bytes.
    ASSERT_TRUE(documents.change("u", {{{{Position{0, 3}, Position{1, 1}}}, "-"}}, 2, kUtf16));
    EXPECT_EQ(*documents.find("u")->text, "é🎧-b");
    EXPECT_EQ(documents.find("u")->version, 2);
    ASSERT_TRUE(documents.change("u", {{{{Position{0, 2}, Position{0, 6}}}, ""}}, 3, kUtf8));
    EXPECT_EQ(*documents.find("u")->text, "é-b");
    // Several changes apply in order, each to the text the one before left;
    // one without a range is the whole text.
    ASSERT_TRUE(documents.change(
        "u", {{std::nullopt, "xyz"}, {{{Position{0, 1}, Position{0, 2}}}, "Y"}}, 4, kUtf16));
    EXPECT_EQ(*documents.find("u")->text, "xYz");
    EXPECT_FALSE(documents.change("other", {{std::nullopt, ""}}, 1, kUtf16));
    documents.close("u");
    EXPECT_EQ(documents.find("u"), nullptr);
}

// A CR alone ends a line as the protocol counts, and not as an editor that
// keeps the bytes between LFs as a line counts: each client's changes land
// where it meant them.
TEST(LspDocuments, ALoneCrByEachClientsRule) {
    const std::string text = "<a>\r\r\n<b/>\r\r\n</a>";
    const TextPositions protocol(text);
    const TextPositions byLf(text, false);
    EXPECT_EQ(protocol.lineCount(), 5u);
    EXPECT_EQ(byLf.lineCount(), 3u);
    const std::size_t b = text.find("<b/>");
    EXPECT_EQ(protocol.positionOf(b, Encoding::kUtf16), (Position{2, 0}));
    EXPECT_EQ(byLf.positionOf(b, Encoding::kUtf16), (Position{1, 0}));
    // The lone CR is the line's last character by the second rule.
    EXPECT_EQ(byLf.positionOf(3, Encoding::kUtf16), (Position{0, 3}));
    EXPECT_EQ(byLf.offsetOf({0, 99}, Encoding::kUtf16), 4u);
    EXPECT_EQ(protocol.offsetOf({0, 99}, Encoding::kUtf16), 3u);
    EXPECT_TRUE(Sonalith::Tool::hasLoneCr(text));
    EXPECT_FALSE(Sonalith::Tool::hasLoneCr("a\r\nb\n"));
    for (const bool loneCrEndsLine : {true, false}) {
        SCOPED_TRACE(loneCrEndsLine ? "the protocol's rule" : "lines between LFs");
        Documents documents;
        documents.open("u", text, 1);
        const std::size_t line = loneCrEndsLine ? 2 : 1;
        ASSERT_TRUE(documents.change("u", {{{{Position{line, 1}, Position{line, 2}}}, "c"}}, 2,
                                     {Encoding::kUtf16, loneCrEndsLine}));
        EXPECT_EQ(*documents.find("u")->text, "<a>\r\r\n<c/>\r\r\n</a>");
    }
}

}  // namespace
