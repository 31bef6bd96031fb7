#pragma once
// Runs a test inside a fresh temporary working directory.

#include <string>

namespace kv::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file of exactly these bytes.
  void write(const std::string& name, const std::string& bytes) const;
  // The file's bytes, or "" when it is missing.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace kv::test
