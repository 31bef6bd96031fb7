#include "chartdraw/picture_output.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <string>

#include "chartdraw/chart_drawing.h"

namespace kv {

namespace {

cairo_status_t to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t to_writer(void* closure, const unsigned char* data, unsigned int length) {
  const auto& write = *static_cast<const std::function<bool(std::string_view)>*>(closure);
  return write({reinterpret_cast<const char*>(data), length}) ? CAIRO_STATUS_SUCCESS
                                                              : CAIRO_STATUS_WRITE_ERROR;
}

std::string xml_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

bool drawn(cairo_surface_t* surface, const ChartFeed& feed) {
  cairo_t* cr = cairo_create(surface);
  draw_chart(cr, feed);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  return ok;
}

// The title and the description become the first children of the root.
bool with_title(std::string& svg, const ChartFeed& feed) {
  const std::size_t root = svg.find("<svg");
  const std::size_t end = root == std::string::npos ? root : svg.find('>', root);
  if (end == std::string::npos) return false;
  svg.insert(end + 1, "\n<title>" + xml_text(feed.title) + "</title>\n<desc>" +
                          xml_text(feed.description) + "</desc>");
  return true;
}

bool write_svg(const ChartFeed& feed, const std::function<bool(std::string_view)>& write) {
  std::string svg;
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(to_string, &svg, feed.width, feed.height);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  bool ok = drawn(surface, feed);
  cairo_surface_finish(surface);
  ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok && with_title(svg, feed) && write(svg);
}

bool write_png(const ChartFeed& feed, const std::function<bool(std::string_view)>& write) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, feed.width, feed.height);
  bool ok = drawn(surface, feed);
  ok = ok && cairo_surface_write_to_png_stream(
                 surface, to_writer, const_cast<void*>(static_cast<const void*>(&write))) ==
                 CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

bool write_picture(const ChartFeed& feed, const std::function<bool(std::string_view)>& write) {
  return feed.kind == PictureKind::svg ? write_svg(feed, write) : write_png(feed, write);
}

}  // namespace kv

#ifdef __SANITIZE_ADDRESS__
// fontconfig, which cairo's text asks for the sans-serif face, leaks a few
// bytes once per process while it reads its configuration; the leak checker
// is told so, and stays on for the rest. It keeps quiet about it, since the
// program's error output is a one-line message.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
