#include "ResidentMemory.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sonalith.h"

extern char** environ;

namespace SonalithBench {

namespace {

// A field in bytes of /proc/self/status ("VmHWM") or smaps_rollup ("Rss").
// The resident set of status is counted per thread in batches of up to 64
// pages, which blurs a figure of a small document; that of smaps_rollup is
// read off the page tables, to the page.
std::int64_t field(const char* file, const char* name) {
    std::ifstream in(file);
    const std::string key = std::string(name) + ":";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) == 0)
            return std::stoll(line.substr(key.size())) * 1024;
    }
    return -1;
}

// Starts counting the high-water mark of the resident set anew.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace

int reportResident(const std::string& library, const std::string& warmup, const std::string& path) {
    // The code of the library and the heap's first pages are in place before
    // the figures start; no block of the document's size is.
    const bool sonalith = library == "sonalith";
    if (sonalith) {
        CloseTuningFile(OpenTuningFile(warmup.c_str()));
    } else {
        pugi::xml_document warm;
        warm.load_file(warmup.c_str());
    }
    resetPeak();
    const auto resident = [] { return field("/proc/self/smaps_rollup", "Rss"); };
    const std::int64_t before = resident();
    SonalithTuningFile* handle = nullptr;
    pugi::xml_document document;
    bool opened;
    if (sonalith) {
        handle = OpenTuningFile(path.c_str());
        opened = handle != nullptr;
    } else {
        opened = static_cast<bool>(document.load_file(path.c_str()));
    }
    const std::int64_t after = resident();
    // The high-water mark has the coarse count of status: never below what
    // stays resident.
    const std::int64_t peak = std::max(field("/proc/self/status", "VmHWM"), after);
    // Any query makes a handle's tables, a query that selects nothing too.
    std::int64_t queried = -1;
    if (handle) {
        FreeBuffer(ParseTuningData(handle, "", "", "", "", ""));
        queried = resident() - before;
    }
    CloseTuningFile(handle);
    if (!opened || before < 0 || after < 0 || peak < 0)
        return 1;
    std::printf("%lld %lld %lld\n", static_cast<long long>(after - before),
                static_cast<long long>(peak - before), static_cast<long long>(queried));
    return 0;
}

std::optional<Resident> measureResident(const std::string& library, const std::string& warmup,
                                        const std::string& path) {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::nullopt;
    self[length] = '\0';
    int pipe[2];
    if (::pipe(pipe) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    const std::string option = "--resident=" + library;
    std::vector<char*> arguments{self, const_cast<char*>(option.c_str()),
                                 const_cast<char*>(warmup.c_str()), const_cast<char*>(path.c_str()),
                                 nullptr};
    pid_t child;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    if (spawned != 0)
        return std::nullopt;
    int exitStatus = 0;
    if (::waitpid(child, &exitStatus, 0) != child || !WIFEXITED(exitStatus) ||
        WEXITSTATUS(exitStatus) != 0)
        return std::nullopt;
    Resident resident{};
    std::istringstream in(output);
    if (!(in >> resident.held >> resident.peak >> resident.queried))
        return std::nullopt;
    return resident;
}

}  // namespace SonalithBench
