/*
 * Renders a lint report as SARIF, GitHub workflow commands, JUnit XML or GitLab JSON. Each of the
 * four public functions walks the files and their findings on its own and only reads the report,
 * so none depends on another having run. The two JSON forms pass file names and messages through a
 * JsonStrings made for that document, while githubData and xmlText do the escaping for the two
 * text forms. Findings without a code or position occur, and each form has its own way of handling
 * them.
 */
#include "output/CiFormats.h"

#include <cstdint>
#include <cstdio>
#include <map>

namespace Sonalith::Tool {

namespace {

// SARIF calls its lowest level here "note", where githubText writes "notice"; a severity that is
// neither error nor warning ends there.
const char* sarifLevel(Severity severity) {
    return severity == Severity::kError     ? "error"
           : severity == Severity::kWarning ? "warning"
                                            : "note";
}

// A path as a URI reference: relative ones stay relative (to the run's
// %SRCROOT%), absolute ones become file URIs; bytes outside the unreserved
// set and "/" are percent-encoded.
std::string uriOf(const std::string& path, bool& relative) {
    std::string generic = path;
    // Backslashes turn into slashes first, so the tests below meet one kind of separator.
    for (char& c : generic)
        c = c == '\\' ? '/' : c;
    const bool drive = generic.size() > 1 && generic[1] == ':';
    relative = !drive && (generic.empty() || generic[0] != '/');
    std::string uri = relative ? "" : drive ? "file:///" : "file://";
    for (const char c : generic) {
        const unsigned char u = static_cast<unsigned char>(c);
        // A colon stays only in a drive path. In a relative one such as "ab:c" it becomes %3A, or
        // the part before it would read as a URI scheme. The unsigned copy matters because isalnum
        // is undefined for negative values.
        if (std::isalnum(u) || std::string_view("-._~/").find(c) != std::string_view::npos ||
            (drive && c == ':')) {
            uri += c;
        } else {
            // Room for the percent sign, two hex digits and the terminating null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", u);
            uri += escaped;
        }
    }
    // One leading "./" is dropped, so "./a.xml" and "a.xml" name the same artifact.
    if (relative && uri.compare(0, 2, "./") == 0)
        uri.erase(0, 2);
    return uri;
}

Json artifact(const std::string& file, JsonStrings& strings) {
    bool relative = false;
    Json location;
    location["uri"] = strings(uriOf(file, relative));
    if (relative)
        location["uriBaseId"] = "%SRCROOT%";
    return location;
}

// Expects both a position and an offset, as it dereferences both; sarifResult calls it only for a
// finding with a position.
Json sarifRegion(const Finding& finding) {
    Json region;
    region["startLine"] = finding.position->line;
    region["startColumn"] = finding.position->character;
    if (finding.end) {
        region["endLine"] = finding.end->line;
        region["endColumn"] = finding.end->character;
    }
    region["byteOffset"] = *finding.offset;
    // A zero length is left out.
    if (finding.length)
        region["byteLength"] = finding.length;
    return region;
}

// Needs a finding with a code. sarifJson therefore sends the findings of unreadable files another
// way and passes only the rest here.
Json sarifResult(const Finding& finding, JsonStrings& strings) {
    Json result;
    result["ruleId"] = codeInfo(*finding.code).name;
    // The code's numeric value serves as the index into the rules array. This holds only while
    // lintCodes() lists the codes in the order of their enumerators, so the two must change
    // together.
    result["ruleIndex"] = static_cast<std::size_t>(*finding.code);
    result["level"] = sarifLevel(finding.severity);
    result["message"]["text"] = strings(finding.message);
    Json physical;
    physical["artifactLocation"] = artifact(finding.file, strings);
    if (finding.position)
        physical["region"] = sarifRegion(finding);
    Json location;
    location["physicalLocation"] = std::move(physical);
    result["locations"] = Json::array({std::move(location)});
    if (!finding.fixes.empty()) {
        Json fixes = Json::array();
        // Each fix becomes one entry with a single artifact change, so the edits of a fix all
        // apply to the finding's own file.
        for (const LintFix& fix : finding.fixes) {
            Json replacements = Json::array();
            for (const LintEdit& edit : fix.edits) {
                Json replacement;
                replacement["deletedRegion"]["byteOffset"] = edit.offset;
                replacement["deletedRegion"]["byteLength"] = edit.length;
                // An edit with empty text is a pure deletion and carries no inserted content.
                if (!edit.text.empty())
                    replacement["insertedContent"]["text"] = strings(edit.text);
                replacements.push_back(std::move(replacement));
            }
            Json change;
            change["artifactLocation"] = artifact(finding.file, strings);
            change["replacements"] = std::move(replacements);
            Json entry;
            entry["description"]["text"] = strings(fix.title);
            entry["artifactChanges"] = Json::array({std::move(change)});
            fixes.push_back(std::move(entry));
        }
        result["fixes"] = std::move(fixes);
    }
    // A suppressed finding remains a result and is only marked; the justification appears when a
    // reason was given.
    if (finding.suppression) {
        Json suppression;
        suppression["kind"] = "inSource";
        if (!finding.suppression->reason.empty())
            suppression["justification"] = strings(finding.suppression->reason);
        result["suppressions"] = Json::array({std::move(suppression)});
    }
    return result;
}

// GitHub's escapes: of a command's message, and of a property's value.
std::string githubData(const std::string& text, bool property) {
    std::string out;
    for (const char c : text) {
        // The percent sign is escaped as well, or a literal "%0A" in a message would be read back
        // as a line break. Property values also give up the characters that separate them: "a,b:c"
        // becomes "a%2Cb%3Ac". Going through the input once keeps the escapes themselves from
        // being escaped again.
        if (c == '%')
            out += "%25";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else if (property && c == ':')
            out += "%3A";
        else if (property && c == ',')
            out += "%2C";
        else
            out += c;
    }
    return out;
}

std::string xmlText(const std::string& bytes, bool attribute) {
    std::size_t replaced = 0;
    // The conversion comes first, so the loop sees text in UTF-8; the markup and control
    // characters it tests for are single bytes there.
    const std::string text = asUtf8(bytes, replaced);
    std::string out;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (attribute && c == '"')
            out += "&quot;";
        else if (u < 0x20 && c != '\n' && c != '\t')
            out += "\xEF\xBF\xBD";  // not a character of XML 1.0
        else if (attribute && c == '\n')
            out += "&#10;";
        else
            out += c;
    }
    return out;
}

// Only 1 takes the singular: "1 finding", but "0 findings".
std::string counted(std::size_t n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

// 64-bit FNV-1a, which XORs each byte in before multiplying; the product wraps modulo 2^64 by
// design of the hash. The result depends on the bytes alone, whereas std::hash may differ between
// libraries, and fingerprints have to match from run to run.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

Json sarifJson(const LintReport& report) {
    JsonStrings strings;
    Json rules = Json::array();
    // The order of this loop fixes the positions that ruleIndex refers to.
    for (const LintCodeInfo& code : lintCodes()) {
        Json rule;
        rule["id"] = code.name;
        rule["shortDescription"]["text"] = code.summary;
        rule["defaultConfiguration"]["level"] = sarifLevel(code.severity);
        // Rules count as enabled by default in SARIF, so only the opt-in ones need the flag.
        if (code.optIn)
            rule["defaultConfiguration"]["enabled"] = false;
        rule["help"]["text"] = std::string(severityName(code.severity)) + ": " + code.summary +
                               ". Select or ignore it by its name, " + code.name +
                               ", in --select, --ignore or sonalith.toml; suppress one finding "
                               "with <!-- sonalith: ignore " +
                               code.name + " --> before its element.";
        rules.push_back(std::move(rule));
    }
    Json driver;
    driver["name"] = "sonalith";
    driver["version"] = report.version;
    driver["semanticVersion"] = report.version;
    driver["rules"] = std::move(rules);

    Json results = Json::array();
    Json notifications = Json::array();
    for (const LintedFile& file : report.files) {
        // These findings have no rule to point to, so they are reported at a fixed level with the
        // file alone as their location.
        if (file.unreadable) {
            for (const Finding& finding : file.findings) {
                Json notification;
                notification["level"] = "error";
                notification["message"]["text"] = strings(finding.message);
                Json location;
                location["physicalLocation"]["artifactLocation"] = artifact(finding.file, strings);
                notification["locations"] = Json::array({std::move(location)});
                notifications.push_back(std::move(notification));
            }
            continue;
        }
        for (const Finding& finding : file.findings)
            results.push_back(sarifResult(finding, strings));
        // Suppressed findings follow the reported ones of the same file.
        for (const Finding& finding : file.suppressed)
            results.push_back(sarifResult(finding, strings));
    }
    Json invocation;
    // One unreadable file makes the run unsuccessful, while lint errors alone do not. The value
    // has to be taken before the notifications are moved away.
    invocation["executionSuccessful"] = notifications.empty();
    if (!notifications.empty())
        invocation["toolExecutionNotifications"] = std::move(notifications);

    Json run;
    run["tool"]["driver"] = std::move(driver);
    run["invocations"] = Json::array({std::move(invocation)});
    // Tells readers how the start and end columns are counted, so the positions in the findings
    // must be in UTF-16 units.
    run["columnKind"] = "utf16CodeUnits";
    run["results"] = std::move(results);
    Json document;
    document["$schema"] = "https://json.schemastore.org/sarif-2.1.0.json";
    document["version"] = "2.1.0";
    document["runs"] = Json::array({std::move(run)});
    return document;
}

std::string githubText(const LintReport& report) {
    std::string text;
    for (const LintedFile& file : report.files) {
        // Suppressed findings are not visited here and get no annotation.
        for (const Finding& f : file.findings) {
            const char* kind = f.severity == Severity::kError     ? "error"
                               : f.severity == Severity::kWarning ? "warning"
                                                                  : "notice";
            // The file comes first and is there for each finding, so the optional properties after
            // it can all begin with a comma.
            std::string properties = "file=" + githubData(f.file, true);
            if (f.position) {
                properties += ",line=" + std::to_string(f.position->line) +
                              ",col=" + std::to_string(f.position->character);
                if (f.end)
                    properties += ",endLine=" + std::to_string(f.end->line) +
                                  ",endColumn=" + std::to_string(f.end->character);
            }
            if (f.code)
                properties += ",title=" + githubData(codeInfo(*f.code).name, true);
            // Line breaks in the message are escaped, which keeps each command on the single line
            // GitHub expects.
            text += std::string("::") + kind + " " + properties +
                    "::" + githubData(f.message, false) + "\n";
        }
    }
    if (!report.quiet)
        text += summaryLine(report.summary, report.fixing) + "\n";
    return text;
}

// The cases are collected in a string of their own because the opening tags carry totals known
// only after the loop.
std::string junitText(const LintReport& report) {
    std::size_t tests = 0, failures = 0, errors = 0, skipped = 0;
    std::string cases;
    for (const LintedFile& file : report.files) {
        ++tests;
        const std::string name = xmlText(file.file, true);
        cases += "    <testcase name=\"" + name + "\" classname=\"sonalith.lint\" file=\"" + name +
                 "\">\n";
        std::string lines;
        for (const Finding& finding : file.findings)
            lines += findingLine(finding) + "\n";
        // A file gets one outcome at most, tested in this order, so the totals do not overlap. One
        // that has findings but did not fail passes, and its findings are kept as output.
        if (file.skipped) {
            ++skipped;
            cases += "      <skipped message=\"the root is not device_data\"/>\n";
        } else if (file.unreadable) {
            ++errors;
            // An unreadable file must hold at least one finding, since the first supplies the
            // message.
            cases += "      <error message=\"" + xmlText(file.findings.front().message, true) +
                     "\" type=\"unreadable\">" + xmlText(lines, false) + "</error>\n";
        } else if (file.failed) {
            ++failures;
            cases += "      <failure message=\"" + counted(file.findings.size(), "finding") +
                     "\" type=\"lint\">" + xmlText(lines, false) + "</failure>\n";
        } else if (!lines.empty()) {
            cases += "      <system-out>" + xmlText(lines, false) + "</system-out>\n";
        }
        cases += "    </testcase>\n";
    }
    // There is a single suite, so the outer and the inner element share the same totals.
    const std::string counts = "tests=\"" + std::to_string(tests) + "\" failures=\"" +
                               std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
                               "\" skipped=\"" + std::to_string(skipped) + "\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"sonalith lint\" " +
           counts + ">\n  <testsuite name=\"sonalith lint\" " + counts + ">\n" + cases +
           "  </testsuite>\n</testsuites>\n";
}

Json gitlabJson(const LintReport& report) {
    JsonStrings strings;
    Json list = Json::array();
    std::map<std::string, int> seen;  // fingerprints stay unique for repeats
    for (const LintedFile& file : report.files) {
        for (const Finding& f : file.findings) {
            // A finding without a code is filed under "unreadable".
            const std::string code = f.code ? codeInfo(*f.code).name : "unreadable";
            // The line is not part of the key, so a finding that merely moves within its file
            // keeps its fingerprint as long as its message is unchanged.
            const std::string key = f.file + "\n" + code + "\n" + f.message;
            // The first finding with this key gets 0, the next 1, and the number is hashed along
            // with the key to tell them apart.
            const int repeat = seen[key]++;
            // Sixteen hex digits, padded with zeros, and the terminating null.
            char fingerprint[17];
            std::snprintf(
                fingerprint, sizeof fingerprint, "%016llx",
                static_cast<unsigned long long>(fnv1a(key + "\n" + std::to_string(repeat))));
            Json issue;
            issue["description"] = strings(f.message);
            issue["check_name"] = code;
            issue["fingerprint"] = fingerprint;
            issue["severity"] = f.severity == Severity::kError     ? "major"
                                : f.severity == Severity::kWarning ? "minor"
                                                                   : "info";
            issue["location"]["path"] = strings(f.file);
            issue["location"]["lines"]["begin"] = f.position ? f.position->line : 1;
            list.push_back(std::move(issue));
        }
    }
    return list;
}

}  // namespace Sonalith::Tool
