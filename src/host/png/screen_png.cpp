/*
 * Builds a palette PNG of the screen in memory, chunk by chunk in the order the format needs, with
 * the palette ahead of the pixel data. WriteScreenPng puts the finished bytes into a file.
 */
#include "host/png/screen_png.h"

#include <zlib.h>

#include <cstdio>

#include "platform/screen.h"

namespace bke {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and the data but not the length, hence the start taken after it.
  Put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, out.size() - start)));
}

}  // namespace

std::vector<uint8_t> EncodeScreenPng(const GraphicsScreen& screen) {
  constexpr int W = GraphicsScreen::kWidth, H = GraphicsScreen::kHeight;
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  std::vector<uint8_t> header;
  Put32(header, W);
  Put32(header, H);
  header.insert(header.end(), {4, 3, 0, 0, 0});  // 4-bit palette indices
  Chunk(out, "IHDR", header);

  std::vector<uint8_t> palette;
  for (int32_t value : screen.palette) {
    const Rgb c = PaletteRgb(value);
    palette.insert(palette.end(), {c.r, c.g, c.b});
  }
  Chunk(out, "PLTE", palette);

  std::vector<uint8_t> raw;
  raw.reserve(H * (1 + W / 2));
  for (int y = 0; y < H; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < W; x += 2) {
      // Two pixels share a byte, the left one in the high half: colours 5 and 12 give 0x5C.
      raw.push_back(
          static_cast<uint8_t>(screen.pixels[y * W + x] << 4 | screen.pixels[y * W + x + 1]));
    }
  }
  uLongf size = compressBound(raw.size());
  std::vector<uint8_t> packed(size);
  compress2(packed.data(), &size, raw.data(), raw.size(), 9);
  // compressBound gave the worst case; compress2 has set size to the bytes really used.
  packed.resize(size);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

bool WriteScreenPng(const GraphicsScreen& screen, const std::string& path) {
  const std::vector<uint8_t> png = EncodeScreenPng(screen);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Closing writes out what is still buffered, so its failure counts too; it comes first so that
  // the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace bke
