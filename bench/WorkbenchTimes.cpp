// sonalith_workbench_times TOOL [BYTES...]: the sonalith tool's lint, dump and
// diff (against a copy with one value changed) on generated dense files of
// each shape and size (by default 3 KB, 1 MB, 8 MB and 20 MB), run as a user
// runs them with their output thrown away. Each figure is the least wall time
// of three runs (of one, when it takes more than 5 s) and the largest resident
// size among them; the ratios compare
// each size with 1 MB, which a command linear in the file keeps near the
// ratio of the sizes. A run that fails is shown as failed. Linux only, like the other benchmarks.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "DenseDocuments.h"

namespace {

using testing_dense::DenseShape;

// The tests' dense shapes, each grown along its bulk.
struct Bulk {
    DenseShape shape;
    std::size_t DenseShape::*grows;
    bool emptyModes;  // every operating_mode "", each endpoint told by its model
};
const Bulk kBulks[] = {
    {{"equaliser", 31, 4, 4}, &DenseShape::bands, false},
    {{"many-settings", 2, 4, 2}, &DenseShape::settings, false},
    {{"many-endpoints", 31, 2, 4}, &DenseShape::endpoints, false},
    // A host selects these only with an empty operating mode, which matches
    // any: a search of the endpoints for each made the commands quadratic.
    {{"empty-modes", 3, 2, 4}, &DenseShape::endpoints, true},
};

// operating_mode="mN" brand="B" model="M" made operating_mode="" brand="B" model="mN".
std::string withEmptyModes(const std::string& bytes) {
    static const std::string kMode = "operating_mode=\"", kRest = "\" brand=\"B\" model=\"M\"";
    std::string out;
    out.reserve(bytes.size());
    std::size_t from = 0;
    for (std::size_t at = bytes.find(kMode); at != std::string::npos;
         at = bytes.find(kMode, from)) {
        const std::size_t valueEnd = bytes.find('"', at + kMode.size());
        if (bytes.compare(valueEnd, kRest.size(), kRest) != 0)
            break;
        const std::string mode = bytes.substr(at + kMode.size(), valueEnd - at - kMode.size());
        out += bytes.substr(from, at - from) + kMode + "\" brand=\"B\" model=\"" + mode + "\"";
        from = valueEnd + kRest.size();
    }
    return out + bytes.substr(from);
}

// The shape grown to about targetBytes, measured by its bytes per unit.
DenseShape sized(const Bulk& bulk, std::size_t targetBytes) {
    DenseShape one = bulk.shape, two = bulk.shape;
    one.*bulk.grows = 1;
    two.*bulk.grows = 2;
    const std::size_t small = testing_dense::denseDocument(one).bytes.size();
    const std::size_t perUnit = testing_dense::denseDocument(two).bytes.size() - small;
    DenseShape shape = bulk.shape;
    shape.*bulk.grows = targetBytes > small ? 1 + (targetBytes - small) / perUnit : 1;
    return shape;
}

struct Measure {
    double seconds = 1e30;
    long peakKb = 0;
    std::string failure;  // empty, or how the tool ended
};

// One run of the tool with stdout and stderr going to /dev/null.
Measure runOnce(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    Measure measure{elapsed.count(), usage.ru_maxrss, std::string()};
    if (WIFSIGNALED(status))
        measure.failure = "signal " + std::to_string(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        measure.failure = "exit " + std::to_string(WEXITSTATUS(status));
    return measure;
}

Measure best(const std::vector<std::string>& arguments) {
    Measure measure;
    for (int i = 0; i < 3; ++i) {
        const Measure one = runOnce(arguments);
        // A run of seconds (a quadratic command on a large file) is not repeated.
        if (!one.failure.empty() || one.seconds > 5)
            return one;
        measure.seconds = std::min(measure.seconds, one.seconds);
        measure.peakKb = std::max(measure.peakKb, one.peakKb);
    }
    return measure;
}

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "sonalith_workbench_times: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

std::string sizeLabel(std::size_t bytes) {
    return bytes >= 1000000 ? std::to_string(bytes / 1000000) + " MB"
                            : std::to_string(bytes / 1000) + " KB";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sonalith_workbench_times TOOL [BYTES...]\n");
        return 64;
    }
    const std::string tool = argv[1];
    std::vector<std::size_t> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
    if (sizes.empty())
        sizes = {3000, 1000000, 8000000, 20000000};

    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() /
        ("sonalith-workbench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(directory);
    const char* const commands[] = {"lint", "dump", "diff"};

    std::printf("%-15s %-7s %-5s %10s %9s\n", "shape", "size", "cmd", "seconds", "peak MB");
    std::map<std::string, std::map<std::size_t, double>> times;  // shape/command: size: seconds
    for (const Bulk& bulk : kBulks) {
        const std::string name = bulk.shape.name;
        for (const std::size_t size : sizes) {
            const DenseShape shape = sized(bulk, size);
            std::string bytes = testing_dense::denseDocument(shape).bytes;
            if (bulk.emptyModes)
                bytes = withEmptyModes(bytes);
            const std::filesystem::path file = directory / "dense.xml";
            const std::filesystem::path changed = directory / "changed.xml";
            write(file, bytes);
            // The last endpoint's <v value="N"/> changes.
            const std::size_t value = bytes.rfind("<v value=\"") + 10;
            bytes.insert(value, "1");
            write(changed, bytes);
            for (const char* command : commands) {
                std::vector<std::string> arguments{tool, command, file.string()};
                if (std::string(command) == "diff")
                    arguments.push_back(changed.string());
                const Measure measure = best(arguments);
                if (!measure.failure.empty()) {
                    std::printf("%-15s %-7s %-5s %20s\n", name.c_str(), sizeLabel(size).c_str(),
                                command, ("failed: " + measure.failure).c_str());
                    continue;
                }
                times[name + " " + command][size] = measure.seconds;
                std::printf("%-15s %-7s %-5s %10.3f %9.1f\n", name.c_str(), sizeLabel(size).c_str(),
                            command, measure.seconds, static_cast<double>(measure.peakKb) / 1024.0);
                std::fflush(stdout);
            }
        }
    }
    std::filesystem::remove_all(directory);

    // Each size against 1 MB, where both were measured.
    std::printf("\ntime against 1 MB (a linear command: about the ratio of the sizes)\n");
    for (const auto& [label, bySize] : times) {
        const auto base = bySize.find(1000000);
        if (base == bySize.end())
            continue;
        std::printf("%-20s", label.c_str());
        for (const auto& [size, seconds] : bySize) {
            if (size > 1000000)
                std::printf("  %s: %.1fx", sizeLabel(size).c_str(), seconds / base->second);
        }
        std::printf("\n");
    }
    return 0;
}
