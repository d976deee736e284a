/*
 * Prints a Failure as message lines or as JSON, with putPlace giving failures and lint findings
 * the same place fields.
 */
#include "output/Failure.h"

namespace Sonalith::Tool {

std::string Failure::lines() const {
    std::string where = file;
    if (position)
        where += ":" + std::to_string(position->line) + ":" + std::to_string(position->column);
    std::string text = where + ": " + message;
    // The place is repeated so that the hint also reads as a located message; the last line gets
    // no line break.
    if (!hint.empty())
        text += "\n" + where + ": hint: " + hint;
    return text;
}

Json failureJson(const Failure& failure, JsonStrings& strings) {
    Json object;
    putPlace(object, failure.file, failure.position, strings);
    object["message"] = strings(failure.message);
    object["hint"] = failure.hint.empty() ? Json() : strings(failure.hint);
    return object;
}

void putPlace(Json& object, const std::string& file,
              const std::optional<LineIndex::Position>& position, JsonStrings& strings) {
    object["file"] = strings(file);
    // Both keys are written even without a position, so a reader finds null, not a missing key.
    object["line"] = position ? Json(position->line) : Json();
    object["column"] = position ? Json(position->column) : Json();
}

}  // namespace Sonalith::Tool
