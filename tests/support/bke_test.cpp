/*
 * Sets up the emulated machine for a test and compares its screen with expected pictures. The
 * program's own drawing functions paint the expected picture into a Scratch image, and SameRegion
 * does the comparing for ShowsText and AllColour as well. ExpectGolden instead compares the
 * encoded picture with a stored file. The machine is shared global state, so SetUp resets it
 * before each test and DrawOn puts it back after borrowing it.
 */
#include "support/bke_test.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "font/font.h"
#include "host/common/screen_png.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "state/game_state.h"

namespace bke {

void TestHost::StartTone(double at, int hz, double seconds) {
  ScriptedHost::StartTone(at, hz, seconds);
  if (onTone) onTone(hz);
}

// A fixture that overrides this has to call it, or its tests start without font, graphics screen
// and palette changes.
void ScriptedTest::SetUp() {
  ResetMachine(host);
  ResetGameState();
  LoadFont(BKE_SOURCE_DIR "/data/system.zfx");
  SetGraphicsScreen();
  ClearScreen();
  // The two palette entries Start-up changes for the whole run.
  SetPaletteEntry(13, 1966143);
  SetPaletteEntry(6, 319);
  host.EndAt(3600);
}

// SameRegion counts both corners as inside, so the box takes in one column and one row of ground
// past the last glyph. Three characters at scale 2 with spacing 1 advance 17 each: x2 = x + 2 * 17
// + 16 = x + 50, and y2 = y + 32.
Box TextBox(const std::string& text, int16_t x, int16_t y, float scale, int16_t spacing) {
  const int n = static_cast<int>(text.size());
  const int advance = static_cast<int>(std::lrint(8 * scale + spacing));
  const int width = static_cast<int>(std::lrint(8 * scale));
  return {x, y, x + (n - 1) * advance + width, y + static_cast<int>(std::lrint(16 * scale))};
}

Scratch::Scratch(int background) {
  screen.pixels.fill(static_cast<uint8_t>(background));
  screen.palette = machine.screen.palette;
}

Scratch Scratch::OfScreen() {
  Scratch s(0);
  s.screen = machine.screen;
  return s;
}

namespace {

// Runs `draw` with the scratch picture standing in for screen memory.
template <class Draw>
void DrawOn(GraphicsScreen& picture, Draw draw) {
  // Drawing goes to machine.screen, so the picture takes its place for the call. The colour is put
  // back too, or checks of machine.drawColour would see the one used for the expected picture.
  std::swap(machine.screen, picture);
  const int colour = machine.drawColour;
  draw();
  machine.drawColour = colour;
  std::swap(machine.screen, picture);
}

uint8_t At(const GraphicsScreen& s, int x, int y) {
  return s.pixels[static_cast<size_t>(y) * GraphicsScreen::kWidth + x];
}

}  // namespace

Scratch& Scratch::Text(const std::string& text, int16_t x, int16_t y, float scale, int colour,
                       int16_t spacing) {
  DrawOn(screen, [&] {
    SetDrawColor(colour);
    DrawFontText(text, x, y, spacing, scale, 0);
  });
  return *this;
}

Scratch& Scratch::Fill(Box box, int colour) {
  DrawOn(screen, [&] {
    FillBox(static_cast<float>(box.x1), static_cast<float>(box.y1), static_cast<float>(box.x2),
            static_cast<float>(box.y2), colour);
  });
  return *this;
}

::testing::AssertionResult SameRegion(const Scratch& expected, Box region,
                                      const GraphicsScreen& actual) {
  long differences = 0;
  std::ostringstream first;
  // Clipping to the screen keeps At inside the pixel array; a region with no pixel on the screen
  // counts as equal.
  for (int y = std::max(region.y1, 0); y <= std::min(region.y2, GraphicsScreen::kHeight - 1); ++y) {
    for (int x = std::max(region.x1, 0); x <= std::min(region.x2, GraphicsScreen::kWidth - 1);
         ++x) {
      const int want = At(expected.screen, x, y), got = At(actual, x, y);
      if (want == got) continue;
      if (differences++ == 0) {
        first << "first at (" << x << ", " << y << "): colour " << got << ", expected " << want;
      }
    }
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differences << " pixels differ in (" << region.x1 << ", " << region.y1 << ")-("
         << region.x2 << ", " << region.y2 << "); " << first.str();
}

::testing::AssertionResult ShowsText(const std::string& text, int16_t x, int16_t y, float scale,
                                     int colour, int background, int16_t spacing,
                                     const GraphicsScreen& actual) {
  Scratch expected(background);
  expected.Text(text, x, y, scale, colour, spacing);
  ::testing::AssertionResult r = SameRegion(expected, TextBox(text, x, y, scale, spacing), actual);
  if (!r) r << " (text \"" << text << "\")";
  return r;
}

::testing::AssertionResult AllColour(Box region, int colour, const GraphicsScreen& actual) {
  return SameRegion(Scratch(colour), region, actual);
}

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

void ExpectGolden(const std::string& name, const GraphicsScreen& screen,
                  std::source_location where) {
  const std::string path = BKE_SOURCE_DIR "/tests/golden/" + name + ".png";
  const std::vector<uint8_t> png = EncodeScreenPng(screen);
  const char* update = std::getenv("BKE_UPDATE_GOLDEN");
  // With the variable at exactly 1 the file is rewritten and nothing is compared, so such a run
  // cannot fail on a changed picture.
  if (update != nullptr && std::string(update) == "1") {
    if (!WriteFile(path, png)) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "cannot write " << path;
    }
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, which then fails the comparison and is
  // reported as missing.
  const std::vector<uint8_t> golden{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
  if (golden == png) return;
  const std::string actual = name + ".actual.png";
  WriteFile(actual, png);
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "the screen differs from " << path << (golden.empty() ? " (missing)" : "")
      << "; this run's picture is " << actual << " (BKE_UPDATE_GOLDEN=1 rewrites the golden)";
}

std::vector<int> Sounds(const std::vector<ScriptedHost::Tone>& tones) {
  std::vector<int> sounds;
  for (size_t i = 0; i < tones.size();) {
    const int hz = tones[i].hz;
    const int effect = hz == 510 ? 1 : hz == 11718 ? 5 : hz == 532 ? 6 : 0;
    sounds.push_back(effect);
    // A known first tone stands for a whole effect, so its 50 tones are skipped together: after a
    // 510 at index 0 the next tone looked at is index 50. A tone that starts no known effect gives
    // a 0 and a step of one.
    i += effect == 0 ? 1 : 50;
  }
  return sounds;
}

double ClockTicks(double t, double timeOfDay) { return (timeOfDay + t) / kClockTick; }

}  // namespace bke
