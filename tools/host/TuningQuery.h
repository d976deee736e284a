// What a ParseTuningData call asks for: the five criteria, as the library
// takes them; an empty operating mode, brand or model matches any value.
#pragma once

#include "Renderers.h"

namespace Sonalith::Tool {

using TuningQuery = TuningCriteria;

}  // namespace Sonalith::Tool
