// Which of a file's definitions of a constant counts: the table is filled by
// insert-or-assign in document order, so the last definition of a key that
// has a value is the one a preset resolves to.
#pragma once

#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

#include "ConstantDefinitions.h"

namespace Sonalith {

// The definition of key that counts among definitions (in document order, as
// constantDefinitions gives them), or null when none defines it.
inline const ConstantDefinition* countingDefinition(
    const std::vector<ConstantDefinition>& definitions, std::string_view key) {
    for (auto it = definitions.rbegin(); it != definitions.rend(); ++it) {
        if (it->attribute && it->key == key)
            return &*it;
    }
    return nullptr;
}

// For each of definitions, whether it is the one that counts for its key.
inline std::vector<bool> countingDefinitions(const std::vector<ConstantDefinition>& definitions) {
    std::map<std::string_view, std::size_t> last;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        if (definitions[i].attribute)
            last[definitions[i].key] = i;
    }
    std::vector<bool> counts(definitions.size(), false);
    for (const auto& entry : last)
        counts[entry.second] = true;
    return counts;
}

}  // namespace Sonalith
