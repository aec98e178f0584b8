/*
 * Checks the two steps of saving a picture: ClaimPictureFile creates the first free numbered file
 * and returns its path and open descriptor, and WritePictureFile then writes through that
 * descriptor. Claiming first reserves the name, so two claims in a row get different files even
 * before either is written. A failure at either step is reported in the error field of
 * PictureFile.
 */
#include "host/desktop/picture_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fcntl.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace bke {
namespace {

// Gives an empty string for a file that cannot be opened.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Longer than the 100-byte limit set further down, so that write cannot complete. The tests look
// at its size, not at its content.
const std::vector<uint8_t> kPicture(1000, 0x89);

TEST(ClaimPictureFile, TakesTheFirstFreeNumberAndNeverOverwrites) {
  TempDir dir;
  dir.Write("bke-0001.png", "keep");
  dir.Write("bke-0003.png", "keep");
  PictureFile second = ClaimPictureFile(dir.path());
  EXPECT_EQ(second.path, dir / "bke-0002.png");
  // Number 2 was free but is now held by the first claim, although nothing has been written to it;
  // 3 exists already, so the next is 4.
  PictureFile fourth = ClaimPictureFile(dir.path());
  EXPECT_EQ(fourth.path, dir / "bke-0004.png");
  EXPECT_TRUE(WritePictureFile(second, kPicture));
  EXPECT_TRUE(WritePictureFile(fourth, kPicture));
  EXPECT_EQ(Contents(dir / "bke-0001.png"), "keep");
  EXPECT_EQ(Contents(dir / "bke-0002.png").size(), kPicture.size());
  EXPECT_EQ(ClaimPictureFile(dir / "missing").path, "");
}

TEST(WritePictureFile, WritesThroughTheClaimEvenWhenTheNameIsSwappedForASymlink) {
  TempDir dir;
  const std::string victim = dir.Write("victim", "keep");
  PictureFile file = ClaimPictureFile(dir.path());
  // The swap falls between claim and write. The open descriptor still refers to the removed file,
  // so the bytes go there; opening the path again would follow the link and overwrite the victim.
  std::filesystem::remove(file.path);
  std::filesystem::create_symlink(victim, file.path);
  EXPECT_TRUE(WritePictureFile(file, kPicture));
  EXPECT_EQ(Contents(victim), "keep");
}

TEST(WritePictureFile, FailedWriteLeavesNoFile) {
  TempDir dir;
  PictureFile file = ClaimPictureFile(dir.path());
  ASSERT_GE(file.fd, 0);
  // A file size limit stands in for a full disk: the write stops short.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can raise the
  // soft one again.
  rlimit small = saved;
  small.rlim_cur = 100;
  // By default SIGXFSZ ends the process. Once ignored, the write past the limit fails with an
  // ordinary error that can be reported.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WritePictureFile(file, kPicture);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The limit and the handler apply to the whole process, so both are put back before any check
  // runs.
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(file.error, "File too large");
  EXPECT_FALSE(FileExists(file.path));
  EXPECT_EQ(file.fd, -1);
  // The next picture takes the same number again.
  PictureFile again = ClaimPictureFile(dir.path());
  EXPECT_EQ(again.path, dir / "bke-0001.png");
  EXPECT_TRUE(WritePictureFile(again, kPicture));
}

// When no picture can be saved, the reason tells the cases apart: every
// name taken, or the system's word for the directory or the disk.
TEST(ClaimPictureFile, SaysWhyNoFileCouldBeClaimedOrWritten) {
  TempDir dir;
  // Takes every name from bke-0001.png to bke-9999.png. Each file is closed at once, since
  // thousands of open descriptors could exceed the process's limit.
  for (int n = 1; n <= 9999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "bke-%04d.png", n);
    ::close(::open((dir / name).c_str(), O_WRONLY | O_CREAT, 0644));
  }
  const PictureFile full = ClaimPictureFile(dir.path());
  EXPECT_EQ(full.fd, -1);
  EXPECT_EQ(full.error, "all names from bke-0001.png to bke-9999.png are taken");
  PictureFile missing = ClaimPictureFile(dir / "missing");
  EXPECT_EQ(missing.error, "No such file or directory");
  // Writing after a failed claim is allowed: it returns false and leaves the claim's reason in
  // place.
  EXPECT_FALSE(WritePictureFile(missing, kPicture));
  EXPECT_EQ(missing.error, "No such file or directory");  // kept, not overwritten
}

}  // namespace
}  // namespace bke
