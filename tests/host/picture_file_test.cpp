#include "host/common/picture_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bke {
namespace {

TEST(ClaimPictureFile, TakesTheFirstFreeNumberAndNeverOverwrites) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("bke-picture-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "bke-0001.png") << "keep";
  std::ofstream(dir / "bke-0003.png") << "keep";
  EXPECT_EQ(ClaimPictureFile(dir.string()), (dir / "bke-0002.png").string());
  EXPECT_EQ(ClaimPictureFile(dir.string()), (dir / "bke-0004.png").string());
  std::ifstream kept(dir / "bke-0001.png");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(ClaimPictureFile((dir / "missing").string()), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bke
