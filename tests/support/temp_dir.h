// A fresh directory for the files of one test, removed with everything in it
// afterwards. Open to every user, so that a test can also work in it as an
// ordinary user (see as_ordinary_user.h).
#pragma once

#include <string>

namespace bke {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes `bytes` into the file `name` and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

bool FileExists(const std::string& path);
long SizeOf(const std::string& path);

}  // namespace bke
