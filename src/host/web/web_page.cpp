#include "host/web/web_page.h"

#include <emscripten.h>

// The page's script keeps its parts in `bkePage` (web/index.html): the
// canvas, the screen area, full screen and the sound device.

// clang-format off
EM_JS(void, bke_show_picture, (const uint8_t* rgba, int graphics), {
  const page = window.bkePage;
  if (!page.context) page.context = page.screen.getContext("2d", {alpha: false});
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
  page.context.putImageData(new ImageData(pixels, 640, 480), 0, 0);
  const mark = name => {
    if (!performance.getEntriesByName(name).length) performance.mark(name);
  };
  mark("bke-first-frame");
  if (graphics) mark("bke-first-picture");
});

EM_JS(void, bke_screen_box, (double* box), {
  const r = window.bkePage.screen.getBoundingClientRect();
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

EM_ASYNC_JS(void, bke_sleep, (double untilMs, int wakeOnInput), {
  await new Promise(resolve => {
    // A timer takes at most 2^31 - 1 ms (a longer one would fire at once);
    // waking early is allowed.
    const delay = Math.min(Math.max(0, Math.ceil(untilMs - performance.now())), 2147483647);
    const timer = Number.isFinite(untilMs) || !wakeOnInput ? setTimeout(() => {
      Module.bkeWake = null;
      resolve();
    }, delay) : 0;
    Module.bkeWake = wakeOnInput ? () => {
      clearTimeout(timer);
      Module.bkeWake = null;
      resolve();
    } : null;
  });
});

EM_JS(void, bke_wake, (), {
  if (Module.bkeWake) Module.bkeWake();
});

EM_JS(double, bke_audio_time, (), { return window.bkePage.audio.time(); });
EM_JS(void, bke_tone, (double at, double hz, double seconds), {
  window.bkePage.audio.tone(at, hz, seconds);
});
EM_JS(void, bke_silence, (double at), { window.bkePage.audio.silence(at); });

EM_JS(void, bke_show_text_screen, (const char* text, const uint8_t* colours, const uint32_t* table), {
  const page = window.bkePage;
  const chars = UTF8ToString(text);
  const pre = page.textScreen;
  pre.textContent = "";
  let start = 0;
  for (let i = 1; i <= chars.length; ++i) {
    if (i < chars.length && HEAPU8[colours + i] == HEAPU8[colours + start]) continue;
    const span = document.createElement("span");
    const rgb = HEAPU32[(table >> 2) + (HEAPU8[colours + start] & 15)];
    span.style.color = "#" + rgb.toString(16).padStart(6, "0");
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

void PageShowPicture(const uint8_t* rgba, bool graphics) {
  bke_show_picture(rgba, graphics ? 1 : 0);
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
void PageTone(double at, double hz, double seconds) { bke_tone(at, hz, seconds); }
void PageSilence(double at) { bke_silence(at); }

void PageShowTextScreen(const char* text, const uint8_t* colours, const uint32_t* table) {
  bke_show_text_screen(text, colours, table);
}

void PageEnded(int status) { bke_ended(status); }
void PageWaitForPlayAgain() { bke_wait_for_play_again(); }

}  // namespace bke
