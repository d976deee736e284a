#include "lsp/Roles.h"

#include "Sections.h"

namespace Sonalith::Lsp {

using Vesk::XmlElement;

std::size_t indexIn(const XmlElement& parent, const XmlElement& child) {
    std::size_t index = 0;
    for (const XmlElement& c : parent.children()) {
        if (&c == &child)
            return index;
        ++index;
    }
    return index;
}

Role roleOf(const Analysis& analysis, const ElementSpan& span) {
    const XmlElement* root = analysis.root();
    // The chain of ancestors, the element first, the root last.
    std::vector<const XmlElement*> chain;
    for (const ElementSpan* s = &span;; s = &analysis.map().parentOf(*s)) {
        chain.push_back(s->element);
        if (&analysis.map().parentOf(*s) == s)
            break;
    }
    Role role;
    role.element = span.element;
    const auto up = [&](std::size_t n) -> const XmlElement* {
        return n < chain.size() ? chain[n] : nullptr;
    };
    const std::size_t depth = chain.size() - 1;  // the root's children are at 1
    if (!root || chain.back() != root)
        return role;
    if (depth == 2 && up(1) == settingSection(*root)) {
        role.kind = Role::kSetting;
        return role;
    }
    if (depth == 2 && up(1) == constantSection(*root)) {
        role.kind = Role::kConstant;
        return role;
    }
    if (depth < 1 || !isEndpoint(*chain[depth - 1]))
        return role;
    role.endpoint = chain[depth - 1];
    if (depth == 1) {
        role.kind = Role::kEndpoint;
        return role;
    }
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

}  // namespace Sonalith::Lsp
