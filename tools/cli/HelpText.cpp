/*
 * Builds the general help, the help of one command and the man page as strings; writing them out
 * is left to the caller. All three draw on the fixed texts here and on the tables of commands,
 * options and lint codes, so a changed row shows up in each that uses it. The plain help keeps the
 * line breaks of those texts and lays them out in columns. The man page takes them out with
 * oneLine and escapes the rest with roff, leaving the filling of lines to the formatter.
 */
#include "cli/HelpText.h"

#include "cli/Options.h"
#include "lint/LintCodes.h"

namespace Sonalith::Tool {

namespace {

constexpr const char* kSynopsis =
    "Usage: sonalith COMMAND FILE... [OPTIONS]\n"
    "       sonalith COMMAND --help | sonalith --help | --version | --man\n";

constexpr const char* kAbout =
    "Shows what a host program receives from a Sonalith tuning file, and\n"
    "what in the file does not reach it as meant. FILE \"-\" is the\n"
    "standard input; --example reads the example built into the tool.\n"
    "--man writes this help as the man page sonalith(1).\n";

// Used in two ways: the help prints it as it stands, while the man page joins its lines. An empty
// line is therefore the only break that survives in both, as the start of a new paragraph.
constexpr const char* kOutput =
    "Options take their value as the next argument or after \"=\". \"--\"\n"
    "ends the options, for a FILE whose name starts with \"-\". --json\n"
    "writes one JSON document instead of lines; bytes that are not UTF-8\n"
    "become U+FFFD and are counted in its \"replaced_bytes\".\n"
    "\n"
    "settings and tuning write the library's text byte for byte: lines\n"
    "end in CR LF and no line break follows the last line; dump writes\n"
    "each text the same way, with a line break after it. Errors go to\n"
    "stderr as one line naming the file. A message shows control bytes\n"
    "as \\n, \\r, \\t or \\xHH and cuts a text it quotes from the file\n"
    "after 100 bytes, ending it in \"...\"; diff shows values whole.\n";

constexpr const char* kStatus =
    "Exit status: 0 success; 1 the file reads but the host gets no text,\n"
    "lint found what reaches --fail-on (a file that does not parse\n"
    "included), diff found a difference; 2 a file cannot be read (or, but\n"
    "for lint, parsed); 64 bad usage. With several files the worst wins.\n"
    "Each command's --help gives its own.\n";

// Introduces codeLines() in the general help and in lint's own; the man page has a section heading
// in its place.
constexpr const char* kCodes =
    "Lint codes (error: a host call gives null or the file does not\n"
    "open; warning: something is lost, unreachable or altered; note:\n"
    "passed as written; opt-in: run only when selected):\n";

// Each command's usage, and its summary beside it from the 20th column when
// the usage leaves room, else on the lines below.
std::string commandLines() {
    constexpr std::size_t kSummaryColumn = 19;
    const std::string indent(kSummaryColumn, ' ');
    std::string text;
    for (const CommandRow& row : commandTable()) {
        std::string usage = "  ";
        // A usage of two lines gets the same two spaces in front of its second line as in front of
        // its first.
        for (const char* c = row.usage; *c; ++c)
            usage += *c == '\n' ? std::string("\n  ") : std::string(1, *c);
        const std::size_t lineBreak = usage.rfind('\n');
        // Only the usage's last line shares a row with the summary, so only its width counts. "
        // check [FILE...]" is 17 wide, and with two spaces it just reaches column 19, so the
        // summary follows on the same line. "  dump [FILE] [--plain]" is 23 wide and sends the
        // summary to the next line.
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

std::string indented(const char* text, const std::string& indent) {
    std::string out = indent;
    for (const char* c = text; *c; ++c) {
        out += *c;
        // No indent goes before an empty line or after a final line break, so no line consists of
        // spaces alone. With two spaces, "a\nb\n\nc" becomes "  a\n  b\n\n  c". Looking at c[1] is
        // allowed because at worst it is the ending NUL.
        if (*c == '\n' && c[1] && c[1] != '\n')
            out += indent;
    }
    return out;
}

std::string optionName(const OptionRow& option) {
    // The value is a null pointer for an option that takes none, and then the name stands alone.
    return std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
}

std::string optionLines(const CommandRow& command) {
    constexpr std::size_t kHelpColumn = 24;
    std::string text;
    for (const OptionRow& option : optionTable()) {
        // A command that takes none of the options gives an empty string, by which commandHelp
        // knows to leave out the heading.
        if (!takes(option, command))
            continue;
        std::string line = "  " + optionName(option);
        // A line of 22 bytes still fits with its two spaces; one of 23 puts the help text on the
        // next line. Either way the text so far ends at column 24.
        if (line.size() + 2 <= kHelpColumn)
            line.append(kHelpColumn - line.size(), ' ');
        else
            line += "\n" + std::string(kHelpColumn, ' ');
        // indented() also indents the first line, but line has already reached that column, so
        // those 24 spaces are cut off again.
        text +=
            line + indented(option.help, std::string(kHelpColumn, ' ')).substr(kHelpColumn) + "\n";
    }
    return text;
}

std::string codeLines() {
    std::string text, optIn;
    for (const LintCodeInfo& code : lintCodes()) {
        std::string line = "  " + std::string(code.name);
        // The severity starts at column 29 and the summary at 38: a name of 10 bytes makes 12 with
        // its indent and gets 17 spaces. A name that reaches the column gets a single space and
        // shifts the rest; without that test the unsigned subtraction would wrap to a huge count.
        line.append(line.size() < 29 ? 29 - line.size() : 1, ' ');
        line += severityName(code.severity);
        line.append(line.size() < 38 ? 38 - line.size() : 1, ' ');
        text += line + code.summary + "\n";
        // The lines themselves do not show which codes are opt-in, so their names are gathered for
        // one sentence at the end.
        if (code.optIn)
            optIn += (optIn.empty() ? "" : ", ") + std::string(code.name);
    }
    if (!optIn.empty())
        text += "Opt-in: " + optIn + ".\n";
    return text;
}

// roff: a backslash and a hyphen escaped, a line's leading "." or "'"
// guarded, but for the paragraph breaks oneLine puts in (".PP").
std::string roff(const std::string& text) {
    std::string out;
    // True at the start because the result may be put at the beginning of a line. Where it is not,
    // the guard does no harm, as "\&" prints nothing and takes no width.
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (lineStart && text.compare(i, 4, ".PP\n") == 0) {
            out += ".PP\n";
            // Three here and one from the loop step over the four bytes. lineStart stays true,
            // since the last of them was a line break.
            i += 3;
            continue;
        }
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        // A plain backslash would start an escape, and a plain hyphen may be set as a typographic
        // one that cannot be copied into a shell. "--json" becomes "\-\-json".
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// Lines joined, paragraphs (an empty line between) apart.
std::string oneLine(const char* text) {
    std::string line;
    for (const char* c = text; *c; ++c) {
        if (c[0] == '\n' && c[1] == '\n') {
            // The line break in front puts the request at the start of a line, the only place
            // where the formatter recognises it and where roff() lets it through.
            line += "\n.PP\n";
            ++c;
        } else if (*c == '\n') {
            // The break and the indentation after it become one space: the usage of tuning reads
            // "[--model M] --profile P". A break at the very end leaves a space behind.
            line += ' ';
            while (c[1] == ' ')  // a usage's second line is indented
                ++c;
        } else {
            line += *c;
        }
    }
    return line;
}

}  // namespace

std::string helpText() {
    std::string text = std::string(kSynopsis) + "\n" + kAbout + "\nCommands:\n";
    text += commandLines();
    // The texts end in a line break of their own, so each one added here makes an empty line
    // between the parts.
    text += "\n" + std::string(kOutput) + "\n" + kStatus + "\n" + kCodes;
    return text + codeLines();
}

std::string commandHelp(const CommandRow& command) {
    std::string text = "Usage: sonalith " + indented(command.usage, "").substr(0) + "\n";
    text += "\n" + std::string(command.summary) + ".\n\n" + command.details + "\n";
    const std::string options = optionLines(command);
    if (!options.empty())
        text += "\nOptions:\n" + options;
    // Compared as a string, since the name is a char pointer. Only lint's help gets the list of
    // codes.
    if (std::string(command.name) == "lint")
        text += "\n" + std::string(kCodes) + codeLines();
    return text;
}

// The literal pieces are already roff and are added as they are, while texts from the tables and
// constants are escaped. Where both are needed oneLine runs first, so that roff guards the lines
// as they will finally stand.
std::string manPage(const char* version) {
    std::string page = ".TH SONALITH 1 \"\" \"sonalith " + std::string(version) +
                       "\" \"User Commands\"\n.SH NAME\nsonalith \\- " +
                       roff("what a host program receives from a Sonalith tuning file") +
                       "\n.SH SYNOPSIS\n";
    // Without the ".br" after each usage, the formatter would run all of them together into one
    // paragraph.
    for (const CommandRow& row : commandTable())
        page += ".B sonalith\n" + roff(oneLine(row.usage)) + "\n.br\n";
    page += ".SH DESCRIPTION\n" + roff(oneLine(kAbout)) + "\n.SH COMMANDS\n";
    for (const CommandRow& row : commandTable()) {
        // ".TP" takes the one line after it as the tag and what follows as the indented body, so a
        // usage of two lines has to be joined first.
        page += ".TP\n.B " + roff(oneLine(row.usage)) + "\n" + roff(oneLine(row.summary)) + ".\n";
        std::string details = row.details;
        std::size_t from = 0;
        // Each paragraph gets its own ".IP", which keeps it indented under the command, where
        // ".PP" would go back to the margin. For "a\n\nb" the pieces are 0 to 1 and 3 to 4; from
        // then becomes 6, past the size, and the loop ends. Empty details add nothing.
        while (from < details.size()) {
            std::size_t end = details.find("\n\n", from);
            if (end == std::string::npos)
                end = details.size();
            page += ".IP\n" + roff(oneLine(details.substr(from, end - from).c_str())) + "\n";
            from = end + 2;
        }
    }
    page += ".SH OPTIONS\n";
    // Lists every option once, with the commands that take it in brackets, where a command's own
    // help shows only those it accepts.
    for (const OptionRow& option : optionTable()) {
        page += ".TP\n.B " + roff(optionName(option)) + "\n" + roff(oneLine(option.help)) + " (" +
                roff(option.commands) + ")\n";
    }
    page += ".SH OUTPUT\n" + roff(oneLine(kOutput)) + "\n.SH EXIT STATUS\n" +
            roff(oneLine(kStatus)) + "\n.SH LINT CODES\n";
    // Here each entry carries its own opt-in mark, so the closing sentence of codeLines() is not
    // needed.
    for (const LintCodeInfo& code : lintCodes()) {
        page += ".TP\n.B " + roff(code.name) + "\n" + severityName(code.severity) +
                (code.optIn ? ", opt-in" : "") + ": " + roff(code.summary) + "\n";
    }
    page += ".SH SEE ALSO\nThe README of the sources, and sonalith \\-\\-help.\n";
    return page;
}

}  // namespace Sonalith::Tool
