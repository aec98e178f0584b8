// What the browser tests share: the tally of checks, a server for the
// site, a page of bke in a fresh browser context, and the playing of a
// scenario on it, shot by shot against the scripted host's pictures.
import { spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { extname, join, normalize } from "node:path";

import { compareScreen, fitPicture, readPng, WIDTH, HEIGHT } from "./screen_compare.mjs";

export class Failure extends Error {}

// Times of day whose seed makes player 1, and player 2, win the first toss.
const BEGINNER_TIMES = { 1: "43201", 2: "43200" };
const PLAYWRIGHT_KEYS = { Space: "Space", Esc: "Escape", Enter: "Enter", Tab: "Tab",
                          Backspace: "Backspace", Left: "ArrowLeft", Right: "ArrowRight",
                          Up: "ArrowUp", Down: "ArrowDown" };
// A wait this long (seconds) is spent with the page in the background:
// frozen, as a browser freezes a hidden tab, while its clock moves on.
const BACKGROUND_WAIT = 60;

export const checks = { passed: 0, failed: 0 };
export function check(what, ok, detail = "") {
  if (ok) {
    checks.passed++;
    console.log(`ok: ${what}`);
  } else {
    checks.failed++;
    console.log(`FAILED: ${what}${detail ? "\n" + detail : ""}`);
  }
  return ok;
}

export const sleep = ms => new Promise(done => setTimeout(done, ms));

// Serves the site on a free port of the loopback interface, each file's
// .gz copy in its place to a browser that takes gzip, as a server that
// sends such copies as they are does; stop() ends it, open connections too.
export function serve(site) {
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                  ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                  ".png": "image/png" };
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(site, path === "/" ? "index.html" : path);
    try {
      if (!file.startsWith(site)) throw new Error("outside the site");
      const headers = { "Content-Type": types[extname(file)] || "application/octet-stream" };
      let body;
      if (/\bgzip\b/.test(request.headers["accept-encoding"] ?? "") && existsSync(`${file}.gz`)) {
        body = readFileSync(`${file}.gz`);
        headers["Content-Encoding"] = "gzip";
      } else {
        body = readFileSync(file);
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise(ready => server.listen(0, "127.0.0.1", () => ready({
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise(done => {
      server.close(done);
      server.closeAllConnections();
    }),
  })));
}

// Records every tone the page schedules: the frequency changes of its
// oscillator, with their audio times and the audio clock when scheduled.
function recordTones() {
  const tones = [];
  const set = AudioParam.prototype.setValueAtTime;
  AudioParam.prototype.setValueAtTime = function (value, time) {
    const audio = window.bkePage?.audio;
    if (audio?.oscillator?.frequency === this) {
      tones.push([value, time, audio.context.currentTime, audio.context.state, performance.now()]);
    }
    return set.call(this, value, time);
  };
  window.bkeTones = tones;
}

// The page's monotonic clock, which the tests can move on: the host's time
// comes from performance.now().
function movableClock() {
  const now = performance.now.bind(performance);
  let offset = 0;
  performance.now = () => now() + offset;
  window.bkeMoveClock = seconds => { offset += seconds * 1000; };
}

// A page of bke in a fresh browser context (an empty cache), once its game
// shows its first picture: the scenario's time runs from there. Console
// errors and page errors are added to `errors`.
export async function open(browser, url, errors, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  watch(page, url, errors);
  await page.addInitScript(recordTones);
  await page.addInitScript(movableClock);
  await page.goto(url);
  await firstPicture(page);
  return page;
}

export function watch(page, url, errors) {
  page.on("console", message => {
    if (message.type() === "error") errors.push(`${url}: ${message.text()}`);
  });
  page.on("pageerror", error => errors.push(`${url}: ${error}`));
}

export function firstPicture(page) {
  return page.waitForFunction(() => performance.getEntriesByName("bke-first-picture").length,
                              null, { timeout: 20000 });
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
export function render(scenarioBinary, scenario, work) {
  return Object.fromEntries(Object.keys(BEGINNER_TIMES).map(beginner => {
    const out = join(work, `scripted-${beginner}`);
    mkdirSync(out, { recursive: true });
    const run = spawnSync(scenarioBinary,
                          ["--time-of-day", BEGINNER_TIMES[beginner], scenario, out],
                          { encoding: "utf8", timeout: 120000 });
    if (run.status !== 0) throw new Failure(`bke-scenario failed: ${run.stderr || run.error}`);
    return [beginner, { dir: out, text: run.stdout }];
  }));
}

// The part of a decoded PNG from device pixel (x, y), w by h, as readPng
// gives a picture; `ring` counts the pixels of the one-pixel ring around it
// (within the PNG) that are not black, as the bands there must be.
export function crop(png, x, y, w, h) {
  let ring = 0;
  for (let py = y - 1; py <= y + h; ++py) {
    for (let px = x - 1; px <= x + w; ++px) {
      const inside = px >= x && px < x + w && py >= y && py < y + h;
      if (inside || px < 0 || py < 0 || px >= png.width || py >= png.height) continue;
      if (png.pixel(px, py).some(c => c !== 0)) ++ring;
    }
  }
  return { width: w, height: h, ring, pixel: (px, py) => png.pixel(x + px, y + py) };
}

// The picture's box in device pixels of the page's shot: sharp, the
// picture itself; filling, the canvas, in which the picture is letterboxed.
async function pictureBox(page) {
  return page.evaluate(() => {
    const r = bkePage.pictureBox(), d = devicePixelRatio;
    return [r.left, r.top, r.width, r.height].map(v => Math.round(v * d));
  });
}

// The screen's picture once the page stays the same for a moment, cut from
// a shot of the whole page at its device pixels (a shot of an element
// would take whole CSS pixels around it), as readPng gives a picture; the
// whole page's shot is written to `path`.
export async function settledShot(page, path) {
  let last = await page.screenshot();
  for (const deadline = Date.now() + 5000; Date.now() < deadline;) {
    await sleep(250);
    const shot = await page.screenshot();
    if (shot.equals(last)) break;
    last = shot;
  }
  writeFileSync(path, last);
  return crop(readPng(last), ...(await pictureBox(page)));
}

// Where screen pixel (x, y) lies on the page, at the centre of its block.
export async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const r = bkePage.pictureBox();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const fit = fitPicture(Math.round(box.width), Math.round(box.height));
  return [box.x + fit.left + ((x + 0.5) * fit.w) / WIDTH,
          box.y + fit.top + ((y + 0.5) * fit.h) / HEIGHT];
}

// The pointer over the screen area: "hidden", "arrow WxH" for a cursor
// picture of that size, or the CSS cursor as it is.
export async function pointer(page) {
  const cursor = await page.evaluate(() => document.getElementById("area").style.cursor);
  if (cursor === "none") return "hidden";
  const match = /^url\("data:image\/png;base64,([^"]+)"\) 0 0, default$/.exec(cursor);
  if (!match) return cursor;
  const png = readPng(Buffer.from(match[1], "base64"));
  return `arrow ${png.width}x${png.height}`;
}

// The page frozen for `seconds` of its clock, as a browser freezes a tab
// left in the background, then brought back.
async function inBackground(page, seconds) {
  const session = await page.context().newCDPSession(page);
  await page.evaluate(s => window.bkeMoveClock(s), seconds);
  await session.send("Page.setWebLifecycleState", { state: "frozen" });
  await sleep(1000);
  await session.send("Page.setWebLifecycleState", { state: "active" });
  await session.detach();
}

// Plays `scenario` on the page, comparing each shot with the scripted
// host's pictures (`rendered`, from render()); `afterShot(name,
// candidates)` runs the checks that belong to the moment of a shot. With
// `touch` every click is a tap. Gives the candidates that the page followed.
export async function play(page, scenario, rendered, work, { afterShot = async () => {},
                                                               touch = false } = {}) {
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
    } else if (verb === "wait" && parseFloat(arg) >= BACKGROUND_WAIT) {
      const start = Date.now();
      await inBackground(page, parseFloat(arg));
      origin += Date.now() - start;
    } else if (verb === "wait") {
      time += parseFloat(arg) * 1000;
      await sleep(origin + time - Date.now());
    } else if (verb === "key") {
      await page.keyboard.press(PLAYWRIGHT_KEYS[arg] ?? arg);
    } else if (verb === "type") {
      await page.keyboard.type(arg, { delay: 50 });
    } else if (verb === "click") {
      const [x, y] = await pagePoint(page, ...arg.split(/\s+/).map(Number));
      await (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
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
      await afterShot(arg, candidates);
      origin += Date.now() - checksStart;
    } else {
      throw new Failure(`unknown step ${verb}`);
    }
  }
  return candidates;
}
