/*
 * Packs what one program leaves for the next into a flat byte string and unpacks it after the
 * exec. On the leaving side the bytes from encode_handover go into the file made by
 * make_handover_file, whose descriptor number exec_sibling puts in the environment; on the
 * arriving side take_inherited_handover loads that file and passes it to decode_handover. The two
 * coders must change together, since the layout is only their shared order: magic, sized state,
 * three bytes per cell, sized terminal mode.
 */
#include "platform/program_switch.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/descriptor_write.h"

namespace kv {

namespace {

constexpr char kMagic[4] = {'K', 'V', 'H', '1'};
// Checked on reading, before memory is set aside for the file's bytes.
constexpr std::size_t kMaxHandover = 1 << 20;

// Least significant byte first on every machine: 258 goes out as 02 01 00 00.
void put_u32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// Reads from a byte string, failing once past its end.
struct Reader {
  std::string_view s;
  std::size_t at = 0;
  bool ok = true;
  // A short read clears ok for good and leaves `at` in place, so several reads can share one
  // check, and `at` never passes the end, which keeps the subtraction from wrapping.
  std::string_view take(std::size_t n) {
    if (!ok || s.size() - at < n) {
      ok = false;
      return {};
    }
    at += n;
    return s.substr(at - n, n);
  }
  // Gives 0 after a failed take; only ok tells that from a stored zero.
  uint32_t u32() {
    const std::string_view b = take(4);
    uint32_t v = 0;
    for (std::size_t i = 0; i < b.size(); ++i) v |= uint32_t(uint8_t(b[i])) << (8 * i);
    return v;
  }
};

std::optional<std::string> read_file(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > off_t(kMaxHandover))
    return std::nullopt;
  std::string bytes(std::size_t(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
    if (n < 0 && errno == EINTR) continue;
    // An end of file before the size fstat gave counts as failure too.
    if (n <= 0) return std::nullopt;
    done += std::size_t(n);
  }
  return bytes;
}

}  // namespace

std::string encode_handover(const Handover& h) {
  std::string s(kMagic, sizeof kMagic);
  put_u32(s, uint32_t(h.state.size()));
  s += h.state;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = h.shadow.cells[r][c];
      s += char(cell.ch);
      // Foreground in bits 0 to 3, blinking in bit 4, known in bit 5: a known, blinking cell in
      // colour 14 gives 0x3E.
      s += char((cell.fg & 15) | (cell.blink ? 0x10 : 0) | (h.shadow.known[r][c] ? 0x20 : 0));
      s += char(cell.bg & 7);
    }
  if (h.original_mode) {
    put_u32(s, uint32_t(sizeof(termios)));
    s.append(reinterpret_cast<const char*>(&*h.original_mode), sizeof(termios));
  } else {
    put_u32(s, 0);
  }
  return s;
}

std::optional<Handover> decode_handover(std::string_view bytes) {
  Reader in{bytes};
  if (in.take(sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) return std::nullopt;
  Handover h;
  const uint32_t state_size = in.u32();
  h.state = std::string(in.take(state_size));
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const std::string_view b = in.take(3);
      // Must come before b is indexed, as a failed take returns an empty view; it also catches a
      // state size larger than the input.
      if (!in.ok) return std::nullopt;
      const uint8_t attr = uint8_t(b[1]);
      h.shadow.cells[r][c] =
          Cell{uint8_t(b[0]), uint8_t(attr & 15), uint8_t(uint8_t(b[2]) & 7), (attr & 0x10) != 0};
      h.shadow.known[r][c] = (attr & 0x20) != 0;
    }
  const uint32_t mode_size = in.u32();
  if (mode_size == sizeof(termios)) {
    termios t;
    const std::string_view b = in.take(sizeof t);
    if (in.ok) {
      std::memcpy(&t, b.data(), sizeof t);
      h.original_mode = t;
    }
  } else if (mode_size != 0) {
    return std::nullopt;
  }
  // Bytes left over are refused as well as missing ones.
  if (!in.ok || in.at != bytes.size()) return std::nullopt;
  return h;
}

bool is_plain_program_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

int make_handover_file(std::string_view bytes) {
  // Without the close-on-exec flag, so that the descriptor survives execv.
  int fd = memfd_create("kv45-handover", 0);
  if (fd < 0) fd = open("/tmp", O_TMPFILE | O_RDWR, 0600);  // unnamed, like the memory file
  if (fd < 0) return -1;
  if (write_all(fd, bytes) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::optional<Handover> take_inherited_handover() {
  const char* value = std::getenv(kHandoverVariable);
  if (!value) return std::nullopt;
  // Copied first, because unsetenv may invalidate the pointer from getenv.
  const std::string text = value;
  unsetenv(kHandoverVariable);
  int fd = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fd);
  // The whole text must be a number above 2: "7x" and the standard streams are refused.
  if (ec != std::errc() || end != text.data() + text.size() || fd <= STDERR_FILENO)
    return std::nullopt;
  const std::optional<std::string> bytes = read_file(fd);
  if (!bytes) return std::nullopt;
  std::optional<Handover> h = decode_handover(*bytes);
  if (h) close(fd);  // only a file that is plainly ours
  return h;
}

std::string executable_directory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  // readlink writes no terminating NUL, so the length comes from n.
  std::string dir(path, std::size_t(n));
  const std::size_t slash = dir.rfind('/');
  if (slash == std::string::npos) return {};
  // "/opt/a" becomes "/opt", but "/a" keeps its slash.
  dir.erase(slash == 0 ? 1 : slash);
  return dir;
}

bool exec_sibling(const std::string& directory, const std::string& name, int handover_fd) {
  if (directory.empty() || !is_plain_program_name(name)) {
    errno = EINVAL;
    return false;
  }
  const std::string path = (directory.back() == '/' ? directory : directory + "/") + name;
  if (setenv(kHandoverVariable, std::to_string(handover_fd).c_str(), 1) != 0) return false;
  char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
  execv(path.c_str(), argv);
  // Reached only when execv failed; unsetenv could overwrite its errno.
  const int error = errno;
  unsetenv(kHandoverVariable);
  errno = error;
  return false;
}

}  // namespace kv
