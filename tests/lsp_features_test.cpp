// sonalith lsp's features in process (LspInProcess.h), so that they run on
// every platform the tool is built for: per feature, a table of (fixture,
// request, expected answer) rows. The protocol's lifecycle, its error paths and
// the worker that drops stale versions are tested over pipes
// (lsp_protocol_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LspInProcess.h"

namespace {

using Client = testing_lsp::InProcessClient;
using testing_lsp::Json;

// Multibyte characters and tabs before the constructs, so that a column in
// UTF-16 units, in bytes and in characters all differ.
const std::string kFixture = R"(<?xml version="1.0"?>
<!-- Réglage «salon» — ✓ 🎧 -->
<device_data>
	<xml_version value="2.2"/>
	<constant>
		<rate fs_48000="48000"/>
		<loud target="-23"/>
		<loud target="-20"/>
		<lift gain="3.5"/>
	</constant>
	<setting>
		<standby value="10"/>
	</setting>
	<endpoint type="speaker" operating_mode="stereo" brand="Acme" model="A1">
		<profile type="music">
			<tuning-cp>
				<crossover value="120"/>
				<level preset="loud"/>
				<eq><band value="1"/><band preset="lift"/></eq>
			</tuning-cp>
			<tuning-vlldp>
				<mode note="x" value="on"/>
			</tuning-vlldp>
		</profile>
		<profile type="music"/>
		<profile type="movie">
			<tuning-cpp><a value="1"/></tuning-cpp>
			<tuning-cp><b preset="lifd"/></tuning-cp>
		</profile>
	</endpoint>
	<endpoint type="héadphone" operating_mode="stereo" brand="Acme" model="🎧" extra=1>
		<profile type="music"><tuning-cp><c value="2"/></tuning-cp></profile>
	</endpoint>
</device_data>
)";

// The text reaches the server through didOpen under this name. Its path part, /work/fixture.xml,
// comes back in the command lines that hover shows for profiles.
const char* const kUri = "file:///work/fixture.xml";

// The byte offset of needle in text (its first occurrence) plus shift.
std::size_t offsetOf(const std::string& text, const std::string& needle, std::size_t shift = 0) {
    // Where a text occurs several times, rows lengthen the needle until its first occurrence is
    // the place meant, such as <loud target="-20 for the second loud.
    const std::size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    return at + shift;
}

// Counted here by code points, apart from the server's own counting.
Json positionAt(const std::string& text, std::size_t offset, bool utf8 = false) {
    std::size_t line = 0, character = 0;
    // Moves by whole characters, so offset has to lie at the start of one; an offset inside a
    // multibyte character would give the position after it.
    for (std::size_t i = 0; i < offset;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            character = 0;
            ++i;
            continue;
        }
        // The first byte of a UTF-8 character tells its length: é takes 2 bytes, ✓ takes 3 and 🎧
        // takes 4.
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // UTF-16 needs a surrogate pair for a 4-byte character and one unit for any shorter one,
        // so 🎧 moves the column by 2, or by 4 when counting in bytes.
        character += utf8 ? length : (length == 4 ? 2 : 1);
        i += length;
    }
    return {{"line", line}, {"character", character}};
}

Json rangeOf(const std::string& text, const std::string& needle, std::size_t shift,
             std::size_t length) {
    // length counts bytes and may be shorter than the needle: the needle lift"/></eq> with length
    // 4 picks the place by its surroundings but spans only the name. The end of the range is
    // exclusive.
    const std::size_t begin = offsetOf(text, needle, shift);
    return {{"start", positionAt(text, begin)}, {"end", positionAt(text, begin + length)}};
}

// These two members are what requests at a cursor have in common; callers add the rest, such as
// context or newName.
Json at(const std::string& text, const std::string& needle, std::size_t shift = 0) {
    return {{"textDocument", {{"uri", kUri}}},
            {"position", positionAt(text, offsetOf(text, needle, shift))}};
}

class Session {
  public:
    // Opens text as version 1, the version that tests later pass to diagnostics(). initialize has
    // to come first, since the protocol allows no document notifications before it.
    explicit Session(const std::string& text, const Json& capabilities = Json::object()) {
        client.initialize(capabilities);
        client.notify("textDocument/didOpen",
                      {{"textDocument",
                        {{"uri", kUri}, {"languageId", "xml"}, {"version", 1}, {"text", text}}}});
    }
    Client client;
};

// Shared by the hover and navigation tables. In needles that begin with preset=" the name starts
// at byte 8, so shift 9 on preset="loud puts the cursor on the o. A null in expected means that
// the result itself must be null.
struct Row {
    const char* name;
    const char* method;
    std::string needle;  // the cursor is at its first byte plus shift
    std::size_t shift;
    Json expected;  // the result
};

// Hover answers are plain text with \n between lines, also where they show the library's text,
// which has \r\n there.
Json hoverText(const std::string& text) {
    return {{"kind", "plaintext"}, {"value", text}};
}

TEST(LspFeatures, HoverRows) {
    // The values follow from the fixture: loud is defined as -23 and then as -20, and the last
    // definition counts, so level is -20. lift is 3.5, which gives the second band of eq. mode
    // starts with note, so the host gets "mode=" although value="on" follows. Places such as 15:3
    // and 27:4 refer to lines of kFixture, so adding or removing a line there changes these texts.
    const std::vector<Row> rows = {
        {"an entry: the host's line", "textDocument/hover", "<crossover", 3,
         hoverText("the host receives:\n\ncrossover=120")},
        {"an entry with a preset, resolved by the last definition", "textDocument/hover", "<level",
         2, hoverText("the host receives:\n\nlevel=-20")},
        {"an item of a composite entry: its entry's line", "textDocument/hover", "<band preset", 2,
         hoverText("the host receives:\n\neq=[band:1][band:3.5]")},
        {"an entry whose first attribute is not value", "textDocument/hover", "<mode", 1,
         hoverText("the host receives:\n\nmode=")},
        {"a preset value: the constant that counts", "textDocument/hover", "preset=\"loud", 9,
         hoverText("constant \"loud\" = \"-20\", defined at 8:3 by target")},
        {"a preset that names no constant", "textDocument/hover", "preset=\"lifd", 9,
         hoverText("preset \"lifd\" names no constant: ParseTuningData gives null for a profile "
                   "that uses it")},
        {"a setting: its line of ParseSettings", "textDocument/hover", "<standby", 1,
         hoverText("ParseSettings gives the line:\n\nstandby=10")},
        {"a constant defined again later", "textDocument/hover", "<loud target=\"-23", 1,
         hoverText("constant \"loud\" = \"-23\"; defined again at 8:3, which counts")},
        {"a profile: its whole text and the command", "textDocument/hover",
         "<profile type=\"music\">", 1,
         hoverText("ParseTuningData gives:\n\nfrequency=48000\n\n[tuning-cp] :\ncrossover=120\n"
                   "level=-20\neq=[band:1][band:3.5]\n\n[tuning-vlldp] :\nmode=\n\n"
                   "sonalith tuning --endpoint-type speaker --operating-mode stereo --brand Acme "
                   "--model A1 --profile music /work/fixture.xml")},
        {"an unreachable profile", "textDocument/hover", "<profile type=\"music\"/>", 1,
         hoverText("no host call selects this profile: its criteria speaker/stereo/Acme/A1/music "
                   "select the profile at 15:3 first")},
        {"a profile whose text is null", "textDocument/hover", "<profile type=\"movie\"", 1,
         hoverText("ParseTuningData gives null for this profile: preset \"lifd\" of tuning-cp "
                   "entry \"b\" names no constant\n\nsonalith tuning --endpoint-type speaker "
                   "--operating-mode stereo --brand Acme --model A1 --profile movie "
                   "/work/fixture.xml")},
        {"multibyte criteria are quoted for the shell", "textDocument/hover",
         "<profile type=\"music\"><tuning-cp><c", 1,
         hoverText("ParseTuningData gives:\n\nfrequency=48000\n\n[tuning-cp] :\nc=2\n\n"
                   "sonalith tuning --endpoint-type 'héadphone' --operating-mode stereo --brand "
                   "Acme --model '🎧' --profile music /work/fixture.xml")},
        {"the root", "textDocument/hover", "<device_data", 1,
         hoverText("the root <device_data>: every query reads the file from here")},
        {"the format version", "textDocument/hover", "<xml_version", 1,
         hoverText("GetFormatVersion writes \"2.2\"")},
        {"the settings", "textDocument/hover", "<setting>", 1,
         hoverText("ParseSettings gives a line for each of its children (1)")},
        {"the first endpoint", "textDocument/hover", "<endpoint type=\"speaker", 1,
         hoverText("an endpoint: ParseTuningData selects it by type \"speaker\", operating_mode "
                   "\"stereo\", brand \"Acme\" and model \"A1\"; GetBrandAndModel writes its "
                   "brand and model")},
        {"a block's close tag", "textDocument/hover", "</tuning-cp>", 2,
         hoverText("its entries (3) give the lines after \"[tuning-cp] :\" in the profile's "
                   "text")},
        {"a block the library never reads", "textDocument/hover", "<tuning-cpp>", 1,
         hoverText("the library never reads <tuning-cpp> in <profile>: only <tuning-cp> and "
                   "<tuning-vlldp> reach the host")},
        {"an entry of a block never read", "textDocument/hover", "<a value=\"1\"/></tuning-cpp>", 1,
         hoverText("inside <tuning-cpp> at 27:4, whose children the host never reads")},
        {"white space between children: nothing", "textDocument/hover", "\n\t\t\t<tuning-vlldp>", 1,
         nullptr},
    };
    // One session serves all rows, as hover requests leave the document as it is.
    Session session(kFixture);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Json reply = session.client.request(row.method, at(kFixture, row.needle, row.shift));
        // A null result has no contents to look into, so it is checked by itself. The other rows
        // compare the contents alone and leave any range in the answer unchecked.
        if (row.expected.is_null())
            EXPECT_TRUE(reply["result"].is_null()) << reply.dump();
        else
            EXPECT_EQ(reply["result"]["contents"], row.expected) << reply.dump();
    }
}

TEST(LspFeatures, NavigationRows) {
    // Builds the protocol's Location for length bytes from the start of needle. The needle loud"/>
    // finds the preset and not a definition, as a space follows the name in <loud target=...>.
    const auto location = [](const std::string& needle, std::size_t length) {
        return Json{{"uri", kUri}, {"range", rangeOf(kFixture, needle, 0, length)}};
    };
    // A definition is one Location or null, references are an array of them. A definition spans
    // the whole constant element, a reference to a preset only the name between the quotes.
    const std::vector<Row> rows = {
        {"definition: the last definition counts", "textDocument/definition", "preset=\"loud", 10,
         location("<loud target=\"-20\"/>", 20)},
        {"definition of a composite entry's preset", "textDocument/definition", "preset=\"lift", 8,
         location("<lift gain=\"3.5\"/>", 18)},
        {"definition: none for a preset that names no constant", "textDocument/definition",
         "preset=\"lifd", 9, nullptr},
        {"definition: none outside a preset", "textDocument/definition", "<crossover", 1, nullptr},
        {"references from a constant to its presets", "textDocument/references",
         "<loud target=\"-20", 2, Json::array({location("loud\"/>", 4)})},
        {"references from a preset", "textDocument/references", "preset=\"lift", 9,
         Json::array({location("lift\"/></eq>", 4)})},
    };
    Session session(kFixture);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Json params = at(kFixture, row.needle, row.shift);
        // Only references use this context; definition requests carry it too so that one loop can
        // send both. With false, the answer leaves out the constants' own elements.
        params["context"] = {{"includeDeclaration", false}};
        const Json reply = session.client.request(row.method, params);
        EXPECT_EQ(reply["result"], row.expected) << reply.dump();
    }
    // With the declarations: both definitions of the name, then the preset.
    Json params = at(kFixture, "preset=\"loud", 9);
    params["context"] = {{"includeDeclaration", true}};
    const Json reply = session.client.request("textDocument/references", params);
    // Both loud elements are listed, although only the later one gives the preset its value.
    EXPECT_EQ(reply["result"],
              Json::array({location("<loud target=\"-23\"/>", 20),
                           location("<loud target=\"-20\"/>", 20), location("loud\"/>", 4)}));
}

std::vector<std::string> labels(const Json& items) {
    std::vector<std::string> names;
    // Keeps the order of the answer, so comparing with a list also fixes the order in which the
    // items are offered.
    for (const Json& item : items)
        names.push_back(item["label"]);
    return names;
}

TEST(LspFeatures, CompletionRows) {
    struct CompletionRow {
        const char* name;
        std::string needle;
        std::size_t shift;
        std::vector<std::string> labels;
    };
    // loud is defined twice and offered once. The rate element is offered as frequency, since that
    // is the name by which a preset reaches the frequency constant. Block names are offered even
    // where the profile already has such a block.
    const std::vector<CompletionRow> rows = {
        {"constant names in a preset, each once",
         "preset=\"loud",
         8,
         {"lift", "loud", "frequency"}},
        {"block names in a profile's content", "<tuning-vlldp>", 0, {"tuning-cp", "tuning-vlldp"}},
        {"block names on a misspelt block's name",
         "<tuning-cpp>",
         5,
         {"tuning-cp", "tuning-vlldp"}},
        {"an endpoint's attributes not given yet", " extra=1", 0, {"operating_mode"}},
        {"nothing inside a value", "value=\"120", 8, {}},
    };
    // The second endpoint lacks nothing but an operating mode once it is gone.
    std::string text = kFixture;
    // Takes operating_mode out of the second endpoint only: the search text includes model="🎧" to
    // get past the first endpoint, while the length replaced covers just the one attribute. This
    // leaves type, brand and model given, so operating_mode is the one name to offer before
    // extra=1.
    text.replace(text.find(" operating_mode=\"stereo\" brand=\"Acme\" model=\"🎧\""),
                 std::string(" operating_mode=\"stereo\"").size(), "");
    Session session(text);
    for (const CompletionRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Json reply =
            session.client.request("textDocument/completion", at(text, row.needle, row.shift));
        EXPECT_EQ(labels(reply["result"]), row.labels) << reply.dump();
    }
}

// A tag half typed leaves the file unread; completion still knows the place.
TEST(LspFeatures, CompletionWhileATagIsTyped) {
    std::string text = kFixture;
    // The new line has no closing bracket, so the tag runs on into the <tuning-vlldp> below it.
    text.insert(text.find("\t\t\t<tuning-vlldp>"), "\t\t\t<tun\n");
    Session session(text);
    // Shift 4 is just past <tun, where the cursor stands while the name is being typed.
    const Json reply = session.client.request("textDocument/completion", at(text, "<tun\n", 4));
    EXPECT_EQ(labels(reply["result"]), (std::vector<std::string>{"tuning-cp", "tuning-vlldp"}))
        << reply.dump();
    const std::optional<Json> diagnostics = session.client.diagnostics(kUri, 1);
    // The optional is empty when no diagnostics came for version 1, so this has to hold before it
    // is dereferenced.
    ASSERT_TRUE(diagnostics);
    EXPECT_EQ((*diagnostics)[0]["code"], "parse-error") << "the text does not open as it stands";
}

// The code actions offered for the first byte of needle in text.
Json codeActionsOn(Session& session, const std::string& text, const std::string& needle) {
    // Asks for a range of one byte, so the server has to find an action whose finding covers that
    // byte. The needles start with an ASCII character, which makes begin + 1 a character boundary
    // as well.
    const std::size_t begin = offsetOf(text, needle);
    const Json range{{"start", positionAt(text, begin)}, {"end", positionAt(text, begin + 1)}};
    // The list of diagnostics is sent empty, so what is offered depends on the range and not on
    // findings handed back by the client.
    return session.client.request("textDocument/codeAction",
                                  {{"textDocument", {{"uri", kUri}}},
                                   {"range", range},
                                   {"context", {{"diagnostics", Json::array()}}}});
}

// The text after a code action's edits, applied last first.
std::string applied(std::string text, const Json& action) {
    // Each edit is held as start, end and new text, in byte offsets of the unedited text. All of
    // them are worked out before the first replacement, because the protocol gives the ranges of
    // one change in terms of the original document.
    std::vector<std::pair<std::size_t, std::pair<std::size_t, std::string>>> edits;
    for (const Json& edit : action["edit"]["changes"][kUri]) {
        // The reverse of positionAt: turns a line and a UTF-16 column into a byte offset.
        const auto offset = [&](const Json& p) {
            std::size_t o = 0;
            for (std::size_t line = 0; line < p["line"].get<std::size_t>(); ++line)
                o = text.find('\n', o) + 1;
            const std::size_t end = text.find('\n', o);
            // Columns are UTF-16 units: a 4-byte character counts two.
            for (std::size_t units = 0; units < p["character"].get<std::size_t>() && o < end;) {
                const unsigned char c = static_cast<unsigned char>(text[o]);
                const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                units += length == 4 ? 2 : 1;
                o += length;
            }
            return o;
        };
        edits.push_back(
            {offset(edit["range"]["start"]), {offset(edit["range"]["end"]), edit["newText"]}});
    }
    // Sorting through reverse iterators puts the greatest start offset first. Renaming tuning-cpp
    // to tuning-cp shows why: mending the open tag first would make the text one byte shorter, and
    // an edit in the close tag would land one byte too far.
    std::sort(edits.rbegin(), edits.rend());
    for (const auto& edit : edits)
        text.replace(edit.first, edit.second.first - edit.first, edit.second.second);
    return text;
}

TEST(LspFeatures, CodeActionRows) {
    struct ActionRow {
        const char* name;
        std::string needle;
        std::string title;
        std::string fixed;  // the fixture's needle part after the edits
        std::string after;
    };
    const std::vector<ActionRow> rows = {
        {"quote an unquoted value", "extra=1", "Quote the value", "extra=1", "extra=\"1\""},
        {"rename a misspelt block, close tag too", "<tuning-cpp>", "Rename to tuning-cp",
         "<tuning-cpp><a value=\"1\"/></tuning-cpp>", "<tuning-cp><a value=\"1\"/></tuning-cp>"},
        {"use the constant lint suggests", "preset=\"lifd", "Use constant lift", "preset=\"lifd\"",
         "preset=\"lift\""},
        {"put value first", "<mode note", "Put value first", "<mode note=\"x\" value=\"on\"/>",
         "<mode value=\"on\" note=\"x\"/>"},
    };
    // The edits are applied to a local copy only, so the server's document stays the same for each
    // row.
    Session session(kFixture);
    for (const ActionRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Json reply = codeActionsOn(session, kFixture, row.needle);
        ASSERT_TRUE(reply.contains("result")) << reply.dump();
        // Just one action may be offered for each place, so an action that belongs to another
        // finding fails the row.
        ASSERT_EQ(reply["result"].size(), 1u) << reply.dump();
        const Json& action = reply["result"][0];
        EXPECT_EQ(action["title"], row.title);
        EXPECT_EQ(action["kind"], "quickfix");
        const std::string text = applied(kFixture, action);
        // row.fixed is looked up in the unedited fixture. The action's edits start at or after
        // that place, so the offset is still good in the edited text, where row.after has to
        // stand.
        const std::size_t where = offsetOf(kFixture, row.fixed);
        EXPECT_EQ(text.substr(where, row.after.size()), row.after);
    }
}

// A block whose name differs only in case gets the rename its finding names.
TEST(LspFeatures, CodeActionRenamesABlockOfAnotherCase) {
    const std::string text = R"(<device_data>
	<constant><rate fs_48000="48000"/></constant>
	<endpoint type="speaker" operating_mode="stereo" brand="Acme" model="A1">
		<profile type="music"><tuning-VLLDP><a value="1"/></tuning-VLLDP></profile>
	</endpoint>
</device_data>
)";
    Session session(text);
    const Json reply = codeActionsOn(session, text, "<tuning-VLLDP>");
    ASSERT_TRUE(reply.contains("result")) << reply.dump();
    ASSERT_EQ(reply["result"].size(), 1u) << reply.dump();
    EXPECT_EQ(reply["result"][0]["title"], "Rename to tuning-vlldp");
    // The search text spans both tags, so the test fails if the close tag keeps its old case.
    EXPECT_NE(
        applied(text, reply["result"][0]).find("<tuning-vlldp><a value=\"1\"/></tuning-vlldp>"),
        std::string::npos);
}

TEST(LspFeatures, DocumentSymbolsOutline) {
    Session session(kFixture);
    const Json reply =
        session.client.request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}});
    const Json& symbols = reply["result"];
    // Five symbols at the top: format version, constants, settings and the two endpoints, in the
    // order of the file.
    ASSERT_EQ(symbols.size(), 5u) << reply.dump();
    std::vector<std::string> names;
    for (const Json& s : symbols)
        names.push_back(s["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"format version", "constants", "settings",
                                               "endpoint speaker/stereo/Acme/A1",
                                               "endpoint héadphone/stereo/Acme/🎧"}));
    EXPECT_EQ(symbols[0]["detail"], "2.2");
    // rate, both loud elements and lift: a constant that is defined again still gets its own
    // symbol.
    EXPECT_EQ(symbols[1]["children"].size(), 4u);
    const Json& profiles = symbols[3]["children"];
    // The second music profile is listed as well, although no host call can select it.
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(profiles[0]["name"], "profile music");
    EXPECT_EQ(profiles[0]["children"][0]["name"], "tuning-cp");
    // The second entry of the block is level. Its detail is the attribute as written, not the
    // value -20 that it resolves to.
    EXPECT_EQ(profiles[0]["children"][0]["children"][1]["detail"], "preset=\"loud\"");
    // The endpoint's range runs from its '<' to past its close tag; the
    // selection is its tag name.
    EXPECT_EQ(symbols[3]["range"]["start"], positionAt(kFixture, offsetOf(kFixture, "<endpoint")));
    // Shift 11 is the length of </endpoint>, which puts the end just past the close tag of the
    // first endpoint.
    EXPECT_EQ(symbols[3]["range"]["end"],
              positionAt(kFixture, offsetOf(kFixture, "</endpoint>", 11)));
    EXPECT_EQ(symbols[3]["selectionRange"], rangeOf(kFixture, "<endpoint", 1, 8));
}

}  // namespace

namespace {

// The host reads an entry's value from its first attribute only: a preset
// after another attribute names nothing, wherever the server shows presets.
const std::string kLatePreset = R"(<device_data>
	<constant><rate fs_48000="48000"/><k gain="-6"/></constant>
	<endpoint type="s" operating_mode="m" brand="B" model="M">
		<profile type="p"><tuning-cp>
			<first preset="k"/>
			<second note="x" preset="k"/>
		</tuning-cp></profile>
	</endpoint>
</device_data>
)";

// Asks for the whole document, from its first byte to just past its last. params is taken by
// value, so the caller's object stays as it was.
Json withRange(const std::string& text, Json params) {
    params["range"] = {{"start", positionAt(text, 0)}, {"end", positionAt(text, text.size())}};
    return params;
}

}  // namespace

TEST(LspFeatures, PresetOnlyWhereTheHostReadsIt) {
    const std::string& text = kLatePreset;
    Session session(text);
    // extra adds to or replaces the top members of the parameters. Only the result is returned, so
    // the request that must be refused goes to the client directly, where its error can be read.
    const auto request = [&](const char* method, const std::string& needle, std::size_t shift,
                             Json extra = Json::object()) {
        Json params = at(text, needle, shift);
        params.update(extra);
        return session.client.request(method, params)["result"];
    };
    EXPECT_EQ(request("textDocument/hover", "<second", 2)["contents"],
              hoverText("the host receives:\n\nsecond="));
    // The line break and </ in the needle select the second preset, as the first one is followed
    // by <second. Shift 9 puts the cursor between the k and its closing quote.
    EXPECT_EQ(request("textDocument/hover", "preset=\"k\"/>\n\t\t</", 9)["contents"],
              hoverText("the host never reads this preset: an entry's value is its first "
                        "attribute"));
    // The same attribute text gives no definition in second and one in first, so the answer
    // depends on whether the preset is the entry's first attribute.
    EXPECT_TRUE(request("textDocument/definition", "preset=\"k\"/>\n\t\t</", 8).is_null());
    EXPECT_FALSE(request("textDocument/definition", "preset=\"k", 8).is_null());
    // A range of one byte, the k in the entry first; the needle goes on to <second so that it
    // cannot match the later preset.
    const Json firstPreset{{"uri", kUri}, {"range", rangeOf(text, "k\"/>\n\t\t\t<second", 0, 1)}};
    EXPECT_EQ(request("textDocument/references", "<k gain", 1,
                      {{"context", {{"includeDeclaration", false}}}}),
              Json::array({firstPreset}));
    // Highlights: the definition's tag name as written, the preset as read.
    EXPECT_EQ(request("textDocument/documentHighlight", "<k gain", 1),
              Json::array({{{"range", rangeOf(text, "<k gain", 1, 1)}, {"kind", 3}},
                           {{"range", firstPreset["range"]}, {"kind", 2}}}));
    // Rename: the definition and the live preset, the late one left alone.
    const Json renamed = request("textDocument/rename", "<k gain", 1, {{"newName", "cut"}});
    // A rename answers with the bare workspace edit. Putting it under "edit" gives it the shape of
    // a code action, which is what applied() reads.
    const Json action{{"edit", renamed}};
    const std::string after = applied(text, action);
    EXPECT_NE(after.find("<cut gain=\"-6\"/>"), std::string::npos) << after;
    EXPECT_NE(after.find("<first preset=\"cut\"/>"), std::string::npos) << after;
    EXPECT_NE(after.find("<second note=\"x\" preset=\"k\"/>"), std::string::npos) << after;
    // Constant names are element names, so one with a space in it cannot be written to the file.
    // The rename has to fail with the protocol's RequestFailed code, -32803, and give no edits.
    const Json refused = session.client.request("textDocument/rename", [&] {
        Json params = at(text, "<k gain", 1);
        params["newName"] = "two words";
        return params;
    }());
    EXPECT_EQ(refused["error"]["code"], -32803) << refused.dump();
    // Inlay hints: the resolved value after each live preset.
    const Json hints = session.client.request(
        "textDocument/inlayHint", withRange(text, {{"textDocument", {{"uri", kUri}}}}))["result"];
    // Two presets are in range and just one hint comes back: the late preset gets none.
    ASSERT_EQ(hints.size(), 1u) << hints.dump();
    EXPECT_EQ(hints[0]["label"], " = \"-6\"");
    // Shift 2 steps over the k and its closing quote. With its leading space, the label then reads
    // as preset="k" = "-6".
    EXPECT_EQ(hints[0]["position"], positionAt(text, offsetOf(text, "k\"/>\n\t\t\t<second", 2)));
}

// A finding about a second definition points at the first through
// relatedInformation, and what the host never reads is tagged Unnecessary.
TEST(LspDiagnostics, RelatedInformationAndTags) {
    Session session(kFixture);
    const std::optional<Json> diagnostics = session.client.diagnostics(kUri, 1);
    ASSERT_TRUE(diagnostics);
    // The checks inside the loop run only for findings that are there. Without these flags the
    // test would pass on a list that lacks them.
    bool redefined = false, unread = false;
    for (const Json& diagnostic : *diagnostics) {
        if (diagnostic["code"] == "constant-redefined") {
            redefined = true;
            ASSERT_EQ(diagnostic["relatedInformation"].size(), 1u) << diagnostic.dump();
            // The finding is about the second loud, so its related place is the first one, spanned
            // as a whole element of 20 bytes.
            EXPECT_EQ(diagnostic["relatedInformation"][0]["location"]["range"],
                      rangeOf(kFixture, "<loud target=\"-23\"/>", 0, 20));
        }
        if (diagnostic["code"] == "unknown-block") {
            unread = true;
            // 1 is the protocol's number for the tag Unnecessary, which editors usually show as
            // faded text.
            EXPECT_EQ(diagnostic["tags"], Json::array({1}));
        }
        if (diagnostic["code"] == "missing-constant") {
            // A preset without its constant is not unread: the host does read it and gets null for
            // the profile, so it must not be shown as unnecessary.
            EXPECT_FALSE(diagnostic.contains("tags"));
        }
    }
    EXPECT_TRUE(redefined && unread) << diagnostics->dump();
}

// On a large file the outline stops at the blocks and lists so many
// endpoints, so that an editor asking on every change never waits for it.
TEST(LspFeatures, DocumentSymbolsBoundedOnLargeFiles) {
    std::string text = "<device_data><constant><rate fs_48000=\"48000\"/></constant>";
    // Each endpoint gets its own operating mode, m0 to m2499, so its number can be read back from
    // the symbol's name.
    for (int i = 0; i < 2500; ++i)
        text += "<endpoint type=\"s\" operating_mode=\"m" + std::to_string(i) +
                "\" brand=\"B\" model=\"M\"><profile type=\"p\"><tuning-cp><a value=\"1\"/>"
                "</tuning-cp></profile></endpoint>\n";
    text += "</device_data>\n";
    Session session(text);
    const Json symbols = session.client.request("textDocument/documentSymbol",
                                                {{"textDocument", {{"uri", kUri}}}})["result"];
    // One symbol for the constants and 2000 for the endpoints; the other 500 of the 2500 are left
    // out.
    ASSERT_EQ(symbols.size(), 1u + 2000u);
    EXPECT_EQ(symbols[0]["name"], "constants");
    // The constants symbol is present without its rate element, so the outline is cut in depth as
    // well as in length.
    EXPECT_TRUE(symbols[0]["children"].empty());
    // Goes from the first endpoint to its profile and on to the block, the deepest level given for
    // a file of this size. The entry a inside the block is not listed.
    const Json& block = symbols[1]["children"][0]["children"][0];
    EXPECT_EQ(block["name"], "tuning-cp");
    EXPECT_TRUE(block["children"].empty());
    // Numbering starts at m0, so m1999 is the 2000th endpoint: the first ones are kept, in file
    // order.
    EXPECT_EQ(symbols.back()["name"], "endpoint s/m1999/B/M");
}

// A value being typed leaves the file unread; completion still offers what
// may go in it: the constants in a preset, the values the file uses in a
// criterion.
TEST(LspFeatures, CompletionWhileAValueIsTyped) {
    struct TypedRow {
        const char* name;
        std::string typed;  // put before the second endpoint; the cursor at its '|'
        std::vector<std::string> labels;
    };
    // Each value is offered once, although Acme and stereo stand in both endpoints and music in
    // three profiles. A half-typed preset="lo still gets lift and frequency, so the server does
    // not filter by what has been typed. A preset that follows another attribute is completed too,
    // although the host would not read it there.
    const std::vector<TypedRow> rows = {
        {"an unterminated preset", "\t\t\t<bass_boost preset=\"|\n", {"lift", "loud", "frequency"}},
        {"an auto-paired preset",
         "\t\t\t<bass_boost preset=\"|\"\n",
         {"lift", "loud", "frequency"}},
        {"a preset half typed", "\t\t\t<x value=\"1\" preset=\"lo|", {"lift", "loud", "frequency"}},
        {"a profile's type", "\t\t<profile type=\"|\"", {"music", "movie"}},
        {"an endpoint's brand", "\t<endpoint type=\"x\" brand=\"|", {"Acme"}},
        {"an endpoint's operating mode", "\t<endpoint operating_mode='|'", {"stereo"}},
        {"no value of another attribute", "\t\t<profile note=\"|\"", {}},
    };
    for (const TypedRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text = kFixture;
        std::string typed = row.typed;
        // The bar only marks the cursor. It is taken out before the text is sent, and its offset
        // within typed then names the byte at which the next character would go.
        const std::size_t cursor = typed.find('|');
        typed.erase(cursor, 1);
        // Puts the typed text between the two endpoints. In rows without a line break at the end
        // it runs straight into the second endpoint, so an open quote reaches into that tag.
        const std::size_t at = text.find("\t<endpoint type=\"héadphone\"");
        text.insert(at, typed);
        Session session(text);
        // The local at hides the helper of that name, so the parameters are built by hand. The
        // position comes from the insertion offset and needs no search for text that may occur
        // elsewhere.
        const Json reply = session.client.request(
            "textDocument/completion",
            {{"textDocument", {{"uri", kUri}}}, {"position", positionAt(text, at + cursor)}});
        EXPECT_EQ(labels(reply["result"]), row.labels) << reply.dump();
    }
}
