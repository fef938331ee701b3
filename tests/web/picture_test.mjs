// SPDX-License-Identifier: MIT
// End to end: the picture of the throws beside the form, read from the screen as a user sees it
// (where each path is drawn, dashed or not, its name, the gap's two ends), against the angles that
// the press appended to Label8.
//
//     node picture_test.mjs [TEST...]     (TRAJECTORY_WEB_DIR: the page's folder)
import { assert, dialog, fileUrl, label8, open, press, run } from "./browser.mjs";

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

const Page = fileUrl(join(process.env.TRAJECTORY_WEB_DIR, "trajectory.html"));

// The picture as drawn (or its inset, by its element): the caption, the gap's ends and, for
// each path that has a name, its angle (the number its name begins with), whether it is dashed,
// and its height on screen at the gap's distance (null where it does not reach it), all in the
// page's pixels.
const drawn = (page, which = "#PictureDrawing svg") => page.evaluate((which) => {
  const svg = document.querySelector(which);
  if (!svg) {
    return null;
  }
  const centre = (e) => {
    const r = e.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  };
  const gapGroup = [...svg.querySelectorAll("[role=graphics-symbol]")]
    .find((e) => e.querySelector(":scope > title")?.textContent.startsWith("S"));
  const ends = gapGroup ? [...gapGroup.querySelectorAll("circle")].map(centre) : [];
  const gapX = ends.length ? ends[0][0] : null;
  const onScreen = (path, length) => {
    const p = path.getPointAtLength(length);
    const m = path.getScreenCTM();
    return [m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f];
  };
  const paths = [...svg.querySelectorAll("path[role=graphics-symbol]")].map((path) => {
    const name = path.querySelector(":scope > title").textContent;
    const total = path.getTotalLength();
    let y = null;
    // The paths go forward: halve along the path's length to where it is at the gap's x.
    if (gapX !== null && onScreen(path, 0)[0] <= gapX && onScreen(path, total)[0] >= gapX) {
      let low = 0;
      let high = total;
      for (let i = 0; i < 60; ++i) {
        const middle = (low + high) / 2;
        (onScreen(path, middle)[0] < gapX ? (low = middle) : (high = middle));
      }
      y = onScreen(path, (low + high) / 2)[1];
    }
    return { angle: Number(name.match(/^(\d+)°/)?.[1]), name, y,
             dashed: getComputedStyle(path).strokeDasharray !== "none",
             box: path.getBoundingClientRect().toJSON() };
  });
  // Every number the picture's markup holds is a finite number.
  const numbers = [...svg.querySelectorAll("*")].flatMap((e) => [...e.attributes])
    .filter((a) => /^(d|x|y|cx|cy|r|width|height|viewBox)$/.test(a.name))
    .flatMap((a) => a.value.match(/[-+0-9.eE]+|NaN|Infinity/g) ?? []);
  return {
    caption: document.getElementById("PictureCaption").textContent,
    title: svg.querySelector(":scope > title").textContent,
    gap: ends.map((e) => e[1]), gapName: gapGroup?.querySelector("title").textContent,
    paths, finite: numbers.every((n) => Number.isFinite(Number(n))),
    labels: [...svg.querySelectorAll("text")].filter((t) => /°$/.test(t.textContent))
      .map((t) => ({ ...t.getBoundingClientRect().toJSON(), text: t.textContent })),
    width: Number(svg.getAttribute("width")),
  };
}, which);

// What axe finds wrong with the page as it is now, a line a rule.
async function axeViolations(page) {
  const require = createRequire(import.meta.url);
  await page.evaluate(readFileSync(require.resolve("axe-core/axe.min.js"), "utf8"));
  return page.evaluate(async () => (await axe.run(document)).violations
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
}

// The angles that the last press appended, from Label8's text before and after it.
async function pressed(page, fields) {
  const before = await label8(page);
  await press(page, fields);
  const after = await label8(page);
  assert.ok(after.startsWith(before));
  return after.slice(before.length).split(" ").filter((a) => a).map(Number);
}

// What the picture shows agrees with the list: the solid paths are exactly the angles appended,
// each strictly inside the gap at its distance on screen; every dashed one outside or short of it.
function agrees(picture, appended, what) {
  assert.ok(picture.finite, what);
  const solid = picture.paths.filter((p) => !p.dashed);
  assert.deepEqual(solid.map((p) => p.angle).sort((a, b) => a - b), appended, what);
  const [bottom, top] = picture.gap;
  for (const p of solid) {
    assert.ok(p.y !== null && p.y > top && p.y < bottom, `${what}: ${p.angle}° at ${p.y}`);
  }
  for (const p of picture.paths.filter((q) => q.dashed)) {
    assert.ok(!appended.includes(p.angle), `${what}: ${p.angle}° dashed`);
    assert.ok(p.y === null || p.y >= bottom || p.y <= top, `${what}: ${p.angle}° at ${p.y}`);
  }
}

const overlap = (a, b) =>
  a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// A small generator of its own, so that every run tries the same fields.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// Saves the picture by its link, as a user does, and reads the file as another program would:
// strictly as UTF-8, then as XML by the page's DOMParser. Returns the file's text and, where it
// parsed, its title; else the parser's error.
async function saved(page) {
  const [download] = await Promise.all([page.waitForEvent("download"),
                                        page.getByText("Save the picture as SVG").click()]);
  assert.equal(download.suggestedFilename(), "trajectory.svg");
  const text = new TextDecoder("utf-8", { fatal: true }).decode(readFileSync(await download.path()));
  const parsed = await page.evaluate((text) => {
    const svg = new DOMParser().parseFromString(text, "image/svg+xml");
    const error = svg.querySelector("parsererror");
    return error ? { error: error.textContent }
                 : { error: null, title: svg.querySelector(":scope > title").textContent };
  }, text);
  return { text, ...parsed };
}

// The saved file opened in the browser on its own: its size as drawn, where its plot ends (the
// lowest of its axes' texts), and each text shown under the plot with its box.
async function opened(page, file) {
  const folder = mkdtempSync(join(tmpdir(), "trajectory-saved-"));
  try {
    writeFileSync(join(folder, "trajectory.svg"), file.text);
    const view = await page.context().newPage();
    await view.goto(fileUrl(join(folder, "trajectory.svg")));
    const shown = await view.evaluate(() => {
      const svg = document.documentElement;
      const notes = [...svg.querySelectorAll("#PictureNotes text")];
      const plot = [...svg.querySelectorAll("text")].filter((t) => !notes.includes(t))
        .map((t) => t.getBoundingClientRect().bottom);
      return { size: svg.getBoundingClientRect().toJSON(),
               plot: { bottom: Math.max(...plot) },
               texts: notes.map((t) => t.textContent),
               boxes: notes.map((t) => t.getBoundingClientRect().toJSON()) };
    });
    await view.close();
    return shown;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const tests = {
  async agreesWithTheList(browser) {
    const page = await open(browser, Page, { locale: "en-US" });
    const next = random(20261221);
    const fields = [["20", "30", "5"], ["20", "10", "8"], ["20", "30", "4.124081263576351"]];
    while (fields.length < 16) {
      fields.push([(2 + 48 * next()).toFixed(2), (0.5 + 80 * next()).toFixed(2),
                   (0.2 + 25 * next()).toFixed(2)]);
    }
    let passing = 0;
    for (const f of fields) {
      const appended = await pressed(page, f);
      const picture = await drawn(page);
      agrees(picture, appended, f.join(" / "));
      assert.equal(picture.title, picture.caption);
      passing += appended.length > 0;
    }
    assert.ok(passing >= 8, `${passing} of the presses pass some angle`);
    await press(page, ["20", "30", "5"]);
    const picture = await drawn(page);
    assert.equal(picture.caption, "16 angles pass the gap at S = 30 m, above 0 and below H = 5 m, " +
                 "at V0 = 20 m/s: 24°–36°, 64°–66°.");
    assert.deepEqual(picture.paths.filter((p) => p.dashed).map((p) => p.angle).sort(),
                     [23, 37, 63, 67]);
    assert.match(picture.gapName, /^S = 30 m/);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  },

  async oddPresses(browser) {
    const page = await open(browser, Page, { locale: "en-US" });
    // 84 angles, then the fault at 90 degrees: every path drawn, their labels thinned so that
    // none overlaps another.
    const many = await pressed(page, ["1e155", "1e306", "1e307"]);
    await dialog(page);
    await page.keyboard.press("Enter");
    const picture = await drawn(page);
    agrees(picture, many, "84 angles");
    assert.equal(many.length, 84);
    assert.match(picture.caption, /^84 angles pass .*: 1°–84°\. The press stopped at 90°: Floating point overflow\.$/);
    // The paths lie in a band where they cross one another: the run's far end and the
    // neighbour beyond it are labelled where they part, and no label lies on another path.
    const labelled = picture.labels.map((l) => l.text);
    assert.ok(labelled.includes("84°") && labelled.includes("85°"), labelled.join(" "));
    assert.ok(picture.labels.length < 84, `${picture.labels.length} labels`);
    for (const [i, a] of picture.labels.entries()) {
      for (const b of picture.labels.slice(i + 1)) {
        assert.ok(!overlap(a, b), "labels overlap");
      }
    }
    // Failed presses and odd fields: the caption says what happened, no coordinate is anything
    // but a number.
    const cases = [
      [["x", "30", "5"], true, [], /^No paths: the press stopped at V0: "x" is an invalid float\.$/],
      [["20", "30", "1e400"], true, [], /^No paths: the press stopped at H: Floating point overflow\.$/],
      [["1e-200", "1", "5"], true, [], /^No angle passes .* The press stopped at 0°: Floating point overflow\.$/],
      [["0", "30", "5"], true, [], /stopped at 0°: Division by zero\.$/],
      [["20", "0", "5"], false, [], /^No angle passes the gap at S = 0 m, above 0 and below H = 5 m, at V0 = 20 m\/s\.$/],
      [["20", "-30", "5"], false, [], /^No angle passes the gap at S = −30 m/],
      [["20", "30", "-5"], false, [], /below H = −5 m, at V0 = 20 m\/s\.$/],
      [["-20", "30", "5"], false, null, /^16 angles pass/],
    ];
    for (const [fields, fails, paths, caption] of cases) {
      const appended = await pressed(page, fields);
      if (fails) {
        await dialog(page);
        await page.keyboard.press("Enter");
      }
      const shown = await drawn(page);
      assert.match(shown.caption, caption, fields.join(" / "));
      assert.ok(shown.finite, fields.join(" / "));
      if (paths !== null) {
        assert.deepEqual(shown.paths, paths, fields.join(" / "));
      } else {
        agrees(shown, appended, fields.join(" / "));
      }
    }
    // A picture's accessible names, as a screen reader gets them: the figure named by its
    // caption, each path by its angle, the gap by S; then axe on the drawn picture.
    await press(page, ["20", "30", "5"]);
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    await cdp.detach();
    const names = nodes.filter((n) => !n.ignored).map((n) => n.name?.value ?? "");
    const caption = (await drawn(page)).caption;
    assert.ok(names.includes(caption), "the figure's name");
    const symbols = nodes.filter((n) => !n.ignored && n.role?.value === "graphics-symbol")
      .map((n) => n.name?.value ?? "");
    assert.equal(symbols.filter((n) => /^\d+°/.test(n)).length, 20);
    assert.ok(names.some((n) => n.startsWith("S = 30 m")));
    assert.equal(await page.evaluate(() => document.getElementById("PictureArea").lang), "en");
    assert.deepEqual(await axeViolations(page), []);
    await page.context().close();
  },

  async besideOrBelow(browser) {
    // A wide window: to the form's right; a phone: under it. Never over the form.
    for (const [options, beside] of [
      [{ viewport: { width: 800, height: 600 } }, true],
      [{ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true,
         deviceScaleFactor: 2, locale: "de-DE" }, false]]) {
      const page = await open(browser, Page, options);
      await press(page, ["20", "30", "5"]);
      const [form, area] = await page.evaluate(() => ["Form1", "PictureArea"].map((id) =>
        document.getElementById(id).getBoundingClientRect().toJSON()));
      assert.ok(!overlap(form, area), JSON.stringify([form, area]));
      assert.ok(beside ? area.left >= form.right : area.top >= form.bottom);
      assert.ok(area.right <= options.viewport.width);
      assert.deepEqual([form.left, form.top], [0, 0]);
      // The Tab cycle is the form's alone.
      const order = [];
      for (let i = 0; i < 5; ++i) {
        await page.keyboard.press("Tab");
        order.push(await page.evaluate(() => document.activeElement.id));
      }
      assert.deepEqual(order, ["Edit1", "Edit2", "Edit3", "Button1", "Edit1"]);
      // Pointing at a path (a tap on the phone) shows its figures, in the regional format.
      // The path that lies farthest from every other at the gap's distance.
      const picture = await drawn(page);
      const apart = (p) => Math.min(...picture.paths.filter((q) => q !== p && q.y !== null)
        .map((q) => Math.abs(q.y - p.y)));
      const path = picture.paths.filter((p) => !p.dashed)
        .reduce((best, p) => (apart(p) > apart(best) ? p : best));
      const x = (await page.evaluate(() => {
        const c = document.querySelector("#PictureGap circle").getBoundingClientRect();
        return c.left + c.width / 2;
      }));
      if (beside) {
        await page.mouse.move(x, path.y);
      } else {
        await page.touchscreen.tap(x, path.y);
      }
      const readout = await page.locator("#PictureReadout").textContent();
      assert.match(readout, beside ? /^\d+°: height \d+\.\d+ m at S = 30 m; lands at \d+\.?\d* m$/
                                   : /^\d+°: height \d+,\d+ m at S = 30 m; lands at \d+,?\d* m$/);
      assert.equal(readout, path.name);
      assert.equal(await page.evaluate(() => document.querySelector("#PictureArea .hot")
        .querySelector("title").textContent), path.name);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    }
  },

  async figuresBesideThePointer(browser) {
    // Pointing at a path, with the mouse or a finger, in the picture or in its inset: its
    // figures beside the point, clear of it (above a finger, which would hide them), inside the
    // picture's width; a key or a row of the table puts them at the path's height at S. A press
    // anywhere outside the picture ends the highlight.
    const tip = (page) => page.evaluate(() => {
      const e = document.getElementById("PictureTip");
      return e.hidden ? null : { text: e.textContent, ...e.getBoundingClientRect().toJSON() };
    });
    const hot = (page) => page.evaluate(() =>
      [...document.querySelectorAll("#PictureArea .hot")].map((p) => p.id));
    const gapX = (page, which) => page.evaluate((which) => {
      const c = document.querySelector(`${which} circle`).getBoundingClientRect();
      return c.left + c.width / 2;
    }, which);
    const near = (box, x, y, what) => {
      const dx = Math.max(box.left - x, 0, x - box.right);
      const dy = Math.max(box.top - y, 0, y - box.bottom);
      assert.ok(Math.hypot(dx, dy) < 64 && !(dx === 0 && dy === 0),
                `${what}: ${JSON.stringify(box)} from ${x}, ${y}`);
    };
    for (const [options, finger] of [
      [{ viewport: { width: 800, height: 600 } }, false],
      [{ viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true,
         deviceScaleFactor: 2 }, true]]) {
      const how = finger ? "finger" : "mouse";
      const page = await open(browser, Page, { locale: "en-US", ...options });
      const point = (x, y) => (finger ? page.touchscreen.tap(x, y) : page.mouse.move(x, y));
      await press(page, ["20", "30", "5"]);
      const picture = await drawn(page);
      const area = await page.locator("#Picture").boundingBox();
      // The path farthest from every other at the gap, then at the gap's distance.
      const apart = (p) => Math.min(...picture.paths.filter((q) => q !== p && q.y !== null)
        .map((q) => Math.abs(q.y - p.y)));
      const path = picture.paths.filter((p) => !p.dashed && p.y !== null)
        .reduce((best, p) => (apart(p) > apart(best) ? p : best));
      const x = await gapX(page, "#PictureGap");
      await point(x, path.y);
      let shown = await tip(page);
      assert.equal(shown?.text, path.name, how);
      near(shown, x, path.y, how);
      assert.ok(shown.left >= area.x - 1 && shown.right <= area.x + area.width + 1,
                `${how}: ${JSON.stringify(shown)} in ${JSON.stringify(area)}`);
      if (finger) {
        assert.ok(shown.bottom <= path.y - 24, `above the finger: ${JSON.stringify(shown)}`);
      }
      assert.equal(await page.locator("#PictureReadout").textContent(), path.name);
      // Outside the picture: on the sentence under it, then on the form's empty area.
      for (const outside of ["#PictureWindow", "#Form1"]) {
        await point(x, path.y);
        assert.deepEqual(await hot(page), [`Path${path.angle}`], `${how}, ${outside}`);
        const box = await page.locator(outside).boundingBox();
        if (finger) {
          await page.touchscreen.tap(box.x + 4, box.y + box.height - 4);
        } else {
          await page.mouse.click(box.x + 4, box.y + box.height - 4);
        }
        assert.deepEqual(await hot(page), [], `${how}, ${outside}`);
        assert.equal(await tip(page), null, `${how}, ${outside}`);
        assert.equal(await page.locator("#TableRows [aria-current]").count(), 0, outside);
        assert.equal(await page.locator("#PictureReadout").textContent(),
                     "Point at a path, or tap it, to read its figures.");
      }
      // In the inset, where the paths through a small gap lie apart.
      await press(page, ["30", "91", "0.5"]);
      const inset = await drawn(page, "#PictureInset svg");
      const target = inset.paths.find((p) => p.angle === 43);
      const insetX = await gapX(page, "#PictureInsetGap");
      await page.locator("#PictureInset").scrollIntoViewIfNeeded();
      const [y] = await page.evaluate((id) => {
        const path = document.getElementById(id);
        const box = document.getElementById("PictureInsetGap").querySelector("circle")
          .getBoundingClientRect();
        const x = box.left + box.width / 2;
        const m = path.getScreenCTM();
        let [low, high] = [0, path.getTotalLength()];
        for (let i = 0; i < 60; ++i) {
          const middle = (low + high) / 2;
          const p = path.getPointAtLength(middle);
          (m.a * p.x + m.c * p.y + m.e < x ? (low = middle) : (high = middle));
        }
        const p = path.getPointAtLength(low);
        return [m.b * p.x + m.d * p.y + m.f];
      }, "InsetPath43");
      await point(insetX, y);
      assert.deepEqual(await hot(page), ["Path43", "InsetPath43"], how);
      shown = await tip(page);
      assert.equal(shown?.text, target.name, how);
      near(shown, insetX, y, `${how} in the inset`);
      await page.context().close();
    }
    // A key in the picture: the figures at the path's height at S.
    const page = await open(browser, Page, { locale: "en-US" });
    await press(page, ["20", "30", "5"]);
    await page.locator("#PictureDrawing").focus();
    await page.keyboard.press("ArrowRight"); // 23°, short of S
    await page.keyboard.press("ArrowRight");
    const first = (await drawn(page)).paths.find((p) => p.angle === 24);
    const shown = await tip(page);
    assert.equal(shown?.text, first.name);
    near(shown, await gapX(page, "#PictureGap"), first.y, "key");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  },

  async redrawnOnResize(browser) {
    // A window made narrower, or a phone turned: the picture drawn again for its new width, its
    // texts at their size, still agreeing with the list, the angle chosen in the table still
    // highlighted and the picture's value.
    const page = await open(browser, Page, { viewport: { width: 1280, height: 800 } });
    const appended = await pressed(page, ["20", "30", "5"]);
    await page.locator("#TableRows tr[data-angle='30'] td").first().click();
    const chosen = () => page.evaluate(() => [
      [...document.querySelectorAll("#PictureDrawing .hot")].map((p) => p.id),
      document.getElementById("PictureDrawing").getAttribute("aria-valuenow")]);
    assert.deepEqual(await chosen(), [["Path30"], "30"]);
    const wide = await drawn(page);
    await page.setViewportSize({ width: 700, height: 800 });
    await page.waitForFunction((before) => {
      const svg = document.querySelector("#PictureArea svg");
      return Number(svg.getAttribute("width")) !== before &&
        Math.abs(svg.getBoundingClientRect().width - Number(svg.getAttribute("width"))) < 1;
    }, wide.width);
    const narrow = await drawn(page);
    assert.ok(narrow.width < wide.width, `${narrow.width} < ${wide.width}`);
    agrees(narrow, appended, "narrower");
    assert.deepEqual(await chosen(), [["Path30"], "30"]);
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.waitForFunction((before) =>
      Number(document.querySelector("#PictureArea svg").getAttribute("width")) === before,
    wide.width);
    agrees(await drawn(page), appended, "wide again");
    // Narrower by the page's own layout, the window as it was (as a scroll bar that a longer
    // page brings makes it): drawn again too, at the width it is shown at.
    await page.evaluate(() => { document.getElementById("PictureArea").style.width = "520px"; });
    await page.waitForFunction(() =>
      Number(document.querySelector("#PictureArea svg").getAttribute("width")) ===
        document.getElementById("PictureDrawing").clientWidth);
    const narrower = await drawn(page);
    assert.ok(narrower.width < wide.width, `${narrower.width} < ${wide.width}`);
    agrees(narrower, appended, "narrower page");
    assert.deepEqual(await chosen(), [["Path30"], "30"]);
    // A press at that width draws at it.
    const there = await pressed(page, ["21", "30", "5"]);
    const pressedThere = await drawn(page);
    assert.equal(pressedThere.width, narrower.width);
    agrees(pressedThere, there, "pressed there");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  },

  async inset(browser) {
    // Where the gap is small against the paths, an inset magnifies it: its paths are the
    // picture's, named as they are, each passing one inside the gap there too, and at S each as
    // high as its name has it, to a pixel of its own, and as the picture, to one of the
    // picture's. Where the picture tells its paths apart, no inset.
    const page = await open(browser, Page, { locale: "en-US" });
    const inset = () => page.evaluate(() => {
      const area = document.getElementById("PictureInset");
      return area.hidden ? null : area.querySelector("svg")?.getAttribute("id") ?? "";
    });
    for (const fields of [["20", "30", "5"], ["100", "10", "1000"]]) {
      await press(page, fields);
      assert.equal(await inset(), null, fields.join(" / "));
    }
    const appended = await pressed(page, ["30", "91", "0.5"]);
    assert.deepEqual(appended, [42, 43, 48]);
    assert.equal(await inset(), "PictureInsetDrawing");
    const picture = await drawn(page);
    const magnified = await drawn(page, "#PictureInset svg");
    agrees(magnified, appended, "inset");
    assert.match(magnified.title, /^The gap at S magnified \d+(\.\d+)? times$/);
    assert.equal(magnified.gapName, picture.gapName);
    // Heights at S in metres, from each drawing's own gap (0 at its bottom end, H at its top).
    const metres = (shown, p) => 0.5 * (shown.gap[0] - p.y) / (shown.gap[0] - shown.gap[1]);
    const perPixel = 0.5 / (picture.gap[0] - picture.gap[1]);
    const perInsetPixel = 0.5 / (magnified.gap[0] - magnified.gap[1]);
    for (const p of magnified.paths.filter((q) => q.y !== null)) {
      const same = picture.paths.find((q) => q.angle === p.angle);
      assert.equal(p.name, same.name);
      const named = Number(p.name.match(/height (−?\d+\.\d+) m at S/)[1].replace("−", "-"));
      assert.ok(Math.abs(metres(magnified, p) - named) < perInsetPixel, `${p.angle}°: ${named}`);
      assert.ok(Math.abs(metres(picture, same) - metres(magnified, p)) < perPixel,
                `${p.angle}°: ${metres(picture, same)} against ${metres(magnified, p)}`);
    }
    // Beside the picture, never over it; the path pointed at in the picture is marked in the
    // inset too.
    const [box, under] = await page.evaluate(() => ["PictureDrawing", "PictureInset"].map((id) =>
      document.getElementById(id).getBoundingClientRect().toJSON()));
    assert.ok(under.top >= box.bottom && under.height > 0, JSON.stringify([box, under]));
    const apex = picture.paths.find((p) => p.angle === 48).box; // high above 42° and 43°
    await page.mouse.move(apex.left + apex.width / 2, apex.top + 1);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll("#PictureArea .hot")]
      .map((p) => p.id)), ["Path48", "InsetPath48"]);
    // Drawn again with the picture for a phone's width, and still there.
    await page.setViewportSize({ width: 360, height: 640 });
    await page.waitForFunction((before) => Number(document.querySelector("#PictureDrawing svg")
      .getAttribute("width")) !== before, picture.width);
    const onPhone = await drawn(page, "#PictureInset svg");
    agrees(onPhone, appended, "inset on a phone");
    const fits = await page.evaluate(() => {
      const r = document.querySelector("#PictureInset svg").getBoundingClientRect();
      return r.width > 0 && r.right <= window.innerWidth;
    });
    assert.ok(fits, "the inset fits the phone's width");
    // Named for a screen reader; axe finds nothing with the inset on the page.
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    await cdp.detach();
    const named = (role) => nodes.filter((n) => !n.ignored && n.role?.value === role)
      .map((n) => n.name?.value ?? "");
    assert.ok(named("graphics-document").includes(onPhone.title), "the inset's name");
    for (const p of onPhone.paths) {
      assert.equal(named("graphics-symbol").filter((n) => n === p.name).length, 2, p.name);
    }
    assert.deepEqual(await axeViolations(page), []);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  },

  async sameScale(browser) {
    // The choice of one scale: a metre across from the launch to the gap as long on screen as a
    // metre up the gap; drawn again at once, for every press after it and on resize, and in the
    // saved file; without it, each axis fills the plot.
    const page = await open(browser, Page, { locale: "en-US" });
    // Pixels a metre across and up, from a drawing's markup: the first path's launch (its
    // distance 0), the gap's ends (0 and H) at S.
    const scales = (svg, S, H) => {
      const [x0] = svg.querySelector("path[role=graphics-symbol]").getAttribute("d")
        .match(/^M(-?[\d.]+)/).slice(1).map(Number);
      const [bottom, top] = [...svg.querySelectorAll("#PictureGap circle")]
        .map((c) => [Number(c.getAttribute("cx")), Number(c.getAttribute("cy"))]);
      return [(bottom[0] - x0) / S, (bottom[1] - top[1]) / H];
    };
    const shown = (S, H) => page.evaluate(({ source, S, H }) =>
      eval(source)(document.querySelector("#PictureDrawing svg"), S, H),
    { source: scales.toString(), S, H });
    const appended = await pressed(page, ["20", "30", "5"]);
    const [across, up] = await shown(30, 5);
    assert.ok(up > 1.2 * across, `${across} and ${up} pixels a metre`);
    const choice = page.getByLabel("Same scale on both axes");
    assert.equal(await choice.isChecked(), false);
    await choice.check();
    await page.waitForFunction((before) => document.querySelector("#PictureDrawing path")
      .getAttribute("d") !== before, await page.locator("#PictureDrawing path[id]").first()
      .getAttribute("d"));
    const same = (scale, what) =>
      assert.ok(Math.abs(scale[0] / scale[1] - 1) < 0.01, `${what}: ${scale.join(" and ")}`);
    same(await shown(30, 5), "20 / 30 / 5");
    agrees(await drawn(page), appended, "one scale");
    for (const [fields, S, H] of [[["100", "10", "1000"], 10, 1000],
                                  [["30", "91", "0.5"], 91, 0.5]]) {
      const angles = await pressed(page, fields);
      agrees(await drawn(page), angles, fields.join(" / "));
      same(await shown(S, H), fields.join(" / "));
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.waitForFunction(() => Math.abs(document.querySelector("#PictureDrawing svg")
      .getBoundingClientRect().width - document.querySelector("#PictureDrawing svg")
      .getAttribute("width")) < 1);
    same(await shown(91, 0.5), "wider");
    const file = await saved(page);
    assert.equal(file.error, null);
    same(await page.evaluate(({ source, text }) => eval(source)(new DOMParser()
      .parseFromString(text, "image/svg+xml").documentElement, 91, 0.5),
    { source: scales.toString(), text: file.text }), "saved");
    // Off again: as before.
    await choice.uncheck();
    await press(page, ["20", "30", "5"]);
    const [a, u] = await shown(30, 5);
    assert.ok(u > 1.2 * a, `${a} and ${u} pixels a metre`);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  },

  async russian(browser) {
    // A reader whose browser prefers Russian: the picture's words in Russian, marked so, the
    // inset's too; the form's own texts as they are; axe finds nothing.
    const page = await open(browser, Page, { locale: "ru-RU", languages: ["ru-RU", "ru"] });
    const english = await open(browser, Page, { locale: "en-US" });
    const form = (p) => p.evaluate(() => document.getElementById("Form1").innerText);
    assert.equal(await form(page), await form(english));
    await pressed(page, ["30", "91", "0,5"]);
    const picture = await drawn(page);
    assert.match(picture.caption, /^Промежуток при S = 91 м выше 0 и ниже H = 0,5 м при V0 = 30 м\/с проходят углы \(3\): /);
    assert.equal(await page.evaluate(() => document.getElementById("PictureArea").lang), "ru");
    assert.equal(await page.locator("#PictureConvention").textContent(),
                 "g = 9,81 м/с²; углы переведены в радианы с π = 3,14, как в калькуляторе.");
    assert.equal(await page.locator("#PictureSave").textContent(), "Сохранить рисунок как SVG");
    assert.equal(await page.getByLabel("Одинаковый масштаб по обеим осям").isChecked(), false);
    assert.match(picture.paths.find((p) => !p.dashed).name, /^\d+°: высота \d+,\d+ м при S = 91 м/);
    const inset = await drawn(page, "#PictureInset svg");
    assert.match(inset.title, /^Промежуток у S, увеличение ×\d+(,\d+)?$/);
    assert.deepEqual(inset.paths.map((p) => p.name), picture.paths.map((p) => p.name));
    assert.deepEqual(await axeViolations(page), []);
    assert.deepEqual(page.errors, []);
    await english.context().close();
    await page.context().close();
  },

  async savedAndPrinted(browser) {
    // Saved on a wide screen and on a phone: the same file, of a size of its own, showing the
    // fields, the caption and the convention of the figures under the plot.
    const files = [];
    for (const options of [{ viewport: { width: 800, height: 600 } },
                           { viewport: { width: 360, height: 640 }, isMobile: true,
                             hasTouch: true, deviceScaleFactor: 2 }]) {
      const page = await open(browser, Page, options);
      assert.equal(await page.locator("#PictureArea").isVisible(), false);
      await press(page, ["20", "30", "5"]);
      const file = await saved(page);
      assert.equal(file.error, null);
      assert.match(file.text, /^<svg xmlns="http:\/\/www\.w3\.org\/2000\/svg"/);
      assert.equal(file.text.match(/<path id="Path/g).length, 20);
      const caption = await page.locator("#PictureCaption").textContent();
      assert.equal(file.title, caption);
      const shown = await opened(page, file);
      assert.deepEqual(shown.texts, ["V0 = 20 m/s, S = 30 m, H = 5 m", caption,
                                     "g = 9.81 m/s²; angles converted with π = 3.14, as the " +
                                     "calculator does."]);
      // Each inside the drawing, under the plot, none over another.
      for (const [i, box] of shown.boxes.entries()) {
        assert.ok(box.width > 0 && box.left >= 0 && box.right <= shown.size.width &&
                  box.top >= shown.plot.bottom && box.bottom <= shown.size.height,
                  JSON.stringify([shown.texts[i], box, shown.size]));
        for (const other of shown.boxes.slice(i + 1)) {
          assert.ok(!overlap(box, other), shown.texts[i]);
        }
      }
      files.push(file.text);
      assert.deepEqual(page.errors, []);
      if (files.length === 1) {
        // Printed: the form and the picture on one sheet, side by side or one under the other.
        const pdf = (await page.pdf({ format: "A4" })).toString("latin1");
        assert.equal(pdf.match(/\/Type\s*\/Page[^s]/g).length, 1);
        await page.emulateMedia({ media: "print" });
        const [form, area] = await page.evaluate(() => ["Form1", "PictureArea"].map((id) =>
          document.getElementById(id).getBoundingClientRect().toJSON()));
        assert.ok(!overlap(form, area));
      }
      await page.context().close();
    }
    assert.equal(files[1], files[0]);
  },

  async savedFromAnyField(browser) {
    // A field's text is quoted in the caption, which the file holds as its title and shows under
    // the plot: whatever the field held, the file is well-formed XML, each character that XML
    // cannot hold replaced.
    const page = await open(browser, Page, { locale: "en-US" });
    const cases = [
      ["Edit1", [0x32, 0xFFFE, 0x30], "2\uFFFD0"],
      ["Edit1", [0xFFFF], "\uFFFD"],
      ["Edit2", [0x33, 0x01, 0x1F, 0x7A], "3\uFFFD\uFFFDz"],
      ["Edit3", [0x34, 0x00, 0x7A], "4\uFFFDz"],
      // An unpaired surrogate reaches the program as "?".
      ["Edit1", [0xD800, 0x35], "?5"],
      ["Edit2", [0xDFFF], "?"],
      ["Edit1", [0x26, 0x3C, 0x5D, 0x5D, 0x3E, 0x22, 0x27], "&<]]>\"'"],
    ];
    for (const [id, units, quoted] of cases) {
      const what = `${id}: ${units.map((u) => u.toString(16)).join(" ")}`;
      await press(page, ["20", "30", "5"]);
      await page.evaluate(([id, units]) => {
        document.getElementById(id).value = String.fromCharCode(...units);
      }, [id, units]);
      await page.locator("#Button1").click();
      await dialog(page);
      await page.keyboard.press("Enter");
      const file = await saved(page);
      assert.equal(file.error, null, what);
      assert.ok(file.title.includes(`"${quoted}" is an invalid float.`), `${what}: ${file.title}`);
      const shown = await opened(page, file);
      assert.equal(shown.texts.at(-2), file.title, what);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  },

  // Under the picture, the press in a sentence in the reader's language, marked with it: the
  // real angles that pass and the whole degrees among them, or why none does. The least speed
  // it names, typed into V0, passes.
  async explainsThePress(browser) {
    const readers = [
      [{ locale: "en-US" }, "en", "17.16", [
        [["20", "30", "5"], "Passes between 23.69° and 36.20° and between 63.31° and 66.35°; " +
                            "whole degrees 24–36, 64–66."],
        [["5", "30", "5"], "No throw at V0 = 5 m/s reaches S = 30 m above the ground; some " +
                           "whole degree passes from V0 = 17.16 m/s (at 45°)."],
        [["100", "10", "0.001"], "Angles between 0.28° and 0.29° and between 89.76° and " +
                                 "89.77° pass, but no whole degree does."],
        [["20", "-30", "5"], "S = −30 m lies behind the point of launch, where no angle from " +
                             "0° to 90° throws, so no angle passes."],
      ]],
      [{ locale: "ru-RU", languages: ["ru-RU", "en-US"] }, "ru", "17,16", [
        [["20", "30", "5"], "Проходят углы от 23,69° до 36,20° и от 63,31° до 66,35°; целые " +
                            "градусы: 24–36, 64–66."],
        [["5", "30", "5"], "При V0 = 5 м/с ни один бросок не долетает до S = 30 м над землёй; " +
                           "целый угол проходит начиная с V0 = 17,16 м/с (при 45°)."],
        [["100", "10", "0,001"], "Проходят углы от 0,28° до 0,29° и от 89,76° до 89,77°, но " +
                                 "среди них нет ни одного целого градуса."],
        [["20", "30", "0"], "При H = 0 м нет высоты выше 0 и ниже H, поэтому ни один угол не " +
                            "проходит."],
      ]],
    ];
    for (const [options, lang, least, presses] of readers) {
      const page = await open(browser, Page, options);
      for (const [fields, text] of presses) {
        await press(page, fields);
        const shown = await page.locator("#PictureWindow").evaluate(
          (p) => ({ text: p.textContent, lang: p.lang, visible: p.checkVisibility() }));
        assert.deepEqual(shown, { text, lang, visible: true }, fields.join(" / "));
      }
      assert.deepEqual(await pressed(page, [least, "30", "5"]), [45]);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    }
  },
};

await run(tests);
