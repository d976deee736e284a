// The editor's features over one analysed version of a document, each the
// result of its request as JSON. They are front-ends over the workbench: the
// findings are lint's, the host's texts those of the host view, the
// constants those of the library's table.
#pragma once

#include <string>

#include "lint/Lint.h"
#include "lsp/Analysis.h"
#include "lsp/Protocol.h"

namespace Sonalith::Lsp {

// One lint finding as a Diagnostic: its range is the construct's bytes.
Json diagnosticOf(const Analysis& analysis, const Tool::LintFinding& finding);

// lint's findings on the analysis's text as the params of
// textDocument/publishDiagnostics.
Json diagnostics(const Analysis& analysis, const std::vector<Tool::LintFinding>& findings,
                 const Json& version);

// textDocument/hover at offset: a Hover, or null.
Json hover(const Analysis& analysis, std::size_t offset);

// textDocument/definition: the Location of the constant a preset names, or null.
Json definition(const Analysis& analysis, std::size_t offset);

// textDocument/references: every preset naming the constant at offset (a
// constant's definition or a preset), with the definitions if asked.
Json references(const Analysis& analysis, std::size_t offset, bool withDeclarations);

// textDocument/documentHighlight: the constant's definitions (Write) and the
// presets the host resolves to it (Read), for the constant at offset.
Json highlights(const Analysis& analysis, std::size_t offset);

// textDocument/rename: a WorkspaceEdit that renames the constant at offset in
// its definitions and in every preset the host resolves to it. Raises
// std::invalid_argument for a name no constant can have, or where no
// constant stands.
Json rename(const Analysis& analysis, std::size_t offset, const std::string& name);

// textDocument/inlayHint: the value each preset in [begin, end] resolves to.
Json inlayHints(const Analysis& analysis, std::size_t begin, std::size_t end);

// textDocument/completion: a list of CompletionItem.
Json completion(const Analysis& analysis, std::size_t offset);

// textDocument/codeAction: quick fixes for those of lint's findings on the
// analysis's text that lie in [begin, end].
Json codeActions(const Analysis& analysis, const std::vector<Tool::LintFinding>& findings,
                 std::size_t begin, std::size_t end);

// textDocument/documentSymbol: DocumentSymbol trees.
Json documentSymbols(const Analysis& analysis);

}  // namespace Sonalith::Lsp
