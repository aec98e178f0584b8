// The page's sound: its control (the button and Ctrl+M, remembered by the
// browser), the sound device resting while nothing sounds, and how soon
// the first tone after a rest sounds. The help's first page gives a sound
// at will: cursor left there is refused with sound 6.
import { check, open, sleep } from "./harness.mjs";

const VIEWPORT = { width: 1400, height: 992 };
const REST = 1;  // seconds: the page rests its sound device after 0.2 s of silence

// The tones recorded so far (harness.mjs, recordTones).
const toneCount = page => page.evaluate(() => window.bkeTones.length);

// How long after it was asked for the first tone from `from` on leaves the
// output, in milliseconds, from the moment the game scheduled it (a sound
// effect's first tone starts when it is scheduled) to the moment the audio
// clock gives for it; and whether its 50 tones follow on, none of them
// scheduled too late to be in time.
async function firstTone(page, from) {
  await sleep(300);
  return page.evaluate(first => {
    const tones = window.bkeTones.slice(first, first + 50);
    const [, start, , , askedAt] = tones[0];
    const stamp = bkePage.audio.context.getOutputTimestamp();
    return {
      late: stamp.performanceTime + (start - stamp.contextTime) * 1000 - askedAt,
      inTime: tones.length === 50 && tones.every(([, at, clock]) => at > clock),
    };
  }, from);
}

async function soundLabel(page) {
  return page.evaluate(() => {
    const b = document.getElementById("sound");
    return `${b.textContent} ${b.getAttribute("aria-pressed")}`;
  });
}

export async function soundControl(browser, url, errors) {
  const page = await open(browser, url, errors, { viewport: VIEWPORT });
  try {
    await page.keyboard.press("Space");
    await sleep(1000);
    await page.keyboard.press("h");
    check("the sound control shows the sound on", (await soundLabel(page)) === "Geluid aan true",
          await soundLabel(page));

    // Each sound effect after a rest, and one more while the device is awake.
    const states = [], rested = [], awake = [];
    for (let i = 0; i < 3; ++i) {
      await sleep(REST * 1000);
      states.push(await page.evaluate(() => bkePage.audio.context.state));
      let from = await toneCount(page);
      await page.keyboard.press("ArrowLeft");
      rested.push(await firstTone(page, from));
      from = await toneCount(page);
      await page.keyboard.press("ArrowLeft");
      awake.push(await firstTone(page, from));
    }
    check("the sound device rests after a fifth of a second of silence",
          states.every(s => s === "suspended"), states.join(" "));
    const ms = list => list.map(t => t.late.toFixed(1)).join(", ");
    const median = list => list.map(t => t.late).sort((a, b) => a - b)[1];
    const added = median(rested) - median(awake);
    console.log(`figure: the first tone after a rest sounds ${ms(rested)} ms after its time, ` +
                `with the device awake ${ms(awake)} ms (the lead ahead of the audio clock and ` +
                `the output's latency): waking adds ${added.toFixed(1)} ms (goal: at most 20 ms)`);
    check("waking the sound device delays the first tone by at most 20 ms", added <= 20,
          `${ms(rested)} against ${ms(awake)}`);
    check("every tone of a sound after a rest is scheduled in time",
          rested.every(t => t.inTime) && awake.every(t => t.inTime));

    await page.click("#sound");
    check("the button turns the sound off", (await soundLabel(page)) === "Geluid uit false",
          await soundLabel(page));
    let from = await toneCount(page);
    await page.keyboard.press("ArrowLeft");
    await sleep(500);
    check("no tone sounds while the sound is off", (await toneCount(page)) === from);
    check("the sound device rests while the sound is off",
          (await page.evaluate(() => bkePage.audio.context.state)) === "suspended");
    await page.keyboard.press("Control+m");
    check("Ctrl+M turns the sound on again", (await soundLabel(page)) === "Geluid aan true",
          await soundLabel(page));
    from = await toneCount(page);
    await page.keyboard.press("ArrowLeft");
    await sleep(500);
    check("the sound is heard again", (await toneCount(page)) >= from + 50);

    await page.click("#sound");
    await page.reload();
    await page.waitForFunction(() => performance.getEntriesByName("bke-first-picture").length);
    check("the page remembers the sound off", (await soundLabel(page)) === "Geluid uit false",
          await soundLabel(page));
    await page.keyboard.press("Space");
    check("with the sound off a key opens no sound device",
          (await page.evaluate(() => bkePage.audio.context)) === null);
  } finally {
    await page.context().close();
  }
}
