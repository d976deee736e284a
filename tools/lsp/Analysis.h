// One version of one open document, as the features see it: its bytes, their
// positions in the client's encoding, where each construct stands, and what a
// host receives from it (worked out once, when a feature first asks).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConstantDefinitions.h"
#include "ConstantTable.h"
#include "host/HostView.h"
#include "lsp/Documents.h"
#include "lsp/Protocol.h"
#include "lsp/SourceMap.h"
#include "lsp/TextPositions.h"

namespace Sonalith::Lsp {

class Analysis {
  public:
    Analysis(std::string uri, Text text, Encoding encoding);

    const std::string& uri() const { return uri_; }
    const std::string& text() const { return *text_; }
    const SourceMap& map() const { return map_; }
    Encoding encoding() const { return encoding_; }

    std::size_t offsetOf(const Json& position) const;  // a protocol Position
    Json position(std::size_t offset) const;
    Json range(std::size_t begin, std::size_t end) const;
    Json location(std::size_t begin, std::size_t end) const;
    // "LINE:COLUMN" as lint prints it: from 1, the column in bytes.
    std::string place(std::size_t offset) const;

    // Null when the file does not open; the rest need a root.
    const Vesk::XmlElement* root() const { return map_.root(); }
    const Tool::TuningCalls& calls() const;
    const std::vector<Tool::ProfileChoice>& choices() const;
    const Tool::HostView& hostView() const;
    const std::vector<ConstantDefinition>& definitions() const;
    const ConstantTable& constants() const;

    // The definition that counts for key (the last one with a value), or null.
    const ConstantDefinition* definitionOf(std::string_view key) const;
    // The path of a file: URI, for the commands a hover shows; the URI itself
    // for any other scheme.
    std::string path() const;

  private:
    std::string uri_;
    Text text_;
    Encoding encoding_;
    TextPositions positions_;
    SourceMap map_;
    mutable std::unique_ptr<Tool::TuningCalls> calls_;
    mutable std::optional<std::vector<Tool::ProfileChoice>> choices_;
    mutable std::optional<Tool::HostView> hostView_;
    mutable std::optional<std::vector<ConstantDefinition>> definitions_;
    mutable std::optional<ConstantTable> constants_;
};

}  // namespace Sonalith::Lsp
