#pragma once
// Whole-screen captures kept as text fixtures in tests/golden/<name>.txt:
// the characters, the foreground and the background of every cell, each as
// 25 rows between bars, so a diff points at the row and column that changed.
// KV_UPDATE_GOLDENS=1 writes the fixtures from the screens made now.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace kv::test {

// The fixture text of a screen: a header line naming it, the cursor, then
// the text, foreground and background layers.
std::string golden_text(const ScreenImage& screen, const std::string& name);

// Passes when the screen matches tests/golden/<name>.txt; otherwise the
// failure shows each differing row with its columns marked, and the screen
// made now is written to golden-actual/<name>.txt in the build directory.
::testing::AssertionResult matches_golden(const ScreenImage& screen, const std::string& name);

// Every stored screen, read back from its fixture, by name.
std::vector<std::pair<std::string, ScreenImage>> golden_screens();

}  // namespace kv::test
