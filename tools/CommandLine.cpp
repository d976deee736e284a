/*
 * Turns the argument list into an Invocation and builds the help text. parseCommandLine runs a
 * Reader once from left to right: it passes over leading --json flags, takes the next argument as
 * the command, and sorts the rest into options and files. The loop in read and readOption share
 * next_, which readOption advances when a value is an argument of its own. Wrong usage ends the
 * pass with a UsageError, while a help request returns at once, before the closing checks on file
 * count and required options.
 */
#include "CommandLine.h"

#include <array>
#include <utility>

#include "LintCodes.h"

namespace Sonalith::Tool {

namespace {

struct CommandName {
    const char* name;
    Command command;
};
// Help and version are absent because read handles them before the lookup. The array size must
// match the list: a larger one would leave entries with a null name, which commandNamed would
// compare with a string.
constexpr std::array<CommandName, 7> kCommands{{{"info", Command::kInfo},
                                                {"settings", Command::kSettings},
                                                {"tuning", Command::kTuning},
                                                {"check", Command::kCheck},
                                                {"lint", Command::kLint},
                                                {"diff", Command::kDiff},
                                                {"dump", Command::kDump}}};

// The message in useJson lists these same commands, so the two must change together.
bool takesJson(Command command) {
    return command == Command::kInfo || command == Command::kCheck || command == Command::kLint ||
           command == Command::kDiff || command == Command::kDump;
}

// For the other commands a second file is a usage error. Diff is let through here, and read checks
// at the end that it got exactly two.
bool takesSeveralFiles(Command command) {
    return command == Command::kCheck || command == Command::kLint || command == Command::kDiff;
}

// The member pointer lets readOption store any of the values with the same statement.
struct TuningOption {
    const char* name;
    std::string TuningQuery::*field;
};
// The order matters: a position here is also the index into the given flags, and read tests 0 for
// --endpoint-type and 4 for --profile.
constexpr std::array<TuningOption, 5> kTuningOptions{
    {{"--endpoint-type", &TuningQuery::endpointType},
     {"--operating-mode", &TuningQuery::operatingMode},
     {"--brand", &TuningQuery::brand},
     {"--model", &TuningQuery::model},
     {"--profile", &TuningQuery::profileType}}};

bool isHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

// The result points into kTuningOptions itself, not at a copy, because readOption computes the
// option's index from that address. Null means an unknown name.
const TuningOption* findTuningOption(const std::string& name) {
    for (const TuningOption& option : kTuningOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

// Holds only a reference to the arguments, so they must outlive it.
class Reader {
  public:
    explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    Invocation read() {
        Invocation invocation;
        // --json may come before the command as well as after it.
        std::size_t start = 0;
        // Only remembered for now: whether --json is allowed depends on the command, which isn't
        // known yet.
        bool json = false;
        for (; start < arguments_.size() && arguments_[start] == "--json"; ++start)
            json = true;
        // True for an empty list as well as for one that holds nothing but --json.
        if (start == arguments_.size())
            throw UsageError("no command given");
        const std::string& first = arguments_[start];
        // Returns before the --json check, so "--json help" is accepted, and whatever follows is
        // not looked at.
        if (isHelp(first) || first == "help") {
            invocation.command = Command::kHelp;
            return invocation;
        }
        if (first == "--version") {
            invocation.command = Command::kVersion;
            return invocation;
        }
        invocation.command = commandNamed(first);
        if (json)
            useJson(invocation);
        // Records that an option was given, not what it holds: "--profile=" stores an empty text
        // yet satisfies the check for a required option below.
        std::array<bool, kTuningOptions.size()> given{};
        bool optionsEnded = false;
        for (next_ = start + 1; next_ < arguments_.size(); ++next_) {
            const std::string& argument = arguments_[next_];
            // Help wins over missing files or options, but not over an error in an earlier
            // argument, which has already thrown.
            if (!optionsEnded && isHelp(argument)) {
                invocation.command = Command::kHelp;
                return invocation;
            }
            // Only the first "--" is dropped; a later one counts as a file name.
            if (!optionsEnded && argument == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && argument == "--json") {
                // Has to come before the general dash test, since readOption doesn't know --json
                // and would reject it.
                useJson(invocation);
            } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
                // The length test lets a lone "-" pass as a file name.
                readOption(argument, invocation, given);
            } else if (!invocation.files.empty() && !takesSeveralFiles(invocation.command)) {
                throw UsageError("more than one FILE: '" + invocation.files[0] + "' and '" +
                                 argument + "'");
            } else {
                invocation.files.push_back(argument);
            }
        }
        if (invocation.command == Command::kDiff && invocation.files.size() != 2)
            throw UsageError("diff needs two files, OLD and NEW");
        if (invocation.command == Command::kTuning) {
            if (!given[0])
                throw UsageError("tuning needs --endpoint-type");
            if (!given[4])
                throw UsageError("tuning needs --profile");
        }
        return invocation;
    }

  private:
    // Needs invocation.command to be set already, as it decides by the command.
    static void useJson(Invocation& invocation) {
        if (!takesJson(invocation.command))
            throw UsageError("option '--json' belongs to info, check, lint, diff and dump");
        invocation.json = true;
    }

    static Command commandNamed(const std::string& name) {
        for (const CommandName& command : kCommands) {
            if (name == command.name)
                return command.command;
        }
        // An option placed too early, as in "--brand Acme tuning", gets a message about its
        // position rather than one about an unknown command.
        if (!name.empty() && name[0] == '-')
            throw UsageError("unknown option '" + name + "' before the command");
        throw UsageError("unknown command '" + name + "'");
    }

    // "--name value" or "--name=value".
    void readOption(const std::string& argument, Invocation& invocation,
                    std::array<bool, kTuningOptions.size()>& given) {
        // Splits at the first "=" only: "--brand=A=B" gives the value "A=B". Without one, find
        // returns npos and substr yields the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const TuningOption* option = findTuningOption(name);
        if (!option)
            throw UsageError("unknown option '" + name + "'");
        if (invocation.command != Command::kTuning)
            throw UsageError("option '" + name + "' belongs to the tuning command");
        // The distance from the start of the table, so --model gives 3.
        const std::size_t index = static_cast<std::size_t>(option - kTuningOptions.data());
        if (given[index])
            throw UsageError("option '" + name + "' given twice");
        given[index] = true;
        if (equals != std::string::npos) {
            invocation.query.*option->field = argument.substr(equals + 1);
        } else if (next_ + 1 < arguments_.size()) {
            // Takes the next argument whatever it looks like, even "--" or "--help". Advancing
            // next_ keeps the loop in read from seeing the value again: an option at 3 takes its
            // value from 4, and the loop goes on at 5.
            invocation.query.*option->field = arguments_[++next_];
        } else {
            throw UsageError("option '" + name + "' needs a value");
        }
    }

    const std::vector<std::string>& arguments_;
    // Index of the argument being handled; after readOption it stands on the last one consumed.
    std::size_t next_ = 0;
};

}  // namespace

Invocation parseCommandLine(const std::vector<std::string>& arguments) {
    return Reader(arguments).read();
}

// Appends a line per entry of lintCodes() to the fixed text, so the list of codes follows that
// table, while the commands and options above are written by hand.
std::string helpText() {
    std::string text = R"(Usage: sonalith [--json] COMMAND [FILE...] [OPTIONS]
       sonalith --help | --version

Shows what a host program receives from a Sonalith tuning file. Without FILE,
each command reads the example tuning file built into the tool.

Commands:
  info [FILE]      format version, brand and model of the first endpoint,
                   frequency, numbers of constants, settings and endpoints, and
                   a table of the endpoints with their profiles
  settings [FILE]  the text ParseSettings returns
  tuning [FILE] --endpoint-type T [--operating-mode M] [--brand B] [--model M]
                --profile P
                   the text ParseTuningData returns; an operating mode, brand or
                   model left out (or empty) matches any value of an endpoint
                   that has the attribute
  check [FILE...]  "ok", or FILE:LINE:COLUMN: and the reader's message, at the
                   byte where reading stopped (LINE and COLUMN count from 1,
                   COLUMN in bytes; a line ends at LF, CR LF or CR), and a
                   line with a hint for common causes
  lint [FILE...]   what parses but is lost, unreachable or fails at the host:
                   FILE:LINE:COLUMN: SEVERITY: MESSAGE [CODE], one per line, in
                   document order, at the first byte of the construct
  diff OLD NEW     what a host would receive differently: one line per header
                   value, setting, profile, block or entry, "-" removed, "+"
                   added, "~" changed, profiles named TYPE/MODE/BRAND/MODEL/PROFILE
  dump [FILE]      everything a host can receive: the header values, the
                   settings text, and every profile a host can select, with the
                   criteria that select it and its text (or why it gives null)

Options take their value as the next argument or after "=". "--" ends the
options, for a FILE whose name starts with "-". --json (info, check, lint, diff,
dump; before or after the command) writes one JSON document instead; bytes that are not UTF-8 become U+FFFD
and are counted in its "replaced_bytes".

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
        // Pads to column 29: a 10-letter name makes 12 characters with its indent and gets 17
        // spaces. A longer line still gets one space, and the size test keeps the unsigned
        // subtraction from wrapping.
        line.append(line.size() < 29 ? 29 - line.size() : 1, ' ');
        line += severityName(code.severity);
        // The same padding to column 38, where the summaries line up.
        line.append(line.size() < 38 ? 38 - line.size() : 1, ' ');
        text += line + code.summary + "\n";
    }
    return text;
}

}  // namespace Sonalith::Tool
