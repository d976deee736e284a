// Which endpoint and profile ParseTuningData renders: the five criteria as a
// table, the selection by them, and an index of the profiles by their exact
// criteria, for a caller that asks one tree many times (the tool does).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Sections.h"
#include "XmlElement.h"

namespace Sonalith {

// What the host asks ParseTuningData for.
struct TuningCriteria {
    std::string endpointType;
    std::string operatingMode;  // empty: any
    std::string brand;          // empty: any
    std::string model;          // empty: any
    std::string profileType;
};

// An endpoint and one of its profiles.
struct ProfileSelection {
    const Vesk::XmlElement* endpoint;
    const Vesk::XmlElement* profile;
};

// One criterion: the attribute it compares, of the endpoint or of the profile,
// and whether an empty criterion matches any value. It never matches a
// missing attribute: an element that lacks it is passed over.
struct Criterion {
    enum Of { kEndpoint, kProfile } of;
    std::string_view attribute;
    std::string TuningCriteria::*wanted;
    bool emptyMatchesAny;
};

// In the order of ParseTuningData's arguments, which is the order they are
// tested in: the endpoint's four, then the profile's type.
inline const std::array<Criterion, 5> kCriteria = {{
    {Criterion::kEndpoint, "type", &TuningCriteria::endpointType, false},
    {Criterion::kEndpoint, "operating_mode", &TuningCriteria::operatingMode, true},
    {Criterion::kEndpoint, "brand", &TuningCriteria::brand, true},
    {Criterion::kEndpoint, "model", &TuningCriteria::model, true},
    {Criterion::kProfile, "type", &TuningCriteria::profileType, false},
}};

// The attributes that kCriteria compare on an endpoint (of == kEndpoint) or on
// a profile, in its order.
std::vector<std::string_view> criterionAttributes(Criterion::Of of);

// element meets criterion for the value wanted.
bool meets(const Vesk::XmlElement& element, const Criterion& criterion, std::string_view wanted);

// The root of a tuning file: every query refuses any other.
bool isDeviceData(const Vesk::XmlElement& root);

// The first endpoint child of root, in document order, that meets the four
// endpoint criteria and holds a profile child that meets the profile type; in
// it, the first such profile. Nothing when no endpoint and profile fit.
std::optional<ProfileSelection> selectProfile(const Vesk::XmlElement& root,
                                              const TuningCriteria& criteria);

// visit(endpoint, profile) for every profile child of every endpoint child of
// root, in document order.
template <class Visit>
void forEachProfile(const Vesk::XmlElement& root, Visit visit) {
    for (const Vesk::XmlElement& endpoint : root.children()) {
        if (!isEndpoint(endpoint))
            continue;
        for (const Vesk::XmlElement& profile : endpoint.children()) {
            if (isProfile(profile))
                visit(endpoint, profile);
        }
    }
}

// The narrowest criteria a host can pass for this profile: the attributes'
// values, except that the host's criteria end at a NUL, so a value that holds
// one can only be matched by an empty criterion; none when the endpoint lacks
// one of its four attributes, the profile its type, or either type holds a
// NUL. They select the profile exactly when selectProfile gives it back for
// them.
std::optional<TuningCriteria> narrowestCriteria(const Vesk::XmlElement& endpoint,
                                                const Vesk::XmlElement& profile);

// selectProfile for many queries on one tree, each answered by key rather than
// by a search of the endpoints, so that a query takes time for its own
// criteria whatever the size of the file: criteria select the first profile
// in document order whose values are theirs, those they leave empty matching
// any value of an attribute that is there. Only profiles with all five
// attributes can be selected at all.
//
// For each choice of the criteria that may be left empty, a table gives the
// first profile of each key, made when a query first makes that choice (most
// hosts make one). Threads may select from one index at once: a table
// is published once, by an atomic exchange, and a thread that made one in
// vain drops its own.
class ProfileIndex {
  public:
    explicit ProfileIndex(const Vesk::XmlElement& root);
    ~ProfileIndex();
    ProfileIndex(const ProfileIndex&) = delete;
    ProfileIndex& operator=(const ProfileIndex&) = delete;

    // Raises std::bad_alloc when a table cannot be made.
    std::optional<ProfileSelection> select(const TuningCriteria& criteria) const;
    // The same for criteria as views, ordered as kCriteria.
    std::optional<ProfileSelection> select(const std::array<std::string_view, 5>& criteria) const;

  private:
    class Table;
    // A choice of the criteria left empty: bit 0 the operating mode, 1 the
    // brand, 2 the model.
    static constexpr std::size_t kChoices = 8;
    const Table& tableFor(std::size_t choice) const;

    // Elements by their offset from the root, which the tree holds in one
    // block; none past 32 bits.
    std::optional<std::uint32_t> offsetOf(const Vesk::XmlElement& element) const;
    const Vesk::XmlElement& elementAt(std::uint32_t offset) const;
    ProfileSelection selectionAt(std::uint32_t profile) const;

    const Vesk::XmlElement& root_;
    // The endpoints with their four attributes, in document order.
    std::vector<std::uint32_t> endpoints_;
    // For each page of kPageBits of offsets, the first endpoint that starts
    // in it or later.
    static constexpr unsigned kPageBits = 12;
    std::vector<std::uint32_t> pages_;
    std::size_t mostProfiles_ = 0;  // their children
    bool searchesAll_ = false;      // a tree too large for 32-bit offsets
    mutable std::array<std::atomic<const Table*>, kChoices> tables_{};
};

}  // namespace Sonalith
