/*
 * Tells what an element is from its depth under the root and from its ancestors, and finds the
 * presets that are live. roleOf climbs from an element to the root and then checks the chain from
 * the top down; livePreset takes that role and decides for one element. livePresets answers the
 * same question for the whole file by walking the profiles instead, so a change of rule on one
 * path has to be matched on the other.
 */
#include "lsp/Roles.h"

#include <algorithm>

#include "ProfileElements.h"
#include "Sections.h"
#include "Selection.h"
#include "ValueSource.h"

namespace Sonalith::Lsp {

using Vesk::XmlElement;

// Children are compared by address, so siblings with equal content stay distinct. If child is not
// among them, the result is the number of children.
std::size_t indexIn(const XmlElement& parent, const XmlElement& child) {
    std::size_t index = 0;
    for (const XmlElement& c : parent.children()) {
        if (&c == &child)
            return index;
        ++index;
    }
    return index;
}

Role roleOf(const Analysis& analysis, const ElementPlace& span) {
    const XmlElement* root = analysis.root();
    // The chain of ancestors, the element first, the root last.
    std::vector<const XmlElement*> chain;
    for (const ElementPlace* s = &span;; s = &analysis.reading().parentOf(*s)) {
        chain.push_back(s->element);
        // The topmost place is its own parent, which is what ends the climb.
        if (&analysis.reading().parentOf(*s) == s)
            break;
    }
    Role role;
    role.element = span.element;
    const auto up = [&](std::size_t n) -> const XmlElement* {
        return n < chain.size() ? chain[n] : nullptr;
    };
    // For an entry the chain is entry, block, profile, endpoint, root: five elements, so depth is
    // 4. chain[3] is then the endpoint, chain[2] the profile and chain[1] the block, which are the
    // indexes used below.
    const std::size_t depth = chain.size() - 1;  // the root's children are at 1
    if (!root || chain.back() != root)
        return role;
    // Compared by address with the one section that counts, so the children of another element of
    // the same name are not settings.
    if (depth == 2 && up(1) == settingSection(*root)) {
        role.kind = Role::kSetting;
        return role;
    }
    if (depth == 2 && up(1) == constantSection(*root)) {
        role.kind = Role::kConstant;
        return role;
    }
    // The root itself has depth 0 and must leave here, as the unsigned depth - 1 would wrap
    // around.
    if (depth < 1 || !isEndpoint(*chain[depth - 1]))
        return role;
    role.endpoint = chain[depth - 1];
    if (depth == 1) {
        role.kind = Role::kEndpoint;
        return role;
    }
    // From here on the ancestors found so far stay in the role even when its kind remains kOther,
    // as for an element more than five levels down.
    if (!isProfile(*chain[depth - 2]))
        return role;
    role.profile = chain[depth - 2];
    if (depth == 2) {
        role.kind = Role::kProfile;
        return role;
    }
    const XmlElement* block = chain[depth - 3];
    if (!isTuningBlock(*block))
        return role;
    role.block = block;
    if (depth == 3) {
        role.kind = Role::kBlock;
    } else if (depth == 4) {
        role.kind = Role::kEntry;
        role.entry = up(0);
    } else if (depth == 5) {
        role.kind = Role::kItem;
        role.entry = up(1);
    }
    return role;
}

const Vesk::XmlAttribute* livePreset(const Role& role) {
    if (role.kind != Role::kEntry && role.kind != Role::kItem)
        return nullptr;
    // These two kinds are given only after profile and block are set, so both can be followed
    // without a check.
    if (role.profile->findChild(role.block->name()) != role.block)
        return nullptr;  // a second block of that name
    // An entry that gives items is read through them, so its own attribute is not live.
    if (role.kind == Role::kEntry && givesItems(*role.element))
        return nullptr;
    const ValueSource source = valueSourceOf(*role.element);
    return source.kind == ValueKind::kConstant ? source.attribute : nullptr;
}

std::vector<const Vesk::XmlAttribute*> livePresets(const Analysis& analysis) {
    std::vector<const Vesk::XmlAttribute*> presets;
    const XmlElement* root = analysis.root();
    if (!root)
        return presets;
    forEachProfile(*root, [&](const XmlElement&, const XmlElement& profile) {
        forEachValuedElement(profile,
                             [&](const XmlElement&, const XmlElement& element, const XmlElement*) {
                                 const ValueSource source = valueSourceOf(element);
                                 if (source.kind == ValueKind::kConstant)
                                     presets.push_back(source.attribute);
                             });
    });
    // The blocks come in the order the host reads them; the editor wants the
    // order of the file.
    std::sort(presets.begin(), presets.end(), [&](const auto* a, const auto* b) {
        return analysis.reading().offset(*a) < analysis.reading().offset(*b);
    });
    return presets;
}

}  // namespace Sonalith::Lsp
