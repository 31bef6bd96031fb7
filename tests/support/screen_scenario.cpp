/*
 * Queues a script of keys on a host, runs a program and returns the screen shown when the keys run
 * out. The hooks set by screen_after_keys throw Idle to break out of the program at that point. A
 * program that returns, switches or reaches the end of the script first gives no screen.
 */
#include "support/screen_scenario.h"

#include <stdexcept>
#include <string>

#include "ui/console.h"

namespace kv::test {

namespace {

struct NamedKey {
  std::string_view name;
  std::string key;
};

// A bare '<' opens a key name, so the script writes <lt> to type that character.
const NamedKey kNamedKeys[] = {
    {"Enter", key::enter},
    {"Esc", key::esc},
    {"BS", key::backspace},
    {"Tab", "\t"},
    {"F1", key::extended(59)},
    {"F2", key::extended(60)},
    {"F3", key::extended(61)},
    {"F4", key::extended(62)},
    {"F5", key::extended(63)},
    {"F6", key::extended(64)},
    {"F7", key::extended(65)},
    {"F8", key::extended(66)},
    {"F9", key::extended(67)},
    {"F10", key::f10},
    {"Home", key::extended(71)},
    {"Up", key::extended(72)},
    {"PgUp", key::extended(73)},
    {"Left", key::extended(75)},
    {"Right", key::extended(77)},
    {"End", key::extended(79)},
    {"Down", key::extended(80)},
    {"PgDn", key::extended(81)},
    {"Ins", key::extended(82)},
    {"Del", key::extended(83)},
    {"lt", "<"},
};

// Stops the run when the program waits with no key left.
struct Idle {};

}  // namespace

void type_keys(ScriptedHost& host, std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '<') {
      host.type(std::string(1, keys[i]));
      continue;
    }
    const std::size_t end = keys.find('>', i);
    if (end == std::string_view::npos)
      throw std::invalid_argument("unclosed key name in: " + std::string(keys));
    const std::string_view name = keys.substr(i + 1, end - i - 1);
    // Leaves i on the '>', which the loop's increment then passes.
    i = end;
    // A click goes through its own call on the host, so it is handled before the key table.
    if (name == "Click") {
      host.click();
      continue;
    }
    bool known = false;
    for (const NamedKey& k : kNamedKeys)
      if (k.name == name) {
        host.press(k.key);
        known = true;
      }
    if (!known) throw std::invalid_argument("unknown key name <" + std::string(name) + ">");
  }
}

std::optional<ScreenImage> screen_after_keys(ScriptedHost& host, std::string_view keys,
                                             const std::function<void()>& program, ShotAt at,
                                             long input_budget) {
  type_keys(host, keys);
  host.input_budget = input_budget;
  host.on_idle = [] { throw Idle{}; };
  // With ShotAt::pause a pause also ends the run, but only once all queued input is used up;
  // earlier pauses go on.
  if (at == ShotAt::pause)
    host.on_pause = [&host] {
      if (host.pending_inputs() == 0) throw Idle{};
    };
  std::optional<ScreenImage> screen;
  try {
    program();
  } catch (const Idle&) {
    screen = host.shown;
  } catch (const ScriptEnded&) {
  } catch (const ProgramSwitched&) {
  }
  // Clears the hooks so that later use of the host cannot throw Idle, which code outside this file
  // has no name to catch.
  host.on_idle = nullptr;
  host.on_pause = nullptr;
  host.input_budget = -1;
  return screen;
}

}  // namespace kv::test
