/*
 * Answers an editor's requests about the constant under the cursor, as JSON: where it is defined,
 * where it is used, what to highlight and what a rename edits, plus the inlay hints for a range.
 * An offset is first turned into the constant's key, taken from a live preset's value or from a
 * definition. The definitions and live presets with that key are then gathered, and the analysis
 * converts their places to locations or ranges. Queries answer null when the offset is on no
 * constant, while rename throws.
 */
#include <algorithm>
#include <stdexcept>

#include "ByteSet.h"
#include "ValueSource.h"
#include "lsp/Features.h"
#include "lsp/Roles.h"
#include "source/ShownText.h"

namespace Sonalith::Lsp {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

// The live preset whose value holds offset, or null.
const XmlAttribute* presetAt(const Analysis& analysis, std::size_t offset) {
    const ElementPlace* span = analysis.reading().elementAt(offset);
    // Attributes stand in the start tag, so an offset from tagEnd on is in the content and on no
    // preset.
    if (!span || offset >= span->tagEnd)
        return nullptr;
    const XmlAttribute* preset = livePreset(roleOf(analysis, *span));
    if (!preset)
        return nullptr;
    const AttributePlace* a = analysis.reading().place(*preset);
    // Both ends count, so a cursor right behind the last character still hits: a value from 10 to
    // 13 is matched at 10 and at 13, but not at 14.
    return offset >= a->valueBegin && offset <= a->valueEnd ? preset : nullptr;
}

// The constant's key that offset is on: a preset's value, or a definition.
std::optional<std::string> keyAt(const Analysis& analysis, std::size_t offset) {
    // A preset is tried first; only where there is none can the element itself be a definition.
    if (const XmlAttribute* preset = presetAt(analysis, offset))
        return std::string(preset->value());
    const ElementPlace* span = analysis.reading().elementAt(offset);
    if (!span || roleOf(analysis, *span).kind != Role::kConstant)
        return std::nullopt;
    for (const ConstantDefinition& definition : analysis.definitions()) {
        // Matched by the element's address, so the key comes from the definition under the cursor
        // and not from another one like it. A definition without an attribute gives no key.
        if (definition.element == span->element && definition.attribute)
            return std::string(definition.key);
    }
    return std::nullopt;
}

void collectPresets(const Analysis& analysis, const std::string& key, Json& locations) {
    for (const XmlAttribute* preset : livePresets(analysis)) {
        if (preset->value() == key) {
            const AttributePlace* a = analysis.reading().place(*preset);
            locations.push_back(analysis.location(a->valueBegin, a->valueEnd));
        }
    }
}

}  // namespace

// Goes from a use to its definition only: on the definition itself presetAt finds no preset, and
// the answer is null.
Json definition(const Analysis& analysis, std::size_t offset) {
    if (!analysis.root())
        return nullptr;
    const XmlAttribute* preset = presetAt(analysis, offset);
    if (!preset)
        return nullptr;
    const ConstantDefinition* definition = analysis.definitionOf(preset->value());
    if (!definition)
        return nullptr;
    const ElementPlace* span = analysis.reading().place(*definition->element);
    // The location covers the start tag, from its '<' to tagEnd, and not the element's content.
    return span ? analysis.location(span->lt, span->tagEnd) : Json();
}

// Null means that the offset is on no constant. An empty array means that the key was found but
// nothing is listed, as for a definition no preset uses when withDeclarations is false.
Json references(const Analysis& analysis, std::size_t offset, bool withDeclarations) {
    if (!analysis.root())
        return nullptr;
    const std::optional<std::string> key = keyAt(analysis, offset);
    if (!key)
        return nullptr;
    Json locations = Json::array();
    if (withDeclarations) {
        for (const ConstantDefinition& definition : analysis.definitions()) {
            if (definition.attribute && definition.key == *key) {
                if (const ElementPlace* span = analysis.reading().place(*definition.element))
                    locations.push_back(analysis.location(span->lt, span->tagEnd));
            }
        }
    }
    collectPresets(analysis, *key, locations);
    return locations;
}

namespace {

// The definitions of key that name it by their tag: those given by target or
// gain, not the frequency that fs_48000 gives.
std::vector<const ConstantDefinition*> definitionsOf(const Analysis& analysis,
                                                     std::string_view key) {
    std::vector<const ConstantDefinition*> found;
    for (const ConstantDefinition& definition : analysis.definitions()) {
        if (definition.attribute && definition.key == key)
            found.push_back(&definition);
    }
    return found;
}

// The name will stand both as a tag and as a quoted attribute value, and rename inserts it
// unescaped, so bytes that would end or break either are refused: "mix 2" fails at the space,
// "a=b" at the '='. The test for an empty name comes first because name[0] needs a character.
bool isConstantName(std::string_view name) {
    if (name.empty() || !Vesk::Bytes::kNameStart.contains(name[0]))
        return false;
    for (const char c : name) {
        if (Vesk::Bytes::kSpace.contains(c) || c == '"' || c == '\'' || c == '<' || c == '>' ||
            c == '&' || c == '/' || c == '=')
            return false;
    }
    return true;
}

}  // namespace

Json highlights(const Analysis& analysis, std::size_t offset) {
    if (!analysis.root())
        return nullptr;
    const std::optional<std::string> key = keyAt(analysis, offset);
    if (!key)
        return nullptr;
    // The protocol's numbers for highlight kinds: a use reads the constant, a definition writes
    // it.
    enum { kRead = 2, kWrite = 3 };
    Json list = Json::array();
    for (const ConstantDefinition* definition : definitionsOf(analysis, *key)) {
        // Only the tag's name is marked. lt is at the '<', so with lt at 40 and a name of four
        // bytes the range is 41 to 45.
        const ElementPlace* place = analysis.reading().place(*definition->element);
        list.push_back(
            {{"range", analysis.range(place->lt + 1, place->nameEnd)}, {"kind", kWrite}});
    }
    for (const XmlAttribute* preset : livePresets(analysis)) {
        if (preset->value() != *key)
            continue;
        const AttributePlace* a = analysis.reading().place(*preset);
        list.push_back({{"range", analysis.range(a->valueBegin, a->valueEnd)}, {"kind", kRead}});
    }
    return list;
}

// The edits are collected in full before they are returned, so a throw on the way leaves the
// client with no partial rename. The std::invalid_argument thrown here becomes a kRequestFailed
// answer in Server::request.
Json rename(const Analysis& analysis, std::size_t offset, const std::string& name) {
    const std::optional<std::string> key = analysis.root() ? keyAt(analysis, offset) : std::nullopt;
    if (!key)
        throw std::invalid_argument("no constant here to rename");
    if (!isConstantName(name))
        throw std::invalid_argument("not a name a constant can have: " + name);
    Json edits = Json::array();
    const auto edit = [&](std::size_t begin, std::size_t end) {
        edits.push_back({{"range", analysis.range(begin, end)}, {"newText", name}});
    };
    for (const ConstantDefinition* definition : definitionsOf(analysis, *key)) {
        // A definition by fs_48000 is the key "frequency", not its tag.
        if (definition->element->name() != *key)
            throw std::invalid_argument(
                "\"frequency\" is given by fs_48000: rename the element "
                "that gives it instead");
        const ElementPlace* place = analysis.reading().place(*definition->element);
        edit(place->lt + 1, place->nameEnd);
        if (place->closeLt != place->tagEnd)
            edit(place->closeLt + 2, place->closeLt + 2 + (place->nameEnd - place->lt - 1));
    }
    // The uses must change together with the definitions, since a preset left with the old name
    // would no longer match them.
    for (const XmlAttribute* preset : livePresets(analysis)) {
        if (preset->value() != *key)
            continue;
        const AttributePlace* a = analysis.reading().place(*preset);
        edit(a->valueBegin, a->valueEnd);
    }
    // A braced list of pairs that start with a string becomes an object, so this is an object
    // "changes" that maps the document's uri to the array of edits.
    return {{"changes", {{analysis.uri(), std::move(edits)}}}};
}

Json inlayHints(const Analysis& analysis, std::size_t begin, std::size_t end) {
    Json hints = Json::array();
    if (!analysis.root())
        return hints;
    // Only the elements that start in the range: an editor asks for the part
    // it shows, on every change.
    const std::vector<ElementPlace>& elements = analysis.reading().elements;
    // A binary search, which needs the elements sorted by tagEnd. With begin at 100, a start tag
    // that ends at 100 is passed over and one that ends at 101 is the first looked at.
    auto place = std::lower_bound(
        elements.begin(), elements.end(), begin,
        [](const ElementPlace& p, std::size_t offset) { return p.tagEnd <= offset; });
    for (; place != elements.end() && place->lt <= end; ++place) {
        const XmlAttribute* preset = livePreset(roleOf(analysis, *place));
        if (!preset)
            continue;
        const AttributePlace* a = analysis.reading().place(*preset);
        // A key without a constant still gets a hint, so the unresolved name shows in the editor.
        const std::string* value = findConstant(analysis.constants(), preset->value());
        // The hint goes behind the closing quote, hence valueEnd + 1, and the minimum keeps the
        // position within the text. The label brings its own leading space, so no padding is asked
        // for.
        hints.push_back(
            {{"position", analysis.position(std::min(a->valueEnd + 1, analysis.text().size()))},
             {"label", value ? " = " + Tool::quoted(*value) : " = (no constant)"},
             {"paddingLeft", false}});
    }
    return hints;
}

}  // namespace Sonalith::Lsp
