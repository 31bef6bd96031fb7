/*
 * Makes a uniquely named directory the working directory of the process, and on destruction goes
 * back and deletes it. The working directory is shared by the whole process, so nested objects
 * must end in reverse order of creation.
 */
#include "support/temp_dir.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kv::test {

TempDir::TempDir() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) throw std::runtime_error("getcwd");
  previous_ = buf;
  std::string tmpl = std::filesystem::temp_directory_path() / "kv-test-XXXXXX";
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
  // mkdtemp fills in the six X's inside tmpl, so the path is taken afterwards.
  path_ = tmpl;
  if (::chdir(path_.c_str()) != 0) throw std::runtime_error("chdir");
}

TempDir::~TempDir() {
  if (::chdir(previous_.c_str()) != 0) return;
  std::error_code ec;
  // Removal needs the owner's permissions back if a test took them away.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::exists(const std::string& name) const {
  return std::filesystem::exists(path_ + "/" + name);
}

}  // namespace kv::test
