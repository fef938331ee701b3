// SPDX-License-Identifier: MIT
// End to end: the table of a press under its picture, read from the page as a user reads it
// (its header cells, its rows, the row marked as chosen), against the angles that the press
// appended to Label8, the heights at S where the picture draws its paths and figures worked by
// hand; copied and saved for a spreadsheet; and the keys that move between the page's panes and
// step the chosen angle, pressed for real on an X display, where the browser's own window gets
// them first.
//
//     node table_test.mjs [TEST...]     (TRAJECTORY_WEB_DIR: the page's folder)
import { Chromium, assert, fileUrl, label8, open, press, run } from "./browser.mjs";

import { execFileSync, spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { chromium } from "playwright-core";

const Page = fileUrl(join(process.env.TRAJECTORY_WEB_DIR, "trajectory.html"));

// The table as a reader finds it: its caption, the header cells with their scope, and each row
// with its header cell, its cells' texts, whether it is marked as the chosen one, and the angle
// and the kind (passing or not) that the page gave it.
const table = (page) => page.evaluate(() => {
  const area = document.getElementById("TableArea");
  const t = document.querySelector("#TableArea table");
  return {
    shown: !area.hidden && area.checkVisibility(), lang: area.closest("[lang]").lang,
    caption: t.caption?.textContent,
    header: [...t.tHead.rows[0].cells].map((c) => [c.tagName, c.scope, c.textContent]),
    rows: [...t.tBodies[0].rows].map((r) => ({
      head: [r.cells[0].tagName, r.cells[0].scope],
      cells: [...r.cells].map((c) => c.textContent),
      current: r.getAttribute("aria-current") === "true",
      angle: r.dataset.angle, kind: r.className,
    })),
  };
});

// A number as the table writes it, with the reader's decimal separator and U+2212.
const number = (text, decimal = ".") =>
  Number(text.replace("−", "-").replace(decimal, ".").replace(/×10(.*)$/, (_, e) =>
    "e" + [...e].map((c) => "⁰¹²³⁴⁵⁶⁷⁸⁹⁻".indexOf(c)).map((i) => (i === 10 ? "-" : i)).join("")));

// Where each path of the picture is on screen at the gap's distance, and the gap's ends.
const drawnAtGap = (page) => page.evaluate(() => {
  const svg = document.querySelector("#PictureDrawing svg");
  const gap = [...svg.querySelectorAll("#PictureGap circle")].map((c) => {
    const r = c.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  const x = gap[0][0];
  const paths = {};
  for (const path of svg.querySelectorAll("path[id^=Path]")) {
    const m = path.getScreenCTM();
    const at = (l) => {
      const p = path.getPointAtLength(l);
      return [m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f];
    };
    let low = 0;
    let high = path.getTotalLength();
    if (at(high)[0] < x) {
      continue;
    }
    for (let i = 0; i < 60; ++i) {
      const middle = (low + high) / 2;
      (at(middle)[0] < x ? (low = middle) : (high = middle));
    }
    paths[path.id.slice(4)] = at(low)[1];
  }
  const box = svg.getBoundingClientRect();
  return { ground: gap[0][1], top: gap[1][1], paths, svgTop: box.top, svgBottom: box.bottom };
});

// The angles that the last press appended, from Label8's text before and after it.
async function pressed(page, fields) {
  const before = await label8(page);
  await press(page, fields);
  return (await label8(page)).slice(before.length).split(" ").filter((a) => a).map(Number);
}

const English = ["Angle, °", "At S", "Height at S, m", "Above the ground, m", "Below H, m",
                 "Time to S, s", "Apex height, m", "Apex distance, m", "Time of flight, s",
                 "Lands at, m"];
const Russian = ["Угол, °", "У S", "Высота у S, м", "Над землёй, м", "Ниже H, м", "Время до S, с",
                 "Высота вершины, м", "Вершина на расстоянии, м", "Время полёта, с",
                 "Падает на, м"];

// An X display of its own with a window manager, and Debian's chromium shown on it: the keys
// typed there (xdotool) reach the browser's window as a user's do, before the page sees them.
async function onDisplay(body) {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x900x24", "-nolisten", "tcp",
                              "-noreset"], { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((resolve, reject) => {
    xvfb.stdio[3].once("data", (d) => resolve(":" + String(d).trim()));
    xvfb.once("exit", () => reject(new Error("Xvfb did not start")));
  });
  const env = { ...process.env, DISPLAY: display };
  const wm = spawn("openbox", ["--config-file", "/dev/null"], { env, stdio: "ignore" });
  const browser = await chromium.launch({
    executablePath: Chromium, headless: false, env, chromiumSandbox: process.getuid?.() !== 0,
    args: ["--no-first-run", "--disable-gpu", "--ozone-platform=x11",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  try {
    const xdotool = (...args) => execFileSync("xdotool", args, { env }).toString();
    await body(browser, async (page, keys) => {
      const windows = xdotool("search", "--sync", "--onlyvisible", "--class", "chromium")
        .split("\n").filter((w) => w);
      xdotool("windowactivate", "--sync", windows[windows.length - 1]);
      await page.waitForFunction(() => document.hasFocus());
      for (const key of keys) {
        await page.evaluate(() => { window.keyHeard = false; });
        xdotool("key", key);
        await page.waitForFunction(() => window.keyHeard);
      }
    });
  } finally {
    await browser.close();
    wm.kill();
    xvfb.kill();
  }
}

const tests = {
  // A row for every angle appended and for each nearest one that was not, passing exactly as
  // Label8 lists them, or where none passes the nearest misses; every figure of the rows in its
  // column; a path drawn for each row (but 0°), at the height at S of its row where it reaches
  // S, the failing rows dashed. Each press follows one with other rows, one of them chosen:
  // the new rows are all the new press's, none chosen.
  async agreesWithLabel8AndThePicture(browser) {
    const page = await open(browser, Page, { locale: "en-US" });
    const presses = [["20", "30", "5"], ["20", "10", "8"], ["30", "91", "0.5"],
                     ["100", "10", "1000"], ["12.5", "7", "3"], ["45", "120", "60"],
                     ["5", "30", "5"], ["20", "30", "0.1"], ["100", "10", "0.001"]];
    for (const fields of presses) {
      const appended = await pressed(page, fields);
      const t = await table(page);
      assert.ok(t.shown, fields.join());
      assert.deepEqual(t.header, English.map((h) => ["TH", "col", h]));
      const passing = t.rows.filter((r) => r.cells[1] === "passes").map((r) => Number(r.cells[0]));
      assert.deepEqual(passing, appended, fields.join());
      const angles = t.rows.map((r) => Number(r.cells[0]));
      assert.deepEqual(angles, [...angles].sort((a, b) => a - b));
      for (const row of t.rows) {
        assert.deepEqual(row.head, ["TH", "row"]);
        assert.equal(row.current, false);
        assert.deepEqual([row.angle, row.kind],
                         [row.cells[0], row.cells[1] === "passes" ? "pass" : "miss"]);
        const a = Number(row.cells[0]);
        // Each run's neighbours, and nothing else that fails (where some angle passes).
        if (row.cells[1] !== "passes") {
          assert.ok(!appended.length || appended.includes(a - 1) || appended.includes(a + 1),
                    `${a} ${fields}`);
          assert.match(row.cells[1], /^(below the ground|above H|at the ground|at H) at S$/);
        }
        const [height, above, below] = row.cells.slice(2, 5).map((c) => number(c));
        assert.equal(above, height);
        assert.ok(Math.abs(height + below - Number(fields[2])) <= 1e-4 * (1 + Math.abs(height)),
                  row.cells);
        assert.equal(row.cells[1] === "passes", height > 0 && height < Number(fields[2]));
      }
      // The picture's heights at S: from the gap's two ends, 0 and H, on screen.
      const drawn = await drawnAtGap(page);
      const metresPerPixel = Number(fields[2]) / (drawn.ground - drawn.top);
      for (const row of t.rows) {
        const y = drawn.paths[row.cells[0]];
        if (y === undefined) {
          continue; // 0°, which lands at once, is not drawn
        }
        const height = number(row.cells[2]);
        const drawnHeight = (drawn.ground - y) * metresPerPixel;
        // Within a pixel, where the picture holds the height at all (one far below the ground
        // is drawn as leaving it).
        if (y > drawn.svgTop && y < drawn.svgBottom) {
          assert.ok(Math.abs(drawnHeight - height) <= 1.5 * metresPerPixel,
                    `${row.cells[0]}°: ${height} m, drawn at ${drawnHeight} m (${fields})`);
        }
      }
      const paths = await page.evaluate(() => [...document.querySelectorAll(
        "#PictureDrawing path[id^=Path]")].map((p) => [Number(p.id.slice(4)),
                                                      getComputedStyle(p).strokeDasharray !==
                                                      "none"]).sort((a, b) => a[0] - b[0]));
      assert.deepEqual(paths, t.rows.filter((r) => r.cells[0] !== "0")
        .map((r) => [Number(r.cells[0]), r.cells[1] !== "passes"]), fields.join());
      await page.locator("#TableRows tr").last().click();
      assert.ok((await table(page)).rows.at(-1).current, fields.join());
    }
    // A throw too slow for S: its three misses drawn, each coming down short of S.
    await press(page, ["5", "30", "5"]);
    const short = await drawnAtGap(page);
    assert.deepEqual(Object.keys(short.paths), []);
    assert.equal(await page.locator("#PictureDrawing path[id^=Path]").count(), 3);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  },

  // Figures worked by hand with the calculator's PI = 3.14 (the true pi would give 0.6705 m at
  // 66°); a press in which no angle passes shows its nearest misses; one that rules every
  // angle out shows no table.
  async figuresWorkedByHand(browser) {
    const page = await open(browser, Page, { locale: "en-US" });
    await press(page, ["20", "30", "5"]);
    const t = await table(page);
    const row = (a) => t.rows.find((r) => r.cells[0] === String(a))?.cells;
    assert.deepEqual(row(66), ["66", "passes", "0.7394", "0.7394", "4.2606", "3.6831", "17.0057",
                               "15.1667", "3.7240", "30.3334"]);
    assert.deepEqual(row(37), ["37", "above H at S", "5.2966", "5.2966", "−0.2966", "1.8777",
                               "7.3775", "19.5939", "2.4528", "39.1878"]);
    assert.deepEqual(t.rows.map((r) => r.cells[0]).join(" "),
                     "23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 63 64 65 66 67");
    assert.equal(t.caption, "At V0 = 20 m/s, S = 30 m, H = 5 m: each angle that passes and the " +
                 "nearest that do not; metres and seconds; g = 9.81 m/s², angles converted " +
                 "with π = 3.14, as the calculator does.");
    await press(page, ["5", "30", "5"]);
    assert.deepEqual((await table(page)).rows.map((r) => r.cells.slice(0, 3)),
                     [["44", "below the ground at S", "−312.0460"],
                      ["45", "below the ground at S", "−322.9029"],
                      ["46", "below the ground at S", "−334.5820"]]);
    await press(page, ["100", "10", "0.001"]);
    assert.deepEqual((await table(page)).rows.map((r) => r.cells.slice(0, 2)),
                     [["0", "below the ground at S"], ["1", "above H at S"], ["89", "above H at S"],
                      ["90", "below the ground at S"]]);
    for (const fields of [["20", "30", "0"], ["20", "x", "5"], ["0", "30", "5"]]) {
      await press(page, fields);
      if (fields[1] === "x" || fields[0] === "0") {
        await page.keyboard.press("Enter"); // the error dialog's OK
      }
      assert.equal((await table(page)).shown, false, fields.join());
    }
    await page.context().close();
  },

  // A click on a row chooses its angle: the row marked as the current one, its path
  // highlighted; pointing at a path marks its row; the same press again chooses none.
  async rowsChoosePaths(browser) {
    const page = await open(browser, Page, { locale: "en-US" });
    await press(page, ["20", "30", "5"]);
    await page.locator("#TableRows tr[data-angle='30'] td").nth(3).click();
    const marked = async () => (await table(page)).rows.filter((r) => r.current)
      .map((r) => r.cells[0]);
    assert.deepEqual(await marked(), ["30"]);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll(
      "#PictureDrawing .hot")].map((p) => p.id)), ["Path30"]);
    assert.match(await page.locator("#PictureReadout").textContent(), /^30°/);
    // Pointing at a path marks its row instead.
    await page.locator("#PictureDrawing").scrollIntoViewIfNeeded();
    const box = await page.locator("#Path65").evaluate((p) => {
      const point = p.getPointAtLength(p.getTotalLength() * 0.3);
      const m = p.getScreenCTM();
      return [m.a * point.x + m.c * point.y + m.e, m.b * point.x + m.d * point.y + m.f];
    });
    await page.mouse.move(box[0], box[1]);
    assert.ok(["64", "65", "66"].includes((await marked())[0]), await marked());
    await page.mouse.move(2, 2); // off the picture: no path and no row
    assert.deepEqual(await marked(), []);
    // The same press again, with a row chosen: the same picture and rows, none chosen.
    const picture = () => page.evaluate(() => document.getElementById("PictureDrawing").innerHTML);
    const drawn = await picture();
    await page.locator("#TableRows tr[data-angle='30'] td").nth(3).click();
    await press(page, ["20", "30", "5"]);
    assert.deepEqual(await marked(), []);
    assert.equal(await page.locator("#PictureArea .hot").count(), 0);
    assert.doesNotMatch(await page.locator("#PictureReadout").textContent(), /^30°/);
    assert.equal(await picture(), drawn);
    await page.context().close();
  },

  // Copied as tab-separated text and saved as CSV: with a decimal point a comma between the
  // fields, with a decimal comma a semicolon; a line a row after the header.
  async copiedAndSaved(browser) {
    for (const [options, decimal, separator, header] of [
      [{ locale: "en-US" }, ".", ",", English], [{ locale: "ru-RU", languages: ["ru-RU"] }, ",",
                                                 ";", Russian]]) {
      const page = await open(browser, Page, {
        ...options, permissions: ["clipboard-read", "clipboard-write"], acceptDownloads: true });
      await press(page, ["20", "30", "5"].map((f) => f.replace(".", decimal)));
      const rows = (await table(page)).rows;
      await page.locator("#TableCopy").click();
      await page.waitForFunction(() => [...document.querySelectorAll('[role="status"]')]
        .some((s) => /copied|скопирована/.test(s.textContent)));
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      const lines = copied.split("\n");
      assert.equal(lines.pop(), "");
      assert.deepEqual(lines[0].split("\t"), header);
      assert.equal(lines.length, rows.length + 1);
      const cells = rows.map((r) => r.cells.map((c) => c.replace("−", "-")));
      assert.deepEqual(lines.slice(1).map((l) => l.split("\t")), cells);

      const [download] = await Promise.all([page.waitForEvent("download"),
                                            page.locator("#TableSave").click()]);
      assert.equal(download.suggestedFilename(), "trajectory-table.csv");
      const csv = readFileSync(await download.path(), "utf8");
      assert.ok(csv.startsWith("\ufeff"));
      const records = csv.slice(1).split("\r\n");
      assert.equal(records.pop(), "");
      const quoted = (f) => (f.includes(separator) ? `"${f}"` : f);
      assert.equal(records[0], header.map(quoted).join(separator));
      assert.deepEqual(records.slice(1), cells.map((c) => c.map(quoted).join(separator)));
      assert.ok(records.slice(1).every((r) => r.split(separator).length === header.length));
      assert.ok(cells.some((c) => c[2].includes(decimal)));
      assert.deepEqual(page.errors, []);
      await page.context().close();
    }
  },

  // A Russian reader: every text the table adds in Russian, marked so; numbers with a decimal
  // comma; the page passes axe with the table in either language.
  async russianAndAxe(browser) {
    const require = createRequire(import.meta.url);
    const source = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
    for (const [options, lang, header] of [[{ locale: "en-US" }, "en", English],
                                           [{ locale: "ru-RU", languages: ["ru-RU"] }, "ru",
                                            Russian]]) {
      const page = await open(browser, Page, options);
      await press(page, ["20", "30", "5"]);
      const t = await table(page);
      assert.equal(t.lang, lang);
      assert.deepEqual(t.header.map((h) => h[2]), header);
      const texts = await page.evaluate(() => ["TableCopy", "TableSave", "KeysHint"].map((id) =>
        [document.getElementById(id).textContent,
         document.getElementById(id).closest("[lang]").lang]));
      // The picture's value as a slider: none chosen, then the chosen row's figures.
      const value = () => page.locator("#PictureDrawing").evaluate((d) =>
        [d.getAttribute("aria-valuetext"), d.closest("[lang]").lang]);
      const none = await value();
      await page.locator("#TableRows tr[data-angle='66'] td").first().click();
      const chosen = await value();
      if (lang === "ru") {
        assert.equal(t.caption, "При V0 = 20 м/с, S = 30 м, H = 5 м: проходящие углы и " +
                     "ближайшие непроходящие; метры и секунды; g = 9,81 м/с², углы переведены " +
                     "в радианы с π = 3,14, как в калькуляторе.");
        assert.deepEqual(t.rows.find((r) => r.cells[0] === "66").cells.slice(1, 3),
                         ["проходит", "0,7394"]);
        assert.deepEqual(t.rows.find((r) => r.cells[0] === "23").cells[1], "ниже земли у S");
        assert.deepEqual(none, ["Угол не выбран", "ru"]);
        assert.match(chosen[0], /^66°, проходит: высота у S 0,7394 м, запас до H 4,2606 м; /);
        assert.deepEqual(texts, [["Копировать таблицу", "ru"], ["Сохранить таблицу как CSV", "ru"],
                                 ["F6 и Shift+F6 переходят между формой, рисунком и таблицей; " +
                                  "на рисунке и в таблице угол выбирают клавиши со стрелками, " +
                                  "Home и End.", "ru"]]);
      } else {
        assert.deepEqual(texts.map((t) => t[1]), ["en", "en", "en"]);
        assert.deepEqual(none, ["No angle chosen", "en"]);
        assert.match(chosen[0], /^66°, passes: height at S 0.7394 m, margin to H 4.2606 m; /);
      }
      await page.evaluate(source);
      const violations = () => page.evaluate(async () => (await axe.run(document)).violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
      assert.deepEqual(await violations(), [], lang);
      // A press with no angle to choose (no gap): the picture an image named by its caption,
      // which the keyboard passes by.
      await press(page, ["20", "30", "0"]);
      assert.deepEqual(await page.locator("#PictureDrawing").evaluate((d) =>
        [d.getAttribute("role"), d.tabIndex, d.hasAttribute("aria-valuenow")]), ["img", -1, false]);
      assert.deepEqual(await violations(), [], `${lang}, no angle`);
      await page.context().close();
    }
  },

  // F6 and Shift+F6, pressed on the display, reach the page and move between the form, the
  // picture and the table, the browser's window keeping the focus in the page; in the picture
  // the arrow keys step the chosen angle, Home and End to the first and the last, each step's
  // figures the picture's value as a slider; in the table Up and Down, each step's figures said
  // once through the live status; Tab goes round a pane's controls, the copy button and the
  // save link among them.
  async keys() {
    await onDisplay(async (browser, typed) => {
      const page = await browser.newPage({ viewport: null, locale: "en-US" });
      await page.goto(Page);
      await page.waitForFunction(() => document.activeElement?.id === "Edit1");
      await press(page, ["20", "30", "5"]);
      await page.evaluate(() => document.addEventListener("keydown", (event) => {
        window.keyHeard ||= !["Shift", "Control", "Alt", "Meta"].includes(event.key);
      }));
      await page.locator("#Edit2").focus();
      const focused = () => page.evaluate(() => [document.activeElement.id, document.hasFocus()]);
      const said = () => page.evaluate(() => [...document.querySelectorAll('[role="status"]')]
        .map((s) => s.textContent.replace(/\u00a0$/, "")).filter((t) => t));
      const marked = () => page.evaluate(() => [...document.querySelectorAll(
        "#TableRows tr[aria-current=true]")].map((r) => r.dataset.angle));
      const steps = [
        ["F6", "PictureDrawing"], ["F6", "PressTable"], ["F6", "Edit1"], ["shift+F6", "PressTable"],
        ["shift+F6", "PictureDrawing"], ["shift+F6", "Edit1"], ["Tab", "Edit2"], ["F6", "PictureDrawing"],
      ];
      for (const [key, id] of steps) {
        await typed(page, [key]);
        assert.deepEqual(await focused(), [id, true], key);
      }
      // In the picture, a slider over the table's angles: from no angle the first, then on
      // (Right and Up), back (Left and Down); End and Home. Each step's figures are its value,
      // said by a screen reader as it changes, and not again through the live status.
      const slider = () => page.locator("#PictureDrawing").evaluate((d) =>
        ["role", "aria-valuemin", "aria-valuemax", "aria-valuenow", "aria-valuetext"]
          .map((a) => d.getAttribute(a)));
      assert.deepEqual(await slider(), ["slider", "0", "90", "23", "No angle chosen"]);
      const before = await said();
      for (const [key, angle] of [["Right", "23"], ["Right", "24"], ["Up", "25"], ["Left", "24"],
                                  ["End", "67"], ["Right", "67"], ["Home", "23"], ["Down", "23"]]) {
        await typed(page, [key]);
        assert.deepEqual(await marked(), [angle], key);
        const [, , , now, text] = await slider();
        assert.equal(now, angle, key);
        assert.match(text, new RegExp(`^${angle}°, `), key);
        assert.deepEqual(await said(), before, key);
      }
      assert.equal((await slider())[4], "23°, below the ground at S: height at S −0.2955 m, " +
                                        "margin to H 5.2955 m; reaches S in 1.6294 s; apex " +
                                        "3.1096 m high at 14.6597 m; flight 1.5924 s; lands at " +
                                        "29.3193 m.");
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll(
        "#PictureDrawing .hot")].map((p) => p.id)), ["Path23"]);
      // The picture's controls, then the table's.
      for (const id of ["PictureSameScale", "PictureSave"]) {
        await typed(page, ["Tab"]);
        assert.deepEqual(await focused(), [id, true]);
      }
      await typed(page, ["Tab"]);
      assert.deepEqual(await focused(), ["PictureDrawing", true]);
      await typed(page, ["F6", "Down", "Down"]);
      assert.deepEqual(await marked(), ["25"]);
      assert.match((await said())[0], /^25°, passes: height at S /);
      for (const id of ["TableCopy", "TableSave", "PressTable"]) {
        await typed(page, ["Tab"]);
        assert.deepEqual(await focused(), [id, true]);
      }
      await typed(page, ["shift+Tab"]);
      assert.deepEqual(await focused(), ["TableSave", true]);
      // The form's own cycle is as it was.
      await typed(page, ["F6"]);
      for (const id of ["Edit2", "Edit3", "Button1", "Edit1"]) {
        await typed(page, ["Tab"]);
        assert.deepEqual(await focused(), [id, true]);
      }
      await page.close();
    });
  },
};

await run(tests);
