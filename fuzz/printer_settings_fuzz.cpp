// PRNTPORT.DAT and TYPESTYL.DAT of any bytes (or missing). Input: the port
// file, then the style file after the part separator. Properties: the
// setting is byte 1 of the file; the port is 1 to 3 as the port code says;
// the printer set-up sends exactly the style's bytes to that port; writing
// a setting changes byte 1 alone.

#include <string>

#include "core/printer_settings.h"
#include "fuzz_input.h"
#include "support/scripted_host.h"
#include "ui/print_channel.h"
#include "ui/printer_ready.h"

namespace {

using namespace kv;

char first_byte(std::optional<std::string_view> bytes) {
  return bytes && !bytes->empty() ? (*bytes)[0] : '\0';
}

int port_of(char code) {
  return code == '2' ? 2 : code == '3' ? 3 : 1;
}

void check_write(const char* file, std::optional<std::string_view> bytes, char code) {
  write_setting(file, code);
  std::string after(bytes.value_or(""));
  if (after.size() < 128) after.resize(128, '\0');
  after[0] = code;
  KV_FUZZ_CHECK(fuzz::file_bytes(file) == after);
  KV_FUZZ_CHECK(read_setting(file) == code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InTempDir in_temp_dir;
  const auto parts = fuzz::split_parts({reinterpret_cast<const char*>(data), size});
  const auto port_file = size == 0 ? std::nullopt : fuzz::part(parts, 0);
  const auto style_file = fuzz::part(parts, 1);
  fuzz::put_file(kPortFile, port_file);
  fuzz::put_file(kStyleFile, style_file);

  const char port_code = first_byte(port_file), style_code = first_byte(style_file);
  KV_FUZZ_CHECK(read_setting(kPortFile) == port_code);
  KV_FUZZ_CHECK(read_setting(kStyleFile) == style_code);
  KV_FUZZ_CHECK(selected_port() == port_of(port_code));

  test::ScriptedHost host;
  PrintChannel printer(host);
  const bool single_sheet = prepare_printer(printer);
  printer.flush();
  KV_FUZZ_CHECK(single_sheet == (style_code == '4'));
  KV_FUZZ_CHECK(printer.port() == port_of(port_code));
  const std::string_view sent = print_style(style_code).bytes;
  std::size_t sent_anywhere = 0;
  for (const auto& [port, bytes] : host.printed) sent_anywhere += bytes.size();
  KV_FUZZ_CHECK(sent_anywhere == sent.size());
  KV_FUZZ_CHECK(host.printed[printer.port()] == sent);

  check_write(kPortFile, port_file, style_code);
  check_write(kStyleFile, style_file, port_code);
  return 0;
}
