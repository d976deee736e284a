#include "Selection.h"

#include "Bytes.h"

namespace Sonalith {

namespace {

const Vesk::XmlAttribute* attributeOf(const Vesk::XmlElement& element, std::string_view name) {
    for (const Vesk::XmlAttribute& attribute : element.attributes()) {
        if (bytes::equal(attribute.name(), name))
            return &attribute;
    }
    return nullptr;
}

bool endpointFits(const Vesk::XmlElement& endpoint, const TuningCriteria& criteria) {
    for (const Criterion& criterion : kCriteria) {
        if (criterion.of == Criterion::kEndpoint &&
            !meets(endpoint, criterion, criteria.*criterion.wanted))
            return false;
    }
    return true;
}

bool holdsNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

const Criterion& profileType() {
    return kCriteria[4];
}

// The five values of a profile's criteria, or none when one is missing.
template <class Key>
std::optional<Key> exactKey(const Vesk::XmlElement& endpoint, const Vesk::XmlElement& profile) {
    Key key;
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
        const Criterion& criterion = kCriteria[i];
        const Vesk::XmlAttribute* attribute = attributeOf(
            criterion.of == Criterion::kEndpoint ? endpoint : profile, criterion.attribute);
        if (!attribute)
            return std::nullopt;
        key[i] = attribute->value();
    }
    return key;
}

}  // namespace

bool meets(const Vesk::XmlElement& element, const Criterion& criterion, std::string_view wanted) {
    const Vesk::XmlAttribute* attribute = attributeOf(element, criterion.attribute);
    return attribute && ((criterion.emptyMatchesAny && wanted.empty()) ||
                         bytes::equal(attribute->value(), wanted));
}

std::vector<std::string_view> criterionAttributes(Criterion::Of of) {
    std::vector<std::string_view> names;
    for (const Criterion& criterion : kCriteria) {
        if (criterion.of == of)
            names.push_back(criterion.attribute);
    }
    return names;
}

bool isDeviceData(const Vesk::XmlElement& root) {
    return root.name() == "device_data";
}

std::optional<ProfileSelection> selectProfile(const Vesk::XmlElement& root,
                                              const TuningCriteria& criteria) {
    for (const Vesk::XmlElement& endpoint : root.children()) {
        if (!isEndpoint(endpoint) || !endpointFits(endpoint, criteria))
            continue;
        for (const Vesk::XmlElement& profile : endpoint.children()) {
            if (isProfile(profile) && meets(profile, profileType(), criteria.profileType))
                return ProfileSelection{&endpoint, &profile};
        }
    }
    return std::nullopt;
}

std::optional<TuningCriteria> narrowestCriteria(const Vesk::XmlElement& endpoint,
                                                const Vesk::XmlElement& profile) {
    const auto key = exactKey<std::array<std::string_view, 5>>(endpoint, profile);
    if (!key)
        return std::nullopt;
    TuningCriteria criteria;
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
        const std::string_view value = (*key)[i];
        if (holdsNul(value)) {
            if (!kCriteria[i].emptyMatchesAny)
                return std::nullopt;
            continue;  // left empty: any value
        }
        criteria.*kCriteria[i].wanted = std::string(value);
    }
    return criteria;
}

namespace {

// Which of the criteria that may be left empty criteria leave empty, as the
// bits of a mask: 1 << the criterion's place among those that may.
std::size_t emptyMask(const TuningCriteria& criteria) {
    std::size_t mask = 0, bit = 1;
    for (const Criterion& criterion : kCriteria) {
        if (!criterion.emptyMatchesAny)
            continue;
        if ((criteria.*criterion.wanted).empty())
            mask |= bit;
        bit <<= 1;
    }
    return mask;
}

// The key with the parts that mask leaves open made empty.
template <class Key>
Key masked(Key key, std::size_t mask) {
    std::size_t bit = 1;
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
        if (!kCriteria[i].emptyMatchesAny)
            continue;
        if (mask & bit)
            key[i] = std::string_view();
        bit <<= 1;
    }
    return key;
}

}  // namespace

// selectProfile takes the first endpoint that fits and in it the first profile
// of the type: the first fitting pair in document order, which is the first
// one entered under each key.
ProfileIndex::ProfileIndex(const Vesk::XmlElement& root) {
    forEachProfile(root, [this](const Vesk::XmlElement& endpoint, const Vesk::XmlElement& profile) {
        if (const auto key = exactKey<Key>(endpoint, profile)) {
            for (std::size_t mask = 0; mask < first_.size(); ++mask)
                first_[mask].emplace(masked(*key, mask), ProfileSelection{&endpoint, &profile});
        }
    });
}

std::size_t ProfileIndex::KeyHash::operator()(const Key& key) const {
    std::size_t hash = 0;
    for (const std::string_view part : key)
        hash = hash * 31 + std::hash<std::string_view>()(part);
    return hash;
}

std::optional<ProfileSelection> ProfileIndex::select(const TuningCriteria& criteria) const {
    const auto& index = first_[emptyMask(criteria)];
    Key key;
    for (std::size_t i = 0; i < kCriteria.size(); ++i)
        key[i] = criteria.*kCriteria[i].wanted;
    const auto found = index.find(key);
    if (found == index.end())
        return std::nullopt;
    return found->second;
}

}  // namespace Sonalith
