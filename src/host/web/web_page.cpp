#include "host/web/web_page.h"

#include <emscripten.h>

// The page's script keeps its parts in `bkePage` (web/index.html): the
// canvas that shows the picture sharp or filling, the screen area,
// full screen and the sound device.

// clang-format off
EM_JS(void, bke_show_picture, (const uint8_t* rgba, const int* parts, int count, int graphics), {
  const page = window.bkePage;
  // The memory does not grow (no ALLOW_MEMORY_GROWTH): one view of the
  // picture serves every present.
  if (!page.pictureData || page.pictureData.data.buffer !== HEAPU8.buffer ||
      page.pictureData.data.byteOffset !== rgba) {
    page.pictureData = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4),
                                      640, 480);
  }
  const shown = [];
  for (let i = 0; i < count; ++i) {
    const [x, y, w, h] = HEAP32.subarray((parts >> 2) + 4 * i, (parts >> 2) + 4 * i + 4);
    shown.push({x, y, w, h});
  }
  page.show(page.pictureData, shown);
  if (!page.marked) {
    performance.mark("bke-first-frame");
    page.marked = "frame";
  }
  if (graphics && page.marked !== "picture") {
    performance.mark("bke-first-picture");
    page.marked = "picture";
  }
  if (page.onPicture) page.onPicture();
});

EM_JS(void, bke_screen_box, (double* box), {
  const r = window.bkePage.pictureBox();
  HEAPF64[box >> 3] = r.left;
  HEAPF64[(box >> 3) + 1] = r.top;
  HEAPF64[(box >> 3) + 2] = r.width;
  HEAPF64[(box >> 3) + 3] = r.height;
});

EM_JS(void, bke_set_pointer, (const uint32_t* argb, int w, int h), {
  const area = window.bkePage.area;
  if (!argb) {
    area.style.cursor = "none";
    return;
  }
  const picture = document.createElement("canvas");
  picture.width = w;
  picture.height = h;
  const context = picture.getContext("2d");
  const image = context.createImageData(w, h);
  for (let i = 0; i < w * h; ++i) {
    const p = HEAPU32[(argb >> 2) + i];
    image.data[4 * i] = (p >>> 16) & 255;
    image.data[4 * i + 1] = (p >>> 8) & 255;
    image.data[4 * i + 2] = p & 255;
    image.data[4 * i + 3] = p >>> 24;
  }
  context.putImageData(image, 0, 0);
  area.style.cursor = "url(" + picture.toDataURL("image/png") + ") 0 0, default";
});

EM_JS(void, bke_toggle_fullscreen, (), { window.bkePage.toggleFullscreen(); });

// Asyncify's own sleep, without a Promise: a timer's callback rewinds the
// game at once. Input wakes it from within the game's event handlers, with
// the game's code on the stack, so that wake waits for a microtask.
EM_JS(void, bke_sleep, (double untilMs, int wakeOnInput), {
  Asyncify.handleSleep(wakeUp => {
    // A timer takes at most 2^31 - 1 ms (a longer one would fire at once);
    // waking early is allowed.
    const delay = Math.min(Math.max(0, Math.ceil(untilMs - performance.now())), 2147483647);
    const timer = Number.isFinite(untilMs) || !wakeOnInput ? setTimeout(() => {
      Module.bkeWake = null;
      wakeUp();
    }, delay) : 0;
    Module.bkeWake = wakeOnInput ? () => {
      clearTimeout(timer);
      Module.bkeWake = null;
      queueMicrotask(wakeUp);
    } : null;
  });
});

EM_JS(void, bke_wake, (), {
  if (Module.bkeWake) Module.bkeWake();
});

EM_JS(double, bke_audio_time, (), { return window.bkePage.audio.time(); });
EM_JS(void, bke_tones, (const double* tones, int count), {
  window.bkePage.audio.tones(HEAPF64.subarray(tones >> 3, (tones >> 3) + 3 * count));
});
EM_JS(void, bke_silence, (double at), { window.bkePage.audio.silence(at); });

EM_JS(void, bke_show_text_screen, (const char* text, const uint8_t* colours, const uint32_t* table), {
  const page = window.bkePage;
  const chars = UTF8ToString(text);
  const pre = page.textScreen;
  pre.textContent = "";
  // The block characters are painted as boxes of their colour, each run of
  // one of them a single box (the characters kept in it, unseen), so that
  // at any scale blocks side by side and row under row join without a seam,
  // which glyphs drawn at fractional positions would leave.
  const blocks = {0x2588: "full", 0x2580: "upper", 0x2584: "lower", 0x258c: "left",
                  0x2590: "right"};
  const block = i => blocks[chars.charCodeAt(i)];
  const sameRun = (i, start) => HEAPU8[colours + i] == HEAPU8[colours + start] &&
      (chars[i] == chars[start] || !block(i) && !block(start));
  let start = 0;
  for (let i = 1; i <= chars.length; ++i) {
    if (i < chars.length && sameRun(i, start)) continue;
    const span = document.createElement("span");
    const rgb = HEAPU32[(table >> 2) + (HEAPU8[colours + start] & 15)];
    const colour = "#" + rgb.toString(16).padStart(6, "0");
    if (block(start)) {
      span.className = "block " + block(start);
      span.style.setProperty("--colour", colour);
      span.style.width = (i - start) + "ch";
    } else {
      span.style.color = colour;
    }
    span.textContent = chars.slice(start, i);
    pre.appendChild(span);
    start = i;
  }
  page.screen.hidden = true;
  pre.hidden = false;
});

EM_JS(void, bke_ended, (int status), { window.bkePage.ended(status); });

EM_ASYNC_JS(void, bke_wait_for_play_again, (), {
  await new Promise(resolve => { window.bkePage.onPlayAgain = resolve; });
});
// clang-format on

namespace bke {

void PageShowPicture(const uint8_t* rgba, const PageRect* parts, int count, bool graphics) {
  static_assert(sizeof(PageRect) == 4 * sizeof(int));
  bke_show_picture(rgba, reinterpret_cast<const int*>(parts), count, graphics ? 1 : 0);
}

PageBox PageScreenBox() {
  double box[4] = {};
  bke_screen_box(box);
  return {box[0], box[1], box[2], box[3]};
}

void PageSetPointer(const uint32_t* argb, int w, int h) { bke_set_pointer(argb, w, h); }
void PageToggleFullscreen() { bke_toggle_fullscreen(); }
void PageSleep(double untilMs, bool wakeOnInput) { bke_sleep(untilMs, wakeOnInput ? 1 : 0); }
void PageWake() { bke_wake(); }
double PageAudioTime() { return bke_audio_time(); }
void PageTones(const double* tones, int count) { bke_tones(tones, count); }
void PageSilence(double at) { bke_silence(at); }

void PageShowTextScreen(const char* text, const uint8_t* colours, const uint32_t* table) {
  bke_show_text_screen(text, colours, table);
}

void PageEnded(int status) { bke_ended(status); }
void PageWaitForPlayAgain() { bke_wait_for_play_again(); }

}  // namespace bke
