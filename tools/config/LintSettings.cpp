/*
 * Works out the settings that hold for a file from the command line, a config file and the
 * defaults. forFile, takesFile and entersFolder each ask configFor for the config, which walks up
 * the folders and keeps its answers in found_, so a config is read once for all files below it.
 * forFile applies the layers in a fixed order and records a row for each, saying where the value
 * came from. A config named on the command line is read by the constructor; one found by the walk
 * is read when first needed, so its ConfigError can come out of any of the three calls.
 */
#include "config/LintSettings.h"

#include <filesystem>
#include <system_error>

#include "config/ConfigFile.h"
#include "config/Glob.h"

namespace Sonalith::Tool {

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text.empty() ? std::string("(none)") : text;
}

std::string at(const ConfigFile& config, std::size_t line) {
    return config.path + ":" + std::to_string(line);
}

// The path from the config file's folder, with "/" between its parts.
std::string relativeTo(const ConfigFile& config, const std::string& path) {
    std::error_code error;
    // config.folder is absolute, and lexically_relative gives an empty path when only one side is,
    // so this side is made absolute too. The comparison is by text; symbolic links are not
    // resolved.
    const fs::path absolute = fs::absolute(fs::u8path(path), error);
    return absolute.lexically_relative(config.folder).generic_u8string();
}

std::string shownPath(const fs::path& path) {
    std::error_code error;
    const fs::path near = fs::proximate(path, error);
    const std::string text = (error ? path : near).generic_u8string();
    // A config below the working folder is shown relative to it, as "sub/sonalith.toml". One that
    // would begin with "../" is shown by its own path instead.
    return text.compare(0, 3, "../") == 0 ? path.generic_u8string() : text;
}

bool anyMatches(const std::vector<std::string>& globs, const std::string& path) {
    for (const std::string& glob : globs) {
        if (globMatches(glob, path))
            return true;
    }
    return false;
}

// Against the default, when that is shorter: "every code that is not opt-in
// but cdata, and xml-entity".
std::string runningCodes(const CodeSelection& selection) {
    std::vector<std::string> running, dropped, added;
    for (const LintCodeInfo& row : lintCodes()) {
        const bool on = selection.enabled(row.code);
        if (on)
            running.emplace_back(row.name);
        if (!on && !row.optIn)
            dropped.emplace_back(row.name);
        if (on && row.optIn)
            added.emplace_back(row.name);
    }
    // With 20 codes running, 2 dropped and 1 added, 3 is less than 20 and the short form is used.
    // With 2 running and 15 dropped, the 2 are listed. When nothing runs, the list reads "(none)".
    if (dropped.size() + added.size() >= running.size())
        return joined(running);
    std::string text = "every code that is not opt-in";
    if (!dropped.empty())
        text += " but " + joined(dropped);
    if (!added.empty())
        text += ", and " + joined(added);
    return text;
}

}  // namespace

LintSettings::LintSettings(const LintRequest& request) : request_(request) {
    if (request.config)
        given_ = std::make_unique<ConfigFile>(
            readConfigFile(fs::u8path(*request.config), *request.config));
}

// given_ is a unique_ptr, and destroying it needs the complete ConfigFile type, which this file
// includes.
LintSettings::~LintSettings() = default;

// Returns null when no config applies. The object pointed to stays owned by given_ or found_, so
// callers must not delete it.
const ConfigFile* LintSettings::configFor(const std::string& folderName) const {
    if (request_.isolated)
        return nullptr;
    if (given_)
        return given_.get();
    std::error_code error;
    fs::path folder = fs::absolute(fs::u8path(folderName.empty() ? "." : folderName), error);
    // Normalised so that "a/../b" and "b" share one key in found_, and so that each parent_path
    // step really goes up a folder.
    folder = folder.lexically_normal();
    if (folder.filename().empty() && folder.has_parent_path())
        folder = folder.parent_path();  // "/work/" as "/work"
    std::shared_ptr<const ConfigFile> result;
    std::vector<std::string> passed;
    for (;;) {
        const std::string key = folder.generic_u8string();
        const auto known = found_.find(key);
        // A known entry may hold null, meaning that nothing was found from there upward. That ends
        // the walk just as a config does.
        if (known != found_.end()) {
            result = known->second;
            break;
        }
        passed.push_back(key);
        // The first name present wins within a folder, and the nearest folder wins over those
        // above it. Configs are not merged.
        for (const char* name : kConfigNames) {
            const fs::path candidate = folder / name;
            if (fs::is_regular_file(candidate, error)) {
                result = std::make_shared<const ConfigFile>(
                    readConfigFile(candidate, shownPath(candidate)));
                break;
            }
        }
        // The root is its own parent, so without this test the walk would never end there.
        if (result || folder.parent_path() == folder || folder.parent_path().empty())
            break;
        folder = folder.parent_path();
    }
    // Each folder passed gets the same answer, null included. After a search from /work/a/b that
    // ends at /work, one from /work/a/c looks in c only and then meets the entry for /work/a.
    for (const std::string& key : passed)
        found_[key] = result;
    return result.get();
}

// A null path stands for input without a file: the search starts at the working folder, as it does
// for a bare file name, and per-file ignores are skipped.
FileSettings LintSettings::forFile(const std::string* path) const {
    std::string folder;
    if (path) {
        const fs::path parent = fs::u8path(*path).parent_path();
        folder = parent.u8string();
    }
    const ConfigFile* config = configFor(folder);
    FileSettings settings;
    std::vector<ShownSetting>& shown = settings.shown;
    shown.push_back({"config", config ? config->path : std::string("(none)"),
                     request_.isolated ? "--isolated"
                     : request_.config ? "--config"
                     : config          ? "found upward from the file"
                                       : "none found upward from the file"});
    // Only one select is applied, the command line's before the config's. extend-select and ignore
    // are applied from both, with each ignore after the extends.
    if (request_.select) {
        settings.selection.select(*request_.select);
        shown.push_back({"select", joined(*request_.select), "--select"});
    } else if (config && config->select) {
        settings.selection.select(config->select->value);
        shown.push_back(
            {"select", joined(config->select->value), at(*config, config->select->line)});
    } else {
        shown.push_back({"select", "every code that is not opt-in", "default"});
    }
    if (config && config->extendSelect) {
        settings.selection.extend(config->extendSelect->value);
        shown.push_back({"extend-select", joined(config->extendSelect->value),
                         at(*config, config->extendSelect->line)});
    }
    if (!request_.extendSelect.empty()) {
        settings.selection.extend(request_.extendSelect);
        shown.push_back({"extend-select", joined(request_.extendSelect), "--extend-select"});
    }
    if (config && config->ignore) {
        settings.selection.ignore(config->ignore->value);
        shown.push_back(
            {"ignore", joined(config->ignore->value), at(*config, config->ignore->line)});
    }
    if (config && path) {
        const std::string relative = relativeTo(*config, *path);
        for (const PerFileIgnore& rule : config->perFileIgnores) {
            if (!globMatches(rule.glob, relative))
                continue;
            settings.selection.ignore(rule.patterns);
            shown.push_back({"ignore", joined(rule.patterns),
                             at(*config, rule.line) + " (per-file-ignores \"" + rule.glob + "\")"});
        }
    }
    if (!request_.ignore.empty()) {
        settings.selection.ignore(request_.ignore);
        shown.push_back({"ignore", joined(request_.ignore), "--ignore"});
    }
    if (request_.failOn) {
        settings.failOn = *severityNamed(*request_.failOn);
        shown.push_back({"fail-on", *request_.failOn, "--fail-on"});
    } else if (config && config->failOn) {
        settings.failOn = config->failOn->value;
        shown.push_back(
            {"fail-on", severityName(settings.failOn), at(*config, config->failOn->line)});
    } else {
        // Nothing is assigned here. settings.failOn keeps the value FileSettings starts with, and
        // this text has to agree with it.
        shown.push_back({"fail-on", "warning", "default"});
    }
    if (config && config->ownElements) {
        settings.ownElements = config->ownElements->value;
        shown.push_back(
            {"own-elements", joined(settings.ownElements), at(*config, config->ownElements->line)});
    } else {
        shown.push_back({"own-elements", "(none)", "default"});
    }
    // include and exclude are only reported here; takesFile and entersFolder put them into effect.
    if (config && config->include)
        shown.push_back(
            {"include", joined(config->include->value), at(*config, config->include->line)});
    else
        shown.push_back({"include", "*.xml", "default"});
    if (config && config->exclude)
        shown.push_back(
            {"exclude", joined(config->exclude->value), at(*config, config->exclude->line)});
    else
        shown.push_back({"exclude", "(none); hidden folders are never entered", "default"});
    // Has to follow the last change to the selection, since it lists the codes as they stand now.
    shown.push_back({"codes that run", runningCodes(settings.selection), "the settings above"});
    if (config)
        settings.configFile = config->path;
    return settings;
}

bool LintSettings::takesFile(const std::string& path) const {
    const ConfigFile* config = configFor(fs::u8path(path).parent_path().u8string());
    // Exclude is tested first, so it beats include. "generated/" does not match generated/a.xml,
    // whose last part is a.xml; such files are kept out by entersFolder refusing the folder.
    if (config && config->exclude && anyMatches(config->exclude->value, relativeTo(*config, path)))
        return false;
    const std::string name = fs::u8path(path).filename().u8string();
    // A given include replaces the "*.xml" default, so an empty list takes no file.
    if (config && config->include)
        return anyMatches(config->include->value, relativeTo(*config, path));
    return globMatches("*.xml", name);
}

bool LintSettings::entersFolder(const std::string& path) const {
    const fs::path folder = fs::u8path(path);
    const std::string name = folder.filename().u8string();
    // Decided before the config is looked up, so no setting can open a hidden folder. "." and ".."
    // are let through because they are not names of hidden folders.
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        return false;
    // The parent's config decides, so a config inside the folder has no say in whether the folder
    // is entered.
    const ConfigFile* config = configFor(folder.parent_path().u8string());
    return !(config && config->exclude &&
             anyMatches(config->exclude->value, relativeTo(*config, path)));
}

}  // namespace Sonalith::Tool
