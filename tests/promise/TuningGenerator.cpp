/*
 * Builds tuning files in pairs: the bytes with mistakes in them, and a meant text that keeps what
 * the author wanted. A device is drawn first, then Writer puts it out twice: a dry pass records
 * the places a mistake could take, and the second pass makes the planned ones there. The plan goes
 * by site number, so both passes must visit the same sites in the same order. Mistakes of the
 * device or the whole file bypass the plan, through extra device members, flags set before writing
 * or a cut at the end.
 */
#include "promise/TuningGenerator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace testing_promise {

namespace {

struct MistakeInfo {
    Mistake kind;
    const char* name;
    bool rejects;
};

// Looked up by the enum's value, so the rows must stand in the order of Mistake. The lookups do
// not read kind, and two rows swapped would give each other's name and verdict. With a row left
// out the table still compiles, its last name null.
constexpr std::array<MistakeInfo, static_cast<std::size_t>(Mistake::kCount)> kMistakes{{
    {Mistake::kUnquotedValue, "unquoted value", true},
    {Mistake::kApostropheInSingleQuotes, "apostrophe in single quotes", true},
    {Mistake::kEntityInValue, "entity in a value", false},
    {Mistake::kCharacterReference, "character reference", false},
    {Mistake::kDeclaredEntity, "DOCTYPE entity", false},
    {Mistake::kRawAmpersand, "raw &", true},
    {Mistake::kRawLessThan, "raw <", true},
    {Mistake::kSpaceAtEnds, "white space at a value's ends", false},
    {Mistake::kSpaceAtCriterionEnds, "white space at a criterion's ends", false},
    {Mistake::kTabInValue, "tab in a value", false},
    {Mistake::kLineBreakInValue, "line break in a value", false},
    {Mistake::kTabInCriterion, "tab in a criterion", false},
    {Mistake::kLineBreakInCriterion, "line break in a criterion", false},
    {Mistake::kLatin1InValue, "Latin-1 in a value", true},
    {Mistake::kLatin1InName, "Latin-1 in a name", true},
    {Mistake::kCutSequence, "UTF-8 sequence cut short", true},
    {Mistake::kLatin1Declared, "ISO-8859-1 declared", false},
    {Mistake::kNulInValue, "NUL in a value", true},
    {Mistake::kNulInItemName, "NUL in an item's name", true},
    {Mistake::kDuplicateAttribute, "duplicate attribute", true},
    {Mistake::kAttributeNameVariant, "attribute name variant", false},
    {Mistake::kAttributeOrder, "attribute order", false},
    {Mistake::kValueThenPreset, "value then preset", false},
    {Mistake::kPresetThenValue, "preset then value", false},
    {Mistake::kNoSpaceBetweenAttributes, "no white space between attributes", true},
    {Mistake::kCommentBeforeClose, "comment before a close tag", false},
    {Mistake::kCommentWithGreaterThan, "comment holding >", false},
    {Mistake::kCommentedOutElement, "commented-out element", false},
    {Mistake::kDoubleHyphenComment, "-- in a comment", true},
    {Mistake::kLatin1Comment, "Latin-1 in a comment", true},
    {Mistake::kNulComment, "NUL in a comment", true},
    {Mistake::kCdataBeforeChild, "CDATA before an element", false},
    {Mistake::kCdataBeforeClose, "CDATA before a close tag", false},
    {Mistake::kInstruction, "processing instruction", false},
    {Mistake::kTextBeforeChild, "text before the first child", false},
    {Mistake::kTextAfterChild, "text after a child", false},
    {Mistake::kElementNameVariant, "element name variant", false},
    {Mistake::kPresetMisspelled, "preset misspelled", false},
    {Mistake::kCriterionCase, "criterion in other case", false},
    {Mistake::kConstantRedefined, "constant defined twice", false},
    {Mistake::kSettingTwice, "setting given twice", false},
    {Mistake::kProfileTwice, "profile given twice", false},
    {Mistake::kSecondRoot, "element after the root", true},
    {Mistake::kTruncated, "file cut short", true},
    {Mistake::kDoctype, "DOCTYPE", false},
    {Mistake::kPrefix, "prefixed element", false},
}};

// ---- The device its author means.

struct Entry {
    std::string name;
    bool preset = false;  // value names a constant
    // The literal text, or a constant's name when preset is set. It stays empty and is not written
    // when items is filled.
    std::string value;
    std::vector<Entry> items;  // a composite entry's
};

// Types differ within an endpoint except for a profile marked again. In a profile from makeDevice
// vlldp ends with a plain entry, which generate relies on when it alters the last entry of a copy.
struct Profile {
    std::string type;
    std::vector<Entry> cp, vlldp;
    bool again = false;  // a second profile of an earlier one's type
};

struct Endpoint {
    std::string type, mode, brand, model;
    std::vector<Profile> profiles;
};

// Written as an element called name with one attribute, whose own name is in attribute: rate
// carries 48000 or 44100 in fs_48000. again makes writeConstants record the element as a mistake.
struct Definition {
    std::string name, attribute, value;
    bool again = false;
};

struct Setting {
    std::string name, value;
    bool again = false;
};

struct Device {
    std::string version;
    std::vector<Setting> settings;
    std::vector<Definition> constants;  // the first gives frequency
    std::vector<Endpoint> endpoints;
};

// Returns a reference into items. Where a caller passes a braced list, that vector dies at the end
// of the full expression, so the result must be copied at once. items must not be empty, for a
// draw among zero has no answer.
template <class T>
const T& oneOf(const Choice& choose, const std::vector<T>& items) {
    return items[choose(static_cast<std::uint32_t>(items.size()))];
}

// Draws a device without mistakes. The order of the calls to choose is part of the result: a draw
// added in the middle shifts all later ones, and the same choices then give another device.
Device makeDevice(const Choice& choose) {
    Device d;
    d.version = oneOf<std::string>(choose, {"2.1", "2.2", "3.0"});
    d.constants.push_back({"rate", "fs_48000", oneOf<std::string>(choose, {"48000", "44100"})});
    const std::vector<std::string> names = {"voice_gain", "night_target", "bass_lift",
                                            "music_target", "limiter_ceiling"};
    // Two to four constants besides rate, within the five names. rate has index 0, and later draws
    // start at 1 to leave it out.
    const std::size_t constants = 2 + choose(3);
    // Values run from -3 to -30. Both draws sit in one braced list, which C++ evaluates from left
    // to right, so the attribute is drawn before the number.
    for (std::size_t i = 0; i < constants; ++i)
        d.constants.push_back(
            {names[i], choose(2) ? "target" : "gain", "-" + std::to_string(3 + choose(28))});
    const std::vector<std::pair<std::string, std::vector<std::string>>> settings = {
        {"default_profile", {"music", "voice"}},
        {"auto_volume", {"on", "off"}},
        {"standby_minutes", {"20", "30"}},
        {"greeting", {"Hello", "Welcome"}},
        {"eq_mode", {"manual", "auto"}}};
    for (const auto& [name, values] : settings) {
        if (choose(4) != 0)
            d.settings.push_back({name, oneOf(choose, values)});
    }
    // kSettingTwice draws from this list, so it must hold at least one setting.
    if (d.settings.empty())
        d.settings.push_back({"auto_volume", "on"});
    const std::vector<std::string> brands = {"Tarnwick", "Hale", "Orvane"};
    const std::string brand = oneOf(choose, brands);
    const std::vector<std::pair<std::string, std::string>> kinds = {{"speaker", "stereo"},
                                                                    {"headphone", "stereo"},
                                                                    {"speaker", "surround"},
                                                                    {"hdmi", "passthrough"}};
    const std::size_t endpoints = 1 + choose(3);
    const std::size_t first = choose(static_cast<std::uint32_t>(kinds.size()));
    for (std::size_t e = 0; e < endpoints; ++e) {
        Endpoint endpoint;
        // At most three endpoints step through four pairs, so no two share both type and mode.
        // With first at 3, the second endpoint wraps round to pair 0.
        std::tie(endpoint.type, endpoint.mode) = kinds[(first + e) % kinds.size()];
        endpoint.brand = brand;
        endpoint.model = oneOf<std::string>(choose, {"TW-520", "TW-H3", "Q7"});
        const std::vector<std::string> types = {"music", "voice", "night", "movie"};
        const std::size_t profiles = 1 + choose(3);
        const std::size_t from = choose(4);
        for (std::size_t p = 0; p < profiles; ++p) {
            Profile profile;
            // At most three of four types, so none repeats: from 3 gives movie, music, voice.
            profile.type = types[(from + p) % types.size()];
            const auto entry = [&](const std::string& name) {
                Entry made{name};
                // A draw of 0 out of three makes the entry name a constant. The index 1 +
                // choose(constants) runs from the one after rate to the last.
                if (choose(3) == 0) {
                    made.preset = true;
                    made.value =
                        d.constants[1 + choose(static_cast<std::uint32_t>(constants))].name;
                } else {
                    made.value = oneOf<std::string>(choose, {"-23", "3.5", "6", "wide", "80"});
                }
                return made;
            };
            for (const char* name : {"loudness", "dialog", "limiter"}) {
                if (choose(3) != 0)
                    profile.cp.push_back(entry(name));
            }
            if (choose(2)) {
                // A composite entry has no value of its own. Its items use the same draw, so a
                // preset may sit one level down.
                Entry eq{"eq_low"};
                for (const char* item : {"freq", "gain", "q"})
                    eq.items.push_back(entry(item));
                profile.cp.push_back(eq);
            }
            if (choose(3) != 0) {
                Entry gate{"gate"};
                for (const char* item : {"hold", "release"})
                    gate.items.push_back(entry(item));
                profile.vlldp.push_back(gate);
            }
            // Added without a condition and last, so vlldp.back() is valid in each profile and has
            // a value to overwrite.
            profile.vlldp.push_back(entry("virtualizer"));
            endpoint.profiles.push_back(profile);
        }
        d.endpoints.push_back(endpoint);
    }
    // Every constant is taken by some entry, so that a mistake in one reaches a host.
    for (std::size_t c = 1; c < d.constants.size(); ++c) {
        Entry& taker = d.endpoints[c % d.endpoints.size()].profiles[0].vlldp.back();
        // The search covers both blocks of every profile and goes one level into composite
        // entries, as an item may hold the preset.
        bool taken = false;
        for (const Endpoint& e : d.endpoints)
            for (const Profile& p : e.profiles)
                for (const auto* block : {&p.cp, &p.vlldp})
                    for (const Entry& entry : *block) {
                        taken = taken || (entry.preset && entry.value == d.constants[c].name);
                        for (const Entry& item : entry.items)
                            taken = taken || (item.preset && item.value == d.constants[c].name);
                    }
        if (!taken) {
            // The endpoint is c modulo their number: with two endpoints, constant 3 goes to the
            // second as level_3, a name no other entry has.
            Entry extra{"level_" + std::to_string(c), true, d.constants[c].name, {}};
            d.endpoints[c % d.endpoints.size()].profiles[0].cp.push_back(extra);
        }
        (void)taker;
    }
    return d;
}

// ---- Writing it, with mistakes at sites.

enum class Role {
    kNone,
    kVersion,
    kSetting,
    kEntryValue,
    kPreset,
    kConstant,
    kFrequency,
    kType,
    kMode,
    kBrand,
    kModel,
    kProfileType
};

// Roles that value mistakes such as kSpaceAtEnds may hit. A preset is left out, as its text names
// a constant. Brand and model are in criterion as well, so both families of mistakes can reach
// them.
bool received(Role role) {
    return role == Role::kVersion || role == Role::kSetting || role == Role::kEntryValue ||
           role == Role::kConstant || role == Role::kFrequency || role == Role::kBrand ||
           role == Role::kModel;
}

bool criterion(Role role) {
    return role == Role::kType || role == Role::kMode || role == Role::kBrand ||
           role == Role::kModel || role == Role::kProfileType;
}

enum class SiteClass { kValue, kAttributeGap, kGap, kName };

// What Writer knows of one place, enough for applies to decide without the text. Sites are built
// with positional braces, so the field order matters: the sixth value is formatName, and a moved
// field would change the callers' meaning, often with no compile error.
struct Site {
    SiteClass kind;
    Role role = Role::kNone;
    bool beforeClose = false;  // a gap before a close tag, else before an element
    bool firstInContent = false;
    bool inList = false;      // a gap among settings, entries or items
    bool formatName = false;  // a name of the format, else one of the author's
    bool itemName = false;
    bool laterEndpoint = false;  // a value of an endpoint after the first
    bool outsideRoot = false;
};

// Decides which sites a mistake may take. Structural ones fall to the default, as they need no
// site. A new Mistake without a case here would do the same, and generate would drop it without a
// word.
bool applies(Mistake m, const Site& s) {
    switch (m) {
        case Mistake::kUnquotedValue:
        case Mistake::kDuplicateAttribute:
            return s.kind == SiteClass::kValue && s.role != Role::kNone;
        case Mistake::kApostropheInSingleQuotes:
        case Mistake::kRawLessThan:
            return s.kind == SiteClass::kValue &&
                   (s.role == Role::kSetting || s.role == Role::kEntryValue);
        case Mistake::kEntityInValue:
        case Mistake::kRawAmpersand:
            return s.kind == SiteClass::kValue &&
                   (s.role == Role::kSetting || s.role == Role::kEntryValue ||
                    s.role == Role::kBrand || s.role == Role::kModel);
        case Mistake::kCharacterReference:
        case Mistake::kSpaceAtEnds:
        case Mistake::kTabInValue:
        case Mistake::kLineBreakInValue:
        case Mistake::kLatin1InValue:
        case Mistake::kCutSequence:
        case Mistake::kLatin1Declared:
        case Mistake::kNulInValue:
            return s.kind == SiteClass::kValue && received(s.role);
        case Mistake::kSpaceAtCriterionEnds:
        case Mistake::kTabInCriterion:
        case Mistake::kLineBreakInCriterion:
            return s.kind == SiteClass::kValue && criterion(s.role);
        case Mistake::kAttributeNameVariant:
            return s.kind == SiteClass::kValue && s.role != Role::kNone;
        case Mistake::kAttributeOrder:
        case Mistake::kPresetThenValue:
        case Mistake::kValueThenPreset:
            // kValueThenPreset needs an entry written with value, kPresetThenValue one written
            // with preset. For the latter at a preset both comparisons are false and therefore
            // equal, which lets it through. kAttributeOrder takes either role.
            return s.kind == SiteClass::kValue &&
                   (s.role == Role::kEntryValue || s.role == Role::kPreset) &&
                   ((m == Mistake::kValueThenPreset) == (s.role == Role::kEntryValue) ||
                    m == Mistake::kAttributeOrder);
        case Mistake::kPresetMisspelled:
            return s.kind == SiteClass::kValue && s.role == Role::kPreset;
        case Mistake::kCriterionCase:
            // Only a later endpoint has an earlier one to differ from in case.
            return s.kind == SiteClass::kValue && s.laterEndpoint &&
                   (s.role == Role::kBrand || s.role == Role::kModel);
        case Mistake::kNoSpaceBetweenAttributes:
            return s.kind == SiteClass::kAttributeGap;
        case Mistake::kCommentBeforeClose:
        case Mistake::kCdataBeforeClose:
            return s.kind == SiteClass::kGap && s.beforeClose;
        case Mistake::kCommentWithGreaterThan:
        case Mistake::kDoubleHyphenComment:
        case Mistake::kLatin1Comment:
        case Mistake::kNulComment:
        case Mistake::kInstruction:
            return s.kind == SiteClass::kGap && !s.beforeClose;
        case Mistake::kCommentedOutElement:
            return s.kind == SiteClass::kGap && !s.beforeClose && s.inList;
        case Mistake::kCdataBeforeChild:
        case Mistake::kTextAfterChild:
            // XML allows neither text nor CDATA outside the root element. Comments and
            // instructions may stand there, so their cases do not test outsideRoot.
            return s.kind == SiteClass::kGap && !s.beforeClose && !s.outsideRoot &&
                   (m == Mistake::kCdataBeforeChild || !s.firstInContent);
        case Mistake::kTextBeforeChild:
            return s.kind == SiteClass::kGap && s.firstInContent && !s.beforeClose &&
                   !s.outsideRoot;
        case Mistake::kElementNameVariant:
            return s.kind == SiteClass::kName && s.formatName;
        case Mistake::kLatin1InName:
            return s.kind == SiteClass::kName && !s.formatName;
        case Mistake::kNulInItemName:
            return s.kind == SiteClass::kName && s.itemName;
        case Mistake::kPrefix:
            return s.kind == SiteClass::kName && !s.formatName && !s.itemName;
        default:
            return false;
    }
}

// Mistakes made on the device itself, or on the file as a whole.
bool structural(Mistake m) {
    // generate gives these no site. kLatin1Declared is not among them although it sets a flag too,
    // because it needs a value to put its Latin-1 byte in.
    return m == Mistake::kConstantRedefined || m == Mistake::kSettingTwice ||
           m == Mistake::kProfileTwice || m == Mistake::kSecondRoot || m == Mistake::kTruncated ||
           m == Mistake::kDoctype || m == Mistake::kDeclaredEntity;
}

// Layout drawn once for the whole file. A mistake may still override the quote for its own
// attribute.
struct Style {
    std::string eol = "\n";
    std::string indent = "  ";
    char quote = '"';
    bool declaration = true;
    bool bom = false;
};

// Converts U+0080 to U+00FF, whose two-byte UTF-8 forms begin with C2 or C3. Two bits of the lead
// and six of the next byte make the result: C3 BC gives C0 | 3C, which is FC. Other bytes are
// copied, so longer sequences stay UTF-8.
std::string latin1(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x03) << 6) |
                                     (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// Goes character by character, so an ampersand it adds is not escaped again. Apostrophes stay, and
// a value holding one needs double quotes around it.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Writes a Device as file and meant side by side, using both() wherever the two agree. A place
// that can take a mistake is first pushed to sites, and here() then looks up what the plan has for
// it. One instance serves one write, since write adds to whatever the texts, sites and marks
// already hold.
class Writer {
  public:
    // choose is held by reference and must outlive the Writer. plan has one list of mistakes per
    // site number; an empty plan gives a pass without site mistakes.
    Writer(const Choice& choose, const Style& style, std::vector<std::vector<Mistake>> plan)
        : choose_(choose), style_(style), plan_(std::move(plan)) {}

    // The position here is the site's number in plan_, so whether a site is pushed must not depend
    // on a mistake or on choose_.
    std::vector<Site> sites;
    std::string file, meant;
    std::vector<MistakeMade> made;
    // Set these before write. They change the prolog, the first brand or the last endpoint, which
    // the plan cannot express.
    bool declaredEntity = false, latin1Declared = false, doctype = false;
    bool secondRoot = false;

    void write(const Device& d) {
        if (style_.bom)
            both("\xEF\xBB\xBF");
        // A reader needs the declaration to decode Latin-1 bytes as meant, so that mistake forces
        // one even where the style has none.
        if (style_.declaration || latin1Declared) {
            const std::size_t begin = file.size();
            both(std::string("<?xml version=\"1.0\" encoding=\"") +
                 (latin1Declared ? "ISO-8859-1" : "UTF-8") + "\"?>" + style_.eol);
            if (latin1Declared)
                mark(Mistake::kLatin1Declared, begin);
        }
        if (declaredEntity || doctype) {
            const std::size_t begin = file.size();
            std::string subset;
            // The entity holds the first endpoint's own brand, so expanding it gives the text the
            // author wanted. The brand goes in unescaped, which the names in makeDevice allow, as
            // they hold no markup characters.
            if (declaredEntity)
                subset = " [" + style_.eol + "  <!ENTITY vendor \"" + d.endpoints[0].brand + "\">" +
                         style_.eol + "]";
            else if (choose_(2))
                subset = " [ <!ENTITY rev \"7\"> ]";
            both("<!DOCTYPE device_data" + subset + ">" + style_.eol);
            // A declared entity is a mistake where the brand uses it.
            if (!declaredEntity)
                mark(Mistake::kDoctype, begin);
        }
        Site outside{SiteClass::kGap};
        outside.outsideRoot = true;
        gap(0, outside);
        std::size_t moved = 0, movedEnd = 0, movedMarks = 0;
        const std::size_t last = d.endpoints.size() - 1;
        container(0, "device_data", {}, [&](Site first) {
            gap(1, first);
            element(1, "xml_version", {{"value", d.version, Role::kVersion}});
            open(1);
            gap(1, {SiteClass::kGap});
            writeConstants(d);
            gap(1, {SiteClass::kGap});
            writeSettings(d);
            for (std::size_t e = 0; e < d.endpoints.size(); ++e) {
                gap(1, {SiteClass::kGap});
                if (secondRoot && e == last) {
                    moved = file.size();
                    movedMarks = made.size();
                }
                writeEndpoint(d.endpoints[e], e, 1);
                if (secondRoot && e == last)
                    movedEnd = file.size();
            }
        });
        if (secondRoot) {
            // The author's last endpoint, after the root's close tag in the file.
            std::string endpoint = file.substr(moved, movedEnd - moved);
            while (!endpoint.empty() && (endpoint.back() == ' ' || endpoint.back() == '\t' ||
                                         endpoint.back() == '\r' || endpoint.back() == '\n'))
                endpoint.pop_back();
            file.erase(moved, movedEnd - moved);
            const std::size_t at = file.size() + style_.eol.size();
            for (std::size_t i = 0; i < made.size(); ++i) {
                if (i >= movedMarks && made[i].begin >= moved && made[i].begin < movedEnd) {
                    made[i].begin = made[i].begin - moved + at;
                    made[i].end = made[i].end - moved + at;
                } else if (made[i].begin >= movedEnd) {
                    made[i].begin -= movedEnd - moved;
                    made[i].end -= movedEnd - moved;
                }
            }
            file += style_.eol;
            made.push_back({Mistake::kSecondRoot, file.size(), file.size() + endpoint.size()});
            file += endpoint;
        }
        both(style_.eol);
        gap(0, outside);
    }

  private:
    struct Attribute {
        std::string name, value;
        Role role;
    };

    // Looks up the site pushed last, so a caller must push its own first. The bounds test lets the
    // dry pass, whose plan is empty, find nothing.
    const std::vector<Mistake>& here() {
        static const std::vector<Mistake> kNone;
        const std::size_t index = sites.size() - 1;
        return index < plan_.size() ? plan_[index] : kNone;
    }

    bool has(const std::vector<Mistake>& list, Mistake m) {
        return std::find(list.begin(), list.end(), m) != list.end();
    }

    void both(const std::string& text) {
        file += text;
        meant += text;
    }

    // The end is the present size of file, so text the mark should cover must be written by then.
    // Offsets count bytes of file, not of meant, and the end is exclusive.
    void mark(Mistake m, std::size_t begin) { made.push_back({m, begin, file.size()}); }

    void open(int depth) { both(style_.eol + indentOf(depth)); }

    std::string indentOf(int depth) const {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += style_.indent;
        return text;
    }

    // A place in content where a comment, section or text may go.
    void gap(int depth, Site site) {
        // The site is recorded even when nothing goes in. After each insertion a new line with the
        // same indent puts the writer back where it stood, ready for the next mistake or tag.
        sites.push_back(site);
        const std::vector<Mistake>& list = here();
        for (const Mistake m : list) {
            const std::size_t begin = file.size();
            switch (m) {
                case Mistake::kCommentBeforeClose:
                    both("<!-- end of list -->");
                    break;
                case Mistake::kCommentWithGreaterThan:
                    both("<!-- gain > 3 dB clips -->");
                    break;
                case Mistake::kCommentedOutElement:
                    both("<!-- <mute value=\"on\"/> -->");
                    break;
                case Mistake::kDoubleHyphenComment:
                    // XML bars a double hyphen inside a comment, and meant has to be well-formed,
                    // hence the single one there.
                    file += "<!-- old -- new -->";
                    meant += "<!-- old - new -->";
                    break;
                case Mistake::kLatin1Comment:
                    file += latin1("<!-- Verstärkung für Bass -->");
                    meant += "<!-- Verstärkung für Bass -->";
                    break;
                case Mistake::kNulComment:
                    // The length is given because a plain C string would end at the NUL: 10 bytes
                    // before it, the NUL and 4 after make 15.
                    file += std::string("<!-- saved\0 -->", 15);
                    meant += "<!-- saved -->";
                    break;
                case Mistake::kCdataBeforeChild:
                    both(choose_(2) ? "<![CDATA[ defaults ]]>" : "<![CDATA[ a > b ]]>");
                    break;
                case Mistake::kCdataBeforeClose:
                    both("<![CDATA[ reserved ]]>");
                    break;
                case Mistake::kInstruction:
                    both("<?editor fold=\"yes\"?>");
                    break;
                case Mistake::kTextBeforeChild:
                    both("defaults");
                    break;
                case Mistake::kTextAfterChild:
                    both("always");
                    break;
                default:
                    continue;
            }
            mark(m, begin);
            both(style_.eol + indentOf(depth));
        }
    }

    // Returns the name for file and hands back the one for meant. It writes nothing itself: the
    // caller must put the opening bracket and the name next, or the span recorded here is off.
    std::string nameAt(const std::string& name, Site site, std::string* meantName) {
        sites.push_back(site);
        std::string written = name;
        *meantName = name;
        for (const Mistake m : here()) {
            switch (m) {
                case Mistake::kElementNameVariant:
                    // Both texts keep the variant, since intendedTexts takes a near miss of a
                    // format name for that name.
                    written = variantOf(name);
                    *meantName = written;
                    break;
                case Mistake::kLatin1InName:
                    *meantName = name.substr(0, 1) + "ä" + name.substr(1);
                    written = latin1(*meantName);
                    break;
                case Mistake::kNulInItemName:
                    written = name + std::string(1, '\0');
                    break;
                case Mistake::kPrefix:
                    written = "t:" + name;
                    *meantName = written;
                    break;
                default:
                    continue;
            }
            made.push_back({m, file.size(), file.size() + 1 + written.size()});
        }
        return written;
    }

    // Three ways to miss a format name narrowly: a capital first letter, third and fourth letters
    // swapped, or the first hyphen or underscore replaced by the other, as in tuning_cp. The swap
    // leaves setting as it is, so that becomes settings. Names need four characters and a
    // lower-case ASCII first letter, 32 above its capital.
    std::string variantOf(const std::string& name) {
        switch (choose_(3)) {
            case 0: {
                std::string upper = name;
                upper[0] = static_cast<char>(upper[0] - 32);
                return upper;
            }
            case 1: {
                std::string swapped = name;
                std::swap(swapped[2], swapped[3]);
                return swapped == name ? name + "s" : swapped;
            }
            default: {
                std::string changed = name;
                for (char& c : changed) {
                    if (c == '-' || c == '_') {
                        c = c == '-' ? '_' : '-';
                        return changed;
                    }
                }
                return name + "s";
            }
        }
    }

    // Swaps the second and third letters instead, so value becomes vlaue and type becomes tpye.
    // Names need at least three characters.
    std::string attributeVariant(const std::string& name) {
        if (choose_(2)) {
            std::string upper = name;
            upper[0] = static_cast<char>(upper[0] - 32);
            return upper;
        }
        std::string swapped = name;
        std::swap(swapped[1], swapped[2]);
        return swapped == name ? name + "s" : swapped;
    }

    // The attributes of one element; their sites in order.
    void attributes(const std::vector<Attribute>& list, bool prefixed) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Attribute& a = list[i];
            bool spaced = true;
            if (i > 0) {
                sites.push_back({SiteClass::kAttributeGap});
                // The space may go only after a closing quote; after an unquoted value the next
                // name would run into it. meant keeps its space, and the mark covers the first
                // byte of the next attribute.
                if (has(here(), Mistake::kNoSpaceBetweenAttributes) &&
                    (file.back() == '"' || file.back() == '\'')) {
                    spaced = false;
                    meant += " ";
                    made.push_back(
                        {Mistake::kNoSpaceBetweenAttributes, file.size(), file.size() + 1});
                }
            }
            if (spaced)
                both(" ");
            writeAttribute(a, lastEndpointLater_);
        }
        if (prefixed)
            both(" xmlns:t=\"urn:example:t\"");
    }

    // The planned mistakes first edit the two values, the name, the quote and the neighbours, in
    // plan order; only then is anything written. Their marks come last, so each spans the whole
    // attribute with what was added around it.
    void writeAttribute(const Attribute& a, bool laterEndpoint) {
        Site site{SiteClass::kValue, a.role};
        site.laterEndpoint = laterEndpoint;
        sites.push_back(site);
        const std::vector<Mistake> list = here();
        std::string name = a.name, fileValue = escaped(a.value), meantValue = escaped(a.value);
        char quote = style_.quote;
        bool unquoted = false;
        std::string before, after;  // other attributes the mistake adds
        const std::size_t begin = file.size();
        for (const Mistake m : list) {
            switch (m) {
                case Mistake::kUnquotedValue:
                    unquoted = true;
                    break;
                case Mistake::kApostropheInSingleQuotes:
                    fileValue = "it's " + fileValue;
                    meantValue = "it's " + meantValue;
                    quote = '\'';
                    break;
                case Mistake::kEntityInValue:
                    fileValue = meantValue =
                        a.role == Role::kBrand ? "Hale&amp;Pike" : "Rock &amp; Roll";
                    break;
                case Mistake::kCharacterReference:
                    // A leading minus is replaced by its own reference, so -23 still reads -23.
                    // Other values gain a letter A, 80 reading as A80.
                    for (std::string* v : {&fileValue, &meantValue})
                        *v =
                            !v->empty() && (*v)[0] == '-' ? "&#x2D;" + v->substr(1) : "&#x41;" + *v;
                    break;
                case Mistake::kRawAmpersand:
                    fileValue = "Hale&Pike";
                    meantValue = "Hale&amp;Pike";
                    break;
                case Mistake::kRawLessThan:
                    fileValue = "boost <3 dB";
                    meantValue = "boost &lt;3 dB";
                    break;
                case Mistake::kSpaceAtEnds:
                case Mistake::kSpaceAtCriterionEnds: {
                    // Drawn once, so both texts get the same white space: 0 is a space in front, 1
                    // a space behind, 2 a tab behind.
                    const int where = static_cast<int>(choose_(3));
                    for (std::string* v : {&fileValue, &meantValue})
                        *v = where == 0 ? " " + *v : *v + (where == 1 ? " " : "\t");
                } break;
                case Mistake::kTabInValue:
                case Mistake::kTabInCriterion:
                case Mistake::kLineBreakInValue:
                case Mistake::kLineBreakInCriterion: {
                    const bool tab = m == Mistake::kTabInValue || m == Mistake::kTabInCriterion;
                    // Splits near the middle with a character on either side, since white space at
                    // the ends is a different mistake. 48000 becomes 48, tab, 000; a lone 6 first
                    // gains an x and becomes 6, tab, x.
                    const std::size_t at = std::max<std::size_t>(1, fileValue.size() / 2);
                    const std::string inner = tab ? "\t" : choose_(2) ? style_.eol + "    " : "\n";
                    for (std::string* v : {&fileValue, &meantValue}) {
                        if (v->size() < 2)
                            *v += "x";
                        *v = v->substr(0, at) + inner + v->substr(std::min(at, v->size()));
                    }
                    break;
                }
                case Mistake::kLatin1InValue:
                    // Both values come from the meant one, so they differ in encoding only: the
                    // letter is one byte in file and two in meant.
                    meantValue = meantValue.substr(0, 1) + "ü" + meantValue.substr(1);
                    fileValue = latin1(meantValue);
                    break;
                case Mistake::kLatin1Declared:
                    meantValue = meantValue.substr(0, 1) + "é" + meantValue.substr(1);
                    fileValue = latin1(meantValue);
                    meantValue = fileValue;  // the declaration says how to read it
                    break;
                case Mistake::kCutSequence:
                    // file gets only the lead byte of the letter's two, so whatever follows the
                    // value stands where the second belongs.
                    meantValue = meantValue + "ü";
                    fileValue = fileValue + "\xC3";
                    break;
                case Mistake::kNulInValue: {
                    // Something follows it, which the host loses.
                    const std::size_t at = fileValue.size() > 1 ? 1 : 0;
                    fileValue =
                        fileValue.substr(0, at) + std::string(1, '\0') + fileValue.substr(at);
                } break;
                case Mistake::kDuplicateAttribute:
                    after += " " + name + "=\"" + escaped(a.value) + "0\"";
                    break;
                case Mistake::kAttributeNameVariant:
                    name = attributeVariant(name);
                    break;
                case Mistake::kAttributeOrder:
                    before += "unit=\"dB\" ";
                    break;
                case Mistake::kValueThenPreset:
                    // voice_gain is the first name makeDevice takes, so each device defines this
                    // constant.
                    after += " preset=\"voice_gain\"";
                    break;
                case Mistake::kPresetThenValue:
                    after += " value=\"7\"";
                    break;
                case Mistake::kPresetMisspelled:
                    // Swaps the second and third characters from the end, voice_gain becoming
                    // voice_gian, and adds an s where that changes nothing. Both texts keep the
                    // misspelling, which intendedTexts resolves to the constant it is close to.
                    if (fileValue.size() >= 4)
                        std::swap(fileValue[fileValue.size() - 2], fileValue[fileValue.size() - 3]);
                    if (fileValue == meantValue)
                        fileValue += "s";
                    meantValue = fileValue;
                    break;
                case Mistake::kCriterionCase:
                    fileValue = caseVariant(fileValue);
                    meantValue = caseVariant(meantValue);
                    break;
                default:
                    break;
            }
        }
        // Replaces the brand of the first endpoint, whatever it was, and clears the flag so that
        // this happens once.
        if (declaredEntityHere_ && a.role == Role::kBrand) {
            fileValue = meantValue = "&vendor;";
            declaredEntityHere_ = false;
            mark(Mistake::kDeclaredEntity, begin);
        }
        // White space, a slash, a bracket or a quote would end or split a bare value, which is
        // another mistake than the one planned. The quotes then stay, and the loop below records
        // nothing for it.
        if (unquoted &&
            (fileValue.empty() || fileValue.find_first_of(" \t\r\n/>'\"") != std::string::npos))
            unquoted = false;
        both(before);
        file += name + "=";
        meant += name + "=";
        if (unquoted) {
            file += fileValue;
        } else {
            file += quote + fileValue + quote;
        }
        // Double quotes take over in meant when a single-quoted value holds an apostrophe. They
        // cannot clash with the value, as escaped has replaced any double quote in it.
        meant += (quote == '\'' && meantValue.find('\'') != std::string::npos ? '"' : quote) +
                 meantValue +
                 (quote == '\'' && meantValue.find('\'') != std::string::npos ? '"' : quote);
        both(after);
        for (const Mistake m : list) {
            if (m != Mistake::kUnquotedValue || unquoted)
                made.push_back({m, begin, file.size()});
        }
    }

    // Changes the first ASCII letter and stops: Hale becomes hale, TW-H3 becomes tW-H3. A value
    // without letters comes back unchanged.
    static std::string caseVariant(const std::string& value) {
        std::string changed = value;
        for (char& c : changed) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 32);
                return changed;
            }
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + 32);
                return changed;
            }
        }
        return changed;
    }

    // <name attributes/>: a self-closing element.
    void element(int depth, const std::string& name, const std::vector<Attribute>& list,
                 Site nameSite = {SiteClass::kName, Role::kNone, false, false, false, true}) {
        (void)depth;
        std::string meantName;
        const std::string written = nameAt(name, nameSite, &meantName);
        file += "<" + written;
        meant += "<" + meantName;
        // A name that nameAt gave the t: prefix has it bound on this same element.
        attributes(list, written.rfind("t:", 0) == 0);
        both("/>");
    }

    // <name> ... </name>, content written by body at depth + 1.
    template <class Body>
    void container(int depth, const std::string& name, const std::vector<Attribute>& list,
                   Body body,
                   Site nameSite = {SiteClass::kName, Role::kNone, false, false, false, true},
                   bool inList = false) {
        // The first gap is not offered here but handed to body, which passes it to gap before its
        // first child. body must leave the text on a fresh line indented to depth + 1, as open
        // does, for the close tag goes there.
        std::string meantName;
        const std::string written = nameAt(name, nameSite, &meantName);
        file += "<" + written;
        meant += "<" + meantName;
        attributes(list, false);
        both(">");
        open(depth + 1);
        Site first{SiteClass::kGap, Role::kNone, false, true, inList};
        body(first);
        Site close{SiteClass::kGap, Role::kNone, true, false, inList};
        gap(depth + 1, close);
        // Back out the indent of the gap before the close tag.
        const std::string indent = indentOf(depth + 1);
        // meant shrinks by the same amount though only file is tested: gap and open finish with
        // text written to both, so the two end alike.
        if (file.size() >= indent.size() &&
            file.compare(file.size() - indent.size(), indent.size(), indent) == 0) {
            file.resize(file.size() - indent.size());
            meant.resize(meant.size() - indent.size());
        }
        both(indentOf(depth) + "</" + written + ">");
        // The meant close tag names the meant element.
        meant.replace(meant.size() - written.size() - 1, written.size(), meantName);
    }

    void writeConstants(const Device& d) {
        container(
            1, "constant", {},
            [&](Site first) {
                for (std::size_t i = 0; i < d.constants.size(); ++i) {
                    const Definition& c = d.constants[i];
                    Site s =
                        i == 0 ? first : Site{SiteClass::kGap, Role::kNone, false, false, true};
                    gap(2, s);
                    const std::size_t begin = file.size();
                    // The name is the author's, so formatName is false: it may take kPrefix or
                    // kLatin1InName, but not kElementNameVariant.
                    element(2, c.name,
                            {{c.attribute, c.value,
                              c.attribute == "fs_48000" ? Role::kFrequency : Role::kConstant}},
                            {SiteClass::kName, Role::kNone, false, false, false, false});
                    if (c.again)
                        mark(Mistake::kConstantRedefined, begin);
                    open(2);
                }
            },
            {SiteClass::kName, Role::kNone, false, false, false, true}, true);
        open(1);
    }

    void writeSettings(const Device& d) {
        container(
            1, "setting", {},
            [&](Site first) {
                for (std::size_t i = 0; i < d.settings.size(); ++i) {
                    const Setting& s = d.settings[i];
                    gap(2, i == 0 ? first : Site{SiteClass::kGap, Role::kNone, false, false, true});
                    // Taken after the gap, so the mark of a repeated setting leaves out a comment
                    // put before it.
                    const std::size_t begin = file.size();
                    element(2, s.name, {{"value", s.value, Role::kSetting}},
                            {SiteClass::kName, Role::kNone, false, false, false, false});
                    if (s.again)
                        mark(Mistake::kSettingTwice, begin);
                    open(2);
                }
            },
            {SiteClass::kName, Role::kNone, false, false, false, true}, true);
        open(1);
    }

    // Calls itself for a composite entry with items true, so the names below count as item names.
    // Such an entry is written without a value or preset. An empty list writes nothing, and its
    // first gap is not offered.
    void writeEntries(const std::vector<Entry>& entries, int depth, Site first, bool items) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            gap(depth, i == 0 ? first : Site{SiteClass::kGap, Role::kNone, false, false, true});
            Site nameSite{SiteClass::kName, Role::kNone, false, false, false, false, items};
            if (e.items.empty()) {
                element(depth, e.name,
                        {{e.preset ? "preset" : "value", e.value,
                          e.preset ? Role::kPreset : Role::kEntryValue}},
                        nameSite);
            } else {
                container(
                    depth, e.name, {}, [&](Site f) { writeEntries(e.items, depth + 1, f, true); },
                    nameSite, true);
            }
            open(depth);
        }
    }

    void writeEndpoint(const Endpoint& endpoint, std::size_t index, int depth) {
        // Holds for the endpoint's own attributes, which container writes before it calls the
        // body. The body clears it, so the type of a profile does not count as a later endpoint's.
        lastEndpointLater_ = index > 0;
        declaredEntityHere_ = declaredEntity && index == 0;
        std::vector<Attribute> list = {{"type", endpoint.type, Role::kType},
                                       {"operating_mode", endpoint.mode, Role::kMode},
                                       {"brand", endpoint.brand, Role::kBrand},
                                       {"model", endpoint.model, Role::kModel}};
        container(depth, "endpoint", list, [&](Site first) {
            lastEndpointLater_ = false;
            for (std::size_t p = 0; p < endpoint.profiles.size(); ++p) {
                const Profile& profile = endpoint.profiles[p];
                gap(depth + 1, p == 0 ? first : Site{SiteClass::kGap});
                const std::size_t begin = file.size();
                container(depth + 1, "profile", {{"type", profile.type, Role::kProfileType}},
                          [&](Site f) {
                              container(depth + 2, "tuning-cp", {}, [&](Site g) {
                                  writeEntries(profile.cp, depth + 3, g, false);
                              });
                              open(depth + 2);
                              gap(depth + 2, {SiteClass::kGap});
                              (void)f;
                              container(depth + 2, "tuning-vlldp", {}, [&](Site g) {
                                  writeEntries(profile.vlldp, depth + 3, g, false);
                              });
                              open(depth + 2);
                          });
                // Marked once the close tag is out, so the span covers the whole repeated profile.
                if (profile.again)
                    mark(Mistake::kProfileTwice, begin);
                open(depth + 1);
            }
        });
        lastEndpointLater_ = false;
        open(depth);
    }

    const Choice& choose_;
    Style style_;
    std::vector<std::vector<Mistake>> plan_;
    bool lastEndpointLater_ = false;
    bool declaredEntityHere_ = false;
};

// Draws device and style, applies the structural mistakes, plans the others from a dry pass and
// writes the real one. A mistake that finds no place is left out, also from the mistakes returned,
// so callers must go by that list and not by what they asked for.
GeneratedFile generate(const Choice& choose, std::vector<Mistake> mistakes) {
    Device device = makeDevice(choose);
    Style style;
    style.eol = oneOf<std::string>(choose, {"\n", "\r\n", "\n", "\r\n", "\r"});
    style.indent = oneOf<std::string>(choose, {"  ", "    ", "\t"});
    style.quote = choose(5) == 0 ? '\'' : '"';
    style.declaration = choose(3) != 0;
    style.bom = choose(6) == 0;

    bool truncate = false;
    for (const Mistake m : mistakes) {
        switch (m) {
            case Mistake::kConstantRedefined: {
                // Index 0 is left out, so the frequency is not redefined. The value gains a 1, -12
                // becoming -121, so the two definitions disagree.
                Definition again = device.constants[1 + choose(static_cast<std::uint32_t>(
                                                            device.constants.size() - 1))];
                again.value += "1";
                again.again = true;
                device.constants.push_back(again);
                break;
            }
            case Mistake::kSettingTwice: {
                Setting again =
                    device.settings[choose(static_cast<std::uint32_t>(device.settings.size()))];
                again.value += "2";
                again.again = true;
                device.settings.push_back(again);
                break;
            }
            case Mistake::kProfileTwice: {
                Endpoint& e =
                    device.endpoints[choose(static_cast<std::uint32_t>(device.endpoints.size()))];
                Profile again = e.profiles[0];
                again.again = true;
                // The copy differs from the first profile in this entry alone. preset is cleared
                // with it, or height would be written as a constant's name.
                again.vlldp.back().value = "height";
                again.vlldp.back().preset = false;
                e.profiles.push_back(again);
                break;
            }
            case Mistake::kTruncated:
                truncate = true;
                break;
            default:
                break;
        }
    }
    // A byte-order mark says UTF-8, whatever a declaration says after it.
    if (std::find(mistakes.begin(), mistakes.end(), Mistake::kLatin1Declared) != mistakes.end())
        style.bom = false;
    const auto configure = [&](Writer& w) {
        for (const Mistake m : mistakes) {
            w.declaredEntity = w.declaredEntity || m == Mistake::kDeclaredEntity;
            w.doctype = w.doctype || m == Mistake::kDoctype;
            w.latin1Declared = w.latin1Declared || m == Mistake::kLatin1Declared;
            // The last endpoint is the one that moves, so a device with a single endpoint does not
            // take this mistake.
            w.secondRoot =
                w.secondRoot || (m == Mistake::kSecondRoot && device.endpoints.size() > 1);
        }
    };
    // The first pass counts the sites; each mistake then takes one it applies to.
    Choice fixed = [](std::uint32_t) { return 0u; };
    // Draws of 0 will do, because choose_ alters text but not the number or order of sites. A
    // separate Choice also keeps this pass from using up the caller's draws.
    Writer first(fixed, style, {});
    configure(first);
    first.write(device);
    std::vector<std::vector<Mistake>> plan(first.sites.size());
    for (const Mistake m : mistakes) {
        if (structural(m))
            continue;
        std::vector<std::size_t> fits;
        for (std::size_t i = 0; i < first.sites.size(); ++i) {
            if (applies(m, first.sites[i]))
                fits.push_back(i);
        }
        // A site may collect several mistakes, made in the order asked for. With no fitting site
        // nothing is planned, as for kCriterionCase in a device with one endpoint.
        if (!fits.empty())
            plan[fits[choose(static_cast<std::uint32_t>(fits.size()))]].push_back(m);
    }
    Writer writer(choose, style, plan);
    configure(writer);
    writer.write(device);
    GeneratedFile out{writer.file, writer.meant, writer.made};
    if (truncate) {
        // In its second half, before its last close tag: a file cut short
        // loses its end.
        const std::size_t close = out.bytes.rfind("</");
        const std::size_t half = close / 2;
        // With the last close tag at 1000, the cut falls from 500 to 999. The meant text stays
        // whole.
        const std::size_t cut = half + choose(static_cast<std::uint32_t>(close - half));
        out.bytes.resize(cut);
        // Mistakes from the cut onward are no longer in the bytes. One that begins before it may
        // keep an end past the new size, which checkPromise clamps.
        out.mistakes.erase(std::remove_if(out.mistakes.begin(), out.mistakes.end(),
                                          [&](const MistakeMade& m) { return m.begin >= cut; }),
                           out.mistakes.end());
        out.mistakes.push_back({Mistake::kTruncated, cut, cut});
    }
    // A repeated element is marked after the mistakes inside it, so the list is not yet in file
    // order.
    std::sort(out.mistakes.begin(), out.mistakes.end(),
              [](const MistakeMade& a, const MistakeMade& b) { return a.begin < b.begin; });
    return out;
}

}  // namespace

const char* mistakeName(Mistake kind) {
    // Indexed without a check, so kind must be below kCount.
    return kMistakes[static_cast<std::size_t>(kind)].name;
}

bool xmlRejects(Mistake kind) {
    return kMistakes[static_cast<std::size_t>(kind)].rejects;
}

// Turns bytes into choices, two at a time with the high one first, reduced modulo n: 01 02 is 258,
// which gives 2 for n = 4. Once the bytes run out each choice is 0, so a short or empty string
// still gives a whole file. n must not be 0. Copies of the Choice share one position, so one goes
// on where the other stopped.
Choice choicesFrom(std::string bytes) {
    auto source = std::make_shared<std::pair<std::string, std::size_t>>(std::move(bytes), 0);
    return [source](std::uint32_t n) {
        auto& [text, at] = *source;
        std::uint32_t value = 0;
        for (int i = 0; i < 2 && at < text.size(); ++i)
            value = value << 8 | static_cast<unsigned char>(text[at++]);
        return value % n;
    };
}

// Kinds may repeat, and a count of zero or less gives a file without mistakes. The kinds are drawn
// before the device.
GeneratedFile generateFile(const Choice& choose, int mistakes) {
    std::vector<Mistake> kinds;
    for (int i = 0; i < mistakes; ++i)
        kinds.push_back(static_cast<Mistake>(choose(static_cast<std::uint32_t>(Mistake::kCount))));
    return generate(choose, kinds);
}

GeneratedFile generateFile(const Choice& choose, Mistake only) {
    return generate(choose, {only});
}

}  // namespace testing_promise
