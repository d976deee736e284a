// Dense tuning files of any size, always the same bytes for the same request,
// for what must hold on large files as well as on hand-made ones: the tool's
// tests, the workbench fuzz target's seeds and the workbench timings. Each
// has short one-line entries, composite entries of many items (a graphic
// equaliser of 31 bands), and a few planted hazards whose offsets are kept.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testing_dense {

// Where the bulk of the document is.
enum class DenseShape {
    kShortEntries,   // a few endpoints whose profiles hold many one-line entries
    kManySettings,   // settings by the thousand, a few small profiles
    kManyEndpoints,  // endpoints by the thousand, of one small profile each
};

struct DenseDocument {
    std::string bytes;
    // The '<' of each profile a host can select, in document order; each has
    // a tuning-cp block and a tuning-vlldp block.
    std::vector<std::size_t> profiles;
    // The first byte of each attribute written without quotes (`unit=dB`):
    // one in every endpoint, each a lint finding unquoted-attribute.
    std::vector<std::size_t> unquoted;
    // The first byte of the value of the entry crossover in the first
    // profile ("120"), which a test may change to make a known difference.
    std::size_t lastValue = 0;
};

// device_data with a format version, constants, settings and endpoints until
// the document holds at least targetBytes; lines end in lineEnd.
DenseDocument makeDenseDocument(DenseShape shape, std::size_t targetBytes,
                                const std::string& lineEnd = "\n");

// "short-entries", "many-settings", "many-endpoints".
const char* denseShapeName(DenseShape shape);

constexpr DenseShape kDenseShapes[] = {DenseShape::kShortEntries, DenseShape::kManySettings,
                                       DenseShape::kManyEndpoints};

}  // namespace testing_dense
