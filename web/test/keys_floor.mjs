// What the page costs in ?demo with a key every 0.1 s, set against what the
// browser costs a page that merely does the same things, measured by turns
// in one browser so that a shared machine's load falls on all of them
// alike. Each round measures, over ten seconds from /proc (idle_cpu.mjs):
// - the page in ?demo with a key every 0.1 s, counting the pictures it
//   shows (each a canvas frame), from 12 s after its first key, as
//   demoCpu measures it after ten seconds of ?demo left alone (V8's
//   optimising compiles of the game's hot functions mostly fall before);
// - the same page without sound (?volume=0: no sound device at all);
// - an empty page that takes the keys, runs an AudioContext with nothing in
//   it and wakes at each tick of the clock (18.2 a second);
// - the same empty page showing a changed part of its canvas as often as
//   the page showed its pictures: the browser's cost of those frames.
// The medians of the rounds then give the page's share above that last
// floor, thread by thread.
//
// Usage: node web/test/keys_floor.mjs SITE_DIR [ROUNDS]
// (SITE_DIR is build/web/site, which scripts/web-build makes; 3 rounds
// unless told, about 70 s each.)
import { resolve } from "node:path";
import { chromium } from "playwright-core";

import { open, serve, sleep } from "./harness.mjs";
import { describeCpu, measure } from "./idle_cpu.mjs";

const VIEWPORT = { width: 1400, height: 992 };
const CHROMIUM = process.env.BKE_CHROMIUM || "/usr/bin/chromium";
const SECONDS = 10;

const pressKeys = page => async () => {
  for (let i = 0; i < SECONDS * 10 - 1; ++i) {
    await page.keyboard.press("x");
    await sleep(100);
  }
};

// The page in ?demo (with `query` added), its pictures counted meanwhile.
async function demoWithKeys(browser, url, query) {
  const page = await open(browser, `${url}?demo${query}`, [], { viewport: VIEWPORT });
  try {
    await page.keyboard.press("x");
    await sleep(12000);
    await page.evaluate(() => {
      const show = window.bkePage.show;
      window.bkeShown = 0;
      window.bkePage.show = (...args) => {
        window.bkeShown++;
        return show(...args);
      };
    });
    const cpu = await measure(pressKeys(page));
    cpu.pictures = await page.evaluate(() => window.bkeShown) / SECONDS;
    return cpu;
  } finally {
    await page.context().close();
  }
}

// The empty page of the floor; with `perSecond` pictures, it puts a mark's
// square and the banner's strip of a 640 by 480 picture on its canvas that
// often, as the page does (a desynchronized 2D canvas, putImageData).
function floorPage(perSecond) {
  const pictures = !perSecond ? "" : `
    const canvas = document.querySelector("canvas");
    const context = canvas.getContext("2d", {alpha: false, desynchronized: true});
    const picture = new ImageData(640, 480);
    const pixels = new Uint32Array(picture.data.buffer);
    let n = 0;
    setInterval(() => {
      pixels.fill(0xff000000 | (++n * 0x251337), 640 * 180, 640 * 279);
      context.putImageData(picture, 0, 0, 353, 180, 99, 99);
      context.putImageData(picture, 0, 0, 0, 0, 640, 36);
    }, 1000 / ${perSecond});`;
  return `<canvas width=640 height=480></canvas><script>
    addEventListener("keydown", () => {
      window.audio ??= new AudioContext({latencyHint: "interactive"}); });
    const tick = () => setTimeout(tick, 1000 / 18.2);
    tick();${pictures}</script>`;
}

async function floor(browser, perSecond) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    const page = await context.newPage();
    await page.setContent(floorPage(perSecond));
    await page.keyboard.press("x");
    await sleep(2000);
    return await measure(pressKeys(page));
  } finally {
    await context.close();
  }
}

const median = list => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function main() {
  const [siteArg, roundsArg = "3"] = process.argv.slice(2);
  if (!siteArg) {
    console.error("usage: node keys_floor.mjs SITE_DIR [ROUNDS]");
    process.exit(2);
  }
  const server = await serve(resolve(siteArg));
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const kinds = ["the page", "the page without sound", "the floor",
                 "the floor with the page's pictures"];
  const results = new Map(kinds.map(k => [k, []]));
  try {
    for (let round = 0; round < Number(roundsArg); ++round) {
      const page = await demoWithKeys(browser, server.url, "");
      const silent = await demoWithKeys(browser, server.url, "&volume=0");
      const bare = await floor(browser, 0);
      const framed = await floor(browser, page.pictures);
      [page, silent, bare, framed].forEach((cpu, i) => {
        results.get(kinds[i]).push(cpu);
        const shown = cpu.pictures ? `, ${cpu.pictures.toFixed(1)} pictures a second` : "";
        console.log(`round ${round + 1}: ${kinds[i]}: ${describeCpu(cpu)}${shown}`);
      });
    }
  } finally {
    await browser.close();
    await server.stop();
  }
  // Medians over the rounds, of the renderer and of each of its threads.
  const medians = new Map();
  for (const [kind, list] of results) {
    const threads = {};
    for (const name of new Set(list.flatMap(cpu => Object.keys(cpu.threads)))) {
      threads[name] = median(list.map(cpu => cpu.threads[name] ?? 0));
    }
    const m = { renderer: median(list.map(cpu => cpu.renderer ?? 0)),
                audio: median(list.map(cpu => cpu.audio ?? 0)) };
    Object.defineProperty(m, "threads", { value: threads });
    medians.set(kind, m);
    console.log(`median: ${kind}: ${describeCpu(m)}`);
  }
  const page = medians.get(kinds[0]), base = medians.get(kinds[3]);
  const above = Object.keys(page.threads).map(name =>
    `${name} ${(page.threads[name] - (base.threads[name] ?? 0)).toFixed(1)}`).join(", ");
  console.log(`figure: the page in ?demo with a key every 0.1 s, above the floor with its ` +
              `pictures: renderer ${(page.renderer - base.renderer).toFixed(2)}% of a core ` +
              `(${above}), medians of ${roundsArg} rounds of ${SECONDS} s`);
}

main();
