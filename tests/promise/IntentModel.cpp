/*
 * Works out which texts the author of an XML tuning file meant, despite misspelled names, and
 * compares them with what the library returns. intendedTexts parses the XML, Reader turns it into
 * a Node tree with corrected names, and Meaning collects constants and endpoints from that tree
 * and builds the expected texts. Both add to the ambiguities of one Intent, and firstDifference
 * reports an entry there before it compares anything. actualTexts asks the library for a given
 * list of calls. That list has to be the intent's own, in the same order, because the results are
 * paired by index.
 */
#include "promise/IntentModel.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "sonalith.h"

namespace testing_promise {

namespace {

// Only ASCII letters change, so the bytes of a UTF-8 character pass through as they are.
std::string lowered(std::string text) {
    for (char& c : text)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return text;
}

// Edits from a to b: insertions, deletions, substitutions, and swaps of two
// neighbours.
std::size_t distance(const std::string& a, const std::string& b) {
    // d[i][j] is the cost of turning the first i characters of a into the first j of b. Row and
    // column 0 are pure insertions and deletions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // A swap continues from the cell two back in both directions, hence the bounds above
            // 1. It makes "gian" one edit from "gain" where substitutions alone would count two.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The name of names that name means: itself, one in other case, or the
// first of the nearest within two edits (and fewer than half its length, so
// that short names do not match everything); name itself when none is.
std::string meantAs(const std::string& name, const std::vector<std::string>& names) {
    // The exact pass covers the whole list before case is ignored, so a name that is in the list
    // is never taken for an earlier one that differs only in case.
    for (const std::string& known : names) {
        if (known == name)
            return known;
    }
    for (const std::string& known : names) {
        if (lowered(known) == lowered(name))
            return known;
    }
    std::string best = name;
    // Starting at 3 admits at most two edits, and the strict comparison below keeps the first of
    // equally near names.
    std::size_t bestDistance = 3;
    for (const std::string& known : names) {
        const std::size_t d = distance(name, known);
        // For "gain", one edit passes as 2 < 4, but two fail as 4 < 4. A name of five letters or
        // more can take two.
        if (d < bestDistance && 2 * d < known.size()) {
            bestDistance = d;
            best = known;
        }
    }
    return best;
}

// Drops a namespace prefix, so "a:profile" is read as "profile".
std::string localName(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

std::string trimmed(std::string text) {
    // These are the four whitespace characters of XML. Whitespace inside the text stays.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.back()))
        text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && space(text[first]))
        ++first;
    return text.substr(first);
}

// An element as its author meant it.
struct Node {
    std::string name;  // meant: a name of the format where one is meant
    // Kept in document order, and a name given twice is stored twice.
    std::vector<std::pair<std::string, std::string>> attributes;  // meant names, trimmed values
    std::vector<Node> children;

    // Returns the first match or null. The pointer leads into this node, so it holds only while
    // the node lives and its attributes stay unchanged.
    const std::string* attribute(const std::string& wanted) const {
        for (const auto& [key, value] : attributes) {
            if (key == wanted)
                return &value;
        }
        return nullptr;
    }
    // Returns the first child of that name or null. Meaning stores pointers into the tree in the
    // same way, so the tree must not change once it is built.
    const Node* child(const std::string& wanted) const {
        for (const Node& c : children) {
            if (c.name == wanted)
                return &c;
        }
        return nullptr;
    }
};

// The DOCTYPE's internal entities, <!ENTITY name "value">.
std::map<std::string, std::string> declaredEntities(const pugi::xml_document& document) {
    std::map<std::string, std::string> entities;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() != pugi::node_doctype)
            continue;
        // Doctype nodes appear in the document only because intendedTexts parses with
        // parse_doctype.
        const std::string subset = node.value();
        for (std::size_t at = subset.find("<!ENTITY"); at != std::string::npos;
             at = subset.find("<!ENTITY", at + 1)) {
            // 8 is the length of "<!ENTITY".
            std::size_t i = at + 8;
            while (i < subset.size() && subset[i] == ' ')
                ++i;
            const std::size_t nameEnd = subset.find(' ', i);
            const std::size_t open = subset.find_first_of("\"'", nameEnd);
            // An incomplete declaration is passed over, and the search goes on one character after
            // its start.
            if (nameEnd == std::string::npos || open == std::string::npos)
                continue;
            // The value ends at the same kind of quote that opened it, so the other kind may occur
            // inside.
            const std::size_t close = subset.find(subset[open], open + 1);
            if (close == std::string::npos)
                continue;
            // The key is stored as the whole reference, "&name;", so that expanded can search for
            // it literally.
            entities["&" + subset.substr(i, nameEnd - i) + ";"] =
                subset.substr(open + 1, close - open - 1);
        }
    }
    return entities;
}

// pugixml resolves the predefined entities and character references itself but leaves declared
// ones in the value as written, so they are replaced here. The search resumes behind the inserted
// text, so an entity whose text contains its own reference cannot loop forever.
std::string expanded(std::string value, const std::map<std::string, std::string>& entities) {
    for (const auto& [reference, text] : entities) {
        for (std::size_t at = value.find(reference); at != std::string::npos;
             at = value.find(reference, at + text.size()))
            value.replace(at, reference.size(), text);
    }
    return value;
}

const std::vector<std::string> kRootNames = {"xml_version", "endpoint", "setting", "constant"};
// Meaning::text walks this list, so blocks come out in this order whatever their order in the XML.
const std::vector<std::string> kBlockNames = {"tuning-cp", "tuning-vlldp"};

class Reader {
  public:
    // Both arguments are kept as references and must outlive the reader.
    explicit Reader(const std::map<std::string, std::string>& entities,
                    std::vector<std::string>& ambiguities)
        : entities_(entities), ambiguities_(ambiguities) {}

    // role: what the element is, for the names its author may have meant.
    enum Role {
        kRoot,
        kSection,
        // From here to kEntry a role tells where the element sits: one read as kEndpoint is a
        // child of an endpoint, one read as kProfile is a block in a profile, and one read as
        // kBlock is an entry in a block.
        kSettings,
        kConstants,
        kEndpoint,
        kProfile,
        kBlock,
        kEntry,
        kOther
    };

    // Corrects the element's own name first, because the attribute names to expect and the role of
    // the children can depend on it. Then it copies the attributes and recurses into the child
    // elements.
    Node read(const pugi::xml_node& element, Role role) {
        Node node;
        node.name = localName(element.name());
        std::vector<std::string> attributeNames;
        Role childRole = kOther;
        switch (role) {
            case kRoot:
                // A root too far from this name keeps its own, and intendedTexts then stops before
                // looking for any content.
                node.name = meantAs(node.name, {"device_data"});
                childRole = kSection;
                break;
            case kSection:
                node.name = meantAs(node.name, kRootNames);
                if (node.name == "xml_version")
                    attributeNames = {"value"};
                if (node.name == "endpoint")
                    attributeNames = {"type", "operating_mode", "brand", "model"};
                // Chosen from the corrected name, so the children of <endpiont> are still read as
                // profiles.
                childRole = node.name == "endpoint"   ? kEndpoint
                            : node.name == "setting"  ? kSettings
                            : node.name == "constant" ? kConstants
                                                      : kOther;
                break;
            case kSettings:
                // The names of settings, constants and entries are free, so only their attributes
                // are corrected.
                attributeNames = {"value"};
                break;
            case kConstants:
                attributeNames = {"target", "gain", "fs_48000"};
                break;
            case kEndpoint:
                node.name = meantAs(node.name, {"profile"});
                attributeNames = {"type"};
                childRole = kProfile;
                break;
            case kProfile:
                node.name = meantAs(node.name, kBlockNames);
                childRole = kBlock;
                break;
            case kBlock:
            case kEntry:
                attributeNames = {"value", "preset"};
                // Entries pass their own role on, so the items of a composite value get the same
                // attribute correction.
                childRole = kEntry;
                break;
            case kOther:
                break;
        }
        std::set<std::string> seen;
        for (const pugi::xml_attribute& a : element.attributes()) {
            std::string name = a.name();
            // Namespace declarations are dropped before the correction, so they can neither be
            // taken for a known attribute nor clash with one.
            if (name.rfind("xmlns", 0) == 0)
                continue;
            if (!attributeNames.empty())
                name = meantAs(localName(a.name()), attributeNames);
            // Checked after the correction, so "value" and "Value" on one entry collide. Both are
            // stored, and Node::attribute finds the first.
            if (!seen.insert(name).second)
                ambiguities_.push_back("two attributes " + name + " in <" + node.name + ">");
            // Expanding comes before trimming, so blanks that an entity brings to either end are
            // removed too.
            node.attributes.emplace_back(name, trimmed(expanded(a.value(), entities_)));
        }
        // valueOf would take the value, but the author may have meant either, so the case is
        // recorded as open.
        if ((role == kBlock || role == kEntry) && node.attribute("value") &&
            node.attribute("preset"))
            ambiguities_.push_back("a value and a preset in <" + node.name + ">");
        for (const pugi::xml_node& child : element.children()) {
            if (child.type() == pugi::node_element)
                node.children.push_back(read(child, childRole));
        }
        return node;
    }

  private:
    const std::map<std::string, std::string>& entities_;
    std::vector<std::string>& ambiguities_;
};

void appendEntry(std::string& text, const std::string& name, const std::string& value) {
    if (!text.empty())
        text += "\r\n";
    text += name + "=" + value;
}

// The constructor fills the constant table and the endpoint list, and the public methods only read
// these. They can still add to the ambiguities, even as const methods, because the list is held by
// reference. The endpoints hold pointers into root, which must outlive this object.
class Meaning {
  public:
    Meaning(const Node& root, std::vector<std::string>& ambiguities)
        : root_(root), ambiguities_(ambiguities) {
        std::map<std::string, int> sections;
        for (const Node& c : root.children) {
            // Endpoints may repeat. Any other section is reported once, when its count reaches 2,
            // and a third adds no further message.
            if (c.name != "endpoint" && ++sections[c.name] == 2)
                ambiguities_.push_back("a second <" + c.name + ">");
        }
        if (const Node* constants = root.child("constant")) {
            std::set<std::string> defined;
            for (const Node& c : constants->children) {
                // A constant goes by its element name and takes "target" before "gain". One with
                // only "fs_48000" is filed under "frequency" whatever its element is called, and
                // one with none of the three is skipped.
                std::string key = c.name;
                const std::string* value = c.attribute("target");
                if (!value)
                    value = c.attribute("gain");
                if (!value) {
                    value = c.attribute("fs_48000");
                    key = "frequency";
                }
                if (!value)
                    continue;
                if (!defined.insert(key).second)
                    ambiguities_.push_back("constant " + key + " defined twice");
                table_[key] = *value;
            }
        }
        // A criterion unlike an earlier one of its attribute only in case means that one.
        for (const Node& e : root.children) {
            if (e.name != "endpoint")
                continue;
            Endpoint endpoint{&e};
            // This order fixes the indices 0 to 3 that calls and selected use.
            for (const char* name : {"type", "operating_mode", "brand", "model"}) {
                const std::string* value = e.attribute(name);
                endpoint.values.push_back(value ? std::optional<std::string>(spelled(name, *value))
                                                : std::nullopt);
            }
            for (const Node& p : e.children) {
                if (p.name != "profile")
                    continue;
                const std::string* type = p.attribute("type");
                // Profile types have their own spelling group under "profile", apart from the
                // "type" of endpoints.
                endpoint.profiles.emplace_back(
                    &p,
                    type ? std::optional<std::string>(spelled("profile", *type)) : std::nullopt);
            }
            endpoints_.push_back(endpoint);
        }
    }

    // Lists the calls worth making: two for a typed profile of an endpoint that has all four
    // criteria. Endpoints lacking one and profiles without a type are left out.
    std::vector<Criteria> calls() const {
        std::vector<Criteria> calls;
        for (const Endpoint& e : endpoints_) {
            if (std::any_of(e.values.begin(), e.values.end(), [](const auto& v) { return !v; }))
                continue;
            for (const auto& [profile, type] : e.profiles) {
                if (!type)
                    continue;
                const Criteria own{*e.values[0], *e.values[1], *e.values[2], *e.values[3], *type};
                calls.push_back(own);
                // The short call leaves mode, brand and model empty, which match anything, so it
                // may select an earlier endpoint of the same type.
                calls.push_back({own.type, "", "", "", own.profile});
                // Two definitions of one profile: the meaning is open.
                if (selected(own) != profile)
                    ambiguities_.push_back("profile " + own.type + "/" + own.profile +
                                           " given twice");
            }
        }
        return calls;
    }

    // Gives no text at all, rather than a partial one, when no profile fits, the "frequency"
    // constant is absent, or a preset in one of the blocks names no constant.
    std::optional<std::string> text(const Criteria& c) const {
        const Node* profile = selected(c);
        const auto frequency = table_.find("frequency");
        if (!profile || frequency == table_.end())
            return std::nullopt;
        std::string text;
        appendEntry(text, "frequency", frequency->second);
        for (const std::string& blockName : kBlockNames) {
            const Node* block = profile->child(blockName);
            if (!block)
                continue;
            // The blank line sets the block off from what precedes it, as in "frequency=1", an
            // empty line, then "[tuning-cp] :".
            text += "\r\n\r\n[" + blockName + "] :";
            for (const Node& entry : block->children) {
                std::string value;
                if (entry.children.empty()) {
                    const std::optional<std::string> v = valueOf(entry);
                    if (!v)
                        return std::nullopt;
                    value = *v;
                } else {
                    // An entry with child elements is composite: items i and j with values 1 and 2
                    // give "[i:1][j:2]". A value on the entry itself is not used.
                    for (const Node& item : entry.children) {
                        const std::optional<std::string> v = valueOf(item);
                        if (!v)
                            return std::nullopt;
                        value += "[" + item.name + ":" + *v + "]";
                    }
                }
                text += "\r\n" + entry.name + "=" + value;
            }
        }
        return text;
    }

    // A missing section gives an empty text, and a setting without a value gives "name=". A
    // repeated setting is written both times and recorded as ambiguous.
    std::string settings() const {
        std::string text;
        const Node* section = root_.child("setting");
        if (!section)
            return text;
        std::set<std::string> names;
        for (const Node& s : section->children) {
            if (!names.insert(s.name).second)
                ambiguities_.push_back("setting " + s.name + " given twice");
            const std::string* value = s.attribute("value");
            appendEntry(text, s.name, value ? *value : std::string());
        }
        return text;
    }

  private:
    struct Endpoint {
        const Node* node;
        std::vector<std::optional<std::string>> values;  // type, operating_mode, brand, model
        std::vector<std::pair<const Node*, std::optional<std::string>>> profiles;
    };

    // Returns the first spelling seen for this attribute: after "Left", a later "LEFT" comes back
    // as "Left", since emplace does not overwrite. This lets selected compare exactly.
    std::string spelled(const std::string& attribute, const std::string& value) {
        auto& first = spellings_[attribute];
        const auto found = first.emplace(lowered(value), value);
        return found.first->second;
    }

    // Takes the first matching profile in document order. An endpoint that fits but lacks the
    // profile does not end the search.
    const Node* selected(const Criteria& c) const {
        for (const Endpoint& e : endpoints_) {
            const auto fits = [&](std::size_t i, const std::string& wanted, bool emptyAny) {
                // A criterion missing from the endpoint never fits, not even when the wanted one
                // is empty.
                return e.values[i] && (*e.values[i] == wanted || (emptyAny && wanted.empty()));
            };
            if (!fits(0, c.type, false) || !fits(1, c.mode, true) || !fits(2, c.brand, true) ||
                !fits(3, c.model, true))
                continue;
            for (const auto& [profile, type] : e.profiles) {
                if (type && *type == c.profile)
                    return profile;
            }
        }
        return nullptr;
    }

    // A value wins over a preset, and an entry with neither counts as empty text. No result means
    // that the preset resembles no constant.
    std::optional<std::string> valueOf(const Node& entry) const {
        if (const std::string* value = entry.attribute("value"))
            return *value;
        const std::string* preset = entry.attribute("preset");
        if (!preset)
            return std::string();
        const auto exact = table_.find(*preset);
        if (exact != table_.end())
            return exact->second;
        // The keys come in the map's sorted order, so of two equally near constants the
        // alphabetically first is taken.
        std::vector<std::string> keys;
        for (const auto& [key, value] : table_)
            keys.push_back(key);
        const std::string meant = meantAs(*preset, keys);
        const auto near = table_.find(meant);
        // When nothing is near, meantAs hands the preset back unchanged, and the exact lookup has
        // already shown that it is not a key.
        if (near == table_.end())
            return std::nullopt;
        return near->second;
    }

    const Node& root_;
    std::vector<std::string>& ambiguities_;
    std::map<std::string, std::string> table_;
    std::vector<Endpoint> endpoints_;
    // Attribute, then lower-case value, to the spelling first seen.
    std::map<std::string, std::map<std::string, std::string>> spellings_;
};

// The quotes keep an empty text apart from "(none)", and bytes outside printable ASCII are shown
// in hex, so a CR appears as \x0D.
std::string shownText(const std::optional<std::string>& text) {
    if (!text)
        return "(none)";
    std::string out = "\"";
    for (const char c : *text) {
        // Without the cast, a byte above 0x7F could be negative as a char and index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

// Throws when the text is not well-formed XML, since no meaning can be derived from it.
Intent intendedTexts(const std::string& meant) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(
        meant.data(), meant.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
    if (!parsed)
        throw std::runtime_error(std::string("the meant file is not XML: ") + parsed.description() +
                                 " at " + std::to_string(parsed.offset));
    Intent intent;
    const std::map<std::string, std::string> entities = declaredEntities(document);
    Reader reader(entities, intent.ambiguities);
    const Node root = reader.read(document.document_element(), Reader::kRoot);
    HostTexts& texts = intent.texts;
    // Set as soon as the XML parses, so a file with a foreign root is still expected to open, with
    // no other text filled in.
    texts.opens = true;
    if (root.name != "device_data")
        return intent;
    Meaning meaning(root, intent.ambiguities);
    if (const Node* version = root.child("xml_version"))
        if (const std::string* value = version->attribute("value"))
            texts.version = *value;
    // Brand and model come from the first endpoint alone, even if it lacks one that a later
    // endpoint has.
    if (const Node* endpoint = root.child("endpoint")) {
        if (const std::string* brand = endpoint->attribute("brand"))
            texts.brand = *brand;
        if (const std::string* model = endpoint->attribute("model"))
            texts.model = *model;
    }
    texts.settings = meaning.settings();
    intent.calls = meaning.calls();
    for (const Criteria& c : intent.calls)
        texts.calls.emplace_back(c, meaning.text(c));
    return intent;
}

HostTexts actualTexts(const std::string& path, const std::vector<Criteria>& calls) {
    HostTexts texts;
    // The marker begins with a control character that XML 1.0 does not allow, so no real text can
    // equal it. A buffer that still holds it was not written.
    const auto untouched = "\x01untouched";
    const auto written = [&](const char* buffer) {
        return std::strcmp(buffer, untouched) == 0 ? std::nullopt
                                                   : std::optional<std::string>(buffer);
    };
    char version[4096], brand[4096], model[4096];
    for (char* buffer : {version, brand, model})
        std::strcpy(buffer, untouched);
    GetFormatVersion(path.c_str(), version, sizeof version);
    GetBrandAndModel(path.c_str(), brand, sizeof brand, model, sizeof model);
    texts.version = written(version);
    texts.brand = written(brand);
    texts.model = written(model);
    // The handle stays open until the function returns, after the last call that uses it.
    const std::unique_ptr<SonalithTuningFile, void (*)(SonalithTuningFile*)> handle(
        OpenTuningFile(path.c_str()), [](SonalithTuningFile* h) { CloseTuningFile(h); });
    texts.opens = handle != nullptr;
    // Copies the text before freeing the library's buffer. A null result becomes nullopt, which
    // stays distinct from an empty text.
    const auto take = [](char* text) {
        std::optional<std::string> copy;
        if (text)
            copy = std::string(text);
        FreeBuffer(text);
        return copy;
    };
    texts.settings = take(ParseSettings(handle.get()));
    for (const Criteria& c : calls)
        texts.calls.emplace_back(
            c, take(ParseTuningData(handle.get(), c.type.c_str(), c.mode.c_str(), c.brand.c_str(),
                                    c.model.c_str(), c.profile.c_str())));
    return texts;
}

// Returns an empty string when nothing differs. Otherwise it describes the first difference, in
// the order open state, file texts, calls.
std::string firstDifference(const Intent& intent, const HostTexts& actual) {
    const HostTexts& meant = intent.texts;
    if (!intent.ambiguities.empty())
        return "the meaning is open: " + intent.ambiguities.front();
    if (meant.opens != actual.opens)
        return actual.opens ? "opens, meant not to" : "does not open";
    const auto differs = [](const char* what, const std::optional<std::string>& want,
                            const std::optional<std::string>& got) {
        // The actual text is shown first and the meant one after "for".
        return want == got ? std::string()
                           : std::string(what) + ": " + shownText(got) + " for " + shownText(want);
    };
    for (const std::string& d :
         {differs("format version", meant.version, actual.version),
          differs("brand", meant.brand, actual.brand), differs("model", meant.model, actual.model),
          differs("settings", meant.settings, actual.settings)}) {
        if (!d.empty())
            return d;
    }
    // Stops at the shorter list, so a difference in the number of calls is not reported.
    for (std::size_t i = 0; i < meant.calls.size() && i < actual.calls.size(); ++i) {
        const Criteria& c = meant.calls[i].first;
        const std::string d = differs(
            (c.type + "/" + c.mode + "/" + c.brand + "/" + c.model + "/" + c.profile).c_str(),
            meant.calls[i].second, actual.calls[i].second);
        if (!d.empty())
            return d;
    }
    return std::string();
}

}  // namespace testing_promise
