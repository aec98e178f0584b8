#include "host/desktop/small_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "support/temp_dir.h"

namespace bke {
namespace {

using Status = SmallFile::Status;

// Whatever lies at the name, the read ends at once: a FIFO with no writer,
// a device that never ends, a file too large to be a settings file.
TEST(ReadSmallFile, ReadsOnlyASmallRegularFileAndNeverWaits) {
  TempDir dir;
  dir.Write("settings", "mute = 1\n");
  dir.Write("empty", "");
  dir.Write("at-limit", std::string(100, 'x'));
  dir.Write("past-limit", std::string(101, 'x'));
  ::mkdir((dir / "directory").c_str(), 0755);
  ::mkfifo((dir / "fifo").c_str(), 0644);
  ::symlink("/dev/zero", (dir / "zero").c_str());
  ::symlink("settings", (dir / "link").c_str());
  ::symlink("nowhere", (dir / "dangling").c_str());
  struct Case {
    const char* name;
    Status status;
    const char* text;
    const char* error;
  } cases[] = {
      {"settings", Status::kRead, "mute = 1\n", ""},
      {"empty", Status::kRead, "", ""},
      {"at-limit", Status::kRead, nullptr, ""},
      {"link", Status::kRead, "mute = 1\n", ""},  // a symlink to a file is that file
      {"missing", Status::kMissing, "", ""},
      {"dangling", Status::kMissing, "", ""},
      {"past-limit", Status::kUnreadable, "", "larger than 100 bytes"},
      {"directory", Status::kUnreadable, "", "not a plain file"},
      {"fifo", Status::kUnreadable, "", "not a plain file"},
      {"zero", Status::kUnreadable, "", "not a plain file"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const SmallFile file = ReadSmallFile(dir / c.name, 100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
    EXPECT_EQ(file.status, c.status) << c.name;
    EXPECT_EQ(file.text, c.text ? c.text : std::string(100, 'x')) << c.name;
    EXPECT_EQ(file.error, c.error) << c.name;
  }
}

TEST(ReadSmallFile, TheDefaultLimitIsSixtyFourKilobytes) {
  TempDir dir;
  EXPECT_EQ(ReadSmallFile(dir.Write("a", std::string(65536, '#'))).status, Status::kRead);
  EXPECT_EQ(ReadSmallFile(dir.Write("b", std::string(65537, '#'))).status, Status::kUnreadable);
}

}  // namespace
}  // namespace bke
