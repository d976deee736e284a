// Why ParseTuningData gave no text: the same selection walked again with the
// reader, stopping at the first thing that is not there.
#pragma once

#include <string>

#include "XmlElement.h"
#include "host/TuningQuery.h"

namespace Sonalith::Tool {

// For a device_data root: which criterion first matched no endpoint or
// profile, or, when a profile is found, that the constant "frequency" or one a
// preset names is missing. Empty when nothing is missing.
std::string whyNoTuning(const Vesk::XmlElement& root, const TuningQuery& query);

}  // namespace Sonalith::Tool
