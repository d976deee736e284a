#include "cli/HelpText.h"

#include "cli/CommandTable.h"
#include "lint/LintCodes.h"

namespace Sonalith::Tool {

namespace {

// Each command's usage, and its summary beside it from the 20th column when
// the usage leaves room, else on the lines below.
std::string commandLines() {
    constexpr std::size_t kSummaryColumn = 19;
    const std::string indent(kSummaryColumn, ' ');
    std::string text;
    for (const CommandRow& row : commandTable()) {
        std::string usage = "  ";
        for (const char* c = row.usage; *c; ++c)
            usage += *c == '\n' ? std::string("\n  ") : std::string(1, *c);
        const std::size_t lineBreak = usage.rfind('\n');
        const std::size_t lastLine =
            lineBreak == std::string::npos ? usage.size() : usage.size() - lineBreak - 1;
        if (lastLine + 2 <= kSummaryColumn)
            text += usage + std::string(kSummaryColumn - lastLine, ' ');
        else
            text += usage + "\n" + indent;
        for (const char* c = row.summary; *c; ++c)
            text += *c == '\n' ? "\n" + indent : std::string(1, *c);
        text += "\n";
    }
    return text;
}

}  // namespace

std::string helpText() {
    std::string text = R"(Usage: sonalith [--json] COMMAND [FILE...] [OPTIONS]
       sonalith --help | --version

Shows what a host program receives from a Sonalith tuning file. Without FILE,
each command reads the example tuning file built into the tool.

Commands:
)";
    text += commandLines();
    text += R"(
Options take their value as the next argument or after "=". "--" ends the
options, for a FILE whose name starts with "-". --json (info, check, lint, diff,
dump; before or after the command) writes one JSON document instead; bytes that
are not UTF-8 become U+FFFD and are counted in its "replaced_bytes".

Output: settings and tuning write the library's text byte for byte: lines end
in CR LF and no line break follows the last line, on a terminal too; dump
writes each text the same way, with a line break after it. Errors go to stderr
as one line naming the file. A message shows control bytes as \n, \r, \t or
\xHH (a NUL as \x00) and cuts a text it quotes from the file (a name, a value,
or the reader's message with the rest of the document) after 100 bytes,
ending it in "..."; diff shows values whole.

Exit status: 0 success; 1 the file reads but no text comes back (the error line
says why), lint found an error or warning, diff found a difference; 2 a file
cannot be read or parsed; 64 bad usage. With several files the worst wins.

Lint codes (severity: error, the host gets null or the file does not open;
warning, something is lost, unreachable or altered; note, passed as written):
)";
    for (const LintCodeInfo& code : lintCodes()) {
        std::string line = "  " + std::string(code.name);
        line.append(line.size() < 29 ? 29 - line.size() : 1, ' ');
        line += severityName(code.severity);
        line.append(line.size() < 38 ? 38 - line.size() : 1, ' ');
        text += line + code.summary + "\n";
    }
    return text;
}

}  // namespace Sonalith::Tool
