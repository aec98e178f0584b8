// What each thread of the page's renderer does in ?demo left alone: a
// Chrome trace over ten seconds, from 2 s after the first key (the window
// that demoCpu measures), its tasks' time summed by thread and by where
// each task was posted from, with the work V8 does for itself named
// (optimising compiles of WebAssembly, collections of its heap), so that a
// thread's share in the CPU figures has a cause beside it.
import { open, sleep } from "./harness.mjs";

const VIEWPORT = { width: 1400, height: 992 };
const SECONDS = 10;
const CATEGORIES = ["toplevel", "v8", "v8.wasm", "blink", "audio", "media", "cc"];
// A task of V8's own, by the work inside it that names it.
const V8_WORK = [
  [/TopTierCompilation/, "V8: optimising compile of WebAssembly (TurboFan)"],
  [/^V8\.GC|MajorGC|MinorGC|Scavenge/, "V8: garbage collection"],
];

// Sums the trace's top-level tasks (ThreadPool_RunTask and
// ThreadControllerImpl::RunTask) of the renderer by thread and source.
function tasksByThread(events) {
  const threadNames = new Map(), processNames = new Map();
  for (const e of events) {
    if (e.ph !== "M") continue;
    if (e.name === "thread_name") threadNames.set(`${e.pid}/${e.tid}`, e.args.name);
    if (e.name === "process_name") processNames.set(e.pid, e.args.name);
  }
  const inside = new Map();  // "pid/tid" -> [ts, end, name] of the work inside tasks
  for (const e of events) {
    if (e.ph !== "X" || !V8_WORK.some(([re]) => re.test(e.name))) continue;
    const key = `${e.pid}/${e.tid}`;
    if (!inside.has(key)) inside.set(key, []);
    inside.get(key).push([e.ts, e.ts + (e.dur ?? 0), e.name]);
  }
  const sums = new Map();
  for (const e of events) {
    if (e.ph !== "X" || !/^(ThreadPool_RunTask|ThreadControllerImpl::RunTask)$/.test(e.name)) {
      continue;
    }
    if (!/Renderer/.test(processNames.get(e.pid) ?? "")) continue;
    const key = `${e.pid}/${e.tid}`;
    const thread = (threadNames.get(key) ?? `thread ${e.tid}`).replace(/\d+$/, "");
    const work = (inside.get(key) ?? []).find(([t0, t1]) => t0 >= e.ts && t1 <= e.ts + e.dur);
    const named = work && V8_WORK.find(([re]) => re.test(work[2]))[1];
    const source = named ?? `${e.args?.src_file ?? "?"} ${e.args?.src_func ?? ""}`.trim();
    const row = `${thread}: ${source}`;
    const sum = sums.get(row) ?? { ms: 0, count: 0 };
    sum.ms += (e.dur ?? 0) / 1000;
    sum.count++;
    sums.set(row, sum);
  }
  return [...sums].sort((a, b) => b[1].ms - a[1].ms);
}

export async function traceDemo(browser, url) {
  const page = await open(browser, `${url}?demo`, [], { viewport: VIEWPORT });
  try {
    await page.keyboard.press("x");
    await sleep(2000);
    const session = await browser.newBrowserCDPSession();
    const events = [];
    session.on("Tracing.dataCollected", e => events.push(...e.value));
    const complete = new Promise(done => session.once("Tracing.tracingComplete", done));
    await session.send("Tracing.start", {
      traceConfig: { includedCategories: CATEGORIES },
      transferMode: "ReportEvents",
    });
    await sleep(SECONDS * 1000);
    await session.send("Tracing.end");
    await complete;
    await session.detach();
    console.log(`trace: the renderer's tasks in ?demo left alone over ${SECONDS} s, by thread ` +
                `and source (a Chrome trace; tracing adds its own cost):`);
    for (const [row, { ms, count }] of tasksByThread(events).slice(0, 20)) {
      console.log(`  ${ms.toFixed(1).padStart(7)} ms ${String(count).padStart(5)}x  ${row}`);
    }
  } finally {
    await page.context().close();
  }
}
