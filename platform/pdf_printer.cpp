/*
 * Renders a print job as a PDF with cairo and either streams it to a callback or saves it under a
 * numbered name in a directory. Rendering takes the process-wide faces, scales them into four
 * style fonts for the job, and draws each page as the layout code hands it over. Cairo's output
 * passes through a sink that remembers the first refused write. When saving, that output goes to a
 * pending file, which gets its name after rendering has succeeded. The spool functions hold raw
 * job bytes in a nameless file until they are read back.
 */
#include "platform/pdf_printer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/cp437.h"
#include "platform/escp_page_model.h"

namespace kv {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kPointsPerUnit = kPointsPerInch / escp::kUnitsPerInch;
constexpr double kLineHeight = kPointsPerInch / escp::kLinesPerInch;
// A quarter of an inch, 18 points; added to the x of each run.
constexpr double kLeftMargin = kPointsPerInch / 4;
// In points; y grows downward in cairo, so this is added to the top of the line.
constexpr double kBaselineBelowLineTop = 9.0;

struct PageSize {
  double width, height;
};

// Sizes are in points: letter is 8.5 by 11 inches, so 612 by 792. Any paper other than A4 gets
// letter.
PageSize size_of(Paper paper) {
  if (paper == Paper::a4) return {595.276, 841.890};
  return {612.0, 792.0};
}

// 255 is the no-break space of code page 437. Blanks take up a column but get no glyph.
bool is_blank(char c) {
  return c == ' ' || uint8_t(c) == 255;
}

// One face of the printer font with the glyph of every code page 437
// character.
struct PrinterFace {
  cairo_font_face_t* face = nullptr;
  // Indexed by the code page byte; 0 stands where cairo returned no glyph.
  std::array<unsigned long, 256> glyph{};
  // The initial value stays in use if the measured width is not positive.
  double advance_per_point = 0.6;  // the width of a character at 1 pt
};

// The families are tried in the order added, so the generic one is the fallback. Both substitution
// calls must come before the match, which relies on a completed pattern. The caller owns the
// returned face; null means that no usable font was found.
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

// Hinted metrics would round advances to whole units, and a width measured at one size would no
// longer scale to another. The caller destroys the options.
cairo_font_options_t* unhinted_options() {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  return options;
}

// Cairo reports failure through the status of the returned font, not through null, so callers must
// check it. The caller owns the font.
cairo_scaled_font_t* scaled_font(cairo_font_face_t* face, double size) {
  cairo_matrix_t font_matrix, ctm;
  cairo_matrix_init_scale(&font_matrix, size, size);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = unhinted_options();
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &font_matrix, &ctm, options);
  cairo_font_options_destroy(options);
  return font;
}

bool load_face(PrinterFace& f, bool bold) {
  f.face = matched_face(bold);
  if (!f.face) return false;
  // A large size for measuring: an advance of 602 at size 1000 is stored as 0.602 per point.
  constexpr double kProbeSize = 1000;
  cairo_scaled_font_t* probe = scaled_font(f.face, kProbeSize);
  bool ok = cairo_scaled_font_status(probe) == CAIRO_STATUS_SUCCESS;
  for (int ch = 0; ok && ch < 256; ++ch) {
    const std::string_view utf8 = cp437_to_utf8(uint8_t(ch));
    // Starting from null makes cairo allocate the glyph array, which is then freed in each round.
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(probe, 0, 0, utf8.data(), int(utf8.size()), &glyphs,
                                         &count, nullptr, nullptr,
                                         nullptr) != CAIRO_STATUS_SUCCESS) {
      ok = false;
      break;
    }
    f.glyph[std::size_t(ch)] = count > 0 ? glyphs[0].index : 0;
    cairo_glyph_free(glyphs);
  }
  if (ok) {
    // One letter is enough to measure, since the font was requested as monospaced.
    cairo_glyph_t m{f.glyph['M'], 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(probe, &m, 1, &extents);
    if (extents.x_advance > 0) f.advance_per_point = extents.x_advance / kProbeSize;
  }
  cairo_scaled_font_destroy(probe);
  return ok;
}

// The regular and the bold face, looked up once for the process.
class PrinterFonts {
 public:
  // The first call loads the faces; a failure is remembered too, so later calls return null
  // without trying again.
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
// as the pitch, so columns line up.
class StyleFonts {
 public:
  // The font size is the pitch divided by the advance per point. With a pitch of 7.2 points and an
  // advance of 0.6 the size is 12, and 12 times 0.6 gives the 7.2 back.
  explicit StyleFonts(const PrinterFonts& fonts) : fonts_(fonts) {
    for (int i = 0; i < 4; ++i) {
      const escp::PrintStyle s = style(i);
      const PrinterFace& f = fonts.face(s.bold);
      const double pitch = escp::pitch_of(s) * kPointsPerUnit;
      scaled_[std::size_t(i)] = scaled_font(f.face, pitch / f.advance_per_point);
    }
  }
  ~StyleFonts() {
    for (cairo_scaled_font_t* f : scaled_) cairo_scaled_font_destroy(f);
  }
  // The object owns raw font pointers, so a copy would destroy them twice.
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
  // Bit 0 is condensed and bit 1 is bold, so 3 is condensed bold. This must stay the inverse of
  // index(), which relies on PrintStyle declaring condensed before bold.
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
      const double baseline = top_ + line.line * kLineHeight + kBaselineBelowLineTop;
      for (const escp::TextRun& run : line.runs) draw_run(run, baseline);
    }
    // Runs for a page without lines as well, so a blank page keeps its place in the document.
    cairo_show_page(cr_);
  }

 private:
  // Places each character by its column rather than by the font's own advances. Glyphs, clusters
  // and UTF-8 text must grow in step: a character of three UTF-8 bytes adds a cluster of 3 bytes
  // and 1 glyph. That mapping lets a PDF reader recover the text. Blanks just move x, so they
  // leave no entry in any of the three.
  void draw_run(const escp::TextRun& run, double baseline) {
    glyphs_.clear();
    clusters_.clear();
    utf8_.clear();
    const double pitch = escp::pitch_of(run.style) * kPointsPerUnit;
    double x = kLeftMargin + run.x * kPointsPerUnit;
    for (char c : run.text) {
      if (!is_blank(c)) {
        const std::string_view text = cp437_to_utf8(uint8_t(c));
        glyphs_.push_back({fonts_.glyph(run.style, uint8_t(c)), x, baseline});
        clusters_.push_back({int(text.size()), 1});
        utf8_ += text;
      }
      x += pitch;
    }
    if (glyphs_.empty()) return;
    cairo_set_scaled_font(cr_, fonts_.font(run.style));
    cairo_show_text_glyphs(cr_, utf8_.data(), int(utf8_.size()), glyphs_.data(),
                           int(glyphs_.size()), clusters_.data(), int(clusters_.size()),
                           cairo_text_cluster_flags_t(0));
  }

  cairo_t* cr_;
  const StyleFonts& fonts_;
  double top_;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
  std::string utf8_;
};

struct StreamSink {
  // Borrowed: the callback must outlive the surface that writes through this sink.
  const std::function<bool(std::string_view)>* write;
  bool failed = false;
};

// Once a write has been refused, the callback is not called again and cairo keeps getting the
// error.
cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<StreamSink*>(closure);
  if (sink->failed ||
      !(*sink->write)(std::string_view(reinterpret_cast<const char*>(data), length))) {
    sink->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// A write may take just part of the data: if 4096 of 10000 bytes go out, the loop continues with
// the other 5904. A result of 0 counts as failure, so the loop cannot spin.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

// Local time; if the conversion fails, a stamp of the same shape made of zeros takes its place.
std::string time_stamp(std::time_t when) {
  std::tm local{};
  char text[32];
  if (!::localtime_r(&when, &local) ||
      std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0)
    return "00000000-000000";
  return text;
}

// A new file in a directory that gets its name only once it is complete: an
// unnamed file where the file system has them, else a hidden temporary one.
class PendingFile {
 public:
  explicit PendingFile(const std::string& directory) : directory_(directory) {
    fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    temp_path_ = directory + "/.KV45-XXXXXX.part";
    // The call replaces the X's in place, so temp_path_ then holds the real name; 5 is the length
    // of ".part".
    fd_ = ::mkostemps(temp_path_.data(), 5, O_CLOEXEC);
    // An empty path tells the destructor that there is nothing to unlink, and publish() that the
    // file is unnamed.
    if (fd_ < 0) temp_path_.clear();
  }
  ~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    // Also right after publishing: the final name is a second hard link, so the contents stay.
    if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int fd() const { return fd_; }

  // Syncs the file and names it `stem`-N.pdf with the first N not taken.
  bool publish(const std::string& stem) {
    // Synced before linking, so that the final name does not appear ahead of the data on disk.
    if (::fsync(fd_) != 0) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int n = 1; n < 100000; ++n) {
      const std::string path = stem + "-" + std::to_string(n) + ".pdf";
      // Linking fails with EEXIST instead of replacing a file, so two jobs with the same stem get
      // different numbers. An unnamed file is reached through its /proc entry, a symbolic link
      // that must be followed.
      const int r = temp_path_.empty() ? ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(),
                                                  AT_SYMLINK_FOLLOW)
                                       : ::link(temp_path_.c_str(), path.c_str());
      if (r == 0) {
        sync_directory();
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

 private:
  void sync_directory() const {
    const int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Ignored, because the file already has its name; the sync just makes the new entry durable.
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
  }

  std::string directory_;
  std::string temp_path_;
  int fd_ = -1;
};

}  // namespace

// Exactly "a4" or "A4" selects A4; an unset variable or any other value means letter.
Paper paper_from_environment() {
  const char* value = std::getenv("KV45_PAPER");
  if (value && (value[0] == 'a' || value[0] == 'A') && value[1] == '4' && value[2] == '\0')
    return Paper::a4;
  return Paper::letter;
}

// "pdf:out" gives the directory "out", "pdf:" the current directory, and "pdf:|cmd" the command
// "cmd". A binding without the prefix gives nothing.
std::optional<PdfTarget> pdf_target(std::string_view binding) {
  constexpr std::string_view kPrefix = "pdf:";
  if (binding.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::string_view rest = binding.substr(kPrefix.size());
  if (!rest.empty() && rest.front() == '|') return PdfTarget{{}, std::string(rest.substr(1))};
  return PdfTarget{rest.empty() ? "." : std::string(rest), {}};
}

// Creates missing directories as a side effect. The creation error is ignored, since the checks
// after it decide. A command is accepted without being tried.
bool pdf_target_ready(const PdfTarget& target) {
  if (!target.command.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(target.directory, ec);
  return std::filesystem::is_directory(target.directory, ec) &&
         ::access(target.directory.c_str(), W_OK | X_OK) == 0;
}

// Returns the page count, where 0 is still a success. On failure the callback may already have
// received part of a PDF, so the caller must discard it.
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
  const int pages = escp::lay_out_pages(job, [&](const escp::Page& page) {
    // After a cairo error the layout runs on, but nothing more is drawn.
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) drawer.draw(page);
  });
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing flushes the rest of the PDF through the sink, so a write can still fail here; the
  // status has to be read afterwards, and the sink must still exist.
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!drawn || !finished || sink.failed) return std::nullopt;
  return pages;
}

bool print_pdf_to_directory(std::string_view job, const std::string& directory, Paper paper,
                            std::time_t when) {
  if (!pdf_target_ready({directory, {}})) return false;
  PendingFile file(directory);
  if (file.fd() < 0) return false;
  const std::optional<int> pages = render_pdf(
      job, paper, [&file](std::string_view bytes) { return write_all(file.fd(), bytes); });
  if (!pages) return false;
  // Returning without publishing lets the pending file disappear.
  if (*pages == 0) return true;  // nothing on paper, nothing to keep
  return file.publish(directory + "/KV45-" + time_stamp(when));
}

// Prefers a file in memory and falls back to an unnamed one in /tmp. The caller closes the
// descriptor; -1 means that neither could be made.
int open_pdf_spool() {
  int fd = ::memfd_create("kv45-print-job", MFD_CLOEXEC);
  if (fd < 0) fd = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  return fd;
}

// Reads from offset 0 with pread, so the position left by the writer neither matters nor changes.
// If the file shrinks after its size was taken, the early end gives nothing rather than a short
// job.
std::optional<std::string> read_pdf_spool(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string bytes(std::size_t(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += std::size_t(n);
  }
  return bytes;
}

}  // namespace kv

#ifdef __SANITIZE_ADDRESS__
// fontconfig leaks a few bytes once per process while it reads its
// configuration; the leak checker is told so, and stays on for the rest.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
