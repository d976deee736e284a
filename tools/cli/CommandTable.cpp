/*
 * Holds the commands as constant rows and looks them up by name. A row joins the texts shown in
 * the help with what the command accepts and the function that runs it, so parsing, help and
 * dispatch draw on the same data. Both lookups hand out references or pointers into the one table,
 * which stay valid for the whole run of the program.
 */
#include "cli/CommandTable.h"

#include "commands/Commands.h"
#include "lsp/Session.h"
#include "sonalith.h"

namespace Sonalith::Tool {

namespace {

// The editor sends the buffers in its messages: no file, no criteria.
int runLsp(const Invocation&) {
    // Descriptors 0 and 1 are standard input and standard output, which carry the messages. What
    // serve returns is passed on as the command's result.
    return Lsp::serve(0, 1, SONALITH_VERSION_STRING);
}

// The order of the rows shows in the help and in the list of commands that take --json. A line
// break inside a usage or summary starts a new line, which the help indents itself. A summary ends
// without a full stop or line break, because the help adds them. The two flags after the file
// count are json and then criteria: info has true and false, tuning false and true.
constexpr std::array<CommandRow, 8> kTable{{
    {"info", "info [FILE]",
     "format version, brand and model of the first endpoint,\n"
     "frequency, numbers of constants, settings and endpoints, and\n"
     "a table of the endpoints with their profiles",
     FileCount::kAtMostOne, true, false, runInfo},
    {"settings", "settings [FILE]", "the text ParseSettings returns", FileCount::kAtMostOne, false,
     false, runSettings},
    {"tuning",
     "tuning [FILE] --endpoint-type T [--operating-mode M] [--brand B] [--model M]\n"
     "              --profile P",
     "the text ParseTuningData returns; an operating mode, brand or\n"
     "model left out (or empty) matches any value of an endpoint\n"
     "that has the attribute",
     FileCount::kAtMostOne, false, true, runTuning},
    {"check", "check [FILE...]",
     "\"ok\", or FILE:LINE:COLUMN: and the reader's message, at the\n"
     "byte where reading stopped (LINE and COLUMN count from 1,\n"
     "COLUMN in bytes; a line ends at LF, CR LF or CR), and a\n"
     "line with a hint for common causes",
     FileCount::kAny, true, false, runCheck},
    {"lint", "lint [FILE...]",
     "what parses but is lost, unreachable or fails at the host:\n"
     "FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE], one per line, in\n"
     "document order, at the first byte of the construct",
     FileCount::kAny, true, false, runLint},
    {"diff", "diff OLD NEW [--verbose] [--new-file]",
     "what a host would receive differently, from every call that\n"
     "gives a text: one line per header value, setting, constant,\n"
     "profile, block or entry, \"-\" removed, \"+\" added, \"~\"\n"
     "changed, calls named TYPE/MODE/BRAND/MODEL/PROFILE; OLD or\n"
     "NEW /dev/null (or missing, with --new-file) gives nothing;\n"
     "--verbose adds lines, the calls and a constant's entries",
     FileCount::kTwo, true, false, runDiff},
    {"dump", "dump [FILE] [--plain]",
     "everything a host can receive: the header values, the\n"
     "settings text, and every profile a host can select, with the\n"
     "criteria that select it and its text (or why it gives null);\n"
     "--plain, for git's textconv: LF line ends, a note in place\n"
     "of a failure for a file that does not parse, another XML\n"
     "file as it is",
     FileCount::kAtMostOne, true, false, runDump},
    {"lsp", "lsp",
     "a language server for editors (LSP 3.17 on stdin and\n"
     "stdout): lint's findings as the buffer changes, the host's\n"
     "text on hover, constants, completion, quick fixes, outline",
     FileCount::kNone, false, false, runLsp},
}};

}  // namespace

// Returned by reference, so a caller may keep a pointer to a row instead of copying it.
const std::array<CommandRow, 8>& commandTable() {
    return kTable;
}

// Compares the whole text with case: "Lint" and "lin" both find nothing. Names have to be unique,
// since the first match wins, and callers must test for null.
const CommandRow* findCommand(std::string_view name) {
    for (const CommandRow& row : kTable) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

}  // namespace Sonalith::Tool
