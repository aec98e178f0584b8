// The 640 by 480 graphics screen with 16 colours (VGA mode 12h) and the
// operations the game draws with. Coordinates that carry a fraction are
// rounded half to even; pixels outside the screen are clipped without error.
#pragma once

#include <array>
#include <cstdint>

namespace bke {

// Switches to the graphics screen: all pixels 0, default palette, drawing colour 15.
void SetGraphicsScreen();
// Graphics screen: every pixel 0. Text screen: every cell a blank on black.
// The text cursor goes to row 1, column 1.
void ClearScreen();
void SetDrawColor(int colour);
// `value` = red + 256 * green + 65536 * blue, each component 0..63.
void SetPaletteEntry(int entry, int32_t value);

void PlotPixel(float x, float y);
void DrawLine(float x1, float y1, float x2, float y2, int colour);
void DrawLine(float x1, float y1, float x2, float y2);
// Outline of the rectangle; both corners included, in either order.
void DrawBox(float x1, float y1, float x2, float y2, int colour);
void DrawBox(float x1, float y1, float x2, float y2);
void FillBox(float x1, float y1, float x2, float y2, int colour);
void FillBox(float x1, float y1, float x2, float y2);
// The outline through (x +- r, y) and (x, y +- r).
void DrawCircle(float x, float y, float radius, int colour);
void DrawCircle(float x, float y, float radius);
// Paints the 4-connected region around (x, y) bounded by `border`.
void FloodFill(float x, float y, int paint, int border);
void FloodFill(float x, float y, int paint);

// The palette after SetGraphicsScreen.
extern const std::array<int32_t, 16> kDefaultPalette;

// The colour of a palette value as 8-bit red, green, blue, each 6-bit
// component widened by repeating its top bits (63 becomes 255).
struct Rgb {
  uint8_t r, g, b;
};
Rgb PaletteRgb(int32_t value);

}  // namespace bke
