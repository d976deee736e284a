// The workbench on arbitrary bytes: lint, dump and diff (of the input against
// itself and against a mutation of itself), each as text and as --json, run
// through the tool's own command table as a user runs them. What must hold:
// no command throws past its end or fails on a file that reads; every --json
// output is one JSON document; a file differs from itself in nothing; and
// every text dump shows is the one ParseTuningData returns for its criteria.
// With pugixml, a tuning file generated from the input keeps lint's promise.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#ifdef SONALITH_PROMISE_CHECK
#include "promise/PromiseCheck.h"
#include "promise/TuningGenerator.h"
#endif
#include "cli/CommandLine.h"
#include "cli/RunCommand.h"
#include "lint/Lint.h"
#include "output/ExitStatus.h"
#include "sonalith.h"
#include "source/Document.h"
#include "source/TuningSource.h"

namespace SonalithFuzz {

namespace {

using Sonalith::Tool::TemporaryFile;

#ifdef _WIN32
int descriptorOf(std::FILE* file) {
    return _fileno(file);
}
int duplicate(int descriptor) {
    return _dup(descriptor);
}
void moveOnto(int from, int to) {
    _dup2(from, to);
    _close(from);
}
#else
int descriptorOf(std::FILE* file) {
    return fileno(file);
}
int duplicate(int descriptor) {
    return dup(descriptor);
}
void moveOnto(int from, int to) {
    dup2(from, to);
    close(from);
}
#endif

std::string readBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a command wrote to stdout and its exit status, as main would give it.
struct Run {
    int status;
    std::string out;
};

// Runs the command line with stdout going to capture's file; stdout is
// restored afterwards. An exception that would reach main counts as -1.
Run run(const std::vector<std::string>& arguments, const TemporaryFile& capture) {
    const Sonalith::Tool::CommandLine line = Sonalith::Tool::parseCommandLine(arguments);
    std::fflush(stdout);
    const int out = descriptorOf(stdout);
    const int saved = duplicate(out);
    std::FILE* file = std::fopen(capture.path().c_str(), "wb");
    check(saved >= 0 && file != nullptr, "stdout can be captured");
    moveOnto(duplicate(descriptorOf(file)), out);
    std::fclose(file);
    Run result{Sonalith::Tool::kBadFile, std::string()};
    try {
        result.status = Sonalith::Tool::runCommand(line);
    } catch (const std::exception&) {
        result.status = -1;
    }
    std::fflush(stdout);
    moveOnto(saved, out);
    result.out = readBack(capture.path());
    return result;
}

nlohmann::json parsedJson(const std::string& out) {
    nlohmann::json document = nlohmann::json::parse(out, nullptr, false);
    check(!document.is_discarded() && document.is_object(), "--json writes one JSON object");
    return document;
}

// The input changed in one small way that often keeps it readable: two lines
// swapped, a digit changed, a line dropped or a line doubled.
std::string mutated(const std::string& bytes) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        starts.push_back(i + 1);
    starts.push_back(bytes.size());
    const std::size_t lines = starts.size() - 1;
    const std::size_t middle = lines / 2;
    const auto line = [&](std::size_t i) {
        return bytes.substr(starts[i], starts[i + 1] - starts[i]);
    };
    const unsigned choice = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back()) % 4;
    std::string out = bytes.substr(0, starts[middle]);
    if (choice == 0 && middle + 1 < lines) {
        out += line(middle + 1) + line(middle);
        return out + bytes.substr(starts[middle + 2]);
    }
    if (choice == 1) {
        std::string changed = bytes;
        const std::size_t digit = changed.find_first_of("0123456789", starts[middle]);
        if (digit != std::string::npos)
            changed[digit] = changed[digit] == '9' ? '0' : static_cast<char>(changed[digit] + 1);
        return changed;
    }
    if (choice == 2)
        return out + bytes.substr(starts[middle + 1]);
    return out + line(middle) + bytes.substr(starts[middle]);
}

bool reads(const std::string& bytes) {
    return Sonalith::Tool::readDocument(bytes).root != nullptr;
}

// Each profile dump lists, asked of the exports with its criteria.
void checkDumpedTexts(const nlohmann::json& dump, const std::string& path) {
    if (dump["replaced_bytes"] != 0)
        return;  // criteria not valid UTF-8 are not given back whole
    SonalithTuningFile* handle = OpenTuningFile(path.c_str());
    check(handle != nullptr, "a file dump shows opens");
    for (const nlohmann::json& profile : dump["profiles"]) {
        const auto field = [&](const char* name) { return profile[name].get<std::string>(); };
        char* text = ParseTuningData(handle, field("endpoint_type").c_str(),
                                     field("operating_mode").c_str(), field("brand").c_str(),
                                     field("model").c_str(), field("profile").c_str());
        check((text != nullptr) == !profile["text"].is_null(),
              "dump gives a text exactly when ParseTuningData does");
        if (text) {
            check(profile["text"].get<std::string>() == text,
                  "dump's text is ParseTuningData's byte for byte");
            FreeBuffer(text);
        }
        // The wider calls that dump says select the profile give its text too.
        for (const nlohmann::json& leftEmpty : profile["also_left_empty"]) {
            std::string mode = field("operating_mode"), brand = field("brand"),
                        model = field("model");
            for (const nlohmann::json& name : leftEmpty) {
                (name == "operating_mode" ? mode : name == "brand" ? brand : model).clear();
            }
            char* wider = ParseTuningData(handle, field("endpoint_type").c_str(), mode.c_str(),
                                          brand.c_str(), model.c_str(), field("profile").c_str());
            check((wider != nullptr) == !profile["text"].is_null() &&
                      (!wider || profile["text"].get<std::string>() == wider),
                  "a wider call dump names gives the profile's text");
            FreeBuffer(wider);
        }
    }
    CloseTuningFile(handle);
}

#ifdef SONALITH_PROMISE_CHECK
// The bytes as the choices of the tuning-file generator: the file it makes
// keeps lint's promise (see tests/promise).
void checkPromiseOn(const std::string& bytes) {
    using namespace testing_promise;
    const Choice choose = choicesFrom(bytes);
    const GeneratedFile file = generateFile(choose, 1 + static_cast<int>(choose(3)));
    const TemporaryFile scratch("");
    const PromiseOutcome outcome = checkPromise(file, scratch.path());
    if (outcome.missed() || outcome.far() || !outcome.unfounded.empty() || outcome.rejectedSilently)
        std::fprintf(stderr, "difference: %s\nfindings:\n%s\n", outcome.difference.c_str(),
                     outcome.findings.c_str());
    check(!outcome.missed(), "where a host gets other than meant, lint warns");
    check(!outcome.far(), "lint warns near the mistake");
    check(outcome.unfounded.empty(), "where lint warns, a host gets other than meant");
    check(!outcome.rejectedSilently, "a file XML tools reject gives a note");
}
#endif

}  // namespace

void exerciseWorkbench(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
#ifdef SONALITH_PROMISE_CHECK
    checkPromiseOn(bytes);
#endif
    const std::string changed = mutated(bytes);
    const bool inputReads = reads(bytes);
    const bool bothRead = inputReads && reads(changed);
    const TemporaryFile input(bytes), other(changed), capture("");

    // The findings in document order, each within the file.
    std::size_t previous = 0;
    for (const Sonalith::Tool::LintFinding& finding : Sonalith::Tool::lintBytes(bytes)) {
        check(!finding.offset || (*finding.offset <= size && *finding.offset >= previous),
              "lint's findings lie in the file, in document order");
        previous = finding.offset.value_or(previous);
    }

    for (const bool json : {false, true}) {
        // --json first, as a script may write it, or last.
        const auto command = [&](std::vector<std::string> arguments) {
            if (json)
                arguments.insert(arguments.begin(), "--json");
            return arguments;
        };
        const Run lint = run(command({"lint", input.path()}), capture);
        check(lint.status == 0 || lint.status == 1 || (lint.status == 2 && !inputReads),
              "lint fails only on a file that does not read");

        const Run dump = run(command({"dump", input.path()}), capture);
        check(dump.status == 0 || dump.status == 1 || (dump.status == 2 && !inputReads),
              "dump fails only on a file that does not read");

        if (!json) {
            const Run plain = run(command({"dump", "--plain", input.path()}), capture);
            check(plain.status == 0,
                  "dump --plain, git's textconv, does not fail on a file that does not parse");
        }

        const Run same = run(command({"diff", input.path(), input.path()}), capture);
        check(same.status == (inputReads ? 0 : 2), "a file differs from itself in nothing");

        const Run diff = run(command({"diff", "--", input.path(), other.path()}), capture);
        check(diff.status == 0 || diff.status == 1 || (diff.status == 2 && !bothRead),
              "diff fails only on a file that does not read");
        if (!json)
            continue;
        const nlohmann::json lintJson = parsedJson(lint.out);
        check(lintJson.contains("findings") || lintJson.contains("error"),
              "lint's JSON holds its findings");
        const nlohmann::json dumpJson = parsedJson(dump.out);
        if (dump.status == 0)
            checkDumpedTexts(dumpJson, input.path());
        const nlohmann::json sameJson = parsedJson(same.out);
        check(!inputReads || sameJson["differences"].empty(),
              "a file differs from itself in nothing");
        parsedJson(diff.out);
    }
}

}  // namespace SonalithFuzz
