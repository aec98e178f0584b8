/*
 * Decodes a PNG in memory in one pass over its chunks. The header chunk gives the size, the data
 * chunks are gathered into one string, and other chunks are skipped. Only after the walk is the
 * string inflated, the row filters undone in place and the bytes reordered into ARGB words. Any
 * step that fails gives an empty result, never a partial picture.
 */
#include "host/png/rgba_png.h"

#include <zlib.h>

#include <cstdlib>
#include <string>

namespace bke {

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr int kMaxSide = 1024;  // an icon; larger is not one of ours

// Each byte goes through uint8_t first, since a signed char of 0x80 or more would spread its sign
// over the higher bits.
uint32_t Big32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

// Picks the neighbour nearest to a + b - c: for 10, 20 and 15 the estimate is 15, so c is taken.
// On a tie a goes before b and b before c, an order the format fixes.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the filter of each row in place (4 bytes a pixel); false for an
// unknown filter type.
bool Unfilter(std::vector<uint8_t>& data, int width, int height) {
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = data.data() + y * (stride + 1);
    // Points at the pixels of the row above, past its filter byte. They are already unfiltered,
    // which is why rows must be done from the top down.
    const uint8_t* up = y > 0 ? row - (stride + 1) + 1 : nullptr;
    const uint8_t type = row[0];
    uint8_t* px = row + 1;
    for (size_t i = 0; i < stride; ++i) {
      // The same channel of the pixel to the left, 4 bytes back; neighbours outside the picture
      // count as 0.
      const int a = i >= 4 ? px[i - 4] : 0;
      const int b = up ? up[i] : 0;
      const int c = (up && i >= 4) ? up[i - 4] : 0;
      switch (type) {
        case 0:
          break;
        case 1:
          px[i] = static_cast<uint8_t>(px[i] + a);
          break;
        case 2:
          px[i] = static_cast<uint8_t>(px[i] + b);
          break;
        case 3:
          px[i] = static_cast<uint8_t>(px[i] + (a + b) / 2);
          break;
        case 4:
          px[i] = static_cast<uint8_t>(px[i] + Paeth(a, b, c));
          break;
        default:
          return false;
      }
    }
  }
  return true;
}

}  // namespace

std::optional<RgbaPicture> DecodeRgbaPng(std::string_view bytes) {
  if (bytes.substr(0, kSignature.size()) != kSignature) return std::nullopt;
  RgbaPicture picture;
  std::string compressed;
  bool header = false;
  // Twelve bytes are the least a chunk takes: length, type and CRC, 4 each.
  for (size_t at = kSignature.size(); at + 12 <= bytes.size();) {
    const uint32_t length = Big32(bytes, at);
    // Compared by subtraction, which the loop condition keeps from going below zero, so a huge
    // length cannot wrap around.
    if (length > bytes.size() - at - 12) return std::nullopt;
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view data = bytes.substr(at + 8, length);
    at += 12 + length;
    if (type == "IHDR") {
      // 8 bits, colour type 6 (RGBA), deflate, filter 0, no interlace.
      if (length != 13 || data.substr(8, 5) != std::string_view("\x08\x06\0\0\0", 5)) {
        return std::nullopt;
      }
      picture.width = static_cast<int>(Big32(data, 0));
      picture.height = static_cast<int>(Big32(data, 4));
      if (picture.width < 1 || picture.height < 1 || picture.width > kMaxSide ||
          picture.height > kMaxSide) {
        return std::nullopt;
      }
      header = true;
    } else if (type == "IDAT") {
      // The data chunks are pieces of a single zlib stream and can be inflated only once joined.
      compressed.append(data);
    } else if (type == "IEND") {
      break;
    }
  }
  if (!header) return std::nullopt;
  const size_t stride = static_cast<size_t>(picture.width) * 4 + 1;
  std::vector<uint8_t> raw(stride * picture.height);
  uLongf rawLength = raw.size();
  // The header fixes the exact size: a longer stream makes uncompress fail, and a shorter one
  // leaves rawLength below it.
  if (uncompress(raw.data(), &rawLength, reinterpret_cast<const Bytef*>(compressed.data()),
                 compressed.size()) != Z_OK ||
      rawLength != raw.size() || !Unfilter(raw, picture.width, picture.height)) {
    return std::nullopt;
  }
  picture.argb.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = raw.data() + y * stride + 1 + x * 4;
      picture.argb[y * picture.width + x] =
          uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
  }
  return picture;
}

}  // namespace bke
