/*
 * Draws screens of random pixels into plain memory windows and compares them pixel by pixel with
 * what WindowToScreen predicts, or with another draw of the same screen. Each test fits the scaler
 * to a picture rectangle before it draws or asks for an area, since that rectangle settles where
 * the picture lies. Windows start filled with a marker value, so a pixel the scaler left alone can
 * be told from one it drew.
 */
#include "host/picture/picture_pixels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "host/picture/picture_fit.h"
#include "platform/machine.h"

namespace bke {
namespace {

constexpr int W = GraphicsScreen::kWidth;
constexpr int H = GraphicsScreen::kHeight;

// A colour word per palette entry that tells the entries apart.
PixelColours Colours() {
  PixelColours c{};
  // Entry 3 becomes 0xFF333333 and entry 15 0xFFFFFFFF, so the product stays below the alpha byte.
  // The lowest byte differs for each entry too, which lets the one byte windows below tell the
  // colours apart.
  for (size_t i = 0; i < c.size(); ++i) c[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x111111);
  return c;
}

// A window's pixels, filled with a colour no palette entry has.
struct Window {
  Window(int width, int height)
      : w(width), h(height), pixels(static_cast<size_t>(width) * height, 0x12345678u) {}
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
  int Pitch() const { return w * static_cast<int>(sizeof(uint32_t)); }
  int w, h;
  std::vector<uint32_t> pixels;
};

// The fixed seeds make a failure repeat. Masking with 15 keeps every pixel a valid index of the
// sixteen colours.
void Scribble(Machine& m, unsigned seed) {
  std::mt19937 random(seed);
  for (auto& p : m.screen.pixels) p = static_cast<uint8_t>(random() & 15);
}

// These take in a scale of one, a whole multiple, sizes just off one to one, a shrunken picture
// and fractional scales: 3840x2160 is limited by its height, 2160 / 480 = 4.5, which leaves bars
// at the sides.
const int kSizes[][2] = {{640, 480}, {1280, 960}, {1000, 600},
                         {641, 481}, {333, 250},  {3840, 2160}};

// Every window pixel of the picture shows the screen pixel its centre lies
// on, and nothing outside the picture is drawn.
TEST(PictureScaler, EveryWindowPixelShowsTheScreenPixelUnderItsCentre) {
  Machine m;
  Scribble(m, 1);
  const PixelColours colours = Colours();
  for (const auto& [ww, wh] : kSizes) {
    SCOPED_TRACE(testing::Message() << ww << "x" << wh);
    Window window(ww, wh);
    PictureScaler scaler;
    const PictureRect fit = FitPicture(ww, wh);
    scaler.Fit(fit);
    const PictureRect drawn =
        scaler.Draw(m, {0, 0, W, H}, colours, {window.pixels.data(), window.Pitch(), 4});
    EXPECT_EQ(drawn.x, fit.x);
    EXPECT_EQ(drawn.w, fit.w);
    EXPECT_EQ(drawn.y, fit.y);
    EXPECT_EQ(drawn.h, fit.h);
    int wrong = 0;
    for (int y = 0; y < wh; ++y) {
      for (int x = 0; x < ww; ++x) {
        const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
        const ScreenPoint p = WindowToScreen(x, y, fit);
        // The screen point is worked out for the bars as well, but is used as an index only inside
        // the picture.
        const uint32_t expected = inside ? colours[m.screen.pixels[p.y * W + p.x]] : 0x12345678u;
        // Mismatches are counted, so a broken scaler gives one failure a size and not up to 8
        // million.
        wrong += window.At(x, y) != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Drawing only what changed gives the window that drawing all of it gives.
TEST(PictureScaler, DrawingTheChangedPartsEqualsDrawingTheWhole) {
  const ScreenRect changes[] = {{0, 0, 1, 1},
                                {283, 110, 400, 200},
                                {639, 479, 640, 480},
                                {0, 440, 640, 480},
                                {10, 0, 11, 480}};
  const PixelColours colours = Colours();
  for (const auto& [ww, wh] : kSizes) {
    SCOPED_TRACE(testing::Message() << ww << "x" << wh);
    Machine m;
    Scribble(m, 2);
    PictureScaler scaler;
    scaler.Fit(FitPicture(ww, wh));
    Window partly(ww, wh), whole(ww, wh);
    scaler.Draw(m, {0, 0, W, H}, colours, {partly.pixels.data(), partly.Pitch(), 4});
    // The second scribble goes to a copy, and only the listed rectangles are taken over from it.
    // Pixels outside them keep the values already drawn, so the partial draws have nothing else to
    // catch up on.
    Machine changed = m;
    Scribble(changed, 3);
    for (const ScreenRect& r : changes) {
      for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x)
          m.screen.pixels[y * W + x] = changed.screen.pixels[y * W + x];
      }
    }
    // All changes are in the screen before the first partial draw, so where rectangles overlap, a
    // pixel drawn twice gets the same colour both times.
    for (const ScreenRect& r : changes) {
      scaler.Draw(m, r, colours, {partly.pixels.data(), partly.Pitch(), 4});
    }
    scaler.Draw(m, {0, 0, W, H}, colours, {whole.pixels.data(), whole.Pitch(), 4});
    EXPECT_TRUE(partly.pixels == whole.pixels);
  }
}

// Windows of 1, 2 and 3 bytes a pixel get the same picture as those of 4,
// each pixel its value's low bytes in this machine's order.
TEST(PictureScaler, DrawsPixelsOfOneToFourBytes) {
  Machine m;
  Scribble(m, 4);
  const PixelColours colours = Colours();
  const int ww = 1000, wh = 600;
  PictureScaler scaler;
  scaler.Fit(FitPicture(ww, wh));
  Window words(ww, wh);
  scaler.Draw(m, {0, 0, W, H}, colours, {words.pixels.data(), words.Pitch(), 4});
  for (const int bytes : {1, 2, 3}) {
    SCOPED_TRACE(bytes);
    // At 3 bytes a pixel a row holds 3000 bytes and the pitch is 3004. The extra word makes rows
    // longer than their pixels, so stepping by width instead of pitch would shear the picture.
    const int pitch = (ww * bytes + 3) / 4 * 4 + 4;  // rows padded to words, as a surface's
    std::vector<uint8_t> window(static_cast<size_t>(pitch) * wh, 0x5A);
    scaler.Draw(m, {0, 0, W, H}, colours, {window.data(), pitch, bytes});
    int wrong = 0;
    for (int y = 0; y < wh; ++y) {
      for (int x = 0; x < ww; ++x) {
        uint32_t value = 0;
        std::memcpy(&value, &window[static_cast<size_t>(y) * pitch + x * bytes], bytes);
        // The copy fills the lowest addresses, which on a big endian machine are the word's high
        // bytes; the shift brings them down, by 8 bits for 3 bytes.
        if (std::endian::native == std::endian::big) value >>= 8 * (4 - bytes);
        const uint32_t mask = (1u << (8 * bytes)) - 1;
        const uint32_t outside = 0x5A5A5A5Au & mask;
        // The marker left in the 4 byte window shows where the bars are; there the narrow window
        // must still hold its own 0x5A fill.
        const uint32_t expected = words.At(x, y) == 0x12345678u ? outside : words.At(x, y) & mask;
        wrong += value != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PictureScaler, AnAreaCoversTheWindowPixelsWhoseCentresLieInIt) {
  PictureScaler scaler;
  const PictureRect fit = FitPicture(1000, 600);  // scale 1.25, bars of 100
  scaler.Fit(fit);
  struct Case {
    ScreenRect area;
    PictureRect window;
  } cases[] = {
      {{0, 0, W, H}, fit},
      // Window pixels 0 to 3 have their centres at 0.4, 1.2, 2.0 and 2.8.
      {{0, 0, 1, 1}, {100, 0, 1, 1}},
      {{1, 1, 2, 2}, {101, 1, 1, 1}},
      {{2, 2, 3, 3}, {102, 2, 2, 2}},
      {{636, 476, 640, 480}, {895, 595, 5, 5}},
      {{5, 5, 5, 9}, {100, 0, 0, 0}},  // empty
  };
  // At scale 1.25 the last area starts with window pixel 795, whose centre is at 795.5 / 1.25 =
  // 636.4, and ends with 799 at 639.6: five pixels, moved right by the bar of 100. A centre
  // exactly on an edge, such as 2.0, belongs to the area that starts there.
  for (const Case& c : cases) {
    const PictureRect r = scaler.WindowArea(c.area);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
              (std::vector<int>{c.window.x, c.window.y, c.window.w, c.window.h}))
        << c.area.x0 << "," << c.area.y0;
  }
}

}  // namespace
}  // namespace bke
