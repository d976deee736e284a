/*
 * Builds a handle's tables on first use and publishes them through one atomic pointer, whose
 * target the destructor deletes.
 */
#include "TuningHandle.h"

#include <memory>

namespace Sonalith {

TuningTables::TuningTables(const Vesk::XmlElement& root)
    : constants(constantsOf(root)), profiles(root) {}

TuningHandle::~TuningHandle() {
    delete tables_.load(std::memory_order_acquire);
}

const TuningTables& TuningHandle::tables() const {
    const TuningTables* tables = tables_.load(std::memory_order_acquire);
    if (tables)
        return *tables;
    auto made = std::make_unique<const TuningTables>(*root_);
    // When another thread has won, the failed exchange loads its pointer into tables, and made
    // deletes this thread's copy on return.
    if (tables_.compare_exchange_strong(tables, made.get(), std::memory_order_acq_rel,
                                        std::memory_order_acquire))
        return *made.release();
    return *tables;  // another thread's, published first
}

}  // namespace Sonalith
