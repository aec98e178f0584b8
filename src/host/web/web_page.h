// The page around the game: the few calls from the web host into the
// page's script (web/index.html) and the DOM. Each is a thin JavaScript
// function, kept here so that the rest of the host is plain C++.
#pragma once

#include <cstdint>

namespace bke {

// A part of the picture, in screen pixels.
struct PageRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Shows the `count` parts of a 640 by 480 picture of 8-bit RGBA pixels on
// the canvas (the rest is as last shown), and lets the page see whether the
// demonstration still runs. The first picture, and the first of the
// graphics screen, are marked in the page's performance timeline
// ("bke-first-frame", "bke-first-picture"), the figures of the start-up time.
void PageShowPicture(const uint8_t* rgba, const PageRect* parts, int count, bool graphics);

// The picture's box in CSS pixels of the viewport: the picture itself when
// the page shows it sharp, or the screen area in which it lies letterboxed
// (as CSS object-fit: contain places it) when filling.
struct PageBox {
  double left = 0, top = 0, width = 0, height = 0;
};
PageBox PageScreenBox();

// The pointer over the screen: `argb` is a w by h picture of 32-bit ARGB
// pixels with its hot spot at the top left; null hides the pointer.
void PageSetPointer(const uint32_t* argb, int w, int h);

void PageToggleFullscreen();

// Yields to the browser until performance.now() reaches `untilMs` (or a
// little later: timers are late by a millisecond or so, and clamped to 4 ms
// when they follow each other closely). With `wakeOnInput` the page's
// input ends the sleep early, through PageWake; an infinite `untilMs` then
// sets no timer at all, so nothing but input wakes the page.
void PageSleep(double untilMs, bool wakeOnInput);
void PageWake();

// The sound device of the page: its clock in seconds, or a negative value
// while there is no sound to be had (the browser lets it start only at the
// first click, tap or key; the player may have turned it off); `count`
// square tones, each three numbers of `tones`: from audio time `at`, of
// `hz`, for `seconds` (replacing what was scheduled from `at` on), in the
// order they sound; silence from `at`. The page rests the device (its
// clock stands still) while nothing sounds, and a tone wakes it.
double PageAudioTime();
void PageTones(const double* tones, int count);
void PageSilence(double at);

// Replaces the picture with the text screen: `text` in UTF-8, rows ended by
// line feeds, with one colour index per UTF-16 unit of it in `colours`
// (line feeds included) and the 16 colours as 0xRRGGBB in `table`.
void PageShowTextScreen(const char* text, const uint8_t* colours, const uint32_t* table);
// The program has ended with `status`; the page shows any error report and
// offers to play again.
void PageEnded(int status);
// Yields to the browser until the player asks to play again; the page then
// shows the picture in place of the text screen.
void PageWaitForPlayAgain();

}  // namespace bke
