// The reader's grammar written the plainest way: move by move on the Parser,
// one step of the algorithm per statement, recursing per element. It is slow
// and keeps no tree of its own, only a dump of it; the tests hold the library's
// reader to it, tree for tree, message for message and cursor for cursor.
#pragma once

#include <string>

namespace ReferenceReader {

// The outcome of reading document: the tree as text, or the exception's class
// and message, then " @" and the parser's cursor as an offset.
std::string read(const std::string& document);

}  // namespace ReferenceReader
