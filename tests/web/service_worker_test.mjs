// SPDX-License-Identifier: MIT
// End to end: the page's service worker on local hosts, as a school's static host serves it:
// releases put on the host in turn, a host that never answers, and the other pages and folders
// of the same host, whose caches the page leaves alone.
//
//     node service_worker_test.mjs [TEST...]     (TRAJECTORY_WEB_DIR: the page's folder)
import { angles, assert, label8, open, press, run, serve, started } from "./browser.mjs";

import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync }
  from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

const Folder = process.env.TRAJECTORY_WEB_DIR;
const PageFile = join(Folder, "trajectory.html");
const First = "label8" + angles([24, 36], [64, 66]);

// Puts the page into a host's folder: the build's release as it is; with a marker, a new
// release made from it (the marker in the page, and the worker written for it as the build
// writes it). Returns the release's files and its name.
function deploy(folder, marker) {
  mkdirSync(folder, { recursive: true });
  for (const file of readdirSync(Folder)) {
    copyFileSync(join(Folder, file), join(folder, file));
  }
  const worker = readFileSync(join(Folder, "sw.js"), "utf8");
  const files = JSON.parse(worker.match(/const files = (\[.*\]);/)[1]);
  if (marker) {
    writeFileSync(join(folder, "trajectory.html"), readFileSync(PageFile, "utf8")
      .replace("<head>", `<head>\n<meta name="release" content="${marker}">`));
    execFileSync("cmake", [
      `-DTEMPLATE=${new URL("../../src/web/sw.js.in", import.meta.url).pathname}`,
      `-DFOLDER=${folder}`, `-DFILES=${files.join(",")}`, `-DOUTPUT=${join(folder, "sw.js")}`,
      "-P", new URL("../../src/web/ServiceWorker.cmake", import.meta.url).pathname]);
  }
  return { files, name: readFileSync(join(folder, "sw.js"), "utf8")
    .match(/const release = "([^"]+)"/)[1] };
}

// The cache that a release keeps for the page's folder at address, and the addresses in it.
const keptFor = (release, address) =>
  [`${release.name} ${address}`, release.files.map((f) => address + f).sort()];

// What the browser keeps for the origin: each cache's name and the addresses in it, by name.
const kept = (page) => page.evaluate(async () => (await Promise.all((await caches.keys()).map(
  async (name) => [name, (await (await caches.open(name)).keys()).map((r) => r.url).sort()])))
  .sort((a, b) => (a[0] < b[0] ? -1 : 1)));

// Waits until the browser keeps exactly the caches named: the workers have taken over.
async function keeps(page, names) {
  const wanted = [...names].sort().join("\n");
  let found = "";
  for (let i = 0; i < 100; ++i) {
    found = (await kept(page)).map(([name]) => name).join("\n");
    if (found === wanted) {
      return;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`the browser keeps\n${found}\nnot\n${wanted}`);
}

// The page shows the release of that marker (null: the build's own), and computes.
async function shows(page, marker) {
  assert.equal(await page.evaluate(() =>
    document.querySelector("meta[name=release]")?.content ?? null), marker);
  await press(page, ["20", "30", "5"]);
  assert.equal(await label8(page), First);
}

// Loads the page again and waits until the program runs.
async function reload(page) {
  await page.reload();
  await started(page);
}

// Opens url in another tab of page's browser context (the same origin's caches and workers).
async function beside(page, url) {
  const other = await page.context().newPage();
  await other.goto(url);
  await started(other);
  return other;
}

const controlled = (page) =>
  page.waitForFunction(() => navigator.serviceWorker.controller !== null);

// A host that takes every connection and never answers, on 127.0.0.1 at port. Returns
// { asked, close() }; asked lists the first line of every request that came.
async function silentHost(port) {
  const asked = [];
  const sockets = new Set();
  const server = createServer((socket) => {
    sockets.add(socket);
    let head = "";
    socket.on("data", (data) => {
      if (!head.includes("\r\n")) {
        head += data.toString("latin1");
        if (head.includes("\r\n")) {
          asked.push(head.slice(0, head.indexOf("\r\n")));
        }
      }
    });
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return {
    asked,
    close: () => new Promise((resolve) => {
      for (const socket of sockets) {
        socket.destroy();
      }
      server.close(resolve);
    }),
  };
}

// Runs check with a scratch folder served on a local host, { host, server, origin, port }:
// the host's folder and its server, which check may replace by another on the same port. The
// server closes and the folder goes when check ends.
async function onHost(check) {
  const host = mkdtempSync(join(tmpdir(), "trajectory-host-"));
  const served = { host, server: await serve(host) };
  served.origin = served.server.origin;
  served.port = served.server.port;
  try {
    await check(served);
  } finally {
    await served.server.close();
    rmSync(host, { recursive: true, force: true });
  }
}

// The host gone and the browser offline: page loads again from what the browser keeps.
async function offline(server, page) {
  await server.close();
  await page.context().setOffline(true);
  await reload(page);
}

const tests = {
  async releases(browser) {
    // Two releases put on a host in turn, each a page and its service worker made by the
    // build's own step: the next load after each deployment shows it, and so does a load with
    // the host gone; the browser keeps exactly the current release's files, under its name.
    await onHost(async (served) => {
      const { host, origin, port } = served;
      writeFileSync(join(host, "other.txt"), "not the page's\n");
      const url = origin + "/trajectory.html";
      const first = deploy(host, null);
      const page = await open(browser, url);
      await controlled(page);
      await keeps(page, [keptFor(first, origin + "/")[0]]);
      assert.equal(await page.evaluate(async () => (await fetch("other.txt")).status), 200);
      assert.deepEqual(await kept(page), [keptFor(first, origin + "/")]);
      // The host gone: the release the browser keeps.
      await offline(served.server, page);
      await shows(page, null);
      assert.equal(await page.evaluate(() => fetch("other.txt").then(() => "served", () => "")),
                   "");
      await page.context().setOffline(false);
      served.server = await serve(host, "trajectory.html", port);
      // A new release on the host: the next load shows it, and its worker keeps its files
      // alone.
      const second = deploy(host, "2");
      assert.notEqual(second.name, first.name);
      await reload(page);
      await shows(page, "2");
      await keeps(page, [keptFor(second, origin + "/")[0]]);
      assert.deepEqual(await kept(page), [keptFor(second, origin + "/")]);
      await offline(served.server, page);
      await shows(page, "2");
      await page.context().close();
    });
  },

  async silentHost(browser) {
    // After one visit, the host takes the connection and never answers (a captive portal, a
    // dead proxy): the page is still asked of it first, and the release kept opens.
    await onHost(async ({ host, server, origin, port }) => {
      const release = deploy(host, null);
      const page = await open(browser, origin + "/trajectory.html");
      await controlled(page);
      await keeps(page, [keptFor(release, origin + "/")[0]]);
      await server.close();
      const silent = await silentHost(port);
      try {
        await reload(page);
        await shows(page, null);
        assert.ok(silent.asked.includes("GET /trajectory.html HTTP/1.1"),
                  silent.asked.join("\n"));
        assert.deepEqual(page.errors, []);
        await page.context().close();
      } finally {
        await silent.close();
      }
    });
  },

  async otherCaches(browser) {
    // One host: the page at its top, a copy of it in a folder of its own, and another page of
    // the host that keeps a cache of its own. A new release at the top drops only the top's
    // earlier release: the other page's cache and the copy's release stay, and the copy still
    // opens offline.
    await onHost(async ({ host, server, origin }) => {
      const first = deploy(host, null);
      deploy(join(host, "copy"), null);
      const copy = await open(browser, origin + "/copy/trajectory.html");
      await controlled(copy);
      await keeps(copy, [keptFor(first, origin + "/copy/")[0]]);
      const top = await beside(copy, origin + "/trajectory.html");
      await controlled(top);
      await keeps(top, [keptFor(first, origin + "/copy/")[0], keptFor(first, origin + "/")[0]]);
      // The other page's cache; and two that releases of this page kept before a release's
      // cache was named by its folder, one holding the top's files and the copy's, one the
      // top's alone.
      const put = (name, addresses) => top.evaluate(async ([name, addresses]) => {
        const cache = await caches.open(name);
        await Promise.all(addresses.map((a) => cache.put(a, new Response(a))));
      }, [name, addresses]);
      const timetable = ["timetable", [origin + "/timetable.html", origin + "/timetable.css"]];
      await put(...timetable);
      await put("trajectory-0123456789abcdef", [origin + "/trajectory.html",
        origin + "/trajectory.webmanifest", origin + "/copy/trajectory.html"]);
      await put("trajectory-fedcba9876543210", [origin + "/trajectory.html"]);

      const second = deploy(host, "2");
      await reload(top);
      await shows(top, "2");
      await keeps(top, [keptFor(second, origin + "/")[0], keptFor(first, origin + "/copy/")[0],
                        timetable[0], "trajectory-0123456789abcdef"]);
      assert.deepEqual(await kept(top), [
        timetable.map((t) => (Array.isArray(t) ? [...t].sort() : t)),
        ["trajectory-0123456789abcdef", [origin + "/copy/trajectory.html"]],
        keptFor(first, origin + "/copy/"),
        keptFor(second, origin + "/"),
      ].sort((a, b) => (a[0] < b[0] ? -1 : 1)));

      await offline(server, copy);
      await shows(copy, null);
      await reload(top);
      await shows(top, "2");
      await copy.context().close();
    });
  },
};

await run(tests);
