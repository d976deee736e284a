#include "cli/CommandTable.h"

#include "commands/Commands.h"
#include "lsp/Session.h"
#include "sonalith.h"

namespace Sonalith::Tool {

namespace {

// The editor sends the buffers in its messages: no file, no criteria.
int runLsp(const Invocation&) {
    return Lsp::serve(0, 1, SONALITH_VERSION_STRING);
}

constexpr std::array<CommandRow, kCommandCount> kTable{{
    {"info", "info FILE",
     "format version, brand and model of the first endpoint,\n"
     "frequency, numbers of constants, settings and endpoints, and\n"
     "a table of the endpoints with their profiles",
     "The header values are what GetFormatVersion and GetBrandAndModel\n"
     "write into a host's buffers.\n"
     "\n"
     "Exit status: 0 success; 1 the root is not device_data; 2 FILE\n"
     "cannot be read or parsed; 64 bad usage.",
     FileCount::kOne, true, false, runInfo},
    {"settings", "settings FILE", "the settings text the host gets (ParseSettings)",
     "Written byte for byte: lines end in CR LF and no line break\n"
     "follows the last, on a terminal too.\n"
     "\n"
     "Exit status: 0 success; 1 the host gets no settings text; 2 FILE\n"
     "cannot be read or parsed; 64 bad usage.",
     FileCount::kOne, false, false, runSettings},
    {"tuning",
     "tuning FILE --endpoint-type T [--operating-mode M] [--brand B] [--model M]\n"
     "              --profile P",
     "the tuning text the host gets for these criteria\n"
     "(ParseTuningData); an operating mode, brand or model left out\n"
     "(or empty) matches any value of an endpoint that has the\n"
     "attribute",
     "Written byte for byte, as settings is. When the host gets no\n"
     "text, the line says why and, for a criterion no endpoint or\n"
     "profile has, which values the file has.\n"
     "\n"
     "Exit status: 0 success; 1 the host gets no tuning text; 2 FILE\n"
     "cannot be read or parsed; 64 bad usage.",
     FileCount::kOne, false, true, runTuning},
    {"check", "check FILE...",
     "\"ok\", or FILE:LINE:COLUMN: and the reader's message, at the\n"
     "byte where reading stopped, and a line with a hint for common\n"
     "causes",
     "LINE and COLUMN count from 1, COLUMN in bytes (a tab is one, a\n"
     "byte-order mark none); a line ends at LF, CR LF or CR. With\n"
     "several files, \"FILE: ok\" for each.\n"
     "\n"
     "Exit status: 0 every file opens as a tuning file; 1 a root is not\n"
     "device_data; 2 a file cannot be read or parsed; 64 bad usage. The\n"
     "worst wins.",
     FileCount::kAny, true, false, runCheck},
    {"lint", "lint PATH...",
     "what parses but is lost, unreachable or fails at the host:\n"
     "FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE], one per line, in\n"
     "document order, then a summary",
     "A PATH that is a folder is linted whole: its *.xml files, in\n"
     "its folders too but for hidden ones and what the config\n"
     "excludes; a file found there whose root is not device_data is\n"
     "skipped and counted. Files are linted in parallel, reported in\n"
     "the order of the command line and, in a folder, of their paths.\n"
     "\n"
     "Settings come from the command line and from the first\n"
     "sonalith.toml (or .sonalith.toml) found from each file's folder\n"
     "upward: [lint] select, extend-select, ignore, fail-on,\n"
     "own-elements, include, exclude and [lint.per-file-ignores]. In\n"
     "the file, <!-- sonalith: ignore CODE --> before an element and\n"
     "<!-- sonalith: ignore-file CODE --> suppress findings.\n"
     "\n"
     "Exit status: 0 no finding reaches --fail-on; 1 one does (a file\n"
     "that does not parse is an error finding), or --diff has a fix\n"
     "to show; 2 a path cannot be read, or lint cannot finish; 64 bad\n"
     "usage or a bad config file.",
     FileCount::kAny, true, false, runLint},
    {"diff", "diff OLD NEW",
     "what a host would receive differently, from every call that\n"
     "gives a text: one line per header value, setting, constant,\n"
     "profile, block or entry, \"-\" removed, \"+\" added, \"~\"\n"
     "changed, calls named TYPE/MODE/BRAND/MODEL/PROFILE",
     "OLD or NEW /dev/null (or missing, with --new-file) is a file that\n"
     "gives the host nothing.\n"
     "\n"
     "Exit status: 0 a host would see no difference; 1 it would; 2 a\n"
     "file cannot be read or parsed; 64 bad usage.",
     FileCount::kTwo, true, false, runDiff},
    {"dump", "dump FILE",
     "everything a host can receive: the header values, the\n"
     "settings text, and every profile a host can select, with the\n"
     "criteria that select it and its text (or why it gives null)",
     "With --plain, for git's textconv: LF line ends, a note in place\n"
     "of a failure for a file that does not parse, another XML file as\n"
     "it is.\n"
     "\n"
     "Exit status: 0 success; 2 FILE cannot be read or parsed; 64 bad\n"
     "usage.",
     FileCount::kOne, true, false, runDump},
    {"example", "example", "writes the example tuning file built into the tool to stdout",
     "sonalith example > tuning.xml starts a file of one's own.\n"
     "\n"
     "Exit status: 0 success; 64 bad usage.",
     FileCount::kNone, false, false, runExample},
    {"lsp", "lsp",
     "a language server for editors (LSP 3.17 on stdin and\n"
     "stdout): lint's findings as the buffer changes, the host's\n"
     "text on hover, constants, completion, quick fixes, outline",
     "Exit status: 0 after shutdown and exit; 1 otherwise.", FileCount::kNone, false, false,
     runLsp},
}};

}  // namespace

const std::array<CommandRow, kCommandCount>& commandTable() {
    return kTable;
}

const CommandRow* findCommand(std::string_view name) {
    for (const CommandRow& row : kTable) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

}  // namespace Sonalith::Tool
