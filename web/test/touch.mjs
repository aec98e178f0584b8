// The page on a phone: held upright and turned on its side, the page fits
// the screen without scrolling, neither a swipe nor a pinch moves or zooms
// it, and taps play the game as clicks (touch.scenario), up to a mark
// placed by a tap on its cell; the demonstration is stopped by a tap.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { check, open, pagePoint, play, render, settledShot, sleep } from "./harness.mjs";
import { compareScreen } from "./screen_compare.mjs";

const SCENARIO = join(fileURLToPath(new URL(".", import.meta.url)), "touch.scenario");
// A small phone: upright, the picture is 320 by 240 CSS pixels, each pixel
// a block of 2 by 2 device pixels, so that its shots compare pixel for pixel.
const PORTRAIT = { width: 320, height: 568 };
const LANDSCAPE = { width: 568, height: 320 };
const PHONE = { isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// Whether the whole page lies within the viewport, nothing scrolled or
// zoomed (layout.mjs measures the picture).
async function fits(page) {
  return page.evaluate(() => {
    const root = document.scrollingElement;
    const inside = element => {
      const r = element.getBoundingClientRect();
      return r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
    };
    return {
      unscrolled: root.scrollWidth <= innerWidth && root.scrollHeight <= innerHeight &&
                  scrollX === 0 && scrollY === 0,
      inside: [...document.querySelectorAll("header button:not([hidden]), #screen")].every(inside),
      scale: visualViewport.scale,
    };
  });
}

// A swipe across the screen and a pinch on it, as a finger would make them.
async function swipeAndPinch(page) {
  const session = await page.context().newCDPSession(page);
  const touch = (type, x, y) => session.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
  await touch("touchStart", 160, 540);
  for (let y = 500; y >= 100; y -= 40) await touch("touchMove", 160, y);
  await touch("touchEnd");
  await session.send("Input.synthesizePinchGesture", { x: 160, y: 300, scaleFactor: 2,
                                                       gestureSourceType: "touch" });
  await session.detach();
}

// The demonstration stopped by a finger: the page's button starts the game
// over without it, at its title, and a tap there gives the menu.
async function stopDemonstration(browser, url, title, menu, work, errors) {
  const page = await open(browser, `${url}?demo`, errors, { ...PHONE, viewport: PORTRAIT });
  try {
    // Into the first game of the demonstration, the computer playing.
    await sleep(12000);
    const running = await page.evaluate(() => Module._bke_demonstration_on() === 1 &&
                                               document.getElementById("screen").checkVisibility());
    const button = page.locator("#stop-demo");
    if (!check("the page offers to stop the demonstration", running && await button.isVisible())) {
      return;
    }
    await button.tap();
    await page.waitForFunction(() => Module._bke_demonstration_on() === 0, null, { timeout: 5000 })
      .catch(() => {});
    await sleep(1000);
    let report = compareScreen(await settledShot(page, join(work, "stopped.png")), readFileSync(title));
    check("a tap on the button stops the demonstration: the game starts over at its title",
          report.length === 0 && !(await button.isVisible()), report.join("\n"));
    const [x, y] = await pagePoint(page, 320, 240);
    await page.touchscreen.tap(x, y);
    await sleep(1000);
    report = compareScreen(await settledShot(page, join(work, "stopped-menu.png")), readFileSync(menu));
    check("and a tap there gives the menu, not the demonstration", report.length === 0,
          report.join("\n"));
  } finally {
    await page.context().close();
  }
}

export async function touch(browser, url, scenarioBinary, work, errors) {
  const rendered = render(scenarioBinary, SCENARIO, work);
  const { dir } = Object.values(rendered)[0];
  await stopDemonstration(browser, url, join(dir, "title.png"), join(dir, "menu.png"), work, errors);
  const page = await open(browser, url, errors, { ...PHONE, viewport: PORTRAIT });
  try {
    let shown = await fits(page);
    check("upright on a phone the page fits the screen, unscrolled",
          shown.unscrolled && shown.inside, JSON.stringify(shown));
    await page.setViewportSize(LANDSCAPE);
    shown = await fits(page);
    check("on its side the page fits the screen, unscrolled",
          shown.unscrolled && shown.inside, JSON.stringify(shown));
    await page.setViewportSize(PORTRAIT);

    // The browser would make mouse events of a tap too: a second click.
    await page.evaluate(() => {
      window.bkeMouseDowns = 0;
      addEventListener("mousedown", () => ++window.bkeMouseDowns, true);
    });
    const marks = [];
    await play(page, SCENARIO, rendered, work, {
      touch: true,
      afterShot: async name => {
        if (name === "first-mark") {
          marks.push(await page.evaluate(() => window.bkeTones.length));
        } else if (name === "menu") {
          check("a tap starts the sound", (await page.evaluate(() => bkePage.audio.time())) >= 0);
        }
      },
    });
    check("the mark's tap plays its chirp", marks[0] >= 50, `tones: ${marks[0]}`);
    check("each tap is one click, with no mouse events made of it",
          (await page.evaluate(() => window.bkeMouseDowns)) === 0);
    // Last, as the swipe begins below the picture and clicks there too.
    await swipeAndPinch(page);
    shown = await fits(page);
    check("a swipe and a pinch neither scroll nor zoom the page",
          shown.unscrolled && shown.scale === 1, JSON.stringify(shown));
  } finally {
    await page.context().close();
  }
}
