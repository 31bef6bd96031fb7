#pragma once
// Scenarios of keys in and a screen out: the keys are written as text, the
// program runs on the scripted host until it waits with every key used, and
// the screen it shows then is the scenario's screen.

#include <functional>
#include <optional>
#include <string_view>

#include "support/scripted_host.h"

namespace kv::test {

// Queues keys written as text: each character is one key, and a name in
// angle brackets is a key of its own: <Enter>, <Esc>, <BS>, <Tab>, <F1> to
// <F10>, <Up>, <Down>, <Left>, <Right>, <Home>, <End>, <PgUp>, <PgDn>,
// <Ins>, <Del>, <Click> (the left mouse button) and <lt> for "<" itself.
// An unknown name throws std::invalid_argument.
void type_keys(ScriptedHost& host, std::string_view keys);

// When the screen is taken once every key has been used.
enum class ShotAt {
  wait,   // the program waits for input or for a time
  pause,  // the program pauses to show a message, or waits
};

// Queues the keys and runs `program` until it waits (or pauses) with no key
// left; the screen then shown is the result. Empty when the program ended
// first (an exit, a program switch) or asked for input more than
// `input_budget` times.
std::optional<ScreenImage> screen_after_keys(ScriptedHost& host, std::string_view keys,
                                             const std::function<void()>& program,
                                             ShotAt at = ShotAt::wait,
                                             long input_budget = 1'000'000);

}  // namespace kv::test
