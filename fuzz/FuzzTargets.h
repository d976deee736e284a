// What the fuzz harnesses do with one input, apart from libFuzzer, so that the
// regression test replays kept inputs through exactly the same checks. A broken
// invariant prints what broke and aborts, which both libFuzzer and the test
// report as a failure.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SonalithFuzz {

// The reader on arbitrary bytes: Parser, XmlElement::read, and a walk of the
// tree that checks what every tree promises.
void exerciseReader(const std::uint8_t* data, std::size_t size);

// The seven exports on the bytes written to a file: open, render with criteria
// taken from the document and mutated, header queries with odd buffer sizes,
// free and close; results are checked against the reader's own tree.
void exerciseInterface(const std::uint8_t* data, std::size_t size);

// The workbench on the bytes written to a file: lint, dump and diff (against
// the same file and against a mutation of it), as text and as --json, run as
// the tool runs them; see WorkbenchTarget.cpp for what must hold.
void exerciseWorkbench(const std::uint8_t* data, std::size_t size);

// sonalith lsp's message handling: the bytes as a client's stream after
// initialize, and as a document queried and changed at positions taken from
// its last bytes; each request gets its one answer, each range lies in order.
void exerciseLsp(const std::uint8_t* data, std::size_t size);

// Prints "fuzz check failed: what" and aborts when condition is false.
void check(bool condition, const char* what);

}  // namespace SonalithFuzz
