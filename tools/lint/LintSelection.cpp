/*
 * Resolves the patterns that pick lint codes and keeps the outcome as one flag per code. Each
 * pattern is matched against the rows of lintCodes(), and the flags of the codes it names are
 * turned on or off in the order of the calls, so a later call overrides an earlier one and select
 * drops all that came before it. A pattern that names nothing is told apart from a severity that
 * has no codes to run, and only the first is an error.
 */
#include "lint/LintSelection.h"

#include <stdexcept>

#include "lint/Suggestion.h"

namespace Sonalith::Tool {

namespace {

// "duplicate" names duplicate-section; "no" names no-frequency; "dup" names
// nothing: a group ends where a name's word does.
bool inGroup(std::string_view name, std::string_view group) {
    // With a trailing star the rest is a plain prefix, so "dup*" does match duplicate-section, and
    // "*" alone leaves an empty prefix that matches each name, opt-in codes too.
    if (!group.empty() && group.back() == '*') {
        group.remove_suffix(1);
        return name.compare(0, group.size(), group) == 0;
    }
    return name.size() > group.size() && name.compare(0, group.size(), group) == 0 &&
           name[group.size()] == '-';
}

}  // namespace

std::optional<Severity> severityNamed(std::string_view word) {
    for (const Severity severity : {Severity::kError, Severity::kWarning, Severity::kNote}) {
        if (word == severityName(severity))
            return severity;
    }
    return std::nullopt;
}

std::optional<std::vector<LintCode>> codesNamed(std::string_view pattern) {
    const std::optional<Severity> severity = severityNamed(pattern);
    std::vector<LintCode> codes;
    for (const LintCodeInfo& row : lintCodes()) {
        const bool named = pattern == "all" || pattern == row.name || inGroup(row.name, pattern) ||
                           (severity && row.severity == *severity && !row.optIn);
        if (named)
            codes.push_back(row.code);
    }
    // A severity word is valid even when no code of it runs by default: the caller then gets an
    // empty list, not the nullopt that means an unknown pattern.
    if (codes.empty() && !severity)
        return std::nullopt;
    return codes;
}

std::string unknownPattern(std::string_view pattern) {
    std::vector<std::string_view> names{"all", "error", "warning", "note"};
    for (const LintCodeInfo& row : lintCodes())
        names.emplace_back(row.name);
    return "no lint code, group or severity is named \"" + std::string(pattern) + "\"" +
           didYouMean(suggestedName(pattern, names));
}

std::string firstUnknownPattern(const std::vector<std::string>& patterns) {
    for (const std::string& pattern : patterns) {
        if (!codesNamed(pattern))
            return unknownPattern(pattern);
    }
    return std::string();
}

CodeSelection::CodeSelection() {
    for (const LintCodeInfo& row : lintCodes())
        on_[static_cast<std::size_t>(row.code)] = !row.optIn;
}

void CodeSelection::select(const std::vector<std::string>& patterns) {
    on_.fill(false);
    extend(patterns);
}

void CodeSelection::extend(const std::vector<std::string>& patterns) {
    turn(patterns, true);
}

void CodeSelection::ignore(const std::vector<std::string>& patterns) {
    turn(patterns, false);
}

void CodeSelection::turn(const std::vector<std::string>& patterns, bool on) {
    for (const std::string& pattern : patterns) {
        const auto codes = codesNamed(pattern);
        // The patterns before this one have taken effect by now, and select has cleared the flags;
        // firstUnknownPattern finds the same error without touching a selection.
        if (!codes)
            throw std::invalid_argument(unknownPattern(pattern));
        for (const LintCode code : *codes)
            on_[static_cast<std::size_t>(code)] = on;
    }
}

bool CodeSelection::enabled(LintCode code) const {
    // Holds even after ignore has been given "all".
    return code == LintCode::kParseError || on_[static_cast<std::size_t>(code)];
}

std::vector<std::string> splitPatterns(std::string_view list) {
    std::vector<std::string> patterns;
    std::size_t start = 0;
    // The last item sets end to the size, so start becomes size + 1 and the loop stops; with < the
    // body would not run for an empty item at the end, which is dropped anyway.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
        if (!item.empty())
            patterns.emplace_back(item);
        start = end + 1;
    }
    return patterns;
}

}  // namespace Sonalith::Tool
