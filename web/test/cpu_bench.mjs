// The page's CPU figures alone, without the rest of the browser test: the
// same measures that web/test/run prints (idle_cpu.mjs: the menu after the
// first key, ?demo left alone, ?demo with a key every 0.1 s, each from
// /proc over ten seconds), then, with --profile, where the renderer's main
// thread spends its time in ?demo with a key every 0.1 s: the V8 profiler's
// top entries by self time over ten seconds; with --floor, what the same
// measures give for a page that does nothing but take the keys (a canvas
// and a keydown listener), for one whose sound device merely runs (an
// AudioContext with nothing in it), for one that only wakes at each tick of
// the clock, for all three together, and for one that does the least that
// ?demo left alone must (demoFloor): the part of the figures that is the
// browser's, whatever the page does; with --trace, what each of the
// renderer's threads does in ?demo left alone over the same ten seconds
// (a Chrome trace: the time of its tasks by where they were posted from,
// the work V8 does for itself named); with --settled, ?demo left alone once
// more, from 90 s after the page loaded, when the browser's one-off work
// after a load (V8's optimising compile of the game's hot function, its
// memory reducer's collections, Blink's parking of script text) is done;
// with --compiles, which of the game's functions V8 compiles with its
// optimising tier in ?demo left alone, and how long each took
// (cpu_compiles.mjs).
//
// Usage: node web/test/cpu_bench.mjs SITE_DIR [--profile] [--floor] [--trace]
//        [--settled] [--compiles]
// (SITE_DIR is build/web/site, which scripts/web-build makes.)
import { resolve } from "node:path";
import { chromium } from "playwright-core";

import { open, serve, sleep } from "./harness.mjs";
import { demoCpu, describeCpu, idleCpu, measure } from "./idle_cpu.mjs";
import { traceDemo } from "./cpu_trace.mjs";
import { compilesDemo } from "./cpu_compiles.mjs";

const VIEWPORT = { width: 1400, height: 992 };
const CHROMIUM = process.env.BKE_CHROMIUM || "/usr/bin/chromium";
const SECONDS = 10;

async function profile(browser, url) {
  const page = await open(browser, `${url}?demo`, [], { viewport: VIEWPORT });
  try {
    await page.keyboard.press("x");
    await sleep(2000);
    const session = await page.context().newCDPSession(page);
    await session.send("Profiler.enable");
    await session.send("Profiler.setSamplingInterval", { interval: 100 });
    await session.send("Profiler.start");
    for (let i = 0; i < SECONDS * 10; ++i) {
      await page.keyboard.press("x");
      await sleep(100);
    }
    const { profile } = await session.send("Profiler.stop");
    const nodes = new Map(profile.nodes.map(n => [n.id, n.callFrame]));
    const self = new Map();
    profile.samples.forEach((id, i) => {
      const f = nodes.get(id);
      const name = `${f.functionName || "(anonymous)"} ${f.url.split("/").pop()}`.trim();
      self.set(name, (self.get(name) ?? 0) + (profile.timeDeltas[i] ?? 0));
    });
    const top = [...self].filter(([name]) => name !== "(idle)").sort((a, b) => b[1] - a[1]);
    console.log(`profile: the renderer's main thread in ?demo with a key every 0.1 s, ` +
                `self time over ${SECONDS} s (V8 profiler, 0.1 ms samples):`);
    for (const [name, us] of top.slice(0, 15)) {
      console.log(`  ${(us / 1000).toFixed(1).padStart(7)} ms  ${name}`);
    }
  } finally {
    await page.context().close();
  }
}

// ?demo left alone, from 2 s after the first key as demoCpu measures it,
// then again from 90 s after it: the difference is the browser's one-off
// work after a load.
async function settled(browser, url) {
  const page = await open(browser, `${url}?demo`, [], { viewport: VIEWPORT });
  try {
    await page.keyboard.press("x");
    const start = Date.now();
    await sleep(2000);
    const early = await measure();
    await sleep(Math.max(0, 90000 - (Date.now() - start)));
    const late = await measure();
    console.log(`settled: ?demo from 2 s after the first key: ${describeCpu(early)}; ` +
                `from 90 s: ${describeCpu(late)}, of a core from /proc over ${SECONDS} s each`);
  } finally {
    await page.context().close();
  }
}

// The browser's own share: an empty page with keys pressed every 0.1 s,
// an empty page whose AudioContext runs, an empty page woken by a timer at
// every tick of the PC's clock (18.2 a second, as the demonstration's waits
// are), all three at once (what ?demo with a key every 0.1 s costs before
// the game does anything), and the least that ?demo left alone asks.
async function floor(browser) {
  const keys = `<canvas width=640 height=480></canvas><script>
    addEventListener("keydown", () => {});</script>`;
  const audio = `<script>addEventListener("keydown", () => {
    window.context ??= new AudioContext({latencyHint: "interactive"}); });</script>`;
  const tick = `<script>const tick = () => setTimeout(tick, 1000 / 18.2); tick();</script>`;
  const all = `<canvas width=640 height=480></canvas>${audio}${tick}`;
  for (const [what, html, pressing] of [["an empty page, a key every 0.1 s", keys, true],
                                        ["an empty page with a running AudioContext", audio,
                                         false],
                                        ["an empty page woken at each clock tick", tick, false],
                                        ["all three at once", all, true],
                                        ["the least that ?demo asks of the browser, its moves' " +
                                         "pace", demoFloor(), false]]) {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    await page.setContent(html);
    await page.keyboard.press("x");
    await sleep(2000);
    const cpu = await measure(async () => {
      for (let i = 0; pressing && i < SECONDS * 10 - 1; ++i) {
        await page.keyboard.press("x");
        await sleep(100);
      }
    });
    console.log(`floor: ${what}: ${describeCpu(cpu)} of a core, from /proc over ${SECONDS} s`);
    await context.close();
  }
}

// The least that ?demo left alone must have the browser do, at the pace of
// its moves (measured from the page: a move every 1.15 s, the game's three
// timer wakes for each and the rest timer's): a wake that draws the status
// line (640x36); 53 ms later one
// that resumes the AudioContext and sounds an effect, 86 ms of a square wave
// switched on and off by a gain at times of the audio clock; 84 ms later one
// that draws the mark (99x99); and the rest timer that suspends the context
// once it has been silent for 0.2 s after its output latency. The canvas
// takes the page's own options (opaque, desynchronized), which spare it
// the compositor's share a plain canvas pays.
function demoFloor() {
  return `<canvas width=640 height=480></canvas><script>
    const canvas = document.querySelector("canvas").getContext("2d", {alpha: false,
                                                                      desynchronized: true});
    const status = canvas.createImageData(640, 36), mark = canvas.createImageData(99, 99);
    let context, gain, shade = 0;
    const draw = (image, x, y) => {
      image.data.fill(shade = (shade + 85) & 255);
      canvas.putImageData(image, x, y);
    };
    const sound = () => {
      context.resume().then(() => {
        const at = context.currentTime + 0.01;
        gain.gain.setValueAtTime(0.1, at);
        gain.gain.setValueAtTime(0, at + 0.086);
        setTimeout(() => context.suspend(),
                   (0.01 + 0.086 + (context.outputLatency || 0) + 0.2) * 1000);
      });
    };
    const move = () => {
      draw(status, 0, 444);
      setTimeout(() => {
        sound();
        setTimeout(() => draw(mark, 100, 100), 84);
      }, 53);
      setTimeout(move, 1150);
    };
    addEventListener("keydown", () => {
      context = new AudioContext({latencyHint: "interactive"});
      const oscillator = new OscillatorNode(context, {type: "square", frequency: 440});
      gain = new GainNode(context, {gain: 0});
      oscillator.connect(gain).connect(context.destination);
      oscillator.start();
      context.suspend();
      move();
    }, {once: true});
  </script>`;
}

async function main() {
  const [siteArg, ...flags] = process.argv.slice(2);
  if (!siteArg) {
    console.error("usage: node cpu_bench.mjs SITE_DIR [--profile] [--floor] [--trace] [--settled] " +
                  "[--compiles]");
    process.exit(2);
  }
  const server = await serve(resolve(siteArg));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync"];
  const browser = await chromium.launch({ executablePath: CHROMIUM, args });
  try {
    await idleCpu(browser, server.url);
    await demoCpu(browser, server.url);
    if (flags.includes("--profile")) await profile(browser, server.url);
    if (flags.includes("--floor")) await floor(browser);
    if (flags.includes("--trace")) await traceDemo(browser, server.url);
    if (flags.includes("--settled")) await settled(browser, server.url);
    if (flags.includes("--compiles")) {
      await compilesDemo(CHROMIUM, args, resolve(siteArg), server.url);
    }
  } finally {
    await browser.close();
    await server.stop();
  }
}

main();
