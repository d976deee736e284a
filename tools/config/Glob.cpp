/*
 * Matches paths against globs by recursion. globMatches trims the pattern and chooses between the
 * whole path and its last part; matchHere then has to use up both pattern and text.
 */
#include "config/Glob.h"

namespace Sonalith::Tool {

namespace {

bool matchHere(std::string_view p, std::string_view s) {
    while (!p.empty()) {
        if (p.substr(0, 2) == "**") {
            p.remove_prefix(2);
            const bool folders = !p.empty() && p.front() == '/';
            if (folders)
                p.remove_prefix(1);  // "**/x" matches "x" too
            for (std::size_t i = 0; i <= s.size(); ++i) {
                if ((!folders || i == 0 || s[i - 1] == '/') && matchHere(p, s.substr(i)))
                    return true;
            }
            return false;
        }
        if (p.front() == '*') {
            p.remove_prefix(1);
            for (std::size_t i = 0; i <= s.size(); ++i) {
                if (matchHere(p, s.substr(i)))
                    return true;
                // Tested after the attempt above, so a star may end just before a "/" but not pass
                // it.
                if (i < s.size() && s[i] == '/')
                    return false;
            }
            return false;
        }
        if (s.empty() || (p.front() == '?' ? s.front() == '/' : p.front() != s.front()))
            return false;
        p.remove_prefix(1);
        s.remove_prefix(1);
    }
    return s.empty();
}

}  // namespace

bool globMatches(std::string_view pattern, std::string_view path) {
    if (!pattern.empty() && pattern.back() == '/')
        pattern.remove_suffix(1);
    if (pattern.substr(0, 2) == "./")
        pattern.remove_prefix(2);
    // The trailing "/" is already gone, so "generated/" counts as a bare name. A leading "/" is
    // still there, so "/a.xml" matches only at the top.
    if (pattern.find('/') == std::string_view::npos) {
        const std::size_t slash = path.rfind('/');
        return matchHere(pattern, slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    if (!pattern.empty() && pattern.front() == '/')
        pattern.remove_prefix(1);
    return matchHere(pattern, path);
}

}  // namespace Sonalith::Tool
