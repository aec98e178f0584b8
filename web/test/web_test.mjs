// End-to-end test of bke's web page in Debian's headless Chromium, driven
// by Playwright.
//
// Plays web.scenario on the page: the title, the menu, the help pages, full
// screen by F11, SPELEN and SPELER vs SPELER by clicks, a game won by
// clicks, STOP and EINDE, the closing screen left in the page (its block
// letters without seams), and the game played again from there; then the
// start of the demonstration (demo.scenario) on the page opened with ?demo;
// then the page's layout on phones and desktops (layout.mjs), the page on
// a phone (touch.mjs, the demonstration stopped by a tap), its sound control (sound_control.mjs), bad input
// (bad_input.mjs) and the page without its server (offline.mjs). At each
// shot the page's screen area must show, pixel for pixel, what bke-scenario
// renders for the same moment on the scripted host. The random coin toss is
// matched by rendering the scenario twice, with a time of day that lets
// player 1 begin and one that lets player 2 begin, and following the one
// whose coin toss the page shows. Nothing may be logged as an error in the
// browser's console; each file has its .gz copy. Prints the size of
// bke.wasm and bke.js, the time
// from loading the page to its first frame, and the page's CPU while it
// waits in the menu and plays the demonstration (idle_cpu.mjs).
//
// Usage: node web_test.mjs SITE_DIR BKE_SCENARIO WORK_DIR
// Exit status 0 when every check passes, 1 otherwise.
import { mkdirSync, mkdtempSync, readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gunzipSync } from "node:zlib";
import { chromium } from "playwright-core";

import { check, checks, Failure, open, play, pointer, render, serve, settledShot, sleep }
  from "./harness.mjs";
import { compareScreen, readPng } from "./screen_compare.mjs";
import { badInput } from "./bad_input.mjs";
import { demoCpu, idleCpu } from "./idle_cpu.mjs";
import { layout } from "./layout.mjs";
import { offline } from "./offline.mjs";
import { soundControl } from "./sound_control.mjs";
import { touch } from "./touch.mjs";

const HERE = fileURLToPath(new URL(".", import.meta.url));
const SCENARIO = join(HERE, "web.scenario");
const DEMO_SCENARIO = join(HERE, "demo.scenario");
// The header of the page is 32 CSS pixels high: the screen area below it is
// then 1400 by 960, the picture sharp at twice its size with bars of 60 pixels.
const VIEWPORT = { width: 1400, height: 992 };
const CHROMIUM = process.env.BKE_CHROMIUM || "/usr/bin/chromium";
// The PC timer's note period: the length of the shortest tone.
const NOTE_PERIOD = 2048 / 1193180;

async function isFullscreen(page) {
  return page.evaluate(() => document.fullscreenElement?.id === "area");
}

// The checks that belong to the moment of a shot.
async function afterShot(page, name, candidates) {
  if (name === "title") {
    check("the pointer is hidden while the game hides it", (await pointer(page)) === "hidden",
          await pointer(page));
    check("no sound before the first key or click",
          (await page.evaluate(() => bkePage.audio.time())) < 0);
  } else if (name === "menu") {
    check("the first key has started the sound",
          (await page.evaluate(() => bkePage.audio.time())) >= 0);
    check("the menu shows the arrow pointer at the picture's scale",
          (await pointer(page)) === "arrow 22x38", await pointer(page));
    // F11 puts the screen area in full screen, the picture letterboxed in
    // it; F11 again gives the page back.
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement?.id === "area", null,
                               { timeout: 5000 }).catch(() => {});
    if (check("F11 turns full screen on", await isFullscreen(page))) {
      const { dir } = Object.values(candidates)[0];
      const shot = await settledShot(page, join(dir, "..", "menu-fullscreen.png"));
      const report = compareScreen(shot, readFileSync(join(dir, "menu.png")));
      const size = await page.evaluate(() => [innerWidth, innerHeight].join("x"));
      check(`the menu shows in the full screen (${size}) sharp, ${shot.width}x${shot.height}`,
            report.length === 0, report.join("\n"));
    }
    await page.keyboard.press("F11");
    await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 })
      .catch(() => {});
    check("F11 turns full screen off", !(await isFullscreen(page)));
    await page.waitForFunction(w => document.getElementById("area").clientWidth === w,
                               VIEWPORT.width, { timeout: 5000 }).catch(() => {});
    // The page's help over the game: while it is open the keys are the
    // page's, and Esc closes it without ending the game.
    await page.click("#help-open");
    const helpOpen = () => page.evaluate(() => document.getElementById("help").open);
    check("the Help button opens the page's help", await helpOpen());
    await page.keyboard.press("h");
    await page.keyboard.press("Escape");
    await sleep(500);
    const { dir } = Object.values(candidates)[0];
    const report = compareScreen(await settledShot(page, join(dir, "..", "menu-after-help.png")),
                                 readFileSync(join(dir, "menu.png")));
    check("keys go to the open help, not to the game, and Esc closes it",
          !(await helpOpen()) && report.length === 0, report.join("\n"));
  } else if (name === "won") {
    const tones = await page.evaluate(() => window.bkeTones);
    // The click that placed a mark played its chirp: 50 tones of one note
    // period each, back to back on the audio clock.
    const runs = [];
    for (let i = 0; i < tones.length; ++i) {
      const gap = i > 0 ? tones[i][1] - tones[i - 1][1] : Infinity;
      if (Math.abs(gap - NOTE_PERIOD) < 1e-9) runs[runs.length - 1].push(tones[i]);
      else runs.push([tones[i]]);
    }
    const chirps = runs.filter(run => run.length === 50);
    check("each mark's chirp is 50 tones back to back on the audio clock", chirps.length >= 5,
          `runs of tones: ${runs.map(run => run.length).join(" ")}`);
    // The speaker sounds 1193180 / (1193180 div hz) Hz, the PC timer's pitch.
    const pitches = tones.every(([hz]) => {
      const divisor = 1193180 / hz;
      return Math.abs(divisor - Math.round(divisor)) < 1e-6;
    });
    check("every tone has a pitch of the PC timer", pitches && tones.length > 0);
  }
}

// The pixels that are not the banner's yellow along two lines through the
// block letters of the closing screen: down the stem of the b (a full block
// in each of its five rows) and across the top half of its third row (a
// full block, five upper halves and a full block). The text screen's
// character cells are not a whole number of pixels here.
async function blockSeams(page, path) {
  const pre = page.locator("#text-screen");
  const shot = readPng(await pre.screenshot({ path }));
  const cell = await pre.evaluate(e => {
    const r = e.getBoundingClientRect();
    return { w: r.width / 80, h: r.height / 25, d: devicePixelRatio };
  });
  const seams = [];
  const look = (x, y) => {
    const [r, g, b] = shot.pixel(Math.floor(x * cell.d), Math.floor(y * cell.d));
    if (r !== 255 || g !== 255 || b !== 85) seams.push(`(${Math.floor(x)}, ${Math.floor(y)}): ${r},${g},${b}`);
  };
  for (let y = 1; y < 5 * cell.h - 1; ++y) look(14.5 * cell.w, y);
  for (let x = 14 * cell.w + 1; x < 21 * cell.w - 1; ++x) look(x, 2.25 * cell.h);
  return seams.slice(0, 10);
}

async function closingScreen(page, expected, work) {
  const shown = await page.waitForFunction(
    () => !document.getElementById("text-screen").hidden, null, { timeout: 15000 })
    .then(() => true, () => false);
  if (!check("EINDE leaves the closing screen in the page", shown)) return;
  await sleep(1000);
  const screen = await page.evaluate(() => {
    const pre = document.getElementById("text-screen");
    return {
      text: pre.textContent,
      shown: pre.checkVisibility(),
      pictureShown: document.getElementById("screen").checkVisibility(),
      colours: Object.fromEntries([...pre.children].map(span =>
        [span.textContent.trim(), getComputedStyle(span).color])),
    };
  });
  check("the closing screen stays, in place of the picture", screen.shown && !screen.pictureShown);
  const rows = text => text.replace(/\n+$/, "").split("\n").map(row => row.trimEnd());
  check("the closing screen shows what the scripted host leaves on its text screen",
        JSON.stringify(rows(screen.text)) === JSON.stringify(rows(expected)),
        `page:\n${screen.text}\nscripted host:\n${expected}`);
  const colourOf = text => Object.entries(screen.colours).find(([t]) => t.includes(text))?.[1];
  check("the closing screen keeps the text screen's colours",
        colourOf("Boter") === "rgb(255, 255, 85)" && colourOf("PROGRAMMEUR") === "rgb(255, 255, 255)" &&
        colourOf("Copyright") === "rgb(0, 170, 170)", JSON.stringify(screen.colours));
  const seams = await blockSeams(page, join(work, "closing-screen.png"));
  check("the block letters join without seams at a scale that is not whole",
        seams.length === 0, seams.join("\n"));
  check("the page's own pointer comes back", (await pointer(page)) === "");
  check("the page offers to play again, with the focus, so Enter takes it",
        await page.evaluate(() => document.activeElement?.id === "play-again"));
  // The button works without the game too.
  await page.click("#fullscreen");
  await page.waitForFunction(() => document.fullscreenElement?.id === "area", null,
                             { timeout: 5000 }).catch(() => {});
  check("the page's button turns full screen on", await isFullscreen(page));
  await page.evaluate(() => document.exitFullscreen());
}

// After EINDE the page offers to play again: the game starts over from its
// title, the sound still on.
async function playAgain(page, title, work) {
  await page.click("#play-again");
  await page.waitForFunction(() => !document.getElementById("screen").hidden, null,
                             { timeout: 5000 }).catch(() => {});
  await sleep(1000);
  const report = compareScreen(await settledShot(page, join(work, "title-again.png")),
                               readFileSync(title));
  check("playing again starts the game over at its title", report.length === 0, report.join("\n"));
  check("the sound needs no new click after playing again",
        (await page.evaluate(() => bkePage.audio.time())) >= 0);
  check("the offer is gone while the game runs", !(await page.locator("#play-again").isVisible()));
}

// Each file of the page that compresses has a .gz copy of itself beside it
// (the test's server sends those copies).
function compressedCopies(site) {
  const files = ["index.html", "bke.js", "bke.wasm", "bke-sw.js", "bke.webmanifest"];
  const sizes = [], wrong = [];
  for (const file of files) {
    const plain = readFileSync(join(site, file));
    let copy = null;
    try {
      copy = readFileSync(join(site, `${file}.gz`));
    } catch { /* missing */ }
    if (!copy || !gunzipSync(copy).equals(plain)) wrong.push(file);
    else sizes.push(`${file} ${plain.length} -> ${copy.length}`);
  }
  check("every file of the page but the icons has its .gz copy", wrong.length === 0,
        `no right copy of: ${wrong.join(" ")}`);
  console.log(`figure: the .gz copies, bytes: ${sizes.join(", ")}`);
}

// The median times from the start of loading the page to its first frame
// and to its first picture of the graphics screen, in milliseconds.
async function startUpTimes(browser, url, loads) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await open(browser, url, [], { viewport: VIEWPORT });
    times.push(await page.evaluate(() => ["bke-first-frame", "bke-first-picture"].map(
      name => performance.getEntriesByName(name)[0].startTime)));
    await page.context().close();
  }
  const median = k => times.map(t => t[k]).sort((a, b) => a - b)[Math.floor(loads / 2)].toFixed(0);
  return [median(0), median(1)];
}

async function main() {
  if (process.argv.length !== 5) {
    console.log("usage: node web_test.mjs SITE_DIR BKE_SCENARIO WORK_DIR");
    process.exit(2);
  }
  const [site, scenarioBinary, workRoot] = process.argv.slice(2).map(p => resolve(p));
  mkdirSync(workRoot, { recursive: true });
  const work = mkdtempSync(join(workRoot, "run-"));
  const server = await serve(site);
  const url = server.url;
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const errors = [];
  try {
    const session = await open(browser, url, errors, { viewport: VIEWPORT });
    const candidates = await play(session, SCENARIO, render(scenarioBinary, SCENARIO, work), work,
                                  { afterShot: (name, c) => afterShot(session, name, c) });
    const [{ dir, text }] = Object.values(candidates);
    await closingScreen(session, text, work);
    await playAgain(session, join(dir, "title.png"), work);
    await session.context().close();

    const demoWork = join(work, "demo");
    const demo = await open(browser, `${url}?demo`, errors, { viewport: VIEWPORT });
    await play(demo, DEMO_SCENARIO, render(scenarioBinary, DEMO_SCENARIO, demoWork), demoWork);
    await demo.context().close();

    const layoutWork = join(work, "layout");
    mkdirSync(layoutWork, { recursive: true });
    await layout(url, join(dir, "title.png"), layoutWork, errors);
    await touch(browser, url, scenarioBinary, join(work, "touch"), errors);
    await soundControl(browser, url, errors);
    await badInput(browser, url, scenarioBinary, join(work, "background"), errors);
    await offline(browser, site, join(dir, "title.png"), join(work, "offline"), errors);
    check("nothing is logged as an error in the browser's console", errors.length === 0,
          errors.join("\n"));

    compressedCopies(site);
    const bytes = ["bke.wasm", "bke.js"].map(f => statSync(join(site, f)).size);
    console.log(`figure: bke.wasm ${bytes[0]} bytes + bke.js ${bytes[1]} bytes = ` +
                `${((bytes[0] + bytes[1]) / 1048576).toFixed(2)} MiB (goal: at most 1.5 MB)`);
    const [frame, picture] = await startUpTimes(browser, url, 5);
    console.log(`figure: from loading the page to its first frame ${frame} ms, to the title ` +
                `picture ${picture} ms (median of 5 loads into an empty cache, headless Chromium)`);
    await idleCpu(browser, url);
    await demoCpu(browser, url);
  } catch (error) {
    check("the session ran to its end", false, error instanceof Failure ? error.message : error.stack);
  } finally {
    await browser.close();
    await server.stop();
  }
  console.log(`${checks.passed} passed, ${checks.failed} failed (pictures in ${work})`);
  process.exit(checks.failed === 0 ? 0 : 1);
}

main();
