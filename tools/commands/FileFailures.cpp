/*
 * Turns reading and parsing errors into Failure, so that a command can read in a straight line.
 * readOrFail builds on bytesOrFail and readFailure; requireTuningRoot is a separate step for
 * commands that need a tuning file.
 */
#include "commands/FileFailures.h"

#include "source/ShownText.h"

namespace Sonalith::Tool {

std::string unreadableReason(const TuningSource& source, const UnreadableFile& error) {
    const std::string line = error.what();
    const std::string prefix = source.name() + ": ";
    // Failure carries the name separately, so "a.xml: no access" becomes "no access"; a message
    // without that prefix is kept whole.
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

Failure readFailure(const std::string& name, const std::string& bytes, const ReadFailure& failure,
                    bool withHint) {
    Failure result(kBadFile, name, shown(failure.message));
    // Without an offset the failure has no position, rather than a made-up one.
    if (failure.at)
        result.position = LineIndex(bytes).at(*failure.at);
    if (withHint)
        result.hint = failure.hint;
    return result;
}

const std::string& bytesOrFail(TuningSource& source) {
    try {
        return source.bytes();
    } catch (const UnreadableFile& e) {
        throw Failure(kBadFile, source.name(), unreadableReason(source, e));
    }
}

Document readOrFail(TuningSource& source, bool withHint) {
    const std::string& bytes = bytesOrFail(source);
    Document document = readDocument(bytes);
    if (document.failure)
        throw readFailure(source.name(), bytes, *document.failure, withHint);
    return document;
}

void requireTuningRoot(const TuningSource& source, const Vesk::XmlElement& root) {
    if (!isTuningRoot(root)) {
        throw Failure(kNoText, source.name(),
                      "the root element is " + quoted(root.name()) + ", not \"device_data\"");
    }
}

}  // namespace Sonalith::Tool
