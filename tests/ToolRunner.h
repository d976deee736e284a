// Running the sonalith tool as a user does, capturing what it writes and its
// exit status.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "TestFiles.h"

namespace testing_tool {

struct ToolRun {
    int status = -1;
    std::string out;  // stdout, byte for byte
    std::string err;  // stderr
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#if defined(_WIN32)
inline std::string quote(const std::string& argument) {
    return "\"" + argument + "\"";
}
#else
inline std::string quote(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}
#endif

// Runs the tool with arguments; its stdout and stderr go to files in dir.
// environment ("NAME=value ...") is put before the command on POSIX shells.
inline ToolRun runTool(const testing_files::ScratchDir& dir,
                       const std::vector<std::string>& arguments,
                       const std::string& environment = "") {
    const std::string out = dir.file("tool.out");
    const std::string err = dir.file("tool.err");
    std::string command = quote(SONALITH_TOOL);
    for (const std::string& argument : arguments)
        command += " " + quote(argument);
    command += " >" + quote(out) + " 2>" + quote(err);
    ToolRun run;
#if defined(_WIN32)
    (void)environment;
    run.status = std::system(("\"" + command + "\"").c_str());  // cmd.exe strips one pair
#else
    const int status = std::system((environment + " " + command).c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    run.out = readBytes(out);
    run.err = readBytes(err);
    return run;
}

}  // namespace testing_tool
