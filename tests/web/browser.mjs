// SPDX-License-Identifier: MIT
// What every test of the page needs: Debian's chromium, started headless by Playwright with
// real keyboard and mouse input; a static server of the page's folder on 127.0.0.1; a tiny
// runner that runs the named tests in one browser and reports each.
import { chromium } from "playwright-core";

import assert from "node:assert/strict";
import { createReadStream, readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";
import { pathToFileURL } from "node:url";

export const Chromium = process.env.TRAJECTORY_CHROMIUM || "/usr/bin/chromium";

// Headless and quiet: no first-run pages, no background traffic, nothing from Google. Chromium
// refuses its sandbox to root; Playwright passes --no-sandbox itself then.
export async function launch() {
  return chromium.launch({
    executablePath: Chromium,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

const Types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
                ".png": "image/png" };

// Serves folder as a static host does, on 127.0.0.1 at a free port (or at port); "/" serves
// defaultFile (the host's index). Returns { origin, port, requests, close() }; requests lists
// every path asked.
export async function serve(folder, defaultFile = "trajectory.html", port = 0) {
  const requests = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    requests.push(path);
    const file = normalize(join(folder, path === "/" ? defaultFile : path));
    let size = -1;
    try {
      size = file.startsWith(normalize(folder)) ? statSync(file).size : -1;
    } catch {}
    if (size < 0) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": Types[extname(file)] || "application/octet-stream",
                              "Content-Length": size, "Cache-Control": "no-cache" });
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin, port: server.address().port, requests,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

export const fileUrl = (path) => pathToFileURL(path).href;

// The form's controls as a user finds them.
export const edits = (page) => ["#Edit1", "#Edit2", "#Edit3"].map((id) => page.locator(id));

// Opens url in a fresh context (options: Playwright's context options, and `languages`, the
// browser's languages most preferred first, as navigator.languages gives them) and waits until
// the program has started. Every request that the page makes is listed in page.requested.
export async function open(browser, url, options = {}) {
  const { languages, ...contextOptions } = options;
  const context = await browser.newContext({ viewport: { width: 800, height: 600 },
                                             ...contextOptions });
  const page = await context.newPage();
  if (languages) {
    const cdp = await context.newCDPSession(page);
    const { userAgent } = await cdp.send("Browser.getVersion");
    await cdp.send("Emulation.setUserAgentOverride",
                   { userAgent, acceptLanguage: languages.join(",") });
  }
  page.requested = [];
  page.logged = [];
  page.errors = [];
  page.on("request", (request) => page.requested.push(request.url()));
  page.on("console", (message) => page.logged.push(message.text()));
  page.on("pageerror", (error) => page.errors.push(String(error)));
  await page.goto(url);
  await started(page);
  return page;
}

// Waits until the program runs: the page starts it after its first frame.
export async function started(page) {
  await page.waitForFunction(() => window.Program !== undefined);
  await page.evaluate(() => window.Program.then(() => undefined));
  await page.waitForFunction(() => document.activeElement?.id === "Edit1");
}

// Types the three fields with the keyboard, Tab between them, and presses Button1 with the mouse.
export async function press(page, fields) {
  await page.locator("#Edit1").click();
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press("Control+A");
    await page.keyboard.press("Backspace");
    if (fields[i]) {
      await page.keyboard.type(fields[i]);
    }
    if (i < 2) {
      await page.keyboard.press("Tab");
    }
  }
  await page.locator("#Button1").click();
}

export const label8 = (page) => page.locator("#Label8").textContent();

export const angles = (...ranges) =>
  ranges.map(([first, last]) => Array.from({ length: last - first + 1 }, (_, i) => ` ${first + i}`)
    .join("")).join("");

// The error dialog's two closing lines after an empty line, as tests/error_dialog.json has them.
export const Trailer = "\n\n" + JSON.parse(readFileSync(new URL("../error_dialog.json",
  import.meta.url), "utf8")).closing_lines.join("\n");

// The error dialog once it is open: its title, text and whether it is modal.
export async function dialog(page) {
  await page.waitForFunction(() => document.getElementById("ErrorDialog").open);
  return page.evaluate(() => ({
    title: document.getElementById("ErrorTitle").textContent,
    text: document.getElementById("ErrorText").textContent,
    modal: document.getElementById("ErrorDialog").matches(":modal"),
  }));
}

export const dialogOpen = (page) =>
  page.evaluate(() => document.getElementById("ErrorDialog").open);

// Whether the program has ended: its tab closed, or the page replaced by an empty document.
export async function ended(page) {
  if (page.isClosed()) {
    return true;
  }
  try {
    await page.waitForURL("about:blank", { timeout: 5000 });
    return (await page.evaluate(() => document.body?.childElementCount ?? 0)) === 0;
  } catch (error) {
    return page.isClosed();
  }
}

// run(tests): runs the tests named on the command line (all when none is), each with a fresh
// browser context opened by the test itself, and prints one line a test; exits with 1 when
// any failed.
export async function run(tests) {
  const names = process.argv.slice(2).filter((a) => !a.startsWith("--"));
  const chosen = names.length ? names : Object.keys(tests);
  const browser = await launch();
  let failed = 0;
  for (const name of chosen) {
    if (!tests[name]) {
      console.log(`no test ${name}`);
      ++failed;
      continue;
    }
    const start = Date.now();
    try {
      await tests[name](browser);
      console.log(`ok   ${name} (${Date.now() - start} ms)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${name} (${Date.now() - start} ms)\n${error?.stack ?? error}`);
    }
  }
  await browser.close();
  process.exit(failed ? 1 : 0);
}

export { assert };
