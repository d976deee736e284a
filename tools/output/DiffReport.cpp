/*
 * Renders the differences between two files as text or JSON. differenceLine holds the wording,
 * with a branch per subject, and diffText prints one such line per difference or, when verbose,
 * lets appendVerbose add places, further calls and effects. diffJson takes the same records
 * through differenceJson, which calls itself for the effects of a constant. Which optional fields
 * of a difference must be set depends on its subject and its kind of change.
 */
#include "output/DiffReport.h"

#include "host/HostView.h"
#include "output/CriteriaJson.h"
#include "source/ShownText.h"

namespace Sonalith::Tool {

namespace {

using Change = Difference::Change;

// The npos limit lets a long value through whole, so two that differ only near their end still
// look different.
std::string whole(const std::string& value) {
    return '"' + shown(value, std::string::npos) + '"';
}

// Takes both forms because a plural such as "entries" is not the singular with an s.
std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// " (line 3)", " (line 3 -> 5)", or nothing when neither is known.
std::string definitionLines(const Difference& d) {
    if (!d.oldLine && !d.newLine)
        return std::string();
    // A single number is enough when only one side is known or both agree. The tests for absence
    // come first, so the comparison only dereferences lines that exist.
    if (!d.oldLine || !d.newLine || *d.oldLine == *d.newLine)
        return " (line " + std::to_string(d.oldLine ? *d.oldLine : *d.newLine) + ")";
    return " (line " + std::to_string(*d.oldLine) + " -> " + std::to_string(*d.newLine) + ")";
}

// "  [old line 3, new line 5]", for --verbose; a constant's and a
// selection's lines are in their line already.
std::string placeNote(const Difference& d) {
    if (d.subject == "constant" || d.subject == "selection")
        return std::string();
    std::string note;
    if (d.oldLine)
        note = "old line " + std::to_string(*d.oldLine);
    if (d.newLine)
        note += (note.empty() ? "" : ", ") + std::string("new line ") + std::to_string(*d.newLine);
    return note.empty() ? note : "  [" + note + "]";
}

// An unknown line becomes JSON null.
Json lineJson(const std::optional<std::size_t>& line) {
    return line ? Json(*line) : Json();
}

// Profiles are compared by their labels; a difference without a profile matches nothing.
bool sameCalls(const Difference& a, const Difference& b) {
    return a.profile && b.profile && profileLabel(*a.profile) == profileLabel(*b.profile);
}

void appendVerbose(std::string& text, const Difference& d, const Difference* previous) {
    text += differenceLine(d) + placeNote(d) + "\n";
    // Neighbouring differences of one profile share their further calls, so these are printed only
    // after the first of such a run.
    if (!d.alsoSeenBy.empty() && !(previous && sameCalls(*previous, d))) {
        std::string calls;
        for (const TuningQuery& call : d.alsoSeenBy)
            calls += (calls.empty() ? "" : ", ") + profileLabel(call);
        text += "    the same for " + calls + "\n";
    }
    for (const Difference& effect : d.effects)
        text += "    " + differenceLine(effect) + placeNote(effect) + "\n";
}

}  // namespace

std::string differenceLine(const Difference& d) {
    const char sign = d.change == Change::kAdded ? '+' : d.change == Change::kRemoved ? '-' : '~';
    std::string where;
    // With a profile the line names profile, block and entry, as far as they are set; without one
    // the subject itself opens the line.
    if (d.profile) {
        where = "profile " + profileLabel(*d.profile);
        if (!d.block.empty())
            where += " " + d.block;
        if (!d.entry.empty())
            where += " " + shown(d.entry, std::string::npos);
    } else {
        where = d.subject == "order" ? "settings" : d.subject;
        if (!d.entry.empty())
            where += " " + shown(d.entry, std::string::npos);
    }
    std::string line = std::string(1, sign) + " " + where;
    if (d.subject == "order")
        return line + ": the entries both files hold come in another order";
    if (d.subject == "block")
        return line + (d.change == Change::kAdded ? ": block added" : ": block removed");
    if (d.subject == "selection") {
        // An absent query is a result too, and gets words of its own instead of a label.
        const auto label = [](const std::optional<TuningQuery>& q) {
            return q ? profileLabel(*q) : std::string("a profile no narrower call selects");
        };
        std::string selects = ": selects " + label(d.newSelected);
        if (d.newLine)
            selects += " (new line " + std::to_string(*d.newLine) + ")";
        selects += " instead of " + label(d.oldSelected);
        if (d.oldLine)
            selects += " (old line " + std::to_string(*d.oldLine) + ")";
        return line + selects;
    }
    // Added means that the new file yields what was null before, so the reason explains the old
    // null; otherwise it explains the new one.
    if (d.subject == "profile" || d.subject == "settings") {
        if (d.change == Change::kAdded)
            return line + (d.why.empty() ? "" : ": was null: " + d.why);
        return line + (d.why.empty() ? "" : ": now null: " + d.why);
    }
    if (d.subject == "constant" && d.change != Change::kChanged) {
        std::string text = line + definitionLines(d) + ": " +
                           counted(d.effectProfiles, "profile", "profiles") +
                           (d.change == Change::kRemoved ? " now null" : " no longer null");
        // With a single effect the line can name the profile concerned, so that effect must have
        // its profile set.
        if (d.effects.size() == 1)
            text += ": " + profileLabel(*d.effects[0].profile);
        return text;
    }
    // Only a changed constant gets here, so both values must be set. Entries and profiles are
    // counted apart, as one profile can hold several affected entries: "4 entries in 2 profiles".
    if (d.subject == "constant") {
        std::size_t entries = d.effects.size();
        return line + definitionLines(d) + ": " + whole(*d.oldValue) + " -> " + whole(*d.newValue) +
               ": " + counted(entries, "entry", "entries") + " in " +
               counted(d.effectProfiles, "profile", "profiles");
    }
    // Subjects without a branch above end here. A change needs both values, an addition the new
    // one and a removal the old one.
    if (d.change == Change::kChanged)
        return line + ": " + whole(*d.oldValue) + " -> " + whole(*d.newValue);
    return line + ": " + whole(d.change == Change::kAdded ? *d.newValue : *d.oldValue);
}

Json differenceJson(const Difference& d, JsonStrings& strings) {
    Json object;
    object["change"] = d.change == Change::kAdded     ? "added"
                       : d.change == Change::kRemoved ? "removed"
                                                      : "changed";
    object["subject"] = d.subject;
    // Fields that do not apply are written as null, so these keys are present for each subject;
    // the ones further down are added only where they have a meaning.
    object["profile"] = d.profile ? criteriaJson(*d.profile, strings) : Json();
    object["block"] = d.block.empty() ? Json() : strings(d.block);
    object["entry"] = d.entry.empty() ? Json() : strings(d.entry);
    object["old"] = strings(d.oldValue);
    object["new"] = strings(d.newValue);
    object["why"] = d.why.empty() ? Json() : strings(d.why);
    object["old_line"] = lineJson(d.oldLine);
    object["new_line"] = lineJson(d.newLine);
    if (d.profile) {
        Json calls = Json::array();
        for (const TuningQuery& call : d.alsoSeenBy)
            calls.push_back(criteriaJson(call, strings));
        object["also_seen_by"] = std::move(calls);
    }
    if (d.subject == "selection") {
        Json selected;
        selected["old"] = d.oldSelected ? criteriaJson(*d.oldSelected, strings) : Json();
        selected["new"] = d.newSelected ? criteriaJson(*d.newSelected, strings) : Json();
        object["selected"] = std::move(selected);
    }
    if (d.subject == "constant") {
        // The recursion ends at effects that are not constants themselves or have no effects of
        // their own.
        Json effects = Json::array();
        for (const Difference& effect : d.effects)
            effects.push_back(differenceJson(effect, strings));
        object["effects"] = std::move(effects);
        object["profiles"] = d.effectProfiles;
    }
    return object;
}

std::string diffText(const DiffReport& report) {
    std::string text;
    const Difference* previous = nullptr;
    for (const Difference& difference : report.differences) {
        if (report.verbose)
            appendVerbose(text, difference, previous);
        else
            text += differenceLine(difference) + "\n";
        // The pointer refers into the report's own list, which stays unchanged during the loop.
        previous = &difference;
    }
    return text;
}

Json diffJson(const DiffReport& report, JsonStrings& strings) {
    Json document;
    document["old"] = strings(report.oldFile);
    document["new"] = strings(report.newFile);
    Json list = Json::array();
    for (const Difference& difference : report.differences)
        list.push_back(differenceJson(difference, strings));
    document["differences"] = std::move(list);
    return document;
}

}  // namespace Sonalith::Tool
