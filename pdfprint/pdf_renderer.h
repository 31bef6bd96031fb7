#pragma once
// A print job's bytes, laid out as an ESC/P printer puts them on paper
// (platform/escp_page_model.h), drawn as PDF pages with cairo in a monospaced
// font that has every code page 437 glyph.
//
// Page: Letter, or A4 when KV45_PAPER is "a4"; the 66-line form starts at
// the top edge, the text at a quarter inch from the left edge. Every style
// prints at the full line height; condensed print only narrows the glyphs to
// its pitch, as a dot-matrix printer does.

#include <functional>
#include <optional>
#include <string_view>

namespace kv {

enum class Paper { letter, a4 };

// KV45_PAPER: "a4" (in any case) for A4, otherwise Letter.
Paper paper_from_environment();

// Draws the job as PDF, handing the file's bytes to `write` as they come (a
// false from it fails the rendering). The number of pages, 0 when nothing
// is printed on any of them (blank pages only: no PDF to keep), or nullopt
// when the rendering failed.
std::optional<int> render_pdf(std::string_view job, Paper paper,
                              const std::function<bool(std::string_view)>& write);

}  // namespace kv
