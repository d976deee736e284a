// The lint codes are listed in one table: --help prints it, and the README's
// table of codes must say the same, code by code, in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/HelpText.h"
#include "lint/LintCodes.h"

namespace {

using Sonalith::Tool::lintCodes;
using Sonalith::Tool::severityName;

TEST(ToolCodes, TheReadmeTableIsTheToolsTable) {
    std::ifstream in(SONALITH_README);
    ASSERT_TRUE(in) << SONALITH_README;
    // The rows "| `CODE` | SEVERITY | WHAT |" of the table under "| code | severity | what |".
    std::vector<std::string> readme;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "| code | severity | what |")
            inTable = true;
        else if (line.rfind("|", 0) != 0)
            inTable = false;
        if (!inTable || line.rfind("| `", 0) != 0)
            continue;
        const std::size_t codeEnd = line.find("` | ", 3);
        const std::size_t severityEnd =
            codeEnd == std::string::npos ? codeEnd : line.find(" | ", codeEnd + 4);
        if (severityEnd == std::string::npos)
            continue;
        readme.push_back(line.substr(3, codeEnd - 3) + " " +
                         line.substr(codeEnd + 4, severityEnd - codeEnd - 4));
    }
    std::vector<std::string> tool;
    for (const auto& code : lintCodes())
        tool.push_back(std::string(code.name) + " " + severityName(code.severity));
    EXPECT_EQ(readme, tool);
}

// The man page is written from the same tables: every command, option and code.
TEST(ToolCodes, TheManPageHoldsWhatHelpHolds) {
    const std::string page = Sonalith::Tool::manPage("1.2.3");
    EXPECT_EQ(page.rfind(".TH SONALITH 1 \"\" \"sonalith 1.2.3\"", 0), 0u);
    for (const char* part : {".B sonalith\nlint PATH...\n", ".B \\-\\-select CODES\n",
                             ".B \\-\\-fail\\-on SEVERITY\n", ".SH EXIT STATUS\n",
                             "\ntuning FILE \\-\\-endpoint\\-type T [\\-\\-operating\\-mode M] "
                             "[\\-\\-brand B] [\\-\\-model M] \\-\\-profile P"})
        EXPECT_NE(page.find(part), std::string::npos) << part;
    for (const auto& code : lintCodes()) {
        std::string name;
        for (const char* c = code.name; *c; ++c)
            name += *c == '-' ? std::string("\\-") : std::string(1, *c);
        EXPECT_NE(page.find(".B " + name + "\n"), std::string::npos) << code.name;
    }
    // No line starts with a control character that roff would take for a request.
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '.')
            continue;
        EXPECT_TRUE(line.rfind(".TH ", 0) == 0 || line.rfind(".SH ", 0) == 0 ||
                    line.rfind(".B ", 0) == 0 || line == ".TP" || line == ".IP" || line == ".PP" ||
                    line == ".br")
            << line;
    }
}

TEST(ToolCodes, HelpListsTheCommandsAndEveryCode) {
    const std::string help = Sonalith::Tool::helpText();
    for (const char* command :
         {"\n  info FILE", "\n  settings FILE", "\n  tuning FILE", "\n  check FILE...",
          "\n  lint PATH...", "\n  diff OLD NEW", "\n  dump FILE", "\n  example", "\n  lsp"})
        EXPECT_NE(help.find(command), std::string::npos) << command;
    std::vector<std::string> lines;
    std::istringstream text(help);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    for (const auto& code : lintCodes()) {
        // "  CODE   SEVERITY   SUMMARY", the columns padded with spaces.
        const std::string start = "  " + std::string(code.name) + " ";
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(start, 0) == 0;
        });
        ASSERT_NE(found, lines.end()) << code.name;
        std::istringstream columns(found->substr(start.size()));
        std::string severity, summary;
        columns >> severity >> std::ws;
        std::getline(columns, summary);
        EXPECT_EQ(severity, severityName(code.severity)) << code.name;
        EXPECT_EQ(summary, code.summary) << code.name;
    }
}

}  // namespace
