/*
 * Holds one version of a document together with its parse, and answers questions about it in the
 * client's terms. Byte offsets become protocol positions and back through lines(), while the views
 * derived from the root are built on first request under one mutex and then kept. Those getters
 * dereference root(), so callers must check it for null first.
 */
#include "lsp/Analysis.h"

#include "CountingDefinition.h"

#include <cctype>
#include <functional>

namespace Sonalith::Lsp {

Analysis::Analysis(std::string uri, Text text, Encoding encoding)
    : Analysis(uri, text, encoding, Tool::readWithPositions(*text)) {}

// The body has to use text_, since the parameter text has been moved from by then.
Analysis::Analysis(std::string uri, Text text, Encoding encoding, Tool::Reading reading)
    : uri_(std::move(uri)),
      text_(std::move(text)),
      encoding_(encoding),
      reading_(std::move(reading)) {
    if (!encoding_.loneCrEndsLine && Tool::hasLoneCr(*text_))
        clientLines_.emplace(*text_, false);
}

std::shared_ptr<const Analysis> Analysis::make(std::string uri, Text text, Encoding encoding,
                                               const std::function<bool()>& stop) {
    // The text is read before it is moved into the new object below. An empty result means stop
    // ended the reading, and the caller gets null.
    std::optional<Tool::Reading> reading = Tool::readWithPositions(*text, stop);
    if (!reading)
        return nullptr;
    // The constructor taking a Reading is private, so std::make_shared could not call it.
    return std::shared_ptr<const Analysis>(
        new Analysis(std::move(uri), std::move(text), encoding, std::move(*reading)));
}

// Uses the same lines and units as position(), so the two conversions agree; place() counts in
// bytes instead.
std::size_t Analysis::offsetOf(const Json& position) const {
    return lines().offsetOf(
        {position.at("line").get<std::size_t>(), position.at("character").get<std::size_t>()},
        encoding_.units);
}

Json Analysis::position(std::size_t offset) const {
    const Position p = lines().positionOf(offset, encoding_.units);
    return {{"line", p.line}, {"character", p.character}};
}

Json Analysis::range(std::size_t begin, std::size_t end) const {
    return {{"start", position(begin)}, {"end", position(end)}};
}

Json Analysis::location(std::size_t begin, std::size_t end) const {
    return {{"uri", uri_}, {"range", range(begin, end)}};
}

// The result is set once and not replaced, so the reference stays valid after the lock is
// released, for as long as this object lives. The mutex is not recursive: a getter must not call
// another one while holding it.
const Tool::TuningCalls& Analysis::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!calls_)
        calls_ = std::make_unique<Tool::TuningCalls>(*root());
    return *calls_;
}

const std::vector<Tool::ProfileChoice>& Analysis::choices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!choices_)
        choices_ = Tool::profileChoices(*root());
    return *choices_;
}

const Tool::HostView& Analysis::hostView() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!hostView_)
        hostView_ = Tool::viewAsHost(*root());
    return *hostView_;
}

const std::vector<ConstantDefinition>& Analysis::definitions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!definitions_)
        definitions_ = constantDefinitions(*root());
    return *definitions_;
}

const ConstantTable& Analysis::constants() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!constants_)
        constants_ = constantsOf(*root());
    return *constants_;
}

// Takes no lock itself, because definitions() does.
const ConstantDefinition* Analysis::definitionOf(std::string_view key) const {
    return countingDefinition(definitions(), key);
}

std::string Analysis::path() const {
    const std::string scheme = "file://";
    if (uri_.compare(0, scheme.size(), scheme) != 0)
        return uri_;
    std::string path;
    for (std::size_t i = scheme.size(); i < uri_.size(); ++i) {
        const auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        if (uri_[i] == '%' && i + 2 < uri_.size() && hex(uri_[i + 1]) >= 0 &&
            hex(uri_[i + 2]) >= 0) {
            path += static_cast<char>(hex(uri_[i + 1]) * 16 + hex(uri_[i + 2]));
            i += 2;
        } else {
            path += uri_[i];
        }
    }
    // file:///C:/x is C:/x on Windows.
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':' &&
        std::isalpha(static_cast<unsigned char>(path[1])))
        path.erase(0, 1);
    return path;
}

}  // namespace Sonalith::Lsp
