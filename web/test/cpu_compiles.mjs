// Which of the game's WebAssembly functions V8 compiles with its optimising
// tier (TurboFan) in ?demo left alone, how large each is and how long its
// compile took: V8's own report of each compile (--trace-wasm-compilation-
// times, on the browser's standard output), for a page loaded in a browser
// of its own, from the first key until 2 s after the window that demoCpu
// measures ends. Each function is named from the name section of SITE's
// bke.wasm when it has one (a build linked with --profiling-funcs), else
// shown by its index. A large function that runs often is compiled anew
// on every visit, and its compile falls into the measured window.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { chromium } from "playwright-core";

import { open, sleep } from "./harness.mjs";

const VIEWPORT = { width: 1400, height: 992 };
const REPORT = /Compiled function \S+#(\d+) using TurboFan, took (\d+) μs.*bodysize (\d+)/;

// The function names of a wasm module's name section, by function index.
function functionNames(wasm) {
  const names = new Map();
  let at = 8;
  const leb = () => {
    let value = 0, shift = 0, byte;
    do {
      byte = wasm[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  while (at < wasm.length) {
    const id = wasm[at++], size = leb(), end = at + size;
    if (id === 0) {
      const nameSize = leb();
      if (wasm.toString("utf8", at, at + nameSize) === "name") {
        at += nameSize;
        while (at < end) {
          const sub = wasm[at++], subSize = leb(), subEnd = at + subSize;
          if (sub === 1) {  // function names
            for (let n = leb(); n > 0; --n) {
              const index = leb(), length = leb();
              names.set(index, wasm.toString("utf8", at, at + length));
              at += length;
            }
          }
          at = subEnd;
        }
      }
    }
    at = end;
  }
  return names;
}

export async function compilesDemo(executablePath, args, site, url) {
  const names = functionNames(readFileSync(join(site, "bke.wasm")));
  const compiles = [];
  let start = 0;
  // A browser server, for its process: V8 writes its report on the
  // browser's standard output, which a launched browser keeps to itself.
  const server = await chromium.launchServer({
    executablePath, args: [...args, "--js-flags=--trace-wasm-compilation-times"],
  });
  let pending = "";
  server.process().stdout.on("data", chunk => {
    const lines = (pending + chunk).split("\n");
    pending = lines.pop();
    for (const line of lines) {
      const found = REPORT.exec(line);
      if (found && start) {
        compiles.push({ at: (Date.now() - start) / 1000, index: Number(found[1]),
                        us: Number(found[2]), body: Number(found[3]) });
      }
    }
  });
  const browser = await chromium.connect(server.wsEndpoint());
  try {
    const page = await open(browser, `${url}?demo`, [], { viewport: VIEWPORT });
    await page.keyboard.press("x");
    start = Date.now();
    await sleep(14000);
  } finally {
    await browser.close();
    await server.close();
  }
  const inWindow = compiles.filter(c => c.at >= 2 && c.at < 12);
  const ms = list => (list.reduce((sum, c) => sum + c.us, 0) / 1000).toFixed(1);
  console.log(`compiles: V8's optimising compiles of wasm functions in ?demo left alone, ` +
              `${ms(inWindow)} ms in ${inWindow.length} compiles from 2 to 12 s after the ` +
              `first key (the window of the ?demo figure), ${ms(compiles)} ms in ` +
              `${compiles.length} from the key to 14 s:`);
  for (const c of compiles) {
    console.log(`  ${c.at.toFixed(1).padStart(5)} s  ${(c.us / 1000).toFixed(1).padStart(6)} ms  ` +
                `body ${String(c.body).padStart(6)} bytes  ` +
                `#${c.index} ${names.get(c.index) ?? ""}`.trimEnd());
  }
}
