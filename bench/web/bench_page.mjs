// SPDX-License-Identifier: MIT
// The web page's figures, each a ratio against a baseline measured in the same run, with the
// repetitions of the two interleaved (the machines are shared and noisy) and medians compared:
//   - navigation to the first paint of the form, against a bare page with the same thirteen
//     controls (the same markup) and no script or WebAssembly (the means of the middle halves);
//   - a press (the key press on Button1 to Label8's new text), against the native Linux
//     program's press (BM_PressFresh of bench_window: the Qt window's press with the label's
//     resize and repaint) and against the native scan alone (BM_Press of bench_calc, the same
//     scan in x87 extended), and in milliseconds against one frame (16 ms);
//   - a keystroke at the end of Edit1 holding 100 KB, 1 MB and 10 MB, set by script and
//     pasted for real (Ctrl+V), the key to the box handled and laid out again and to the next
//     frame, against the same on the bare page (the browser's own input costs the same there);
//   - a press with 10 MB in Edit1, the first on a fresh page as after a paste (the press to the
//     error dialog open), against the time the page takes to hand that text to the program
//     (Edit1's value encoded as UTF-8 by the browser: the text has to cross once), and against
//     the same encoded into a buffer as the page's TEdit does it;
//   - a press with the picture, its sentence and the table (the key to the last frame painted
//     after the press changed the page), for 20, 30, 5 and for the 89 angles of 100, 10, 1000,
//     in milliseconds against one frame and against the same press on a copy of the page
//     without them: the same fields pressed again, and in turn with fields that change every
//     figure of the picture and the table (21, 30, 5, with other rows too, and 99, 10, 1000);
//     and the same presses traced, in rounds of their own, for the renderer main thread's work
//     from the key to the commit of the first frame after the press's handler. The key to the
//     paint holds the wait for the next frame, which no press can avoid: a key comes at any
//     moment of a frame (in headless chromium a couple of milliseconds after one, so that even
//     the copy without the picture waits some 13 ms for its frame). The thread's busy time
//     leaves that wait out and says whether the press's own work fits in one frame.
//
//     node bench_page.mjs PAGE.html MARKUP.html WINDOW_PRESS_NS SCAN_NS [ROUNDS]
import { fileUrl, launch, open } from "../../tests/web/browser.mjs";

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [pagePath, markupPath, windowNs, scanNs, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 15);
const heavyRounds = Math.max(5, Math.min(rounds, 9)); // of the rows with megabytes in a box
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
// The mean of the middle half of the values: the median's robustness, without its steps where
// the values themselves come in steps.
const middleMean = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.slice(sorted.length >> 2, sorted.length - (sorted.length >> 2));
  return middle.reduce((sum, value) => sum + value, 0) / middle.length;
};
const fixed = (value, digits = 2) => value.toFixed(digits);

const browser = await launch();
const folder = mkdtempSync(join(tmpdir(), "trajectory-bench-"));

async function firstPaint(url) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  await page.goto(url);
  const at = await page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const paint = performance.getEntriesByName("first-contentful-paint")[0];
      if (paint) {
        resolve(paint.startTime);
      } else {
        requestAnimationFrame(look);
      }
    };
    look();
  }));
  await context.close();
  return at;
}

// Keystrokes at the end of Edit1's text, on the page and on the bare page, for each size and
// each way of filling the box: by script, and by a real paste (Ctrl+V from the clipboard), after
// which the browser keeps the pasted text's own layout. Timed from the key: to the input event
// with the box laid out again, and to the frame after it.
async function keystrokeRows(bare) {
  const options = { locale: "en-US", permissions: ["clipboard-read", "clipboard-write"] };
  const pages = { page: await open(browser, fileUrl(pagePath), options) };
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
  pages.bare = await context.newPage();
  await pages.bare.goto(fileUrl(bare));
  for (const page of Object.values(pages)) {
    await page.evaluate(() => {
      const edit = document.getElementById("Edit1");
      window.benchTimes = [];
      document.addEventListener("keydown", () => { window.benchStart = performance.now(); }, true);
      edit.addEventListener("input", () => {
        void edit.scrollWidth; // lays the line out now
        const handled = performance.now() - window.benchStart;
        requestAnimationFrame(() => setTimeout(() =>
          window.benchTimes.push([handled, performance.now() - window.benchStart])));
      });
    });
  }
  const fill = async (page, size, way) => {
    await page.evaluate(() => { document.getElementById("Edit1").value = ""; });
    if (way === "script") {
      await page.evaluate((n) => {
        const edit = document.getElementById("Edit1");
        edit.value = "7".repeat(n);
        edit.focus();
        edit.setSelectionRange(n, n);
        void edit.scrollWidth;
      }, size);
    } else {
      await page.evaluate((n) => navigator.clipboard.writeText("7".repeat(n)), size);
      await page.evaluate(() => document.getElementById("Edit1").focus());
      await page.keyboard.press("Control+V");
      await page.waitForFunction((n) => document.getElementById("Edit1").value.length === n,
                                 size, { polling: 100 });
    }
    await page.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve)))));
  };
  const keystroke = async (page, size, way) => {
    await fill(page, size, way);
    await page.evaluate(() => { window.benchTimes = []; });
    await page.keyboard.press("7");
    await page.waitForFunction(() => window.benchTimes.length > 0, null, { polling: 50 });
    return page.evaluate(() => window.benchTimes[0]);
  };
  const rows = [];
  for (const [size, label] of [[100 * 1024, "100 KB"], [1024 * 1024, "1 MB"],
                               [10 * 1024 * 1024, "10 MB"]]) {
    for (const way of ["script", "paste"]) {
      rows.push({ size, label, way, page: [], bare: [] });
    }
  }
  for (let i = 0; i < heavyRounds; ++i) {
    for (const row of i % 2 ? [...rows].reverse() : rows) {
      for (const name of i % 2 ? ["bare", "page"] : ["page", "bare"]) {
        row[name].push(await keystroke(pages[name], row.size, row.way));
      }
    }
  }
  for (const row of rows) {
    const [handled, frame] = [0, 1].map((k) =>
      [median(row.page.map((t) => t[k])), median(row.bare.map((t) => t[k]))]);
    const how = row.way === "script" ? "set by script" : "pasted";
    console.log(`keystroke in Edit1 holding ${row.label}, ${how}: handled ` +
                `${fixed(handled[0], 1)} ms, bare page ${fixed(handled[1], 1)} ms, ratio ` +
                `${fixed(handled[0] / handled[1])}; to the next frame ${fixed(frame[0], 1)} ms, ` +
                `bare page ${fixed(frame[1], 1)} ms, ratio ${fixed(frame[0] / frame[1])} ` +
                `(target 1.1 at most)`);
  }
  await pages.page.context().close();
  await context.close();
}

// The press with what it explains beside the form (the picture, the sentence and, where the
// page has it, the table), on the page and on a copy of it without them, where the press changes
// Label8 and the announcement only. For 20, 30, 5 and for 100, 10, 1000 (all 89 angles pass: the
// most paths a press draws, and no dialog), each pressed again and again, and each in turn with
// other fields, whose every figure differs (and for 21, 30, 5 the rows too), which the page draws
// and writes anew.
const ExplainedPresses = [[["20", "30", "5"], null], [["100", "10", "1000"], null],
                          [["20", "30", "5"], ["21", "30", "5"]],
                          [["100", "10", "1000"], ["99", "10", "1000"]]];

// What explainedRounds measures on: the page and the copy without what it explains, each open.
async function explainedPages() {
  const html = readFileSync(pagePath, "utf8");
  const without = join(folder, "without-picture.html");
  writeFileSync(without, html.replace(/<aside id="PictureArea"[\s\S]*?<\/aside>\n/, ""));
  return {
    what: html.includes('id="TableArea"') ? "the picture and the table" : "the picture",
    pages: {
      with: await open(browser, fileUrl(pagePath), { locale: "en-US" }),
      without: await open(browser, fileUrl(without), { locale: "en-US" }),
    },
  };
}

const quiet = (page) => page.evaluate(() => new Promise((done) =>
  requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done)))));

// Runs the presses of each of ExplainedPresses on both pages, interleaved, each with
// measure(page), which presses Enter on Button1 (focused, its fields filled, the page quiet) and
// returns the figure of that press; prints one line for each with the medians, headed by what
// and ended by how.
async function explainedRounds(pages, what, how, measure) {
  for (const [fields, other] of ExplainedPresses) {
    const times = { with: [], without: [] };
    for (let i = 0; i < 2 * rounds; ++i) {
      for (const name of i % 2 ? ["without", "with"] : ["with", "without"]) {
        const page = pages[name];
        await page.evaluate((f) => f.forEach((text, k) => {
          document.getElementById(`Edit${k + 1}`).value = text;
        }), other && i % 2 ? other : fields);
        await page.evaluate(() => document.getElementById("Button1").focus());
        await quiet(page);
        times[name].push(await measure(page));
        if (await page.evaluate(() => document.getElementById("ErrorDialog").open)) {
          throw new Error(`the press of ${fields.join(", ")} opened the error dialog`);
        }
      }
    }
    const [withMs, withoutMs] = [median(times.with), median(times.without)];
    const pressed = other ? `${fields.join(" / ")} and ${other.join(" / ")} in turn`
                          : `${fields.join(" / ")} again`;
    console.log(`press with ${what}, ${pressed}, ${how}: ${fixed(withMs, 2)} ms (one frame is ` +
                `16 ms), without them ${fixed(withoutMs, 2)} ms, ratio ` +
                `${fixed(withMs / withoutMs)}`);
  }
  for (const page of Object.values(pages)) {
    await page.context().close();
  }
}

// From the key on Button1 to the last frame painted after the press changed the page: every
// change is observed; a message posted from the animation callback of the frame after a change
// arrives once that frame is painted, and the latest such frame once the page is quiet again
// counts.
async function explainedPressRows() {
  const { what, pages } = await explainedPages();
  for (const page of Object.values(pages)) {
    await page.evaluate(() => {
      window.benchTimes = [];
      document.addEventListener("keydown", () => {
        if (document.activeElement.id === "Button1") {
          window.benchStart = performance.now();
        }
      }, true);
      new MutationObserver(() => requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => window.benchTimes.push(performance.now() - window.benchStart);
        channel.port2.postMessage(0);
      })).observe(document.body, { childList: true, characterData: true, subtree: true,
                                   attributes: true });
    });
  }
  await explainedRounds(pages, what, "from the key to the last paint", async (page) => {
    await page.evaluate(() => { window.benchTimes = []; });
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.benchTimes.length > 0);
    await quiet(page);
    return page.evaluate(() => Math.max(...window.benchTimes));
  });
}

// The renderer main thread's busy time in one press, in ms, from Chromium's trace of it (its
// JSON, taken on that page's tab): the union of the thread's top-level tasks, clipped to the
// interval from the key's dispatch (keydown) to the end of the first commit to the compositor
// that starts after the click's dispatch (the press's handler) has ended. A task's part before
// the key, and the wait for the next frame that the thread spends idle, do not count.
function pressWork(trace) {
  const events = JSON.parse(trace).traceEvents;
  const started = events.find((event) => event.name === "TracingStartedInBrowser");
  const pid = started?.args.data.frames.find((frame) => !frame.parent)?.processId;
  const tid = events.find((event) => event.pid === pid && event.name === "thread_name" &&
                                     event.args.name === "CrRendererMain")?.tid;
  const main = events.filter((event) => event.pid === pid && event.tid === tid &&
                                        event.ph === "X").sort((a, b) => a.ts - b.ts);
  const dispatch = (type) => (event) => event.name === "EventDispatch" &&
                                        event.args.data?.type === type;
  const key = main.find(dispatch("keydown"));
  const click = key && main.find((event) => event.ts >= key.ts && dispatch("click")(event));
  const commit = click && main.find((event) => event.name === "Commit" &&
                                               event.ts >= click.ts + click.dur);
  if (!commit) {
    throw new Error("the trace of a press holds no key, click and commit after it on the " +
                    "page's main thread");
  }
  const [from, to] = [key.ts, commit.ts + commit.dur];
  let busy = 0;
  let covered = from; // tasks can nest: each microsecond counts once
  for (const task of main) {
    if (task.name === "RunTask" || task.name === "ThreadControllerImpl::RunTask") {
      const [start, end] = [Math.max(task.ts, covered), Math.min(task.ts + task.dur, to)];
      if (end > start) {
        busy += end - start;
        covered = end;
      }
    }
  }
  return busy / 1000;
}

// The same presses, in rounds of their own on pages of their own, traced one by one: the main
// thread's work from the key to its frame's commit (pressWork). Only the timeline's two
// categories are recorded (the tasks, the commits and the tab's process are in its
// disabled-by-default one): tracing costs the thread time of its own, the more the more it
// records (with blink, v8.execute and toplevel as well, about a millisecond more a press, and
// several for the 89 angles).
async function explainedPressWork() {
  const { what, pages } = await explainedPages();
  const how = "the main thread's work from the key to its frame's commit";
  await explainedRounds(pages, what, how, async (page) => {
    await browser.startTracing(page, {
      categories: ["devtools.timeline", "disabled-by-default-devtools.timeline"] });
    await quiet(page);
    await page.keyboard.press("Enter");
    await quiet(page);
    return pressWork(await browser.stopTracing());
  });
}

try {
  // The bare page: the page's markup with no script at all.
  const bare = join(folder, "bare.html");
  writeFileSync(bare, readFileSync(markupPath, "utf8").replace("{{{ SCRIPT }}}", "")
    .replace(/<script\b[\s\S]*?<\/script>\n?/g, ""));
  // A paint's time comes in steps of the compositor's frames (4 ms in headless chromium), so
  // that a median of a few rounds jumps by a step: many rounds, and the mean of their middle
  // half.
  const paints = { page: [], bare: [] };
  for (let i = 0; i < 4 * rounds; ++i) {
    for (const [name, url] of i % 2 ? [["bare", bare], ["page", pagePath]]
                                     : [["page", pagePath], ["bare", bare]]) {
      paints[name].push(await firstPaint(fileUrl(url)));
    }
  }
  const [pageMs, bareMs] = [middleMean(paints.page), middleMean(paints.bare)];
  console.log(`first paint: page ${fixed(pageMs, 1)} ms, bare page ${fixed(bareMs, 1)} ms, ` +
              `ratio ${fixed(pageMs / bareMs)} (target 1.1 at most)`);

  // Presses with the keyboard on Button1, the time from the key to Label8's new text.
  const page = await open(browser, fileUrl(pagePath), { locale: "en-US" });
  await page.evaluate(() => {
    for (const [id, text] of [["Edit1", "20"], ["Edit2", "30"], ["Edit3", "5"]]) {
      document.getElementById(id).value = text;
    }
    window.benchTimes = [];
    document.addEventListener("keydown", () => { window.benchStart = performance.now(); }, true);
    new MutationObserver(() => window.benchTimes.push(performance.now() - window.benchStart))
      .observe(document.getElementById("Label8"), { childList: true, characterData: true,
                                                    subtree: true });
    document.getElementById("Button1").focus();
  });
  for (let i = 0; i < 10 * rounds; ++i) {
    await page.keyboard.press("Enter");
  }
  const pressMs = median(await page.evaluate(() => window.benchTimes));
  const windowMs = Number(windowNs) / 1e6;
  const scanMs = Number(scanNs) / 1e6;
  console.log(`press: page ${fixed(pressMs, 3)} ms (one frame is 16 ms); the Linux program's ` +
              `press ${fixed(windowMs, 4)} ms, ratio ${fixed(pressMs / windowMs, 1)}; its scan ` +
              `alone ${fixed(scanMs, 4)} ms, ratio ${fixed(pressMs / scanMs, 1)}`);

  await keystrokeRows(bare);

  // A press with 10 MB in Edit1, on a fresh page each round, against the crossing of the text.
  const hugePress = async () => {
    const fresh = await open(browser, fileUrl(pagePath), { locale: "en-US" });
    const times = await fresh.evaluate(async (n) => {
      const edit = document.getElementById("Edit1");
      edit.value = "7".repeat(n);
      void edit.scrollWidth;
      document.getElementById("Button1").focus();
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
      let start = performance.now();
      new TextEncoder().encode(edit.value);
      const crossing = performance.now() - start;
      start = performance.now();
      new TextEncoder().encodeInto(edit.value, new Uint8Array(n));
      const into = performance.now() - start;
      start = performance.now();
      document.getElementById("Button1").click();
      const press = performance.now() - start;
      return { crossing, into, press, open: document.getElementById("ErrorDialog").open };
    }, 10 * 1024 * 1024);
    await fresh.context().close();
    if (!times.open) {
      throw new Error("the press with 10 MB in Edit1 opened no dialog");
    }
    return times;
  };
  const huge = { crossing: [], into: [], press: [] };
  for (let i = 0; i < heavyRounds; ++i) {
    const times = await hugePress();
    for (const key of Object.keys(huge)) {
      huge[key].push(times[key]);
    }
  }
  const [hugeMs, crossingMs, intoMs] = [huge.press, huge.crossing, huge.into].map(median);
  console.log(`press with 10 MB in Edit1: ${fixed(hugeMs, 1)} ms, handing the text to the ` +
              `program ${fixed(crossingMs, 1)} ms, ratio ${fixed(hugeMs / crossingMs)} (target 2 ` +
              `at most); encoded into a buffer, as the page does, ${fixed(intoMs, 1)} ms, ratio ` +
              `${fixed(hugeMs / intoMs)}`);

  await explainedPressRows();
  await explainedPressWork();

  const html = readFileSync(pagePath);
  const { gzipSync } = await import("node:zlib");
  console.log(`size: ${html.length} bytes (budget 330 KB), ` +
              `${gzipSync(html, { level: 9 }).length} bytes gzip-compressed (budget 130 KB)`);
} finally {
  rmSync(folder, { recursive: true, force: true });
  await browser.close();
}
