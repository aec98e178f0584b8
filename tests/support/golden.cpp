/*
 * Encodes a screen as PNG and either stores it as the golden picture or compares it with the
 * stored one. The environment decides which on every call, and a mismatch also leaves this run's
 * picture behind for inspection.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/png/screen_png.h"

namespace bke {
namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened leaves the stream failed, so the write does nothing and this
  // gives false.
  return static_cast<bool>(out);
}

}  // namespace

void ExpectGolden(const std::string& name, const GraphicsScreen& screen, const char* file,
                  int line) {
  const std::string path = BKE_SOURCE_DIR "/tests/golden/" + name + ".png";
  const std::vector<uint8_t> png = EncodeScreenPng(screen);
  const char* update = std::getenv("BKE_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites; any other value still compares.
  if (update != nullptr && std::string(update) == "1") {
    if (!WriteFile(path, png)) {
      ADD_FAILURE_AT(file, line) << "cannot write " << path;
    }
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as no bytes, which the failure message below reports as
  // missing.
  const std::vector<uint8_t> golden{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
  if (golden == png) return;
  const std::string actual = name + ".actual.png";
  WriteFile(actual, png);
  // Records a failure without leaving the test, so later pictures are still compared in the same
  // run.
  ADD_FAILURE_AT(file, line) << "the screen differs from " << path
                             << (golden.empty() ? " (missing)" : "") << "; this run's picture is "
                             << actual << " (BKE_UPDATE_GOLDEN=1 rewrites the golden)";
}

}  // namespace bke
