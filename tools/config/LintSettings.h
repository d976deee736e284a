// The settings lint runs each file with: from the command line and from the
// config file that applies to the file, each with where it came from, for
// --show-settings.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/LintRequest.h"
#include "lint/LintCodes.h"
#include "lint/LintSelection.h"

namespace Sonalith::Tool {

// A config file that cannot be used: what() is "FILE:LINE: why", one line.
class ConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ConfigFile;  // ConfigFile.h

// One setting as --show-settings prints it.
struct ShownSetting {
    std::string name;    // "select"
    std::string value;   // "unknown-element, cdata"
    std::string origin;  // "default", "--select", "FILE:LINE"
};

struct FileSettings {
    CodeSelection selection;
    std::vector<std::string> ownElements;
    Severity failOn = Severity::kWarning;
    std::string configFile;  // empty: none
    std::vector<ShownSetting> shown;
};

class LintSettings {
  public:
    // Raises ConfigError for a --config file that cannot be used.
    explicit LintSettings(const LintRequest& request);
    ~LintSettings();
    LintSettings(const LintSettings&) = delete;
    LintSettings& operator=(const LintSettings&) = delete;

    // For the file at path (UTF-8, as given); none for the standard input and
    // the example, which take the current folder's config. Raises ConfigError.
    FileSettings forFile(const std::string* path) const;

    // Whether a folder's walk takes the file or goes into the folder at path
    // (as found, from the folder named), by include and exclude.
    bool takesFile(const std::string& path) const;
    bool entersFolder(const std::string& path) const;

  private:
    const ConfigFile* configFor(const std::string& folder) const;

    const LintRequest& request_;
    std::unique_ptr<ConfigFile> given_;  // --config
    // Found upward from a folder (absolute), null for none; filled as files come.
    mutable std::map<std::string, std::shared_ptr<const ConfigFile>> found_;
};

}  // namespace Sonalith::Tool
