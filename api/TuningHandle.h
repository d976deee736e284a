// What a handle stands for: the tree of one file, and what ParseTuningData
// keeps of it from one call to the next. Every call would otherwise read the
// constants and search the endpoints again, a time of the file's size for a
// text of the profile's; a handle makes the constant table and the index of
// its profiles once, on the first call that needs them, and keeps them until
// it is closed. The tree is never changed, so neither goes stale.
#pragma once

#include <atomic>
#include <utility>

#include "ConstantTable.h"
#include "Selection.h"
#include "XmlElement.h"

namespace Sonalith {

// The tables of a tuning file's tree, made from it and read only.
struct TuningTables {
    explicit TuningTables(const Vesk::XmlElement& root);
    ConstantTable constants;
    ProfileIndex profiles;
};

class TuningHandle {
  public:
    explicit TuningHandle(Vesk::XmlElement::Ptr root) noexcept : root_(std::move(root)) {}
    ~TuningHandle();
    TuningHandle(const TuningHandle&) = delete;
    TuningHandle& operator=(const TuningHandle&) = delete;

    const Vesk::XmlElement& root() const { return *root_; }

    // The tables, made on the first call. Threads that render from one handle
    // at once may call it together: one table is published, by an atomic
    // exchange, and a thread that made its own in vain drops it. Raises
    // std::bad_alloc, and then keeps nothing, so that a later call tries again.
    const TuningTables& tables() const;

  private:
    Vesk::XmlElement::Ptr root_;
    mutable std::atomic<const TuningTables*> tables_{nullptr};
};

}  // namespace Sonalith
