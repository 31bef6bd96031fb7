#pragma once
// What the fuzz targets share: an input cut into parts, a private working
// directory for the data files, key scripts for the scripted host, and a
// check that stops the run with a message when a property does not hold.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scripted_host.h"

namespace kv::fuzz {

// The parts of an input, separated by this line.
inline constexpr std::string_view kPartSeparator = "\n==\n";
std::vector<std::string_view> split_parts(std::string_view data);
// Part i, or nothing when the input has fewer parts.
std::optional<std::string_view> part(const std::vector<std::string_view>& parts, std::size_t i);

// For its lifetime, the process works in a temporary directory of its own
// (made the first time), so the data files of every run stay apart from the
// files of the user and of other workers.
class InTempDir {
 public:
  InTempDir();
  ~InTempDir();
  InTempDir(const InTempDir&) = delete;
  InTempDir& operator=(const InTempDir&) = delete;

 private:
  int previous_;
};
// Writes a data file of exactly these bytes, or removes it for nothing.
void put_file(const char* name, std::optional<std::string_view> bytes);
// The file's bytes ("" when it is missing).
std::string file_bytes(const char* name);

// Queues at most `limit` keys: each byte is a key, a zero byte and the byte
// after it an extended key (0 and 255: a mouse click).
void queue_keys(test::ScriptedHost& host, std::string_view script, std::size_t limit);

[[noreturn]] inline void failed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace kv::fuzz

#define KV_FUZZ_CHECK(condition) \
  ((condition) ? void(0) : ::kv::fuzz::failed(#condition, __FILE__, __LINE__))

// The libFuzzer entry point each target defines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
// Defined once for all targets (fuzz_input.cpp).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
