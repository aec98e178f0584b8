// The page's CPU while the game waits in its menu, once the first key has
// started the sound: read from /proc/PID/stat (user and system time of all
// threads) for each of Chromium's processes, over ten seconds.
import { readdirSync, readFileSync } from "node:fs";

import { open, sleep } from "./harness.mjs";

const VIEWPORT = { width: 1400, height: 992 };
const SECONDS = 10;
const TICKS = 100;  // clock ticks a second of /proc's times (USER_HZ)

// Every process below this one, by the parent of each.
function descendants(root) {
  const parent = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      parent.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  for (const [pid] of parent) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === root) {
        found.push(pid);
        break;
      }
    }
  }
  return found;
}

// The kind of a Chromium process, from its command line.
function kind(pid) {
  // Chromium rewrites its command line in place: blanks may part its words.
  const line = readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/);
  if (!line[0].includes("chrom")) return null;
  const type = line.find(a => a.startsWith("--type="))?.slice(7);
  const sub = line.find(a => a.startsWith("--utility-sub-type="))?.slice(19);
  if (!type) return "browser";
  if (sub?.startsWith("audio.")) return "audio";
  return type === "utility" ? `utility ${sub}` : type;
}

function cpuTicks(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return Number(fields[11]) + Number(fields[12]);  // utime, stime
  } catch {
    return 0;
  }
}

// The CPU ticks of each thread of the renderers, by the thread's name
// (the main thread is "chromium").
function rendererThreadTicks(pids) {
  const ticks = {};
  for (const [pid, k] of pids) {
    if (k !== "renderer") continue;
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;  // gone meanwhile
    }
    for (const task of tasks) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${task}/stat`, "utf8");
        const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
        ticks[name] = (ticks[name] ?? 0) + cpuTicks(`${pid}/task/${task}`);
      } catch {
        // gone meanwhile
      }
    }
  }
  return ticks;
}

// Percent of a core for each kind of process over SECONDS, while `during`
// (an async function, if any) runs; `threads` holds the renderer's by name.
export async function measure(during = async () => {}) {
  const pids = descendants(process.pid).map(pid => [pid, kind(pid)]).filter(([, k]) => k);
  const before = pids.map(([pid]) => cpuTicks(pid));
  const threadsBefore = rendererThreadTicks(pids);
  await Promise.all([sleep(SECONDS * 1000), during()]);
  const byKind = {};
  pids.forEach(([pid, k], i) => {
    byKind[k] = (byKind[k] ?? 0) + ((cpuTicks(pid) - before[i]) / TICKS / SECONDS) * 100;
  });
  const threads = {};
  for (const [name, t] of Object.entries(rendererThreadTicks(pids))) {
    const used = ((t - (threadsBefore[name] ?? 0)) / TICKS / SECONDS) * 100;
    if (used > 0) threads[name] = used;
  }
  Object.defineProperty(byKind, "threads", { value: threads });
  return byKind;
}

// A measure as the figures print it: the renderer, its threads by their
// share, and the audio process.
export function describeCpu(cpu) {
  const threads = Object.entries(cpu.threads).sort((a, b) => b[1] - a[1])
    .map(([name, v]) => `${name} ${v.toFixed(2)}%`).join(", ");
  return `renderer ${(cpu.renderer ?? 0).toFixed(2)}% (its threads: ${threads}), ` +
         `audio ${(cpu.audio ?? 0).toFixed(2)}%`;
}

export async function idleCpu(browser, url) {
  const page = await open(browser, url, [], { viewport: VIEWPORT });
  try {
    await page.keyboard.press("Space");  // the first key: the sound starts, the menu comes
    await sleep(3000);
    const cpu = await measure();
    const renderer = cpu.renderer ?? 0, audio = cpu.audio ?? 0;
    const others = Object.entries(cpu).filter(([k]) => k !== "renderer" && k !== "audio")
      .map(([k, v]) => `${k} ${v.toFixed(2)}%`).join(", ");
    console.log(`figure: the page idle in the menu after the first key: renderer + audio ` +
                `${(renderer + audio).toFixed(2)}% of a core (renderer ${renderer.toFixed(2)}%, ` +
                `audio ${audio.toFixed(2)}%; goal: at most 0.5%), from /proc over ${SECONDS} s; ` +
                `besides: ${others}`);
  } finally {
    await page.context().close();
  }
}

// The page's renderer in the demonstration (?demo), its sound started by a
// first key: left alone, then with a key every 0.1 s (each hurries it on,
// and every move sounds), over ten seconds each.
export async function demoCpu(browser, url) {
  const page = await open(browser, `${url}?demo`, [], { viewport: VIEWPORT });
  try {
    await page.keyboard.press("x");
    await sleep(2000);
    const alone = await measure();
    const keys = async () => {
      for (let i = 0; i < SECONDS * 10 - 1; ++i) {
        await page.keyboard.press("x");
        await sleep(100);
      }
    };
    const pressed = await measure(keys);
    console.log(`figure: the page in ?demo: ${describeCpu(alone)} of a core (goal: renderer at most ` +
                `0.5%), from /proc over ${SECONDS} s`);
    console.log(`figure: the page in ?demo with a key every 0.1 s: ${describeCpu(pressed)} of a core ` +
                `(goal: renderer at most 3%), from /proc over ${SECONDS} s`);
  } finally {
    await page.context().close();
  }
}
