/*
 * Turns an analysed XML document into the nested outline an editor shows as document symbols.
 * documentSymbols walks the root's children, lets rootSectionOf classify them and builds one item
 * per recognised section; an endpoint nests its profiles, and these their blocks. All items are
 * made by symbol, which takes the ranges from the element's recorded place, while children fills
 * the lowest level. One flag, worked out once from the element count, decides whether that lowest
 * level is listed.
 */
#include "RootSections.h"
#include "Sections.h"
#include "lsp/Features.h"
#include "source/ShownText.h"

namespace Sonalith::Lsp {

namespace {

using Vesk::XmlElement;

// SymbolKind
enum {
    kNamespace = 3,
    kClass = 5,
    kMethod = 6,
    kProperty = 7,
    kField = 8,
    kConstant = 14,
    kStruct = 23
};

// The fallback stands in only for an absent attribute; one that is present but empty still goes
// through shown.
std::string attributeOr(const XmlElement& element, const char* name, const char* missing) {
    const Vesk::XmlAttribute* attribute = element.findAttribute(name);
    return attribute ? Tool::shown(attribute->value()) : std::string(missing);
}

Json symbol(const Analysis& analysis, const XmlElement& element, std::string name,
            std::string detail, int kind) {
    // An element without a recorded place borrows this default one, so the ranges below need no
    // null check of their own.
    const ElementPlace none{};
    const ElementPlace* span = analysis.reading().place(element);
    if (!span)
        span = &none;
    // The protocol does not allow an empty symbol name, so an empty one is shown as a pair of
    // quotes.
    if (name.empty())
        name = "\"\"";
    // The selection starts one byte after the tag's opening bracket: with lt = 10 and a
    // five-letter name it runs from 11 to 16, inside the full range as the protocol requires.
    Json symbol{{"name", std::move(name)},
                {"detail", std::move(detail)},
                {"kind", kind},
                {"range", analysis.range(span->lt, span->end)},
                {"selectionRange", analysis.range(span->lt + 1, span->nameEnd)}};
    return symbol;
}

// Each child as a symbol named by its tag, with its first attribute's value.
Json children(const Analysis& analysis, const XmlElement& parent, int kind) {
    Json list = Json::array();
    for (const XmlElement& child : parent.children()) {
        const auto attributes = child.attributes();
        std::string detail;
        // An element without attributes keeps an empty detail.
        if (!attributes.empty())
            detail = std::string(attributes[0].name()) + "=" + Tool::quoted(attributes[0].value());
        list.push_back(symbol(analysis, child, Tool::shown(child.name()), detail, kind));
    }
    return list;
}

// On a file of more elements than this the outline stops at the blocks (no
// entries, settings or constants one by one), and at this many endpoints: an
// editor asks for it on every change, and a list of millions helps no one.
constexpr std::size_t kDetailedElements = 5000;
constexpr std::size_t kListedEndpoints = 2000;

Json endpointSymbol(const Analysis& analysis, const XmlElement& endpoint, bool detailed) {
    // Absent attributes become dashes, so the label keeps four parts: type "a" and model "m" alone
    // give "a/-/-/m".
    const std::string label =
        attributeOr(endpoint, "type", "-") + "/" + attributeOr(endpoint, "operating_mode", "-") +
        "/" + attributeOr(endpoint, "brand", "-") + "/" + attributeOr(endpoint, "model", "-");
    Json item = symbol(analysis, endpoint, "endpoint " + label, std::string(), kClass);
    Json profiles = Json::array();
    for (const XmlElement& profile : endpoint.children()) {
        if (!isProfile(profile))
            continue;
        Json p = symbol(analysis, profile, "profile " + attributeOr(profile, "type", "-"),
                        std::string(), kMethod);
        Json blocks = Json::array();
        for (const XmlElement& block : profile.children()) {
            Json b = symbol(analysis, block, Tool::shown(block.name()), std::string(), kStruct);
            // The block itself is listed in both cases; without detail its children are an empty
            // array.
            b["children"] = detailed ? children(analysis, block, kField) : Json::array();
            blocks.push_back(std::move(b));
        }
        p["children"] = std::move(blocks);
        profiles.push_back(std::move(p));
    }
    item["children"] = std::move(profiles);
    return item;
}

}  // namespace

Json documentSymbols(const Analysis& analysis) {
    Json list = Json::array();
    const XmlElement* root = analysis.root();
    // Without a root there is nothing to outline, and the answer is an empty array rather than
    // null.
    if (!root)
        return list;
    // The count covers the whole document, so one large section also strips the detail from small
    // ones. Exactly 5000 elements still get it.
    const bool detailed = analysis.reading().elements.size() <= kDetailedElements;
    std::size_t endpoints = 0;
    for (const XmlElement& child : root->children()) {
        const RootSectionInfo* section = rootSectionOf(child);
        if (!section)
            continue;
        switch (section->section) {
            case RootSection::kFormatVersion:
                list.push_back(symbol(analysis, child, "format version",
                                      attributeOr(child, "value", ""), kProperty));
                break;
            case RootSection::kSetting:
            case RootSection::kConstant: {
                const bool settings = section->section == RootSection::kSetting;
                Json item = symbol(analysis, child, settings ? "settings" : "constants",
                                   std::string(), kNamespace);
                item["children"] = detailed
                                       ? children(analysis, child, settings ? kProperty : kConstant)
                                       : Json::array();
                list.push_back(std::move(item));
                break;
            }
            case RootSection::kEndpoint:
                // The counter is compared before it is raised, so endpoints 0 to 1999 are listed.
                // The loop goes on past the limit, and sections that follow the endpoints still
                // appear.
                if (endpoints++ < kListedEndpoints)
                    list.push_back(endpointSymbol(analysis, child, detailed));
                break;
        }
    }
    return list;
}

}  // namespace Sonalith::Lsp
