// A tuning file read with the library's own XML reader, for the answers the
// exports do not give: where reading failed, and what the tree holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ReadObserver.h"
#include "XmlElement.h"
#include "source/LineIndex.h"

namespace Sonalith::Tool {

// Why and where reading stopped.
struct ReadFailure {
    std::string message;            // the reader's own message, whole (NUL bytes too)
    std::optional<std::size_t> at;  // byte offset where the reader stood, if it had begun
    std::string hint;               // a plain hint for the common causes, or empty
    // What failed, as the reader tells its observer; none when it was not the
    // reading of the tree (a file too large, memory).
    std::optional<Vesk::ReadFailure> kind = std::nullopt;
    // Where the mistake is, when it is not where the reader stopped: the start
    // tag left unended before a close tag, the quote left open.
    std::optional<std::size_t> cause = std::nullopt;
};

struct Document {
    Vesk::XmlElement::Ptr root;          // null when reading failed
    std::optional<ReadFailure> failure;  // set when reading failed
};

// Reads bytes as the library's OpenTuningFile does.
Document readDocument(const std::string& bytes);

// "LINE:COLUMN" of the byte at offset, as LineIndex gives it.
std::string positionOf(const std::string& bytes, std::size_t offset);

// True for a root the exports read as a tuning file.
bool isTuningRoot(const Vesk::XmlElement& root);

}  // namespace Sonalith::Tool
