// The page without its server: once loaded, its service worker keeps the
// page's files, so that it loads and plays with the server stopped; and
// the browser finds it installable as an app, with a splash screen and a
// maskable icon.
import { readFileSync } from "node:fs";
import { mkdirSync } from "node:fs";
import { join } from "node:path";

import { check, firstPicture, serve, settledShot, sleep, watch } from "./harness.mjs";
import { compareScreen, readPng } from "./screen_compare.mjs";

const VIEWPORT = { width: 1400, height: 992 };

export async function offline(browser, site, title, work, errors) {
  mkdirSync(work, { recursive: true });
  // A server of its own: its origin has a service worker of its own.
  const server = await serve(site);
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  watch(page, server.url, errors);
  try {
    await page.goto(server.url);
    await firstPicture(page);
    const controlled = await page.waitForFunction(() => navigator.serviceWorker.controller, null,
                                                  { timeout: 10000 }).then(() => true, () => false);
    check("a service worker takes charge of the page", controlled);
    const session = await context.newCDPSession(page);
    // The test's browser contexts are off the record, where nothing is
    // installed: that is the browser's reason, not the page's.
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    const reasons = installabilityErrors.filter(e => e.errorId !== "in-incognito");
    check("the browser can install the page as an app", reasons.length === 0,
          JSON.stringify(reasons));
    // A splash screen takes the name, the colours and an icon of 512 pixels;
    // a maskable icon lets the system cut it to its own shape.
    const { errors: manifestErrors, url: manifestUrl } = await session.send("Page.getAppManifest");
    const manifest = await (await page.request.get(manifestUrl)).json();
    const icon = purpose => manifest.icons.find(i => i.purpose === purpose && i.sizes === "512x512");
    const icons = await Promise.all(["any", "maskable"].map(async purpose => {
      const found = icon(purpose);
      const response = found && await page.request.get(new URL(found.src, manifestUrl).href);
      return response?.ok() && readPng(await response.body()).width === 512;
    }));
    check("the app has a splash screen and a maskable icon, both of 512 pixels",
          manifestErrors.length === 0 && manifest.background_color && manifest.name &&
          icons.every(Boolean), JSON.stringify({ manifestErrors, icons }));
    await session.detach();

    await server.stop();
    for (const query of ["", "?demo"]) {
      const loaded = await page.goto(server.url + query).then(() => firstPicture(page))
        .then(() => true, error => { console.log(String(error)); return false; });
      if (!check(`with the server stopped the page loads${query ? " with " + query : ""}`, loaded)) {
        continue;
      }
      await sleep(500);
      const report = compareScreen(await settledShot(page, join(work, `title${query}.png`)),
                                   readFileSync(title));
      check(`and shows its title${query ? " with " + query : ""}`, report.length === 0,
            report.join("\n"));
    }
  } finally {
    await context.close();
  }
}
