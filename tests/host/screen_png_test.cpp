/*
 * Draws a few known pixels, encodes the screen and takes the PNG apart by hand with zlib's
 * checksum and inflate, so the encoder is checked against the format and not against a decoder of
 * its own.
 */
#include "host/png/screen_png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/fixtures.h"

namespace bke {
namespace {

// PNG stores its numbers with the highest byte first, whatever the machine's order.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

using PngTest = ScriptedMachine;

// Reads the chunks back, checks every CRC, and unpacks the pixels.
TEST_F(PngTest, HoldsTheScreenAsFourBitIndicesAndThePaletteOfTheMoment) {
  SetGraphicsScreen();
  // 1966143 is 63 + 30 * 65536: red 63, green 0 and blue 30, each out of 63. Widened to 8 bits
  // they are the 255, 0 and 121 expected below.
  SetPaletteEntry(13, 1966143);
  FillBox(0, 0, 0, 0, 13);
  FillBox(1, 0, 1, 0, 2);
  FillBox(639, 479, 639, 479, 15);
  const std::vector<uint8_t> png = EncodeScreenPng(machine.screen);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  std::vector<uint8_t> idat, plte, ihdr;
  std::vector<std::string> order;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t len = Get32(png, at);
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    const std::vector<uint8_t> data(png.begin() + at + 8, png.begin() + at + 8 + len);
    // The checksum covers the type and the data but not the length, hence len + 4 bytes from the
    // type on.
    EXPECT_EQ(Get32(png, at + 8 + len), crc32(0, png.data() + at + 4, len + 4)) << type;
    order.push_back(type);
    if (type == "IHDR") ihdr = data;
    if (type == "PLTE") plte = data;
    if (type == "IDAT") idat.insert(idat.end(), data.begin(), data.end());
    at += 12 + len;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  ASSERT_EQ(ihdr.size(), 13u);
  EXPECT_EQ(Get32(ihdr, 0), 640u);
  EXPECT_EQ(Get32(ihdr, 4), 480u);
  EXPECT_EQ(ihdr[8], 4);  // bit depth
  EXPECT_EQ(ihdr[9], 3);  // palette colour
  ASSERT_EQ(plte.size(), 48u);
  EXPECT_EQ(plte[13 * 3], 255);
  EXPECT_EQ(plte[13 * 3 + 1], 0);
  EXPECT_EQ(plte[13 * 3 + 2], 121);
  EXPECT_EQ(plte[7 * 3], 170);

  // A row is one filter byte and 320 bytes of two pixels each, the left pixel in the high half.
  // The last byte holds pixels 638 and 639, entries 0 and 15, so 0x0F.
  std::vector<uint8_t> raw(480 * 321);
  uLongf size = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &size, idat.data(), idat.size()), Z_OK);
  ASSERT_EQ(size, raw.size());
  EXPECT_EQ(raw[0], 0);     // no filter
  EXPECT_EQ(raw[1], 0xD2);  // pixels 0 and 1: entries 13 and 2
  EXPECT_EQ(raw[479 * 321 + 320], 0x0F);
}

}  // namespace
}  // namespace bke
