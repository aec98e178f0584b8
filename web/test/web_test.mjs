// End-to-end test of bke's web page in Debian's headless Chromium, driven
// by Playwright.
//
// Plays web.scenario on the page: the title, the menu, the help pages, full
// screen by F11, SPELEN and SPELER vs SPELER by clicks, a game won by
// clicks, STOP and EINDE, and the closing screen left in the page; then the
// start of the demonstration (demo.scenario) on the page opened with ?demo.
// At each
// shot the page's screen area must show, pixel for pixel, what bke-scenario
// renders for the same moment on the scripted host. The random coin toss is
// matched by rendering the scenario twice, with a time of day that lets
// player 1 begin and one that lets player 2 begin, and following the one
// whose coin toss the page shows. Nothing may be logged as an error in the
// browser's console. Prints the size of bke.wasm and bke.js and the time
// from loading the page to its first frame.
//
// Usage: node web_test.mjs SITE_DIR BKE_SCENARIO WORK_DIR
// Exit status 0 when every check passes, 1 otherwise.
import { spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdirSync, mkdtempSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

import { compareScreen, fitPicture, readPng, WIDTH, HEIGHT } from "./screen_compare.mjs";

const HERE = fileURLToPath(new URL(".", import.meta.url));
const SCENARIO = join(HERE, "web.scenario");
const DEMO_SCENARIO = join(HERE, "demo.scenario");
// Times of day whose seed makes player 1, and player 2, win the first toss.
const BEGINNER_TIMES = { 1: "43201", 2: "43200" };
const PLAYWRIGHT_KEYS = { Space: "Space", Esc: "Escape", Enter: "Enter", Tab: "Tab",
                          Backspace: "Backspace", Left: "ArrowLeft", Right: "ArrowRight",
                          Up: "ArrowUp", Down: "ArrowDown" };
// The header of the page is 32 CSS pixels high: the screen area below it is
// then 1400 by 960, the picture twice its size with bars of 60 pixels.
const VIEWPORT = { width: 1400, height: 992 };
const CHROMIUM = process.env.BKE_CHROMIUM || "/usr/bin/chromium";
// The PC timer's note period: the length of the shortest tone.
const NOTE_PERIOD = 2048 / 1193180;

class Failure extends Error {}

const checks = { passed: 0, failed: 0 };
function check(what, ok, detail = "") {
  if (ok) {
    checks.passed++;
    console.log(`ok: ${what}`);
  } else {
    checks.failed++;
    console.log(`FAILED: ${what}${detail ? "\n" + detail : ""}`);
  }
  return ok;
}

function steps(scenario) {
  const result = [];
  for (const line of readFileSync(scenario, "utf8").split("\n")) {
    const text = line.split("#")[0].trim();
    if (!text) continue;
    const space = text.search(/\s/);
    result.push(space < 0 ? [text, ""] : [text.slice(0, space), text.slice(space).trim()]);
  }
  return result;
}

// The scripted host's pictures of `scenario` for each beginner of the first
// game, and its closing text.
function render(scenarioBinary, scenario, work) {
  return Object.fromEntries(Object.keys(BEGINNER_TIMES).map(beginner => {
    const out = join(work, `scripted-${beginner}`);
    return [beginner, renderFor(scenarioBinary, scenario, out, beginner)];
  }));
}

function renderFor(scenarioBinary, scenario, out, beginner) {
  mkdirSync(out, { recursive: true });
  const run = spawnSync(scenarioBinary, ["--time-of-day", BEGINNER_TIMES[beginner], scenario, out],
                        { encoding: "utf8", timeout: 120000 });
  if (run.status !== 0) throw new Failure(`bke-scenario failed: ${run.stderr || run.error}`);
  return { dir: out, text: run.stdout };
}

// Serves the site on a free port of the loopback interface.
function serve(site) {
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                  ".wasm": "application/wasm" };
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(site, path === "/" ? "index.html" : path);
    try {
      if (!file.startsWith(site)) throw new Error("outside the site");
      const body = readFileSync(file);
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise(ready => server.listen(0, "127.0.0.1", () => ready(server)));
}

const sleep = ms => new Promise(done => setTimeout(done, ms));

// The screen area's picture once it stays the same for a moment.
async function settledShot(page, path) {
  const screen = page.locator("#screen");
  let last = await screen.screenshot();
  for (const deadline = Date.now() + 5000; Date.now() < deadline;) {
    await sleep(250);
    const shot = await screen.screenshot();
    if (shot.equals(last)) break;
    last = shot;
  }
  writeFileSync(path, last);
  return last;
}

// Where screen pixel (x, y) lies on the page, at the centre of its block.
async function pagePoint(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  const fit = fitPicture(Math.round(box.width), Math.round(box.height));
  return [box.x + fit.left + ((x + 0.5) * fit.w) / WIDTH,
          box.y + fit.top + ((y + 0.5) * fit.h) / HEIGHT];
}

// The pointer over the screen area: "hidden", "arrow WxH" for a cursor
// picture of that size, or the CSS cursor as it is.
async function pointer(page) {
  const cursor = await page.evaluate(() => document.getElementById("area").style.cursor);
  if (cursor === "none") return "hidden";
  const match = /^url\("data:image\/png;base64,([^"]+)"\) 0 0, default$/.exec(cursor);
  if (!match) return cursor;
  const png = readPng(Buffer.from(match[1], "base64"));
  return `arrow ${png.width}x${png.height}`;
}

async function isFullscreen(page) {
  return page.evaluate(() => document.fullscreenElement?.id === "area");
}

// Records every tone the page schedules: the frequency changes of its
// oscillator, with their audio times.
function recordTones() {
  const tones = [];
  const set = AudioParam.prototype.setValueAtTime;
  AudioParam.prototype.setValueAtTime = function (value, time) {
    if (window.bkePage?.audio?.oscillator?.frequency === this) tones.push([value, time]);
    return set.call(this, value, time);
  };
  window.bkeTones = tones;
}

async function play(page, scenario, rendered, work) {
  let candidates = { ...rendered };
  // The scenario's clock: its time 0 is now, and a wait ends at the
  // scenario's time, however long a shot before it took. A key or a click
  // that comes late (after a long shot) moves the clock on: the game's
  // times from then on count from it. Checks between the steps stop the clock.
  let origin = Date.now(), time = 0;
  for (const [verb, arg] of steps(scenario)) {
    if (["key", "type", "click"].includes(verb)) origin = Math.max(origin, Date.now() - time);
    if (verb === "args") {
      continue;  // the page's query gives the command line
    } else if (verb === "wait") {
      time += parseFloat(arg) * 1000;
      await sleep(origin + time - Date.now());
    } else if (verb === "key") {
      await page.keyboard.press(PLAYWRIGHT_KEYS[arg] ?? arg);
    } else if (verb === "type") {
      await page.keyboard.type(arg, { delay: 50 });
    } else if (verb === "click") {
      const [x, y] = await pagePoint(page, ...arg.split(/\s+/).map(Number));
      await page.mouse.click(x, y);
    } else if (verb === "shot") {
      const shot = await settledShot(page, join(work, `${arg}.png`));
      const reports = {};
      for (const [beginner, { dir }] of Object.entries(candidates)) {
        reports[beginner] = compareScreen(shot, readFileSync(join(dir, `${arg}.png`)));
      }
      const same = Object.keys(reports).filter(b => reports[b].length === 0);
      if (same.length) candidates = Object.fromEntries(same.map(b => [b, candidates[b]]));
      const report = Object.entries(reports).map(([b, r]) => `player ${b} begins:\n${r.join("\n")}`);
      check(`the page shows the scripted host's ${arg} screen`, same.length > 0, report.join("\n"));
      if (!same.length) throw new Failure(`the session went its own way at ${arg}`);
      const checksStart = Date.now();
      await afterShot(page, arg, candidates);
      origin += Date.now() - checksStart;
    } else {
      throw new Failure(`unknown step ${verb}`);
    }
  }
  return candidates;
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
          (await page.evaluate(() => bkePage.audio.context?.state)) === "running");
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
      const size = readPng(shot);
      check(`the menu fills the full screen (${size.width}x${size.height}) letterboxed`,
            report.length === 0, report.join("\n"));
    }
    await page.keyboard.press("F11");
    await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 })
      .catch(() => {});
    check("F11 turns full screen off", !(await isFullscreen(page)));
    await page.waitForFunction(w => document.getElementById("screen").clientWidth === w,
                               VIEWPORT.width, { timeout: 5000 }).catch(() => {});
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

async function closingScreen(page, expected) {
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
  check("the page's own pointer comes back", (await pointer(page)) === "");
  // The button works without the game too.
  await page.click("#fullscreen");
  await page.waitForFunction(() => document.fullscreenElement?.id === "area", null,
                             { timeout: 5000 }).catch(() => {});
  check("the page's button turns full screen on", await isFullscreen(page));
  await page.evaluate(() => document.exitFullscreen());
}

// A page of bke in a fresh browser context (an empty cache), once its game
// shows its first picture: the scenario's time runs from there.
async function open(browser, url, errors) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  page.on("console", message => {
    if (message.type() === "error") errors.push(`${url}: ${message.text()}`);
  });
  page.on("pageerror", error => errors.push(`${url}: ${error}`));
  await page.addInitScript(recordTones);
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("bke-first-picture").length,
                             null, { timeout: 20000 });
  return page;
}

// The median times from the start of loading the page to its first frame
// and to its first picture of the graphics screen, in milliseconds.
async function startUpTimes(browser, url, loads) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await open(browser, url, []);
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
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const errors = [];
  try {
    const session = await open(browser, url, errors);
    const candidates = await play(session, SCENARIO, render(scenarioBinary, SCENARIO, work), work);
    await closingScreen(session, Object.values(candidates)[0].text);
    await session.context().close();

    const demoWork = join(work, "demo");
    const demo = await open(browser, `${url}?demo`, errors);
    await play(demo, DEMO_SCENARIO, render(scenarioBinary, DEMO_SCENARIO, demoWork), demoWork);
    await demo.context().close();
    check("nothing is logged as an error in the browser's console", errors.length === 0,
          errors.join("\n"));

    const bytes = ["bke.wasm", "bke.js"].map(f => statSync(join(site, f)).size);
    console.log(`figure: bke.wasm ${bytes[0]} bytes + bke.js ${bytes[1]} bytes = ` +
                `${((bytes[0] + bytes[1]) / 1048576).toFixed(2)} MiB (goal: at most 1.5 MB)`);
    const [frame, picture] = await startUpTimes(browser, url, 5);
    console.log(`figure: from loading the page to its first frame ${frame} ms, to the title ` +
                `picture ${picture} ms (median of 5 loads into an empty cache, headless Chromium)`);
  } catch (error) {
    check("the session ran to its end", false, error instanceof Failure ? error.message : error.stack);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${checks.passed} passed, ${checks.failed} failed (pictures in ${work})`);
  process.exit(checks.failed === 0 ? 0 : 1);
}

main();
