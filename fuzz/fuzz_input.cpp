/*
 * Prepares the process and its input for the fuzz targets. LLVMFuzzerInitialize rewrites the
 * command line while the process is still in its starting directory, because InTempDir later moves
 * it elsewhere and relative paths would then miss. Inside the temporary directory put_file and
 * file_bytes exchange data files with the code being tested, while split_parts and queue_keys turn
 * raw bytes into parts and key presses.
 */
#include "fuzz_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ui/console.h"

namespace kv::fuzz {

std::vector<std::string_view> split_parts(std::string_view data) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = data.find(kPartSeparator);
    // Without a further separator `at` is npos and substr takes the whole rest, so empty input
    // still gives one empty part. The views point into `data`, which must outlive them.
    parts.push_back(data.substr(0, at));
    if (at == std::string_view::npos) return parts;
    data.remove_prefix(at + kPartSeparator.size());
  }
}

std::optional<std::string_view> part(const std::vector<std::string_view>& parts, std::size_t i) {
  if (i >= parts.size()) return std::nullopt;
  return parts[i];
}

namespace {

// The run's own directory, made the first time and removed at the exit.
const std::string& temp_dir() {
  // Every InTempDir of the process uses this same directory, so files one run leaves are there for
  // the next until put_file replaces or removes them.
  static const struct Dir {
    std::string path;
    Dir() {
      std::string name = std::filesystem::temp_directory_path() / "kv-fuzz-XXXXXX";
      if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp");
      path = name;
    }
    ~Dir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } dir;
  return dir.path;
}

// libFuzzer's options that name a file or directory.
constexpr std::string_view kPathOptions[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                             "-merge_control_file=", "-features_dir="};

std::string absolute(std::string_view path) {
  if (path.empty() || path[0] == '/') return std::string(path);
  return (std::filesystem::current_path() / path).string();
}

std::string absolute_argument(std::string_view arg) {
  for (std::string_view option : kPathOptions)
    if (arg.substr(0, option.size()) == option) {
      const std::string path = absolute(arg.substr(option.size()));
      // A prefix that names a directory keeps its closing slash.
      return std::string(option) + path + (arg.back() == '/' && path.back() != '/' ? "/" : "");
    }
  // Other options pass unchanged; an argument without a leading dash is taken as a path. Started
  // in /work, "corpus" becomes "/work/corpus".
  if (!arg.empty() && arg[0] == '-') return std::string(arg);
  return absolute(arg);
}

}  // namespace

InTempDir::InTempDir() : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (previous_ < 0 || ::chdir(temp_dir().c_str()) != 0) throw std::runtime_error("chdir");
}

InTempDir::~InTempDir() {
  // A destructor must not throw, and going on in the wrong directory would misplace later relative
  // paths.
  if (::fchdir(previous_) != 0) std::abort();
  ::close(previous_);
}

}  // namespace kv::fuzz

// Paths on the command line are made absolute, and a crash input lands where
// the run started, whatever directory the target works in when it crashes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Static, because libFuzzer keeps using these strings and pointers after the function returns.
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  bool prefix = false;
  for (int i = 1; i < *argc; ++i) {
    const std::string_view arg((*argv)[i]);
    args.push_back(kv::fuzz::absolute_argument(arg));
    prefix = prefix || arg.rfind("-artifact_prefix=", 0) == 0;
  }
  if (!prefix) args.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
  pointers.push_back((*argv)[0]);  // libFuzzer wants its own argv[0]
  // Pointers are taken only once `args` is complete: a later push_back could move the strings and
  // leave them dangling.
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  *argc = int(pointers.size() - 1);
  *argv = pointers.data();
  return 0;
}

namespace kv::fuzz {

void put_file(const char* name, std::optional<std::string_view> bytes) {
  if (!bytes) {
    std::error_code ec;
    std::filesystem::remove(name, ec);
    return;
  }
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes->data(), std::streamsize(bytes->size()));
}

std::string file_bytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void queue_keys(test::ScriptedHost& host, std::string_view script, std::size_t limit) {
  std::size_t keys = 0;
  // Bytes 'A', 0, 59 queue two keys, 'A' and extended 59, since the pair counts once towards
  // `limit`. A zero as the last byte queues nothing.
  for (std::size_t i = 0; i < script.size() && keys < limit; ++i, ++keys) {
    if (script[i] != '\0') {
      host.press(std::string(1, script[i]));
    } else if (i + 1 < script.size()) {
      const uint8_t scan = uint8_t(script[++i]);
      if (scan == 0 || scan == 0xFF)
        host.click();
      else
        host.press(key::extended(scan));
    }
  }
}

}  // namespace kv::fuzz
