/*
 * Turns the argument strings into a CommandLine or raises UsageError. Reader goes through them
 * once from left to right: any leading --json, then the command or a request for help or the
 * version, then options and files, each checked against the command's row in the table. Switches
 * and tuning options are found in two tables whose member pointers say which field to set. Checks
 * on what is missing come after the loop, when everything has been seen.
 */
#include "cli/CommandLine.h"

#include <array>
#include <string_view>
#include <utility>

#include "host/TuningOptions.h"

namespace Sonalith::Tool {

namespace {

// "info, check, lint, diff and dump": the commands that take --json.
std::string jsonCommands() {
    std::vector<const char*> names;
    for (const CommandRow& row : commandTable()) {
        if (row.json)
            names.push_back(row.name);
    }
    std::string text;
    // The separator goes in front of each name: none for the first, " and " for the last, a comma
    // for those between. As the first name is tested for first, a single name stands alone.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    return text;
}

// Options that only switch something on, each for one command.
struct Switch {
    const char* name;
    const char* command;
    // A pointer to the member to set, so that a new switch needs a row here and no new branch in
    // readOption.
    bool Invocation::*field;
};
// Two names may share a field, as --new-file and -N do. A switch given twice just sets its field
// again, unlike a tuning option, which is refused.
constexpr std::array<Switch, 4> kSwitches{{{"--verbose", "diff", &Invocation::verbose},
                                           {"--new-file", "diff", &Invocation::newFile},
                                           {"-N", "diff", &Invocation::newFile},
                                           {"--plain", "dump", &Invocation::plain}}};

const Switch* findSwitch(const std::string& name) {
    for (const Switch& option : kSwitches) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

bool isHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

const TuningOption* findTuningOption(const std::string& name) {
    for (const TuningOption& option : kTuningOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

// Keeps a reference to the arguments, so they must outlive it. next_ is the place in the list that
// read() and readOption() share: an option that takes the following argument as its value moves it
// on.
class Reader {
  public:
    explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    CommandLine read() {
        CommandLine line;
        // --json may come before the command as well as after it.
        std::size_t start = 0;
        // Only remembered for now, because whether --json is allowed depends on the command that
        // follows.
        bool json = false;
        for (; start < arguments_.size() && arguments_[start] == "--json"; ++start)
            json = true;
        if (start == arguments_.size())
            throw UsageError("no command given");
        const std::string& first = arguments_[start];
        if (isHelp(first) || first == "help") {
            line.action = CommandLine::Action::kHelp;
            return line;
        }
        if (first == "--version") {
            line.action = CommandLine::Action::kVersion;
            return line;
        }
        line.action = CommandLine::Action::kCommand;
        // commandNamed throws when there is no such command, so the pointer is not null on the
        // next line.
        line.command = commandNamed(first);
        const CommandRow& command = *line.command;
        Invocation& invocation = line.invocation;
        if (json)
            useJson(command, invocation);
        // One flag for each tuning option, at its index in kTuningOptions. readOption uses them to
        // refuse repeats, and the end of this function to find what is missing.
        std::array<bool, kTuningOptions.size()> given{};
        bool optionsEnded = false;
        for (next_ = start + 1; next_ < arguments_.size(); ++next_) {
            const std::string& argument = arguments_[next_];
            // A fresh CommandLine has the action kHelp, so what was gathered is dropped and the
            // checks after the loop are passed over: "tuning --help" needs no --profile. An error
            // further left is still raised first.
            if (!optionsEnded && isHelp(argument))
                return CommandLine();
            if (!optionsEnded && argument == "--") {
                // From here on every argument counts as a FILE, including "--json", "--help" or a
                // second "--".
                optionsEnded = true;
            } else if (!optionsEnded && argument == "--json") {
                useJson(command, invocation);
            } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
                // A lone "-" has just one byte, so it does not come here and counts as a FILE.
                readOption(argument, command, invocation, given);
            } else if (command.files == FileCount::kNone) {
                throw UsageError(std::string(command.name) + " takes no FILE: '" + argument + "'");
            } else if (!invocation.files.empty() && command.files == FileCount::kAtMostOne) {
                throw UsageError("more than one FILE: '" + invocation.files[0] + "' and '" +
                                 argument + "'");
            } else {
                invocation.files.push_back(argument);
            }
        }
        // The loop sets no limit for such a command, so one file and three files are both refused
        // here.
        if (command.files == FileCount::kTwo && invocation.files.size() != 2)
            throw UsageError(std::string(command.name) + " needs two files, OLD and NEW");
        if (command.criteria) {
            // The indexes rest on the order of kTuningOptions: --endpoint-type has to stay first
            // and --profile fifth. The flags say that the option was given, not that it has a
            // value, so "--profile=" passes.
            if (!given[0])
                throw UsageError(std::string(command.name) + " needs --endpoint-type");
            if (!given[4])
                throw UsageError(std::string(command.name) + " needs --profile");
        }
        return line;
    }

  private:
    static void useJson(const CommandRow& command, Invocation& invocation) {
        if (!command.json)
            throw UsageError("option '--json' belongs to " + jsonCommands());
        invocation.json = true;
    }

    static const CommandRow* commandNamed(const std::string& name) {
        if (const CommandRow* row = findCommand(name))
            return row;
        if (!name.empty() && name[0] == '-')
            throw UsageError("unknown option '" + name + "' before the command");
        throw UsageError("unknown command '" + name + "'");
    }

    // "--name value" or "--name=value".
    void readOption(const std::string& argument, const CommandRow& command, Invocation& invocation,
                    std::array<bool, kTuningOptions.size()>& given) {
        // Split at the first '=', so "--brand=A=B" gives the name "--brand" and the value "A=B".
        // Without a '=' the name is the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (const Switch* option = findSwitch(name)) {
            // The two differ only when a '=' was there, so "--verbose=" is refused as well as
            // "--verbose=1".
            if (name != argument)
                throw UsageError("option '" + name + "' takes no value");
            // The string_view makes this a comparison of the text; two plain char pointers would
            // be compared as addresses.
            if (std::string_view(command.name) != option->command)
                throw UsageError("option '" + name + "' belongs to the " + option->command +
                                 " command");
            invocation.*option->field = true;
            return;
        }
        const TuningOption* option = findTuningOption(name);
        if (!option)
            throw UsageError("unknown option '" + name + "'");
        if (!command.criteria)
            throw UsageError("option '" + name + "' belongs to the tuning command");
        // Works because findTuningOption returns a pointer into kTuningOptions itself, not to a
        // copy.
        const std::size_t index = static_cast<std::size_t>(option - kTuningOptions.data());
        if (given[index])
            throw UsageError("option '" + name + "' given twice");
        given[index] = true;
        if (equals != std::string::npos) {
            invocation.query.*option->field = argument.substr(equals + 1);
        } else if (next_ + 1 < arguments_.size()) {
            // The next argument is the value whatever it looks like: "--brand --json" sets the
            // brand to "--json". Moving next_ keeps the loop in read() from seeing it again.
            invocation.query.*option->field = arguments_[++next_];
        } else {
            throw UsageError("option '" + name + "' needs a value");
        }
    }

    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
};

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    return Reader(arguments).read();
}

}  // namespace Sonalith::Tool
