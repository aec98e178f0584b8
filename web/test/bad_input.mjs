// The page given what it does not expect: query values that do not fit, a
// page closed while it sounds, a screen area squeezed to nothing, and a
// page left in the background for an hour (background.scenario).
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { check, firstPicture, open, play, render, sleep, watch } from "./harness.mjs";

const SCENARIO = join(fileURLToPath(new URL(".", import.meta.url)), "background.scenario");
const VIEWPORT = { width: 1400, height: 992 };
// The loudness the page makes of ?volume=N: 25 is the default.
const level = volume => 0.5 * volume / 100;

// ?volume= as the desktop reads BKE_VOLUME: digits only, 0 to 100; a bad
// value warns on the console and keeps the default, an empty one keeps it
// quietly.
const VOLUMES = [
  ["", level(25), false], ["0", 0, false], ["100", level(100), false], ["7", level(7), false],
  ["101", level(25), true], ["-5", level(25), true], ["50abc", level(25), true],
  ["1e2", level(25), true], [" 7", level(25), true], ["abc", level(25), true],
  ["99999999999999999999", level(25), true],
];

async function volumes(browser, url, errors) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  watch(page, url, errors);
  const warnings = [];
  page.on("console", m => { if (m.type() === "warning") warnings.push(m.text()); });
  const wrong = [];
  for (const [value, expected, warns] of VOLUMES) {
    warnings.length = 0;
    await page.goto(`${url}?volume=${encodeURIComponent(value)}`);
    await firstPicture(page);
    const got = await page.evaluate(() => bkePage.audio.level);
    const warned = warnings.some(w => w.startsWith(`bke: volume="${value}" is not a whole number`));
    if (got !== expected || warned !== warns) wrong.push(`"${value}": level ${got}, warned ${warned}`);
  }
  check("?volume= keeps the default and warns on the console for a bad value",
        wrong.length === 0, wrong.join("\n"));
  await context.close();
}

// Command lines the page passes on as they come: none of them may break it.
async function commandLines(browser, url, errors) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  watch(page, url, errors);
  const broken = [];
  for (const args of ["x".repeat(4000), "DEMO\u0000X", "\r\n\t", "démo ☃", "%%%"]) {
    await page.goto(`${url}?args=${encodeURIComponent(args)}`);
    const shown = await firstPicture(page).then(() => true, () => false);
    if (!shown) broken.push(JSON.stringify(args.slice(0, 20)));
  }
  check("odd ?args= still start the game", broken.length === 0, broken.join("\n"));
  await context.close();
}

// The screen area squeezed to nothing and back, a click on it meanwhile.
async function squeezed(browser, url, errors) {
  const page = await open(browser, url, errors, { viewport: VIEWPORT });
  await page.setViewportSize({ width: 40, height: 30 });
  await page.mouse.click(20, 28);
  await sleep(300);
  await page.setViewportSize(VIEWPORT);
  await sleep(500);
  // Sharp, twice its size in the 1400 by 960 area below the page's header.
  const box = await page.evaluate(() => {
    const { width, height } = bkePage.pictureBox();
    return { width, height };
  });
  check("a screen squeezed to nothing and back shows the picture again",
        box.width === 1280 && box.height === 960, JSON.stringify(box));
  await page.context().close();
}

// A page closed in the middle of a sound; the next page still has its sound.
async function closedDuringSound(browser, url, errors) {
  const page = await open(browser, url, errors, { viewport: VIEWPORT });
  await page.keyboard.press("Space");
  await sleep(1000);
  await page.keyboard.press("h");
  await sleep(500);
  await page.keyboard.press("ArrowLeft");
  await sleep(20);
  await page.close({ runBeforeUnload: true });
  await page.context().close();

  const next = await open(browser, url, errors, { viewport: VIEWPORT });
  await next.keyboard.press("Space");
  await sleep(1000);
  await next.keyboard.press("h");
  // Its device runs while the sound plays, and rests soon after it.
  const sounded = await next.waitForFunction(
    () => window.bkeTones.length >= 50 && bkePage.audio.context.state === "running", null,
    { timeout: 5000 }).then(() => true, () => false);
  check("after a page closed during a sound the next page sounds", sounded);
  await next.context().close();
}

export async function badInput(browser, url, scenarioBinary, work, errors) {
  await volumes(browser, url, errors);
  await commandLines(browser, url, errors);
  await squeezed(browser, url, errors);
  await closedDuringSound(browser, url, errors);

  const page = await open(browser, url, errors, { viewport: VIEWPORT });
  try {
    await play(page, SCENARIO, render(scenarioBinary, SCENARIO, work), work, {
      afterShot: async name => {
        if (name !== "second-mark") return;
        // The mark after the hour plays its chirp whole: 50 tones back to back.
        const tones = await page.evaluate(() => window.bkeTones.slice(-50));
        const period = 2048 / 1193180;
        const chained = tones.every((t, i) => i === 0 || Math.abs(t[1] - tones[i - 1][1] - period) < 1e-9);
        check("after an hour in the background a mark plays its whole chirp", chained,
              JSON.stringify(tones.slice(0, 3)));
      },
    });
  } finally {
    await page.context().close();
  }
}
