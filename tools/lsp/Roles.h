// What an element is to a host, by where it stands: an endpoint, a profile, a
// tuning block, an entry or an entry's item, a setting, a constant.
#pragma once

#include "lsp/Analysis.h"

namespace Sonalith::Lsp {

struct Role {
    enum Kind {
        kOther,
        kEndpoint,
        kProfile,
        kBlock,     // tuning-cp or tuning-vlldp in a profile
        kEntry,     // a child of a block
        kItem,      // a child of an entry
        kSetting,   // a child of the setting element that counts
        kConstant,  // a child of the constant element that counts
    } kind = kOther;
    const Vesk::XmlElement* element = nullptr;
    const Vesk::XmlElement* endpoint = nullptr;  // for a profile and what is inside it
    const Vesk::XmlElement* profile = nullptr;
    const Vesk::XmlElement* block = nullptr;
    const Vesk::XmlElement* entry = nullptr;  // for an entry and its items
};

Role roleOf(const Analysis& analysis, const ElementSpan& span);

// The index of child among parent's children.
std::size_t indexIn(const Vesk::XmlElement& parent, const Vesk::XmlElement& child);

}  // namespace Sonalith::Lsp
