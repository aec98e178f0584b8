#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace bke {

TempDir::TempDir() {
  // A name of its own, made only when it did not exist (as mkdtemp does,
  // which Windows lacks).
  std::random_device device;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::string candidate = ::testing::TempDir() + "bke_test_" + std::to_string(device());
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
  }
  if (path_.empty()) ADD_FAILURE() << "no temporary directory could be made";
  ::chmod(path_.c_str(), 0755);
}

TempDir::~TempDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Read-only entries of a test must not stop the clean-up.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::string p = *this / name;
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

long SizeOf(const std::string& path) { return static_cast<long>(std::filesystem::file_size(path)); }

}  // namespace bke
