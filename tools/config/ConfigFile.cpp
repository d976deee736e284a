/*
 * Turns the bytes of a TOML file into a ConfigFile, or throws a ConfigError. readConfigFile loads
 * and parses the whole file, then hands its one permitted table to a Reader, which checks the type
 * of each value and copies it into the config. A key that is absent leaves its optional field
 * unset, so callers can tell "not given" from an empty list. The first fault ends the reading, so
 * a partly filled config is never returned.
 */
#include "config/ConfigFile.h"

#include <fstream>
#include <iterator>

#include <toml++/toml.h>

#include "config/LintSettings.h"
#include "lint/LintSelection.h"
#include "lint/Suggestion.h"

namespace Sonalith::Tool {

namespace {

// Holds only the path for messages. The config being filled is passed in, which is why the methods
// are const.
class Reader {
  public:
    explicit Reader(std::string shown) : shown_(std::move(shown)) {}

    // Being noreturn, it lets callers use a pointer or optional straight after a failed check has
    // called it, with no else branch.
    [[noreturn]] void fail(std::size_t line, const std::string& why) const {
        throw ConfigError(shown_ + ":" + std::to_string(line) + ": " + why);
    }

    static std::size_t lineOf(const toml::node& node) { return node.source().begin.line; }

    // An array of strings.
    Located<std::vector<std::string>> strings(const toml::node& node, const std::string& key,
                                              bool codes) const {
        const toml::array* array = node.as_array();
        if (!array)
            fail(lineOf(node), key + " takes an array of strings, such as [\"unknown-element\"]");
        // The line kept is where the array starts, not where its key stands.
        Located<std::vector<std::string>> list{{}, lineOf(node)};
        for (const toml::node& item : *array) {
            const auto text = item.value<std::string>();
            if (!text)
                fail(lineOf(item), key + " takes strings only");
            // Only lists of code patterns are checked against the known codes. Element names and
            // globs are free text, so they are read with codes set to false.
            if (codes && !codesNamed(*text))
                fail(lineOf(item), key + ": " + unknownPattern(*text));
            list.value.push_back(*text);
        }
        return list;
    }

    void unknownKey(const toml::key& key, const std::vector<std::string_view>& known,
                    const std::string& in) const {
        const auto better = suggestedName(key.str(), known);
        fail(key.source().begin.line,
             "unknown key \"" + std::string(key.str()) + "\" in " + in +
                 (better ? "; did you mean \"" + std::string(*better) + "\"?" : std::string()));
    }

    void readLint(const toml::table& lint, ConfigFile& config) const {
        // Used only to suggest a near name. The chain below decides what is accepted, so a new key
        // has to be added in both places.
        static const std::vector<std::string_view> kKeys = {"select",  "extend-select",   "ignore",
                                                            "fail-on", "own-elements",    "include",
                                                            "exclude", "per-file-ignores"};
        for (const auto& [key, node] : lint) {
            const std::string name(key.str());
            if (name == "select")
                config.select = strings(node, name, true);
            else if (name == "extend-select")
                config.extendSelect = strings(node, name, true);
            else if (name == "ignore")
                config.ignore = strings(node, name, true);
            else if (name == "own-elements")
                config.ownElements = strings(node, name, false);
            else if (name == "include")
                config.include = strings(node, name, false);
            else if (name == "exclude")
                config.exclude = strings(node, name, false);
            else if (name == "fail-on")
                config.failOn = failOn(node);
            else if (name == "per-file-ignores")
                readPerFile(node, config);
            else
                unknownKey(key, kKeys, "[lint]");
        }
    }

    Located<Severity> failOn(const toml::node& node) const {
        const auto text = node.value<std::string>();
        // A value that is not a string gives no text, so fail-on = 2 and fail-on = "fatal" end in
        // the same message.
        const std::optional<Severity> severity = text ? severityNamed(*text) : std::nullopt;
        if (!severity)
            fail(lineOf(node), "fail-on takes \"error\", \"warning\" or \"note\"");
        return {*severity, lineOf(node)};
    }

    void readPerFile(const toml::node& node, ConfigFile& config) const {
        const toml::table* table = node.as_table();
        if (!table)
            fail(lineOf(node),
                 "per-file-ignores is a table of globs, such as "
                 "[lint.per-file-ignores] \"legacy/**\" = [\"unknown-element\"]");
        // toml++ keeps a table sorted by key, so the rules are stored in the order of their globs,
        // not as written in the file.
        for (const auto& [key, codes] : *table) {
            const std::string glob(key.str());
            config.perFileIgnores.push_back(
                {glob, strings(codes, "\"" + glob + "\"", true).value, key.source().begin.line});
        }
    }

  private:
    std::string shown_;
};

}  // namespace

ConfigFile readConfigFile(const std::filesystem::path& path, const std::string& shownPath) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ConfigError(shownPath + ": cannot be read");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Reader reader(shownPath);
    toml::table document;
    try {
        // A syntax error leaves toml++ as its own exception type. It is turned into a ConfigError
        // here, so callers have one type to catch.
        document = toml::parse(bytes, shownPath);
    } catch (const toml::parse_error& e) {
        reader.fail(e.source().begin.line, std::string(e.description()));
    }
    ConfigFile config;
    config.path = shownPath;
    // Made absolute so that globs do not depend on the working folder: "conf/sonalith.toml" read
    // from /work gives /work/conf.
    config.folder = std::filesystem::absolute(path).parent_path();
    // An empty file has no keys, so the loop is skipped and the config comes back with its path
    // and folder only.
    for (const auto& [key, node] : document) {
        if (key.str() != "lint")
            reader.unknownKey(key, {"lint"}, "the file (lint's settings go under [lint])");
        const toml::table* lint = node.as_table();
        if (!lint)
            reader.fail(Reader::lineOf(node), "lint is a table: [lint]");
        reader.readLint(*lint, config);
    }
    return config;
}

}  // namespace Sonalith::Tool
