// info's report: the header values as the exports write them and the file's
// inventory, and the two printers.
#pragma once

#include <string>

#include "host/Inventory.h"
#include "output/HeaderValues.h"
#include "output/Json.h"

namespace Sonalith::Tool {

struct InfoReport {
    std::string file;  // as named in messages
    HeaderValues header;
    Inventory inventory;
};

// "LABEL           VALUE" lines, then the endpoint table.
std::string infoText(const InfoReport& report);
// {"file", "format_version", "brand", "model", "frequency", "constants",
// "settings", "endpoints"}.
Json infoJson(const InfoReport& report, JsonStrings& strings);

}  // namespace Sonalith::Tool
