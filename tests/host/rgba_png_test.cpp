/*
 * Decodes the icons in the source tree and judges them by size, transparency and colour, then
 * feeds the decoder spoiled copies of one icon, which it must refuse by returning no picture.
 */
#include "host/png/rgba_png.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace bke {
namespace {

std::string IconBytes(int size) {
  std::ifstream file(
      std::string(BKE_SOURCE_DIR) + "/packaging/icons/" + std::to_string(size) + ".png",
      std::ios::binary);
  // A file that cannot be opened gives an empty string, which the decoder refuses, so a missing
  // icon fails at the assertion that names its size.
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The launcher icons decode to the game's colours: a filter undone wrongly
// would give others.
TEST(DecodeRgbaPng, ReadsTheLauncherIconsInTheGamesColours) {
  constexpr uint32_t kGrey = 0xFFAAAAAA, kBlue = 0xFF5555FF, kBlack = 0xFF000000,
                     kMagenta = 0xFFFF0079;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::optional<RgbaPicture> icon = DecodeRgbaPng(IconBytes(size));
    ASSERT_TRUE(icon) << size;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
    ASSERT_EQ(icon->argb.size(), static_cast<size_t>(size * size));
    int opaque = 0, inPalette = 0;
    std::set<uint32_t> seen;
    for (uint32_t p : icon->argb) {
      // Pixels that are not fully opaque, such as smoothed edges, stay out of the count.
      if (p >> 24 != 0xFF) continue;
      ++opaque;
      if (p == kGrey || p == kBlue || p == kBlack || p == kMagenta) {
        ++inPalette;
        seen.insert(p);
      }
    }
    EXPECT_GT(inPalette, opaque * 9 / 10) << size;
    EXPECT_TRUE(seen.count(kGrey) && seen.count(kBlue)) << size;
    if (size >= 32) {
      EXPECT_EQ(icon->argb[0] >> 24, 0u) << size << ": a rounded corner";
    }
  }
}

TEST(DecodeRgbaPng, RefusesWhatIsNotAnIntactRgbaPng) {
  const std::string good = IconBytes(64);
  std::string damaged = good;
  damaged[damaged.size() / 2] ^= 0x55;  // inside the compressed pixels
  std::string palette = good;
  // The signature takes 8 bytes, the chunk's length and type 8, width and height 8 and the bit
  // depth 1, which puts the colour type at offset 25.
  palette[25] = 3;  // colour type: palette
  // The header chunk ends at byte 33, so the 40 byte piece stops inside the chunk after it.
  for (const std::string& bytes : {std::string(), good.substr(0, 40), damaged, palette,
                                   std::string("GIF89a") + good.substr(6)}) {
    EXPECT_FALSE(DecodeRgbaPng(bytes)) << bytes.size();
  }
}

}  // namespace
}  // namespace bke
