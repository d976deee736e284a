/*
 * Turns options given by name into changes of an Invocation. The parser is expected to look a name
 * up with findOption, ask takes whether the command accepts it, and call the row's apply, which
 * writes the fields the commands later read. A value that a row checks and refuses raises
 * UsageError out of apply. The lint rows write into invocation.lint, while the format, the query
 * and the other switches sit on the Invocation itself.
 */
#include "cli/Options.h"

#include <cstring>

#include "cli/CommandLine.h"
#include "lint/LintSelection.h"

namespace Sonalith::Tool {

namespace {

// Serves both --format and --json, which passes "json" as the value. Each call writes both fields,
// so the last option given wins: --json --format text ends as text with json false.
void setFormat(Invocation& invocation, const CommandRow& command, const std::string& value) {
    struct Named {
        const char* name;
        OutputFormat format;
    };
    static const Named kFormats[] = {
        {"text", OutputFormat::kText},   {"json", OutputFormat::kJson},
        {"sarif", OutputFormat::kSarif}, {"github", OutputFormat::kGithub},
        {"junit", OutputFormat::kJunit}, {"gitlab", OutputFormat::kGitlab},
    };
    const bool lint = std::strcmp(command.name, "lint") == 0;
    for (const Named& named : kFormats) {
        if (value != named.name)
            continue;
        // A format that exists but that only lint can print gets its own message: check --format
        // sarif lands here, whereas check --format xml falls through to the throw after the loop.
        if (!lint && named.format != OutputFormat::kText && named.format != OutputFormat::kJson)
            throw UsageError(std::string(command.name) + " takes --format text or json; '" + value +
                             "' is lint's");
        invocation.format = named.format;
        // Kept in step with format because the commands read different fields: lint switches on
        // format, the others test json only.
        invocation.json = named.format == OutputFormat::kJson;
        return;
    }
    throw UsageError(
        "--format takes " +
        std::string(lint ? "text, json, sarif, github, junit or gitlab" : "text or json") +
        ", not '" + value + "'");
}

// Splits the list and refuses it whole if one entry is unknown. The throw comes while the
// arguments of append are evaluated, so no part of a bad list is added.
std::vector<std::string> patterns(const std::string& option, const std::string& value) {
    std::vector<std::string> list = splitPatterns(value);
    const std::string unknown = firstUnknownPattern(list);
    if (!unknown.empty())
        throw UsageError(option + ": " + unknown);
    return list;
}

// Adds to what is there, so a repeated option accumulates: --ignore A --ignore B ignores both.
template <class T>
void append(std::vector<T>& to, std::vector<T> more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The lambda must capture nothing, or it would not convert to the plain function pointer in
// OptionRow. A body may hold commas only inside parentheses, since a bare one would split the
// macro's argument.
#define SET(body) \
    [](Invocation& i, const CommandRow&, [[maybe_unused]] const std::string& v) { body; }

// Rows are handed out by pointer and reference, so the table must stay unchanged after it is
// built. It is filled during static initialization and must not be read from another file's static
// initializer.
const std::vector<OptionRow> kOptions = {
    {"--example", nullptr, "info settings tuning check lint dump",
     "read the example tuning file built into the tool in place of FILE", SET(i.example = true)},
    {"--endpoint-type", "T", "tuning", "the endpoint's type (required)",
     SET(i.query.endpointType = v)},
    {"--operating-mode", "M", "tuning", "the endpoint's operating_mode; left out: any",
     SET(i.query.operatingMode = v)},
    {"--brand", "B", "tuning", "the endpoint's brand; left out: any", SET(i.query.brand = v)},
    {"--model", "M", "tuning", "the endpoint's model; left out: any", SET(i.query.model = v)},
    {"--profile", "P", "tuning", "the profile's type (required)", SET(i.query.profileType = v)},
    {"--json", nullptr, "info check lint diff dump",
     "one JSON document instead of lines (also before the command)",
     [](Invocation& i, const CommandRow& c, const std::string&) { setFormat(i, c, "json"); }},
    {"--format", "FORMAT", "info check lint diff dump",
     "text or json; lint also sarif (SARIF 2.1.0), github (workflow\n"
     "commands), junit (a test case per file), gitlab (code quality)",
     setFormat},
    {"--select", "CODES", "lint",
     "run only these codes: names, groups (\"duplicate\" or\n"
     "\"duplicate-*\"), severities (error, warning, note) or all,\n"
     "separated by commas; replaces the config's select",
     [](Invocation& i, const CommandRow&, const std::string& v) {
         // Emplaced once only: a second --select would otherwise drop the codes of the first.
         // Having a value at all, as opposed to none, tells that --select was given.
         if (!i.lint.select)
             i.lint.select.emplace();
         append(*i.lint.select, patterns("--select", v));
     }},
    {"--extend-select", "CODES", "lint", "run these codes as well, opt-in codes too",
     SET(append(i.lint.extendSelect, patterns("--extend-select", v)))},
    {"--ignore", "CODES", "lint", "do not run these codes; adds to the config's ignore",
     SET(append(i.lint.ignore, patterns("--ignore", v)))},
    {"--fail-on", "SEVERITY", "lint",
     "the least severity that fails: error, warning (the default)\n"
     "or note",
     [](Invocation& i, const CommandRow&, const std::string& v) {
         if (!severityNamed(v))
             throw UsageError("--fail-on takes error, warning or note, not '" + v + "'");
         // The name is stored as text; the check above only makes sure that it names a severity.
         i.lint.failOn = v;
     }},
    {"--config", "FILE", "lint",
     "the config file for every file, in place of the sonalith.toml\n"
     "found upward from each",
     SET(i.lint.config = v)},
    {"--isolated", nullptr, "lint", "read no config file", SET(i.lint.isolated = true)},
    {"--show-settings", nullptr, "lint",
     "print the settings that apply to FILE and where each comes from",
     SET(i.lint.showSettings = true)},
    {"--fix", nullptr, "lint", "write the fixes lint is sure of into the files, then lint again",
     SET(i.lint.fix = true)},
    {"--diff", nullptr, "lint", "show those fixes as a unified diff; write nothing",
     SET(i.lint.diff = true)},
    {"--skip-non-tuning", nullptr, "lint",
     "skip a named file whose root is not device_data, as a\n"
     "folder's are skipped (for pre-commit)",
     SET(i.lint.skipOtherRoots = true)},
    {"--quiet", nullptr, "lint", "no summary line", SET(i.lint.quiet = true)},
    {"--verbose", nullptr, "diff", "more lines: the calls, and the entries a constant changes",
     SET(i.verbose = true)},
    {"--new-file", nullptr, "diff",
     "a missing OLD or NEW is a file that gives the host nothing (-N)", SET(i.newFile = true)},
    {"--plain", nullptr, "dump",
     "for git's textconv: LF line ends, a note for a file that does\n"
     "not parse, another XML file as it is",
     SET(i.plain = true)},
};

#undef SET

}  // namespace

const std::vector<OptionRow>& optionTable() {
    return kOptions;
}

// Both sides are padded with spaces so that only whole names match, the first and last in the list
// included: " lint " is found in " check lint ", but would not be in " linter ". Names in a row
// must therefore be separated by spaces alone.
bool takes(const OptionRow& option, const CommandRow& command) {
    const std::string list = std::string(" ") + option.commands + " ";
    return list.find(std::string(" ") + command.name + " ") != std::string::npos;
}

const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& option : kOptions) {
        if (name == option.name)
            return &option;
    }
    // The short forms have no rows of their own, so they share the long option's row. The
    // recursion ends at once, as the long name is found in the table.
    if (name == "-q")
        return findOption("--quiet");
    if (name == "-N")
        return findOption("--new-file");
    return nullptr;
}

}  // namespace Sonalith::Tool
