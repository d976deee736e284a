// A file that cannot be read or parsed, or is no tuning file, as the Failure
// that ends a command: the reads that either succeed or end it.
#pragma once

#include <string>

#include "XmlElement.h"
#include "output/Failure.h"
#include "source/Document.h"
#include "source/TuningSource.h"

namespace Sonalith::Tool {

// Why a file cannot be read, without the file's name in front.
std::string unreadableReason(const TuningSource& source, const UnreadableFile& error);

// The failure of a file that cannot be parsed, at the reader's place.
Failure readFailure(const std::string& name, const std::string& bytes, const ReadFailure& failure,
                    bool withHint);

// The file's bytes; a file that cannot be read ends the command with status 2.
const std::string& bytesOrFail(TuningSource& source);

// The file's tree from the library's reader; a file that cannot be read or
// parsed ends the command with status 2 and, if reading began, the position.
// With withHint, a line with the hint for the common causes follows.
Document readOrFail(TuningSource& source, bool withHint = true);

// A root other than device_data ends the command with status 1.
void requireTuningRoot(const TuningSource& source, const Vesk::XmlElement& root);

}  // namespace Sonalith::Tool
