#include "cli/CommandLine.h"

#include <algorithm>
#include <set>
#include <utility>

#include "cli/Options.h"
#include "lint/Suggestion.h"

namespace Sonalith::Tool {

namespace {

// "info, check, lint, diff and dump": the commands that take the option.
std::string commandsTaking(const OptionRow& option) {
    std::vector<const char*> names;
    for (const CommandRow& row : commandTable()) {
        if (takes(option, row))
            names.push_back(row.name);
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    return text;
}

bool isHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

std::string suggestion(const std::string& name, const std::vector<std::string_view>& known) {
    const auto better = suggestedName(name, known);
    return better ? "; did you mean '" + std::string(*better) + "'?" : std::string();
}

class Reader {
  public:
    explicit Reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    CommandLine read() {
        CommandLine line;
        // --json may come before the command as well as after it.
        std::size_t start = 0;
        bool json = false;
        for (; start < arguments_.size() && arguments_[start] == "--json"; ++start)
            json = true;
        if (start == arguments_.size())
            throw UsageError("no command given");
        const std::string& first = arguments_[start];
        if (isHelp(first) || first == "help") {
            line.action = CommandLine::Action::kHelp;
            if (first == "help" && start + 1 < arguments_.size()) {
                line.command = commandNamed(arguments_[start + 1]);
                if (start + 2 < arguments_.size())
                    throw UsageError("help takes one COMMAND");
            }
            return line;
        }
        if (first == "--version") {
            line.action = CommandLine::Action::kVersion;
            return line;
        }
        if (first == "--man") {
            line.action = CommandLine::Action::kManual;
            return line;
        }
        line.action = CommandLine::Action::kCommand;
        line.command = commandNamed(first);
        const CommandRow& command = *line.command;
        Invocation& invocation = line.invocation;
        if (json)
            apply(*findOption("--json"), command, invocation, std::string());
        bool optionsEnded = false;
        for (next_ = start + 1; next_ < arguments_.size(); ++next_) {
            const std::string& argument = arguments_[next_];
            if (!optionsEnded && isHelp(argument)) {
                line.action = CommandLine::Action::kHelp;
                return line;
            }
            if (!optionsEnded && argument == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
                readOption(argument, command, invocation);
            } else if (command.files == FileCount::kNone) {
                throw UsageError(std::string(command.name) + " takes no FILE: '" + argument + "'");
            } else if (!invocation.files.empty() && command.files == FileCount::kOne) {
                throw UsageError("more than one FILE: '" + invocation.files[0] + "' and '" +
                                 argument + "'");
            } else {
                invocation.files.push_back(argument);
            }
        }
        if (command.criteria) {
            if (!given_.count("--endpoint-type"))
                throw UsageError(std::string(command.name) + " needs --endpoint-type");
            if (!given_.count("--profile"))
                throw UsageError(std::string(command.name) + " needs --profile");
        }
        checkFiles(command, invocation);
        const LintRequest& lint = invocation.lint;
        if (lint.fix && lint.diff)
            throw UsageError("--fix writes the fixes and --diff shows them: give one");
        if (lint.isolated && lint.config)
            throw UsageError("--isolated reads no config file, --config names one: give one");
        if (lint.showSettings && invocation.files.size() + invocation.example != 1)
            throw UsageError("--show-settings takes one FILE");
        const bool unwritable = invocation.example ||
                                std::find(invocation.files.begin(), invocation.files.end(), "-") !=
                                    invocation.files.end();
        if (lint.fix && unwritable)
            throw UsageError(
                "--fix writes the files back: not the standard input nor the "
                "example; --diff shows the fixes");
        return line;
    }

  private:
    static void checkFiles(const CommandRow& command, const Invocation& invocation) {
        const std::string name = command.name;
        if (command.files == FileCount::kTwo) {
            if (invocation.files.size() != 2)
                throw UsageError(name + " needs two files, OLD and NEW");
            return;
        }
        if (command.files == FileCount::kNone)
            return;
        if (invocation.example && !invocation.files.empty())
            throw UsageError("--example stands in place of FILE: give one");
        if (!invocation.example && invocation.files.empty()) {
            const char* what = name == "lint" ? "a FILE or folder" : "a FILE";
            throw UsageError(name + " needs " + what +
                             " (\"-\" for the standard input, --example for the example built "
                             "into the tool)");
        }
    }

    static const CommandRow* commandNamed(const std::string& name) {
        if (const CommandRow* row = findCommand(name))
            return row;
        if (!name.empty() && name[0] == '-')
            throw UsageError("unknown option '" + name + "' before the command");
        std::vector<std::string_view> names{"help"};
        for (const CommandRow& row : commandTable())
            names.emplace_back(row.name);
        throw UsageError("unknown command '" + name + "'" + suggestion(name, names));
    }

    void apply(const OptionRow& option, const CommandRow& command, Invocation& invocation,
               const std::string& value) {
        if (!takes(option, command))
            throw UsageError("option '" + std::string(option.name) + "' belongs to " +
                             commandsTaking(option));
        option.apply(invocation, command, value);
    }

    // "--name value" or "--name=value".
    void readOption(const std::string& argument, const CommandRow& command,
                    Invocation& invocation) {
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionRow* option = findOption(name);
        if (!option) {
            std::vector<std::string_view> names;
            for (const OptionRow& row : optionTable()) {
                if (takes(row, command))
                    names.emplace_back(row.name);
            }
            throw UsageError("unknown option '" + name + "'" + suggestion(name, names));
        }
        const std::string canonical = option->name;
        const bool repeatable = canonical == "--select" || canonical == "--ignore" ||
                                canonical == "--extend-select" || canonical == "--json";
        if (!repeatable && !given_.insert(canonical).second)
            throw UsageError("option '" + canonical + "' given twice");
        given_.insert(canonical);
        std::string value;
        if (!option->value) {
            if (equals != std::string::npos)
                throw UsageError("option '" + canonical + "' takes no value");
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (next_ + 1 < arguments_.size()) {
            value = arguments_[++next_];
        } else {
            throw UsageError("option '" + canonical + "' needs a value");
        }
        if (!takes(*option, command) && command.criteria == false &&
            std::string(option->commands) == "tuning")
            throw UsageError("option '" + canonical + "' belongs to the tuning command");
        apply(*option, command, invocation, value);
    }

    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
    std::set<std::string> given_;
};

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    return Reader(arguments).read();
}

}  // namespace Sonalith::Tool
