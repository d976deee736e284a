/*
 * Turns a tuning query into command-line text: tuningOptions walks kTuningOptions and passes each
 * field through shellWord.
 */
#include "host/TuningOptions.h"

namespace Sonalith::Tool {

// An empty text is not plain, so it becomes '' and keeps its place as an argument; it's becomes
// 'it'\''s'.
std::string shellWord(const std::string& text) {
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789_.,:/@%+=-") == std::string::npos;
    if (plain)
        return text;
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string tuningOptions(const TuningQuery& q) {
    std::string options;
    for (const TuningOption& option : kTuningOptions)
        options += (options.empty() ? "" : " ") + std::string(option.name) + " " +
                   shellWord(q.*option.field);
    return options;
}

}  // namespace Sonalith::Tool
