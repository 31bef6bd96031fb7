#pragma once
// Runs part of a test in a child process: for process-wide limits (a file
// size limit standing in for a full disk) and for file permissions, which a
// test run as root would otherwise ignore.

#include <functional>
#include <string>

namespace kv::test {

enum class ChildUser {
  same,      // the test's own user
  ordinary,  // nobody, when the test runs as root
};

// Runs `body` in a child process and returns the text it returned; the
// child ends without running destructors.
std::string run_in_child(const std::function<std::string()>& body,
                         ChildUser user = ChildUser::same);

}  // namespace kv::test
