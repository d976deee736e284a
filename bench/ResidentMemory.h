// Memory as the system counts it: how much of a fresh process's resident set
// an open document holds, and the highest it rose to while the document was
// opened. Each figure is taken in a process of its own, started for it, so
// that no earlier allocation of the benchmark is reused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace SonalithBench {

struct Resident {
    std::int64_t held;  // bytes resident after opening, beyond those before
    // The highest resident set while opening, beyond the start, as the
    // system's high-water mark gives it: counted in batches of up to 64 pages,
    // so to within 256 KiB.
    std::int64_t peak;
    // The library's handle once it has answered a ParseTuningData, with what
    // it keeps for the next; -1 for pugixml.
    std::int64_t queried;
};

// Runs this program again as `--resident=LIBRARY WARMUP PATH` and reads its
// figures; none when it fails. library is "sonalith" or "pugixml"; warmup is a
// small document opened and closed first, so that the code is paged in.
std::optional<Resident> measureResident(const std::string& library, const std::string& warmup,
                                        const std::string& path);

// The child's side: opens warmup and closes it, opens path with library,
// prints "held peak queried" and returns the exit status.
int reportResident(const std::string& library, const std::string& warmup, const std::string& path);

}  // namespace SonalithBench
