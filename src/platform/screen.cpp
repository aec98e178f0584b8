#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/rounding.h"

namespace bke {

namespace {

constexpr int W = GraphicsScreen::kWidth;
constexpr int H = GraphicsScreen::kHeight;

constexpr int32_t Colour(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// VGA has four bit planes: a colour number keeps its low four bits.
uint8_t Index(int colour) { return static_cast<uint8_t>(colour & 15); }

long Pixel(float v) { return RoundHalfEven(v); }

void Put(long x, long y, uint8_t c) {
  if (x >= 0 && x < W && y >= 0 && y < H) machine.screen.pixels[y * W + x] = c;
}

// Marks what a drawing operation touched for the host: the pixels within
// `r`, or the whole picture.
void Changed(ScreenRect r) {
  ++machine.screen.version;
  machine.screen.dirty.Add(r);
}
void ChangedAll() {
  ++machine.screen.version;
  machine.screen.dirty.AddAll();
}

// The rectangle from corner (ax, ay) to corner (bx, by), both included.
ScreenRect Span(long ax, long ay, long bx, long by) {
  auto clamp = [](long v, long hi) { return static_cast<int>(std::clamp(v, -1L, hi)); };
  return {clamp(std::min(ax, bx), W), clamp(std::min(ay, by), H), clamp(std::max(ax, bx) + 1, W),
          clamp(std::max(ay, by) + 1, H)};
}

[[noreturn]] void Illegal(const char* place) {
  throw PlatformError{"Illegal function call", place};
}

}  // namespace

const std::array<int32_t, 16> kDefaultPalette = {
    Colour(0, 0, 0),    Colour(0, 0, 42),   Colour(0, 42, 0),   Colour(0, 42, 42),
    Colour(42, 0, 0),   Colour(42, 0, 42),  Colour(42, 21, 0),  Colour(42, 42, 42),
    Colour(21, 21, 21), Colour(21, 21, 63), Colour(21, 63, 21), Colour(21, 63, 63),
    Colour(63, 21, 21), Colour(63, 21, 63), Colour(63, 63, 21), Colour(63, 63, 63),
};

Rgb PaletteRgb(int32_t value) {
  auto widen = [](int c) { return static_cast<uint8_t>((c << 2) | (c >> 4)); };
  return {widen(value & 63), widen((value >> 8) & 63), widen((value >> 16) & 63)};
}

void SetGraphicsScreen() {
  machine.textMode = false;
  machine.screen.pixels.fill(0);
  machine.screen.palette = kDefaultPalette;
  machine.drawColour = 15;
  ChangedAll();
}

void ClearScreen() {
  if (machine.textMode) {
    machine.text.cells.fill(TextScreen::Cell{});
    machine.text.lastRowWritten = 0;
  } else {
    machine.screen.pixels.fill(0);
    ChangedAll();
  }
  machine.text.row = 1;
  machine.text.column = 1;
}

void SetDrawColor(int colour) { machine.drawColour = colour; }

void SetPaletteEntry(int entry, int32_t value) {
  if (entry < 0 || entry > 15 || value < 0 || (value & 0xFFC0C0C0) != 0) Illegal("SetPaletteEntry");
  machine.screen.palette[entry] = value;
  ChangedAll();  // as on VGA, every pixel of that entry changes colour
}

void PlotPixel(float x, float y) {
  const long px = Pixel(x), py = Pixel(y);
  Put(px, py, Index(machine.drawColour));
  Changed(Span(px, py, px, py));
}

void FillBox(float x1, float y1, float x2, float y2, int colour) {
  long ax = Pixel(x1), ay = Pixel(y1), bx = Pixel(x2), by = Pixel(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  ax = std::max(ax, 0L);
  ay = std::max(ay, 0L);
  bx = std::min(bx, long{W - 1});
  by = std::min(by, long{H - 1});
  if (ax > bx || ay > by) return;
  for (long y = ay; y <= by; ++y) {
    std::memset(&machine.screen.pixels[y * W + ax], Index(colour), bx - ax + 1);
  }
  Changed(Span(ax, ay, bx, by));
}
void FillBox(float x1, float y1, float x2, float y2) {
  FillBox(x1, y1, x2, y2, machine.drawColour);
}

void DrawBox(float x1, float y1, float x2, float y2, int colour) {
  FillBox(x1, y1, x2, y1, colour);
  FillBox(x1, y2, x2, y2, colour);
  FillBox(x1, y1, x1, y2, colour);
  FillBox(x2, y1, x2, y2, colour);
}
void DrawBox(float x1, float y1, float x2, float y2) {
  DrawBox(x1, y1, x2, y2, machine.drawColour);
}

void DrawLine(float x1, float y1, float x2, float y2, int colour) {
  // Bresenham: every step moves one pixel along the longer axis; both end
  // points are drawn.
  long x = Pixel(x1), y = Pixel(y1);
  const long ex = Pixel(x2), ey = Pixel(y2);
  const ScreenRect touched = Span(x, y, ex, ey);
  const long dx = std::labs(ex - x), dy = -std::labs(ey - y);
  const long sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
  long err = dx + dy;
  const uint8_t c = Index(colour);
  for (;;) {
    Put(x, y, c);
    if (x == ex && y == ey) break;
    const long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  Changed(touched);
}
void DrawLine(float x1, float y1, float x2, float y2) {
  DrawLine(x1, y1, x2, y2, machine.drawColour);
}

void DrawCircle(float x, float y, float radius, int colour) {
  if (radius < 0) Illegal("DrawCircle");
  const long cx = Pixel(x), cy = Pixel(y), r = Pixel(radius);
  const uint8_t c = Index(colour);
  // Midpoint circle: one octant computed, eight mirrored; it starts on the
  // axis points (cx +- r, cy) and (cx, cy +- r).
  long px = r, py = 0, err = 1 - r;
  while (px >= py) {
    const long pts[8][2] = {{px, py},   {py, px},   {-py, px}, {-px, py},
                            {-px, -py}, {-py, -px}, {py, -px}, {px, -py}};
    for (const auto& p : pts) Put(cx + p[0], cy + p[1], c);
    ++py;
    if (err < 0) {
      err += 2 * py + 1;
    } else {
      --px;
      err += 2 * (py - px) + 1;
    }
  }
  Changed(Span(cx - r, cy - r, cx + r, cy + r));
}
void DrawCircle(float x, float y, float radius) { DrawCircle(x, y, radius, machine.drawColour); }

void FloodFill(float x, float y, int paint, int border) {
  const long sx = Pixel(x), sy = Pixel(y);
  if (sx < 0 || sx >= W || sy < 0 || sy >= H) return;
  auto& px = machine.screen.pixels;
  const uint8_t b = Index(border), p = Index(paint);
  if (px[sy * W + sx] == b) return;
  // Span fill over a visited map, so a paint colour other than the border
  // colour cannot send it round in circles. Paint in the border colour
  // closes what it covers by itself, and needs no map.
  const bool mapped = p != b;
  std::vector<bool> seen(mapped ? W * H : 0, false);
  std::vector<std::pair<long, long>> todo{{sx, sy}};
  long left = sx, right = sx, top = sy, bottom = sy;  // what the fill has painted
  auto open = [&](long cx, long cy) {
    return px[cy * W + cx] != b && !(mapped && seen[cy * W + cx]);
  };
  while (!todo.empty()) {
    auto [cx, cy] = todo.back();
    todo.pop_back();
    if (!open(cx, cy)) continue;
    long l = cx, r = cx;
    while (l > 0 && open(l - 1, cy)) --l;
    while (r < W - 1 && open(r + 1, cy)) ++r;
    for (long i = l; i <= r; ++i) {
      if (mapped) seen[cy * W + i] = true;
      px[cy * W + i] = p;
    }
    left = std::min(left, l);
    right = std::max(right, r);
    top = std::min(top, cy);
    bottom = std::max(bottom, cy);
    for (long ny : {cy - 1, cy + 1}) {
      if (ny < 0 || ny >= H) continue;
      for (long i = l; i <= r; ++i) {
        if (open(i, ny) && (i == l || !open(i - 1, ny))) todo.emplace_back(i, ny);
      }
    }
  }
  Changed(Span(left, top, right, bottom));
}
void FloodFill(float x, float y, int paint) { FloodFill(x, y, paint, paint); }

}  // namespace bke
