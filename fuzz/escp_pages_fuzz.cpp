// What kv45-pdfprint reads: any bytes as an ESC/P print job, laid out into
// pages. Properties: every escape sequence ends within the job; the pages
// handed over are the pages counted; each page's lines stand in order within
// the 66-line form; each run starts within the 8-inch line and holds only
// printable characters and never passes the line's end; a
// page holds no more characters than the job has bytes, so the memory a job
// takes stays within a small multiple of its size.

#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "platform/escp_page_model.h"

namespace {

using namespace kv;

void check_page(const escp::Page& page, std::size_t job_size) {
  int previous_line = -1;
  std::size_t characters = 0;
  for (const escp::PageLine& line : page.lines) {
    KV_FUZZ_CHECK(line.line > previous_line);
    KV_FUZZ_CHECK(line.line >= 0 && line.line < escp::kLinesPerPage);
    previous_line = line.line;
    for (const escp::TextRun& run : line.runs) {
      KV_FUZZ_CHECK(run.x >= 0 && run.x < escp::kLineWidth);
      KV_FUZZ_CHECK(!run.text.empty());
      const long end = run.x + long(run.text.size()) * escp::pitch_of(run.style);
      KV_FUZZ_CHECK(end <= escp::kLineWidth);
      for (char c : run.text) {
        const auto b = uint8_t(c);
        KV_FUZZ_CHECK(b >= 0x20 && b != 0x7F);
      }
      characters += run.text.size();
    }
  }
  KV_FUZZ_CHECK(characters <= job_size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view job(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = job.find('\x1b'); at != std::string_view::npos;
       at = job.find('\x1b', at + 1)) {
    const std::size_t length = escp::escape_sequence_length(job.substr(at));
    KV_FUZZ_CHECK(length >= 1 && length <= job.size() - at);
  }
  int handed = 0;
  const int pages = escp::lay_out_pages(job, [&](const escp::Page& page) {
    ++handed;
    check_page(page, size);
  });
  KV_FUZZ_CHECK(pages == handed);
  KV_FUZZ_CHECK(std::size_t(pages) <= size + 1);
  return 0;
}
