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

Role roleOf(const Analysis& analysis, const ElementPlace& span);

// The preset the host resolves for this element: the first attribute of an
// entry without children, or of an entry's item, in a block the host reads,
// when that attribute is preset; null otherwise. A preset anywhere else is
// never read.
const Vesk::XmlAttribute* livePreset(const Role& role);

// Every live preset of the file, in document order.
std::vector<const Vesk::XmlAttribute*> livePresets(const Analysis& analysis);

// The index of child among parent's children.
std::size_t indexIn(const Vesk::XmlElement& parent, const Vesk::XmlElement& child);

}  // namespace Sonalith::Lsp
