// The page's layout on a phone held upright and on its side and on
// desktop screens: everything of the page within the screen, no text cut
// off, the picture sharp (a whole number of device pixels for each of its
// pixels, on whole device pixels, the largest that fits) or filling the
// screen area as the player chooses, the choice remembered; the help
// opening at its heading. Prints the picture's size and the bands around it.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { chromium } from "playwright-core";

import { check, firstPicture, settledShot, watch } from "./harness.mjs";
import { compareScreen } from "./screen_compare.mjs";

// Name, CSS size, devicePixelRatio, a phone's touch screen.
const SCREENS = [
  ["upright phone", 390, 844, 3, true],
  ["phone on its side", 844, 390, 3, true],
  ["desktop", 1920, 1080, 1, false],
  // A 1920 by 1080 screen shown at 125%: whole factors count in device pixels.
  ["desktop at 125%", 1536, 864, 1.25, false],
];

// The page on a screen of that size and devicePixelRatio, in a browser of
// its own started with that ratio: an emulated ratio (Playwright's
// deviceScaleFactor) lays the page out in whole CSS pixels, which a real
// screen of that ratio does not, so a sharp picture there would be wrong
// by a device pixel here and there.
async function openOn(url, errors, [, width, height, ratio, phone]) {
  const browser = await chromium.launch({
    executablePath: process.env.BKE_CHROMIUM || "/usr/bin/chromium",
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", `--force-device-scale-factor=${ratio}`],
  });
  const context = await browser.newContext({ viewport: null });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  // The size alone: a ratio of 0 leaves the browser's own.
  await session.send("Emulation.setDeviceMetricsOverride",
                     { width, height, deviceScaleFactor: 0, mobile: phone });
  if (phone) await session.send("Emulation.setTouchEmulationEnabled", { enabled: true });
  watch(page, url, errors);
  await page.goto(url);
  await firstPicture(page);
  return { page, close: () => browser.close() };
}

// Where the page's parts lie, and what of them does not fit.
function measure() {
  const rect = element => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, right: r.right,
             bottom: r.bottom };
  };
  const shown = [...document.querySelectorAll("header h1, #sound-hint, #controls button, #screen")]
    .filter(e => e.checkVisibility());
  const outside = shown.filter(e => {
    const r = e.getBoundingClientRect();
    return r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5;
  });
  const cut = shown.filter(e => e.id !== "screen" &&
                                (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1));
  // The picture: sharp, the page's box of it; filling, letterboxed in the canvas.
  const box = bkePage.pictureBox();
  const w = Math.min(box.width, (box.height * 4) / 3), h = Math.min(box.height, (box.width * 3) / 4);
  const screen = { left: box.left + (box.width - w) / 2, top: box.top + (box.height - h) / 2,
                   width: w, height: h };
  screen.right = screen.left + w;
  screen.bottom = screen.top + h;
  // The page's parts that cover the picture.
  const over = shown.filter(e => {
    if (e.id === "screen") return false;
    const r = e.getBoundingClientRect();
    return r.left < screen.right && r.right > screen.left && r.top < screen.bottom && r.bottom > screen.top;
  });
  const root = document.scrollingElement;
  return {
    screen, area: rect(document.getElementById("area")),
    d: devicePixelRatio, width: innerWidth, height: innerHeight,
    scrolls: root.scrollWidth > innerWidth || root.scrollHeight > innerHeight,
    problems: [...outside.map(e => `outside: ${e.id || e.textContent}`),
               ...cut.map(e => `cut off: ${e.id || e.textContent}`),
               ...over.map(e => `over the picture: ${e.id || e.textContent}`)],
    sharp: document.getElementById("scaling").getAttribute("aria-pressed") === "true",
  };
}

// The picture's size as the choice makes it: sharp, the largest whole
// factor of device pixels that fits the area; filling, all of it that 4:3 allows.
function expectedSize({ area, d }, sharp) {
  const factor = Math.floor(Math.min((area.width * d) / 640, (area.height * d) / 480) + 1e-6);
  if (sharp && factor >= 1) return { width: (640 * factor) / d, height: (480 * factor) / d, factor };
  const width = Math.min(area.width, (area.height * 4) / 3);
  return { width, height: (width * 3) / 4, factor: (width * d) / 640 };
}

// The choice a page without a remembered one makes: sharp, unless the
// largest whole factor would leave the picture under three quarters of the
// size that filling gives (an upright phone).
function sharpByDefault({ area, d }) {
  const fill = Math.min((area.width * d) / 640, (area.height * d) / 480);
  return Math.floor(fill + 1e-6) >= 0.75 * fill;
}

// The picture's size within a device pixel of what the choice makes it;
// that a sharp one lies on whole device pixels the shot of it shows.
function placedAsChosen(m, sharp) {
  const want = expectedSize(m, sharp);
  const near = (a, b) => Math.abs(a - b) <= 1 / m.d + 1e-6;
  return near(m.screen.width, want.width) && near(m.screen.height, want.height);
}

// The differences of the page's sharp picture from the scripted host's.
async function sharpPicture(page, m, titlePng, path) {
  const picture = await settledShot(page, path);
  const factor = expectedSize(m, true).factor;
  const report = compareScreen(picture, readFileSync(titlePng));
  if (picture.width !== 640 * factor || picture.height !== 480 * factor) {
    report.push(`the picture is ${picture.width}x${picture.height} device px`);
  }
  if (picture.ring) report.push(`${picture.ring} pixels around the picture are not black`);
  return report;
}

function figure(name, m) {
  const s = m.screen;
  const fmt = v => (Math.round(v * 10) / 10).toString();
  // The black around the picture, to the edges of the page (the page's
  // title and controls lie in some of it).
  const bands = `black above ${fmt(s.top)}, below ${fmt(m.height - s.bottom)}, left ${fmt(s.left)}, ` +
                `right ${fmt(m.width - s.right)}`;
  const factor = expectedSize(m, m.sharp).factor;
  console.log(`figure: ${name} ${m.width}x${m.height} (devicePixelRatio ${m.d}), ` +
              `${m.sharp ? "sharp" : "filling"}: the game ${fmt(s.width)}x${fmt(s.height)} CSS px ` +
              `(${fmt(s.width * m.d)}x${fmt(s.height * m.d)} device px, ${fmt(factor)} per pixel) ` +
              `at (${fmt(s.left)}, ${fmt(s.top)}), ${bands}`);
}

// The help opens at its top, its heading in view and holding the focus.
async function helpAtItsTop(page) {
  await page.click("#help-open");
  const help = await page.evaluate(() => {
    const dialog = document.getElementById("help");
    const heading = dialog.querySelector("h2").getBoundingClientRect();
    return { scrollTop: dialog.scrollTop, focus: document.activeElement.id,
             headingShown: heading.top >= dialog.getBoundingClientRect().top && heading.top >= 0 };
  });
  await page.keyboard.press("Escape");
  return help;
}

export async function layout(url, titlePng, work, errors) {
  for (const screen of SCREENS) {
    const [name] = screen;
    const { page, close } = await openOn(url, errors, screen);
    try {
      let m = await page.evaluate(measure);
      const tag = name.replace(/\W+/g, "-");
      check(`${name}: the page fits the screen, nothing of it cut off or over the picture`,
            !m.scrolls && m.problems.length === 0, m.problems.join("\n"));
      const first = sharpByDefault(m);
      check(`${name}: ${first ? "sharp" : "filling"} by default`,
            m.sharp === first && placedAsChosen(m, first), JSON.stringify(m.screen));
      figure(name, m);
      // Sharp, the title is the scripted host's at the whole factor.
      const sharpTitle = async (step) => {
        const report = await sharpPicture(page, m, titlePng, join(work, `${tag}-${step}.png`));
        check(`${name}: the sharp title is the scripted host's, ${expectedSize(m, true).factor} ` +
              "device px for each pixel, on whole device pixels", report.length === 0,
              report.join("\n"));
      };
      if (first) await sharpTitle("default");
      const help = await helpAtItsTop(page);
      check(`${name}: the help opens at its heading`,
            help.scrollTop === 0 && help.focus === "help-title" && help.headingShown,
            JSON.stringify(help));

      await page.click("#scaling");
      m = await page.evaluate(measure);
      check(`${name}: the button makes the picture ${first ? "fill" : "sharp"}`,
            m.sharp === !first && placedAsChosen(m, !first), JSON.stringify(m.screen));
      figure(name, m);
      if (!first) await sharpTitle("chosen");
      await page.reload();
      await firstPicture(page);
      m = await page.evaluate(measure);
      check(`${name}: the page remembers it`, m.sharp === !first && placedAsChosen(m, !first) &&
            m.problems.length === 0, JSON.stringify(m));
      await page.keyboard.press("Control+s");
      m = await page.evaluate(measure);
      check(`${name}: Ctrl+S turns it back`, m.sharp === first && placedAsChosen(m, first),
            JSON.stringify(m.screen));
      if (first) await sharpTitle("again");
    } finally {
      await close();
    }
  }
}
