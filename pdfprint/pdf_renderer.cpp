#include "pdfprint/pdf_renderer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/escp_page_model.h"

namespace kv {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kPointsPerUnit = kPointsPerInch / escp::kUnitsPerInch;
constexpr double kLineHeight = kPointsPerInch / escp::kLinesPerInch;
constexpr double kLeftMargin = kPointsPerInch / 4;
// In points. Cairo's y grows downwards, so this is added to the top of the line.
constexpr double kBaselineBelowLineTop = 9.0;

struct PageSize {
  double width, height;
};

PageSize size_of(Paper paper) {
  // Sizes are in points: Letter is 8.5 x 72 = 612 wide and 11 x 72 = 792 high.
  if (paper == Paper::a4) return {595.276, 841.890};
  return {612.0, 792.0};
}

// One face of the printer font with the glyph of every code page 437
// character.
struct PrinterFace {
  cairo_font_face_t* face = nullptr;
  std::array<unsigned long, 256> glyph{};
  double advance_per_point = 0.6;  // the width of a character at 1 pt
};

// The families are in order of preference, and fontconfig may still settle on another font as the
// nearest match. Both substitutions have to come before the match. The caller owns the face
// returned; null means that none could be made.
cairo_font_face_t* matched_face(bool bold) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return nullptr;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  return face;
}

// Hinting would fit widths to whole pixels at one size. Without it they scale evenly, so an
// advance measured at the probe size also holds at print size.
cairo_font_options_t* unhinted_options() {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  return options;
}

// Width and height are separate so that condensed print can be narrower at the same height. Cairo
// reports a failure through the font's status and not by a null pointer, so callers check the
// status.
cairo_scaled_font_t* scaled_font(cairo_font_face_t* face, double width, double height) {
  cairo_matrix_t font_matrix, ctm;
  cairo_matrix_init_scale(&font_matrix, width, height);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = unhinted_options();
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &font_matrix, &ctm, options);
  cairo_font_options_destroy(options);
  return font;
}

bool load_face(PrinterFace& f, bool bold) {
  f.face = matched_face(bold);
  if (!f.face) return false;
  constexpr double kProbeSize = 1000;
  cairo_scaled_font_t* probe = scaled_font(f.face, kProbeSize, kProbeSize);
  bool ok = cairo_scaled_font_status(probe) == CAIRO_STATUS_SUCCESS;
  for (int ch = 0; ok && ch < 256; ++ch) {
    const std::string_view utf8 = cp437_to_utf8(uint8_t(ch));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(probe, 0, 0, utf8.data(), int(utf8.size()), &glyphs,
                                         &count, nullptr, nullptr,
                                         nullptr) != CAIRO_STATUS_SUCCESS) {
      ok = false;
      break;
    }
    // A glyph index does not depend on the size, so this one lookup serves all the scaled fonts of
    // the face. Index 0 is the font's own mark for a missing glyph.
    f.glyph[std::size_t(ch)] = count > 0 ? glyphs[0].index : 0;
    cairo_glyph_free(glyphs);
  }
  if (ok) {
    cairo_glyph_t m{f.glyph['M'], 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(probe, &m, 1, &extents);
    // In a monospaced font M stands for every character: an advance of 602 at size 1000 gives
    // 0.602. If the measured advance is not positive, the default stays, because StyleFonts
    // divides by this value.
    if (extents.x_advance > 0) f.advance_per_point = extents.x_advance / kProbeSize;
  }
  cairo_scaled_font_destroy(probe);
  return ok;
}

// The regular and the bold face, looked up once for the process.
class PrinterFonts {
 public:
  // The first call loads the fonts. A failure is kept as well: later calls return null without
  // trying again.
  static const PrinterFonts* get() {
    static PrinterFonts fonts;
    return fonts.ok_ ? &fonts : nullptr;
  }
  const PrinterFace& face(bool bold) const { return bold ? bold_ : regular_; }

 private:
  PrinterFonts() { ok_ = load_face(regular_, false) && load_face(bold_, true); }
  PrinterFace regular_, bold_;
  bool ok_ = false;
};

// The four print styles as scaled fonts whose characters are exactly as wide
// as the pitch, so columns line up, and as tall as at 10 characters per inch:
// condensed print narrows the glyphs and keeps their height, so the glyphs of
// lines above one another join as on paper.
class StyleFonts {
 public:
  explicit StyleFonts(const PrinterFonts& fonts) : fonts_(fonts) {
    for (int i = 0; i < 4; ++i) {
      const escp::PrintStyle s = style(i);
      const PrinterFace& f = fonts.face(s.bold);
      // At 10 characters per inch a character is 7.2 points wide, so with an advance of 0.6 both
      // scales are 12. At 17.1 it is about 4.21 points wide: the width scale drops to about 7.02
      // while the height stays 12.
      const double width = escp::pitch_of(s) * kPointsPerUnit / f.advance_per_point;
      const double height = escp::kPicaPitch * kPointsPerUnit / f.advance_per_point;
      scaled_[std::size_t(i)] = scaled_font(f.face, width, height);
    }
  }
  ~StyleFonts() {
    for (cairo_scaled_font_t* f : scaled_) cairo_scaled_font_destroy(f);
  }
  StyleFonts(const StyleFonts&) = delete;
  StyleFonts& operator=(const StyleFonts&) = delete;

  bool ok() const {
    for (cairo_scaled_font_t* f : scaled_)
      if (cairo_scaled_font_status(f) != CAIRO_STATUS_SUCCESS) return false;
    return true;
  }
  cairo_scaled_font_t* font(escp::PrintStyle s) const { return scaled_[index(s)]; }
  unsigned long glyph(escp::PrintStyle s, uint8_t ch) const {
    return fonts_.face(s.bold).glyph[ch];
  }

 private:
  // Must be the exact reverse of `index`, as the constructor fills the slots by this one and
  // drawing reads them by the other. Condensed counts 1 and bold 2, so condensed bold is slot 3.
  static escp::PrintStyle style(int i) { return {(i & 1) != 0, (i & 2) != 0}; }
  static std::size_t index(escp::PrintStyle s) { return (s.condensed ? 1 : 0) | (s.bold ? 2 : 0); }

  const PrinterFonts& fonts_;
  std::array<cairo_scaled_font_t*, 4> scaled_{};
};

// Draws pages on a cairo context, reusing its buffers from run to run.
class PageDrawer {
 public:
  PageDrawer(cairo_t* cr, const StyleFonts& fonts, double top)
      : cr_(cr), fonts_(fonts), top_(top) {}

  void draw(const escp::Page& page) {
    for (const escp::PageLine& line : page.lines) {
      // Worked out from the line number and not from the line before, so gaps between lines need
      // no entries.
      const double baseline = top_ + line.line * kLineHeight + kBaselineBelowLineTop;
      for (const escp::TextRun& run : line.runs) draw_run(run, baseline);
    }
    cairo_show_page(cr_);
  }

 private:
  void draw_run(const escp::TextRun& run, double baseline) {
    glyphs_.clear();
    utf8_.clear();
    const double pitch = escp::pitch_of(run.style) * kPointsPerUnit;
    double x = kLeftMargin + run.x * kPointsPerUnit;
    for (char c : run.text) {
      if (!escp::is_blank(c)) {
        glyphs_.push_back({fonts_.glyph(run.style, uint8_t(c)), x, baseline});
        utf8_ += cp437_to_utf8(uint8_t(c));
      } else if (!glyphs_.empty()) {
        utf8_ += ' ';
      }
      x += pitch;
    }
    if (glyphs_.empty()) return;
    // Text readers guess the spaces from the gaps between glyphs: they take
    // the narrow gaps of condensed print for letter spacing and make one
    // space of two. The run's text therefore goes with its glyphs as one
    // whole, blanks and all, so that copied and searched text keeps the
    // printout's spaces at every pitch.
    utf8_.erase(utf8_.find_last_not_of(' ') + 1);
    const cairo_text_cluster_t whole{int(utf8_.size()), int(glyphs_.size())};
    cairo_set_scaled_font(cr_, fonts_.font(run.style));
    cairo_show_text_glyphs(cr_, utf8_.data(), int(utf8_.size()), glyphs_.data(),
                           int(glyphs_.size()), &whole, 1, cairo_text_cluster_flags_t(0));
  }

  cairo_t* cr_;
  const StyleFonts& fonts_;
  double top_;
  std::vector<cairo_glyph_t> glyphs_;
  std::string utf8_;
};

struct StreamSink {
  const std::function<bool(std::string_view)>* write;
  bool failed = false;
};

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<StreamSink*>(closure);
  // After one failed write the callback is not called again, so no bytes follow a gap and the
  // first error is the one the caller keeps.
  if (sink->failed ||
      !(*sink->write)(std::string_view(reinterpret_cast<const char*>(data), length))) {
    sink->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Paper paper_from_environment() {
  const char* value = std::getenv("KV45_PAPER");
  // The tests stop at the first mismatch, so a shorter value is not read past its end. "A4 " with
  // a trailing space gives Letter.
  if (value && (value[0] == 'a' || value[0] == 'A') && value[1] == '4' && value[2] == '\0')
    return Paper::a4;
  return Paper::letter;
}

std::optional<int> render_pdf(std::string_view job, Paper paper,
                              const std::function<bool(std::string_view)>& write) {
  const PrinterFonts* fonts = PrinterFonts::get();
  if (!fonts) return std::nullopt;
  const StyleFonts styles(*fonts);
  if (!styles.ok()) return std::nullopt;
  const PageSize size = size_of(paper);
  StreamSink sink{&write};
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(write_to_sink, &sink, size.width, size.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Kestravia printout");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Kestravia");
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  PageDrawer drawer(cr, styles, 0.0);
  bool inked = false;
  const int pages = escp::lay_out_pages(job, [&](const escp::Page& page) {
    inked = inked || escp::has_ink(page);
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) drawer.draw(page);
  });
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!drawn || !finished || sink.failed) return std::nullopt;
  return inked ? pages : 0;
}

}  // namespace kv

#ifdef __SANITIZE_ADDRESS__
// fontconfig leaks a few bytes once per process while it reads its
// configuration; the leak checker is told so, and stays on for the rest. It
// keeps quiet about it, since the error output of a print command is the
// printer's message to the user.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker finds this function by its name, hence the C linkage.
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
