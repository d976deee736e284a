// `sonalith lsp`: the server on a byte stream. One thread reads and frames the
// input (and notes cancellations as soon as they arrive, ahead of the requests
// they name), the caller's thread answers the messages in order, and one more
// works out diagnostics, dropping a version that a newer change has made stale
// before it is sent.
#pragma once

#include <string>

namespace Sonalith::Lsp {

// Serves on file descriptors in and out until exit or the end of the input;
// returns the exit status (0 after shutdown and exit, 1 otherwise). version
// is the tool's, told to the client.
int serve(int in, int out, const std::string& version);

}  // namespace Sonalith::Lsp
