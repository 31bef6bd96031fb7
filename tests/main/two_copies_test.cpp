// Two copies of the program running in one directory: each hand-off reaches
// the next program of its own copy, whatever the other copy wrote to the
// hand-off files meanwhile. The copies are two hosts in this process, their
// steps interleaved as the tables say.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/handoff_files.h"
#include "main/compat_handoff.h"
#include "main/main_menu.h"
#include "modules/module_guard.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::ProgramSwitched;
using test::ScriptedHost;
using test::TempDir;

// One running copy: its host, and the program on it now.
struct Copy {
  ScriptedHost host;
  std::unique_ptr<Console> console = std::make_unique<Console>(host);
  std::unique_ptr<PrintChannel> printer = std::make_unique<PrintChannel>(host);
  std::optional<ProgramSwitched> switched;

  // The program switched to starts on what was handed over.
  void start_next() {
    host.inherited = switched->state;
    console = std::make_unique<Console>(host);
    printer = std::make_unique<PrintChannel>(host);
  }
};

// KV45's menu key C: COMPAT.DAT armed and KV45MOD3 started.
void press_c(Copy& copy) {
  MainProgram program(*copy.console, *copy.printer);
  copy.host.type("c");
  ASSERT_EQ(redraw_main_menu(program), Step::compatibility);
  try {
    compat_handoff(program);
  } catch (const ProgramSwitched& s) {
    copy.switched = s;
  }
  ASSERT_TRUE(copy.switched);
  EXPECT_EQ(copy.switched->program, "KV45MOD3");
}

// KV45MOD3's start guard; true when it let the module run.
bool module_starts(Copy& copy) {
  copy.start_next();
  try {
    check_started_by_main(*copy.console);
    return true;
  } catch (const StartRefused&) {
    return false;
  }
}

TEST(TwoCopies, EachComparisonModuleIsLetInByItsOwnCopy) {
  // The steps of copies A (0) and B (1): K arms the token, M starts the module.
  const char* const orders[] = {
      "A:K B:K A:M B:M",
      "A:K B:K B:M A:M",
      "A:K A:M B:K B:M",
      "B:K A:K A:M B:M",
  };
  for (const char* order : orders) {
    SCOPED_TRACE(order);
    TempDir dir;
    Copy copies[2];
    const std::string steps = order;
    for (std::size_t at = 0; at < steps.size(); at += 4) {
      Copy& copy = copies[steps[at] - 'A'];
      if (steps[at + 2] == 'K')
        press_c(copy);
      else
        EXPECT_TRUE(module_starts(copy)) << "copy " << steps[at];
    }
    // The token is used up: the module started by hand is refused.
    ScriptedHost by_hand;
    Console con(by_hand);
    EXPECT_THROW(check_started_by_main(con), StartRefused);
  }
}

}  // namespace
}  // namespace kv
