/*
 * Prints the outcome of a check from one report, either as plain lines split between stdout and
 * stderr or as a JSON document with an entry per file in report order. A file is ok exactly when
 * it carries no failure.
 */
#include "output/CheckReport.h"

#include "output/Console.h"

namespace Sonalith::Tool {

void writeCheckText(const CheckReport& report) {
    for (const CheckedFile& result : report.files) {
        if (result.failure)
            writeError(result.failure->lines());
        else
            writeResult(report.files.size() == 1 ? "ok\n" : result.file + ": ok\n");
    }
}

Json checkJson(const CheckReport& report, JsonStrings& strings) {
    Json list = Json::array();
    for (const CheckedFile& result : report.files) {
        Json object;
        if (result.failure) {
            // This assigns the whole object, so the two keys below have to be set after it.
            object = failureJson(*result.failure, strings);
            object["ok"] = false;
            object["status"] = result.failure->status;
        } else {
            object["file"] = strings(result.file);
            object["ok"] = true;
            object["status"] = kSuccess;
        }
        list.push_back(std::move(object));
    }
    Json document;
    document["files"] = std::move(list);
    return document;
}

}  // namespace Sonalith::Tool
