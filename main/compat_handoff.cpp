/*
 * Saves what COMPAT.DAT held, writes the armed token over it, draws the waiting box and switches
 * to the other program; if the switch fails, the saved state goes back and the menu gets a notice.
 */
#include "main/compat_handoff.h"

#include <filesystem>
#include <optional>

#include "core/handoff_files.h"
#include "ui/program_handover.h"
#include "ui/window_box.h"

namespace kv {

namespace {

constexpr char kArmed = '1';
constexpr ScreenText kPleaseWait{13, 35, "Please Wait"};
constexpr const char* kModule = "KV45MOD3";

// COMPAT.DAT before the token is armed: missing, empty, or its token.
struct CompatFileBefore {
  bool exists = false;
  std::optional<char> token;
};

CompatFileBefore look_at_compat_file() {
  std::error_code ec;
  CompatFileBefore before;
  before.exists = std::filesystem::exists(kCompatFile, ec);
  // An empty file leaves the token unset, which put_back tells apart from a missing file by the
  // exists flag.
  if (before.exists && std::filesystem::file_size(kCompatFile, ec) > 0 && !ec)
    before.token = read_compat_token();
  return before;
}

// A module that was never started must not leave its permission behind.
void put_back(const CompatFileBefore& before) {
  std::error_code ec;
  if (!before.exists)
    std::filesystem::remove(kCompatFile, ec);
  else if (!before.token)
    std::filesystem::resize_file(kCompatFile, 0, ec);
  else
    write_compat_token(*before.token);
}

}  // namespace

Step compat_handoff(MainProgram& program) {
  Console& con = program.console;
  // Must come before the write below, which would replace the token to be restored.
  const CompatFileBefore before = look_at_compat_file();
  write_compat_token(kArmed);
  window_box(con, "", 2, 11, 24, 15, 55, box_attribute(con, palette::compat_handoff_box),
             box_border::double_across, -box_shadow::lower_right, box_sound::chirp);
  con.at(palette::please_wait, kPleaseWait);
  try {
    // A successful switch does not come back here, so only the catch returns a step.
    switch_to_program(con, program.printer, kModule, Handoff{std::nullopt, kArmed});
  } catch (const ProgramSwitchFailed& failed) {
    program.menu_notice = failed.program + " cannot be started: " + failed.reason;
    put_back(before);
    return Step::redraw_main_menu;
  }
}

}  // namespace kv
