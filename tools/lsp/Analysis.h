// One version of one open document, as the features see it: its bytes, the
// reading with positions that lint judged (where each construct stands, and
// its lines in the client's encoding), and what a host receives from it
// (worked out once, when a feature first asks). Made on the worker that lints
// the version and shared with the thread that answers requests on it: what is
// worked out later is guarded, the rest never changes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ConstantDefinitions.h"
#include "ConstantTable.h"
#include "host/HostView.h"
#include "lsp/Documents.h"
#include "lsp/Protocol.h"
#include "source/Reading.h"

namespace Sonalith::Lsp {

using Tool::AttributePlace;
using Tool::ElementPlace;

class Analysis {
  public:
    Analysis(std::string uri, Text text, Encoding encoding);
    // The same, or null once stop says true (a newer version came).
    static std::shared_ptr<const Analysis> make(std::string uri, Text text, Encoding encoding,
                                                const std::function<bool()>& stop);

    const std::string& uri() const { return uri_; }
    const std::string& text() const { return *text_; }
    const Text& shared() const { return text_; }
    const Tool::Reading& reading() const { return reading_; }
    Encoding encoding() const { return encoding_; }

    std::size_t offsetOf(const Json& position) const;  // a protocol Position
    Json position(std::size_t offset) const;
    Json range(std::size_t begin, std::size_t end) const;
    Json location(std::size_t begin, std::size_t end) const;
    // "LINE:COLUMN" as lint prints it: from 1, the column in bytes.
    std::string place(std::size_t offset) const { return reading_.lines.text(offset); }
    std::size_t lineCount() const { return lines().lineCount(); }

    // Null when the file does not open; the rest need a root.
    const Vesk::XmlElement* root() const { return reading_.root.get(); }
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
    Analysis(std::string uri, Text text, Encoding encoding, Tool::Reading reading);

    std::string uri_;
    Text text_;
    Encoding encoding_;
    Tool::Reading reading_;
    // The lines as the client counts them, where that is not the reading's
    // rule: only for a text with a CR alone, and a client that does not take
    // it for a line's end.
    std::optional<Tool::LineIndex> clientLines_;
    const Tool::LineIndex& lines() const { return clientLines_ ? *clientLines_ : reading_.lines; }
    mutable std::mutex mutex_;  // for what is worked out on first use
    mutable std::unique_ptr<Tool::TuningCalls> calls_;
    mutable std::optional<std::vector<Tool::ProfileChoice>> choices_;
    mutable std::optional<Tool::HostView> hostView_;
    mutable std::optional<std::vector<ConstantDefinition>> definitions_;
    mutable std::optional<ConstantTable> constants_;
};

}  // namespace Sonalith::Lsp
