// SPDX-License-Identifier: MIT
// End to end: the web page in Debian's chromium, driven with real keyboard and mouse input.
//
//     node page_test.mjs [TEST...]     (TRAJECTORY_WEB_DIR: the page's folder,
//                                        TRAJECTORY_TYPED_TEXTS: tests/typed_texts.json)
import { angles, assert, dialog, dialogOpen, edits, ended, fileUrl, label8, open, press, run,
         serve, started, Trailer } from "./browser.mjs";

import { copyFileSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const Folder = process.env.TRAJECTORY_WEB_DIR;
const PageFile = join(Folder, "trajectory.html");
const Page = fileUrl(PageFile);
const First = "label8" + angles([24, 36], [64, 66]);

// Form1 as every platform's tests expect it: the controls in creation order, where the layout
// puts them, with their texts; an edit box is as high as its font makes it (21 pixels at 13px),
// the button as large as the layout makes it, a label as large as its text.
const Expected = JSON.parse(readFileSync(new URL("../expected_layout.json", import.meta.url),
                                         "utf8"));
const EditHeight = 21;
const Layout = Expected.controls.map((c) => [c.name, ...c.position,
  ...(c.kind === "edit" ? [c.width, EditHeight] : c.size ?? [])]);
const Texts = Object.fromEntries(Expected.controls.filter((c) => c.kind !== "edit")
  .map((c) => [c.name, c.text]));
const [, , ClientWidth, ClientHeight] = Expected.window.client;
const TabOrder = Expected.tab_order;

// What the keyboard does, as tests/keyboard.json has it for every program: a form case once for
// each control it starts at, a dialog case with the boxes' texts of the press that opens it.
const Keyboard = JSON.parse(readFileSync(new URL("../keyboard.json", import.meta.url), "utf8"));
const FormKeys = Keyboard.form.flatMap((c) => (c.at ?? ["Edit1"]).map((at) => ({ ...c, at })));
const DialogKeys = Keyboard.dialog.map((c) => ({ ...c, fields: Keyboard.dialog_fields }));
const fieldTexts = (page) => Promise.all(edits(page).map((e) => e.inputValue()));

const boxes = (page) => page.evaluate(() => Object.fromEntries(
  [...document.querySelectorAll("main > [id]:not([hidden])")].map((e) => {
    const r = e.getBoundingClientRect();
    return [e.id, [r.left, r.top, r.width, r.height]];
  })));

// What each control shows: a label's text without its trailing blanks (which give it its size
// but draw nothing), the whole box of any other control.
const inked = (page) => page.evaluate(() => Object.fromEntries(
  [...document.querySelectorAll("main > [id]:not([hidden])")].map((e) => {
    let r = e.getBoundingClientRect();
    if (e.classList.contains("TLabel")) {
      const range = document.createRange();
      range.setStart(e.firstChild, 0);
      range.setEnd(e.firstChild, e.textContent.trimEnd().length);
      r = range.getBoundingClientRect();
    }
    return [e.id, [r.left, r.top, r.width, r.height]];
  })));

function overlap(a, b) {
  return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

// Whether the accessibility tree that a screen reader sees offers the named button.
async function reachable(page, name) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  await cdp.detach();
  return nodes.some((n) => !n.ignored && n.role?.value === "button" && n.name?.value === name);
}

// A letter key with modifiers as a desktop keyboard delivers it: the character it types goes
// along (with Alt and Shift held too), which Playwright's own press leaves out while Alt is
// held, and which the browser's access keys go by.
async function pressAsTyped(page, chord) {
  const Modifiers = { Alt: [1, 18], Control: [2, 17], Meta: [4, 91], Shift: [8, 16] };
  const held = chord.split("+");
  const key = held.pop();
  const cdp = await page.context().newCDPSession(page);
  const send = (params) => cdp.send("Input.dispatchKeyEvent", params);
  let modifiers = 0;
  for (const name of held) {
    modifiers |= Modifiers[name][0];
    await send({ type: "rawKeyDown", modifiers, key: name, code: name + "Left",
                 windowsVirtualKeyCode: Modifiers[name][1] });
  }
  const typed = modifiers & Modifiers.Shift[0] ? key.toUpperCase() : key.toLowerCase();
  const stroke = { modifiers, key: typed, code: "Key" + key.toUpperCase(),
                   windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0), unmodifiedText: typed };
  const control = modifiers & (Modifiers.Control[0] | Modifiers.Meta[0]);
  await send({ type: "keyDown", ...stroke, text: control ? "" : typed });
  await send({ type: "keyUp", ...stroke });
  for (const name of held.reverse()) {
    modifiers &= ~Modifiers[name][0];
    await send({ type: "keyUp", modifiers, key: name, code: name + "Left",
                 windowsVirtualKeyCode: Modifiers[name][1] });
  }
  await cdp.detach();
}

// The error dialog of a press just made, for the user's text typed (quoted): its text, its role,
// the focus on OK; and no press while it is open, by any path: the mouse, a key, a script's
// click, and the accessibility tree, where the form is gone while the dialog is modal.
async function dialogShown(page, typed) {
  assert.deepEqual(await dialog(page), { title: "trajectory",
                                         text: typed + " is an invalid float." + Trailer,
                                         modal: true });
  assert.deepEqual(await page.evaluate(() => {
    const d = document.getElementById("ErrorDialog");
    return [d.getAttribute("role"), document.activeElement.id];
  }), ["alertdialog", "ErrorOK"]);
  assert.equal(await reachable(page, "OK"), true);
  assert.equal(await reachable(page, "Траксель"), false);
  await page.mouse.click(100, 200);
  await page.evaluate(() => document.getElementById("Button1").click());
  assert.equal(await page.evaluate(() => document.querySelectorAll("dialog[open]").length), 1);
}

// A new page at url whose first press, with every field empty, has failed: the page, and its
// error dialog as dialog() reads it.
async function failedFirstPress(browser, url = Page) {
  const page = await open(browser, url);
  await page.locator("#Button1").click();
  return [page, await dialog(page)];
}

// The dialog answered with OK: the form back, unchanged, for a screen reader too.
async function answeredOk(page, fields, what) {
  assert.equal(await dialogOpen(page), false, what);
  assert.equal(await reachable(page, "Траксель"), true, what);
  assert.equal(await label8(page), "label8", what);
  assert.deepEqual(await fieldTexts(page), fields, what);
}

const tests = {
  async layout(browser) {
    for (const deviceScaleFactor of [1, 2]) {
      const page = await open(browser, Page, { deviceScaleFactor });
      assert.equal(await page.title(), Expected.window.title);
      const order = await page.evaluate(() =>
        [...document.querySelectorAll("main > [id]:not([hidden])")].map((e) => e.id));
      assert.deepEqual(order, Layout.map((c) => c[0]));
      const placed = await boxes(page);
      for (const [name, left, top, width, height] of Layout) {
        const [l, t, w, h] = placed[name];
        assert.deepEqual([l, t], [left, top], name);
        if (width) {
          assert.deepEqual([w, h], [width, height], name);
        }
      }
      for (const [name, text] of Object.entries(Texts)) {
        assert.equal(await page.locator("#" + name).textContent(), text, name);
      }
      // The edit boxes: the browser's own text input, with no limit, no filter, no numeric-only
      // keyboard and nothing corrected or capitalised.
      assert.deepEqual(await page.evaluate(() =>
        [...document.querySelectorAll("main input")].map((e) =>
          [e.type, e.maxLength, e.inputMode, e.pattern, e.autocomplete, e.spellcheck,
           e.getAttribute("autocorrect"), e.autocapitalize])),
        Array(3).fill(["text", -1, "", "", "off", false, "off", "none"]));
      // The client area, and nothing outside it: no scroll bar.
      assert.deepEqual(await page.evaluate(() => {
        const r = document.getElementById("Form1").getBoundingClientRect();
        const s = document.scrollingElement;
        return [r.left, r.top, r.width, r.height, s.scrollWidth <= s.clientWidth,
                s.scrollHeight <= s.clientHeight];
      }), [0, 0, ClientWidth, ClientHeight, true, true]);
      // Labels: no background, no wrapping; each control clear of the others, the result and
      // the degrees label aside (the one runs under the other).
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll(".TLabel")]
        .map((e) => getComputedStyle(e)).filter((s) => s.whiteSpace !== "pre" ||
          s.backgroundColor !== "rgba(0, 0, 0, 0)")), []);
      const shown = await inked(page);
      const names = Object.keys(shown);
      for (const a of names) {
        for (const b of names) {
          if (a < b && !(a === "Label8" && b === "Label9")) {
            assert.ok(!overlap(shown[a], shown[b]), `${a} and ${b} overlap`);
          }
        }
      }
      // Label8 grows to the right with each press, under Label9, and is cut off at the edge.
      await press(page, ["20", "30", "5"]);
      await press(page, ["20", "30", "5"]);
      const grown = await boxes(page);
      assert.ok(grown.Label8[0] + grown.Label8[2] > ClientWidth);
      assert.equal(await page.evaluate(() => {
        const r = document.getElementById("Label9").getBoundingClientRect();
        return document.elementFromPoint(r.left + 2, r.top + r.height / 2).id;
      }), "Label9");
      assert.equal(await page.evaluate(() =>
        getComputedStyle(document.getElementById("Form1")).overflow), "hidden");
      // Resizing the browser moves nothing.
      await page.setViewportSize({ width: 300, height: 300 });
      assert.deepEqual(await boxes(page), grown);
      await page.context().close();
    }
  },

  async presses(browser) {
    const page = await open(browser, Page);
    await press(page, ["20", "30", "5"]);
    assert.equal(await label8(page), First);
    await page.locator("#Button1").click();
    assert.equal(await label8(page), First + angles([24, 36], [64, 66]));
    assert.equal(await dialogOpen(page), false);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  },

  async faults(browser) {
    const page = await open(browser, Page);
    await press(page, ["1e155", "1e306", "1e307"]);
    const shown = await dialog(page);
    assert.equal(shown.text, "Floating point overflow." + Trailer);
    assert.equal(await label8(page), "label8" + angles([1, 84]));
    // OK: the form as the press left it, and the next press computes afresh.
    await page.keyboard.press("Enter");
    assert.equal(await dialogOpen(page), false);
    assert.equal(await label8(page), "label8" + angles([1, 84]));
    await press(page, ["20", "30", "5"]);
    assert.equal(await label8(page), "label8" + angles([1, 84]) + angles([24, 36], [64, 66]));
    // A right-to-left text in the message is drawn isolated (a <bdi>), so the fixed words keep
    // their order, and the text a screen reader reads is exactly the message.
    await press(page, ["\u05E9\u05DC\u05D5\u05DD 5", "30", "5"]);
    const isolated = await dialog(page);
    assert.equal(isolated.text, '"\u05E9\u05DC\u05D5\u05DD 5" is an invalid float.' + Trailer);
    assert.equal(await page.locator("#ErrorMessage bdi").textContent(),
                 "\u05E9\u05DC\u05D5\u05DD 5");
    await page.keyboard.press("Enter");
    // An unpaired surrogate (no keyboard types one; a script's value can hold it) reaches the
    // program as "?", as the desktop programs read it.
    await page.evaluate(() => {
      document.getElementById("Edit1").value = "2\uD8000";
      document.getElementById("Button1").click();
    });
    assert.equal((await dialog(page)).text, '"2?0" is an invalid float.' + Trailer);
    await page.keyboard.press("Enter");
    // A press that leaves the focus in an edit box (an accessibility action, a script's click):
    // after OK the box has the focus again with the selection it had.
    await page.locator("#Edit1").click();
    await page.keyboard.press("Control+A");
    await page.keyboard.type("12x45");
    await page.evaluate(() => document.getElementById("Edit1").setSelectionRange(1, 3, "backward"));
    await page.evaluate(() => document.getElementById("Button1").click());
    await dialog(page);
    await page.keyboard.press("Enter");
    assert.deepEqual(await page.evaluate(() => {
      const e = document.activeElement;
      return [e.id, e.selectionStart, e.selectionEnd, e.selectionDirection];
    }), ["Edit1", 1, 3, "backward"]);
    await page.context().close();
  },

  async emptyPress(browser) {
    // The dialog, and its way back by the mouse: OK (the keys are the keyboard's cases).
    const [page] = await failedFirstPress(browser);
    await dialogShown(page, '""');
    await page.locator("#ErrorOK").click();
    await answeredOk(page, ["", "", ""], "click");
    await page.context().close();
    // The two other ways out by the mouse: Cancel, the close box.
    for (const answer of ["Cancel", "close box"]) {
      const [other] = await failedFirstPress(browser);
      await other.locator(answer === "Cancel" ? "#ErrorCancel" : "#ErrorClose").click();
      assert.ok(await ended(other), answer);
      await other.context().close();
    }
  },

  async answers(browser) {
    // The dialog's answer belongs to the report it answers: OK and at once another failing
    // press, before the browser has delivered the first dialog's close, leave the page running
    // with the new report's dialog open. By script, and by real keys many times over.
    const [page] = await failedFirstPress(browser);
    await page.evaluate(() => {
      document.getElementById("ErrorOK").click();
      document.getElementById("Button1").click();
    });
    await page.waitForTimeout(100); // time for the late close event
    assert.equal(page.url(), Page);
    assert.equal(await dialogOpen(page), true);
    assert.equal((await dialog(page)).text, '"" is an invalid float.' + Trailer);
    await page.keyboard.press("Enter");
    assert.equal(await dialogOpen(page), false);
    await page.locator("#Button1").focus();
    for (let i = 0; i < 30; ++i) {
      await page.keyboard.press("Enter"); // Button1: a failing press
      await page.keyboard.press("Enter"); // OK, the focus back on Button1
    }
    await page.keyboard.press("Enter");
    await page.waitForTimeout(100);
    assert.equal(page.url(), Page);
    assert.equal(await dialogOpen(page), true);
    assert.equal(await label8(page), "label8");
    // Escape still answers the dialog it closes.
    await page.keyboard.press("Escape");
    assert.ok(await ended(page));
    await page.context().close();
  },

  async narrowDialogs(browser) {
    // On a phone's width and a desktop's the dialog fits the viewport, its closing lines each
    // keep to one line, and a long message is cut inside the user's text only, on one line.
    const long = "1".repeat(301);
    for (const [width, height] of [[320, 568], [360, 640], [800, 600]]) {
      const page = await open(browser, Page);
      await page.setViewportSize({ width, height });
      for (const typed of ["", long]) {
        await page.locator("#Edit1").fill(typed);
        await page.locator("#Button1").click();
        const shown = await dialog(page);
        const where = `${width}x${height}, ${typed.length} characters`;
        const lines = await page.evaluate(() => {
          const text = document.getElementById("ErrorText");
          // How many lines the browser lays each of the text's lines out on.
          const laid = [];
          const walker = document.createTreeWalker(text, NodeFilter.SHOW_TEXT);
          const range = document.createRange();
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            let start = 0;
            for (const line of node.data.split("\n")) {
              if (line.length > 0) {
                range.setStart(node, start);
                range.setEnd(node, start + line.length);
                const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
                laid.push([line, tops.size]);
              }
              start += line.length + 1;
            }
          }
          const d = document.getElementById("ErrorDialog").getBoundingClientRect();
          return { laid, inside: d.left >= 0 && d.right <= innerWidth && d.top >= 0 &&
                                 d.bottom <= innerHeight };
        });
        assert.ok(lines.inside, `${where}: the dialog leaves the viewport`);
        for (const [line, count] of lines.laid) {
          assert.equal(count, 1, `${where}: "${line}" takes ${count} lines`);
        }
        assert.ok(shown.text.endsWith('" is an invalid float.' + Trailer), where);
        assert.ok(shown.text.startsWith('"'), where);
        if (typed) {
          assert.ok(shown.text.startsWith('"1111') && shown.text.includes("\u2026"), where);
          assert.ok(shown.text.split("\n")[0].endsWith('1" is an invalid float.'), where);
        }
        await page.keyboard.press("Enter");
        assert.equal(await dialogOpen(page), false, where);
      }
      await page.context().close();
    }
  },

  async keys(browser) {
    // The keyboard's cases in a fresh page each. A dialog case with a letter key runs twice:
    // pressed by Playwright, and as a desktop keyboard delivers it, the typed character along,
    // which the browser's own access key rule goes by (Shift+Alt+O in Chromium).
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return [e.id, e.selectionStart, e.selectionEnd, e.value?.length];
    });
    let page = await open(browser, Page);
    for (const c of FormKeys) {
      const what = `${c.case}, at ${c.at}`;
      await page.reload();
      await started(page);
      const fields = c.fields ?? ["", "", ""];
      for (const [i, edit] of edits(page).entries()) {
        await edit.fill(fields[i]);
      }
      await page.locator("#Edit1").focus();
      for (let i = 0; i < TabOrder.indexOf(c.at); ++i) {
        await page.keyboard.press("Tab");
      }
      let focus = c.at;
      assert.equal((await focused())[0], focus, what);
      for (const step of c.keys) {
        await page.keyboard.press(step.key);
        focus = step.focus ?? focus;
        const [id, start, end, length] = await focused();
        assert.equal(id, focus, `${what}: ${step.key}`);
        if (step.selected) {
          assert.deepEqual([start, end], [0, length], `${what}: ${step.key} selects`);
        }
      }
      assert.equal(await dialogOpen(page), false, what);
      assert.equal(await label8(page), "label8" + angles(...c.appended), what);
      assert.deepEqual(await fieldTexts(page), fields, what);
    }
    await page.context().close();
    const letter = (key) => /^[A-Za-z]$/.test(key.split("+").pop());
    for (const c of DialogKeys) {
      for (const typed of c.keys.some((step) => letter(step.key)) ? [false, true] : [false]) {
        const what = c.case + (typed ? ", typed" : "");
        page = await open(browser, Page);
        for (const [i, edit] of edits(page).entries()) {
          await edit.fill(c.fields[i]);
        }
        await page.locator("#Button1").click();
        await dialogShown(page, '""');
        for (const step of c.keys) {
          await (typed && letter(step.key) ? pressAsTyped(page, step.key)
                                           : page.keyboard.press(step.key));
          if (step.focus) {
            assert.equal((await focused())[0], "Error" + step.focus, `${what}: ${step.key}`);
          }
        }
        if (c.then === "open") {
          assert.equal(await dialogOpen(page), true, what);
        } else if (c.then === "closed") {
          await answeredOk(page, c.fields, what);
        } else {
          assert.ok(await ended(page), what);
        }
        await page.context().close();
      }
    }
  },

  async clicks(browser) {
    // A click on a label, or on the form beside its controls, leaves the focus and the
    // selection where they were: labels take no focus.
    const page = await open(browser, Page);
    const focused = () => page.evaluate(() => document.activeElement.id);
    await page.locator("#Edit3").fill("5.25");
    await page.evaluate(() => document.getElementById("Edit3").setSelectionRange(0, 1));
    const labels = Expected.controls.filter((c) => c.kind === "label").map((c) => c.name);
    for (const name of labels) {
      await page.locator("#" + name).click({ force: true });
      assert.deepEqual(await page.evaluate(() => {
        const e = document.activeElement;
        return [e.id, e.selectionStart, e.selectionEnd];
      }), ["Edit3", 0, 1], name);
    }
    await page.mouse.click(ClientWidth - 2, ClientHeight - 2);
    assert.equal(await focused(), "Edit3");
    await page.context().close();
  },

  async earlyPresses(browser) {
    // The form before its program has started (its module still being instantiated, held here
    // as a slow phone holds it): the boxes take what is typed, and each press of Button1, by
    // key or by mouse, is answered once the program runs, in order, with the focus left where
    // the user put it.
    const cases = [
      { fields: ["20", "30", "5"], presses: ["Enter", "click"],
        label: First + angles([24, 36], [64, 66]), dialog: null },
      { fields: ["", "", ""], presses: ["click"], label: "label8",
        dialog: '"" is an invalid float.' + Trailer },
    ];
    for (const { fields, presses, label, dialog: message } of cases) {
      const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
      await context.addInitScript(() => {
        let release;
        const held = new Promise((resolve) => { release = resolve; });
        window.releaseProgram = release;
        for (const name of ["instantiate", "instantiateStreaming"]) {
          const original = WebAssembly[name];
          WebAssembly[name] = (...args) => {
            window.programHeld = true;
            return held.then(() => original.apply(WebAssembly, args));
          };
        }
      });
      const page = await context.newPage();
      await page.goto(Page);
      await page.waitForFunction(() => window.programHeld === true);
      await page.waitForFunction(() => document.activeElement?.id === "Edit1");
      for (const [i, text] of fields.entries()) {
        if (text) {
          await page.keyboard.type(text);
        }
        await page.keyboard.press("Tab");
        assert.equal(await page.evaluate(() => document.activeElement.id),
                     i < 2 ? `Edit${i + 2}` : "Button1");
      }
      for (const how of presses) {
        if (how === "click") {
          await page.locator("#Button1").click();
        } else {
          await page.keyboard.press(how);
        }
      }
      const where = fields.join(", ") || "empty boxes";
      assert.equal(await label8(page), "label8", where);
      assert.equal(await dialogOpen(page), false, where);
      await page.evaluate(() => window.releaseProgram());
      await page.waitForFunction(() => window.Program !== undefined);
      await page.evaluate(() => window.Program.then(() => undefined));
      if (message) {
        assert.equal((await dialog(page)).text, message, where);
        await page.keyboard.press("Enter");
        assert.equal(await dialogOpen(page), false, where);
      }
      assert.equal(await label8(page), label, where);
      assert.deepEqual(await Promise.all(edits(page).map((e) => e.inputValue())), fields, where);
      assert.equal(await page.evaluate(() => document.activeElement.id), "Button1", where);
      await context.close();
    }
  },

  async regionalFormats(browser) {
    // The browser's language decides the decimal symbol: a comma in German and Russian,
    // and then a full stop is no number.
    for (const locale of ["de-DE", "ru-RU"]) {
      const page = await open(browser, Page, { locale });
      assert.equal(await page.evaluate(() => navigator.languages[0]), locale);
      await press(page, ["20,0", "30", "5,0"]);
      assert.equal(await label8(page), First, locale);
      await press(page, ["20.0", "30", "5"]);
      assert.equal((await dialog(page)).text, '"20.0" is an invalid float.' + Trailer, locale);
      await page.keyboard.press("Enter");
      // Digit grouping is no number; Russian groups with a no-break space, which matches
      // nothing a keyboard types, so a number with blanks around it is still read.
      await press(page, ["1.000", "30", "5"]);
      assert.equal((await dialog(page)).text, '"1.000" is an invalid float.' + Trailer);
      await page.keyboard.press("Enter");
      await press(page, [" 20 ", "30", "5"]);
      assert.equal(await dialogOpen(page), false, locale);
      await page.context().close();
    }
    const english = await open(browser, Page, { locale: "en-US" });
    await press(english, ["20,0", "30", "5"]);
    assert.equal((await dialog(english)).text, '"20,0" is an invalid float.' + Trailer);
    await english.context().close();
    // Of several languages, the most preferred that the browser knows the numbers of decides.
    for (const [languages, number, other] of [[["en-US", "de-DE"], "20.0", "20,0"],
                                              [["de-DE", "en-US"], "20,0", "20.0"],
                                              [["tlh", "de-DE", "en-US"], "20,0", "20.0"]]) {
      const page = await open(browser, Page, { languages });
      assert.deepEqual(await page.evaluate(() => navigator.languages), languages);
      await press(page, [number, "30", "5"]);
      assert.equal(await label8(page), First, languages.join());
      await press(page, [other, "30", "5"]);
      assert.equal((await dialog(page)).text, `"${other}" is an invalid float.` + Trailer,
                   languages.join());
      await page.context().close();
    }
  },

  async budgets() {
    // One file that a slow line still loads at once: 330 KB at most, 130 KB gzip-compressed.
    const html = readFileSync(PageFile);
    assert.ok(html.length <= 330 * 1024, `${html.length} bytes`);
    const compressed = gzipSync(html, { level: 9 }).length;
    assert.ok(compressed <= 130 * 1024, `${compressed} bytes gzip-compressed`);
  },

  async errorDialog(browser) {
    // The dialog as on the desktop: the error icon beside the text, then OK and Cancel in that
    // order, side by side at its bottom right.
    const [page] = await failedFirstPress(browser);
    const face = await page.evaluate(() => {
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
      };
      const d = document.getElementById("ErrorDialog");
      const icon = d.querySelector("svg");
      return {
        icon: box(icon), text: box(document.getElementById("ErrorText")),
        fill: getComputedStyle(icon.querySelector("circle")).fill,
        buttons: [...d.querySelectorAll("button:not(#ErrorClose)")].map((b) =>
          [b.id, b.textContent, ...box(b)]),
        dialog: box(d),
      };
    });
    assert.deepEqual(face.icon.slice(2), [32, 32]);
    assert.ok(face.icon[0] + face.icon[2] <= face.text[0], "the icon is left of the text");
    assert.equal(face.fill, "rgb(211, 47, 47)");
    assert.deepEqual(face.buttons.map((b) => b.slice(0, 2)), [["ErrorOK", "OK"],
                                                              ["ErrorCancel", "Cancel"]]);
    const [ok, cancel] = face.buttons.map((b) => b.slice(2));
    assert.equal(ok[1], cancel[1], "OK and Cancel on one row");
    assert.ok(ok[0] + ok[2] <= cancel[0], "OK left of Cancel");
    assert.ok(cancel[0] + cancel[2] > face.dialog[0] + face.dialog[2] - 40, "at the right");
    assert.ok(ok[1] > face.text[1] + face.text[3] - 1, "under the text");
    await page.context().close();
  },

  async focusVisible(browser) {
    // Each control that the keyboard reaches shows that it has the focus: the form's four and
    // the dialog's two buttons.
    const page = await open(browser, Page);
    const ring = () => page.evaluate(() => {
      const e = document.activeElement;
      const s = getComputedStyle(e);
      return [e.id, e.matches(":focus-visible") && s.outlineStyle !== "none" &&
                    parseFloat(s.outlineWidth) >= 1];
    });
    const seen = [];
    for (let i = 0; i < TabOrder.length; ++i) {
      seen.push(await ring());
      await page.keyboard.press("Tab");
    }
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Enter"); // Button1, with the boxes empty: the dialog
    await dialog(page);
    seen.push(await ring());
    await page.keyboard.press("Tab");
    seen.push(await ring());
    assert.deepEqual(seen, [...TabOrder, "ErrorOK", "ErrorCancel"].map((id) => [id, true]));
    await page.context().close();
  },

  async typedTexts(browser) {
    const table = JSON.parse(readFileSync(process.env.TRAJECTORY_TYPED_TEXTS, "utf8"));
    const page = await open(browser, Page, { locale: "en-US" });
    for (const row of table.rows) {
      await page.reload();
      await started(page);
      await press(page, row.fields);
      for (const [i, edit] of edits(page).entries()) {
        assert.equal(await edit.inputValue(), row.fields[i]);
      }
      if (row.dialog !== null) {
        assert.equal((await dialog(page)).text, row.dialog + Trailer, JSON.stringify(row));
      } else {
        assert.equal(await dialogOpen(page), false, JSON.stringify(row));
      }
      assert.equal(await label8(page), "label8" + angles(...row.angles), JSON.stringify(row));
    }
    await page.context().close();
  },

  async fromDisk(browser) {
    // Opened from a file, it works without a server, asks for no manifest or service worker,
    // and makes no request but for itself.
    const page = await open(browser, Page);
    await press(page, ["20", "30", "5"]);
    assert.equal(await label8(page), First);
    assert.deepEqual(page.requested, [Page]);
    assert.equal(await page.evaluate(() => document.querySelector("link[rel=manifest]")), null);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  },

  async offline(browser) {
    // Served over HTTP: installable (manifest and service worker), and after one visit it
    // opens and computes with the network gone.
    const server = await serve(Folder);
    const url = server.origin + "/trajectory.html";
    const page = await open(browser, url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                               navigator.serviceWorker.ready.then(() => false));
    await page.evaluate(() => navigator.serviceWorker.ready);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector("link[rel=manifest]");
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.start_url, "trajectory.html");
    assert.ok(manifest.icons.some((i) => i.sizes === "512x512"));
    // Only the page's own origin was asked for anything.
    for (const address of page.requested) {
      assert.ok(address.startsWith(server.origin + "/"), address);
    }
    await server.close();
    await page.context().setOffline(true);
    await page.reload();
    await started(page);
    await press(page, ["20", "30", "5"]);
    assert.equal(await label8(page), First);
    await page.context().close();
  },

  async axe(browser) {
    const require = createRequire(import.meta.url);
    const source = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
    const page = await open(browser, Page);
    const check = async (what) => {
      await page.evaluate(source);
      const found = await page.evaluate(async () => (await axe.run(document)).violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
      assert.deepEqual(found, [], what);
    };
    await check("the form");
    await press(page, ["20", "30", "5"]);
    await check("the form after a press");
    await press(page, ["x", "30", "5"]);
    await dialog(page);
    await check("the dialog");
    // The dialog is named by its title and described by its text, as a screen reader gets
    // them from the browser.
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    const alert = nodes.find((n) => n.role?.value === "alertdialog");
    assert.equal(alert?.name?.value, "trajectory");
    // (the browser gives it with its line breaks as blanks)
    assert.equal(alert?.description?.value,
                 ('"x" is an invalid float.' + Trailer).replace(/\n+/g, " "));
    await page.keyboard.press("Enter");
    // What a press appended is said once, in a live status apart from Label8 (two regions take
    // turns, so that an equal result is new to its region): the angles, not the label's history.
    const said = await page.evaluate(() => [...document.querySelectorAll('[role="status"]')]
      .map((e) => e.textContent).join(""));
    assert.equal(said.replace(/\u00a0$/, ""), angles([24, 36], [64, 66]).trim());
    assert.equal(await page.locator("#Label8").getAttribute("role"), null);
    // The controls have the layout's accessible names and descriptions, as on the desktop.
    for (const [id, name] of [["#Edit1", "Initial speed V0, in metres per second"],
                              ["#Edit2", "Distance S, in metres"], ["#Edit3", "Height H, in metres"],
                              ["#Button1", "Траксель"]]) {
      assert.equal(await page.getByRole(id === "#Button1" ? "button" : "textbox",
                                        { name, exact: true }).getAttribute("id"), id.slice(1));
    }
    assert.match(await page.locator("#Button1").getAttribute("aria-describedby")
      .then((about) => page.locator(`#${about}`).textContent()), /^Lists the launch angles/);
    // Every text is marked with its language: Cyrillic as the page's Russian, the rest English.
    const marked = await page.evaluate(() => [...document.querySelectorAll("#Form1 *, [id$=-name], [id$=-about], #ErrorDialog *")]
      .filter((e) => [...e.childNodes].some((n) => n.nodeType === 3 && /[A-Za-z\u0400-\u04ff]/.test(n.textContent)))
      .map((e) => [e.id || e.tagName, e.closest("[lang]").lang, /[\u0400-\u04ff]/.test(e.textContent)]));
    assert.ok(marked.length > 10);
    for (const [element, lang, cyrillic] of marked) {
      assert.equal(lang, cyrillic ? "ru" : "en", element);
    }
    // The dialog's close box, which the keyboard never reaches, is hidden from screen readers;
    // the icon is named.
    assert.equal(await page.locator("#ErrorClose").getAttribute("aria-hidden"), "true");
    assert.deepEqual(await page.locator("#ErrorDialog svg").evaluate((e) =>
      [e.getAttribute("role"), e.getAttribute("aria-label")]), ["img", "Error"]);
    await page.context().close();
  },

  async renamed(browser) {
    const folder = mkdtempSync(join(tmpdir(), "trajectory-page-"));
    try {
      const copy = join(folder, "calc.v2.html");
      copyFileSync(PageFile, copy);
      const [page, shown] = await failedFirstPress(browser, fileUrl(copy));
      assert.equal(shown.title, "calc.v2");
      await page.context().close();
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    // An address that names no file: the host's index.
    const server = await serve(Folder);
    const [page, shown] = await failedFirstPress(browser, server.origin + "/");
    assert.equal(shown.title, "trajectory");
    await page.context().close();
    await server.close();
  },

  async hugePaste(browser) {
    // 10 MB pasted into Edit1, then a press: the dialog shows the message shortened, and the
    // page answers again (how fast is ./dev bench's to measure, not a test's).
    const page = await open(browser, Page, { permissions: ["clipboard-read", "clipboard-write"] });
    await page.evaluate(() => navigator.clipboard.writeText("7".repeat(10 * 1024 * 1024)));
    await page.locator("#Edit1").click();
    await page.keyboard.press("Control+V");
    await page.waitForFunction(() => document.getElementById("Edit1").value.length > 0);
    assert.equal(await page.evaluate(() => document.getElementById("Edit1").value.length),
                 10 * 1024 * 1024);
    // The mouse itself, without Playwright's waits for a settled page, which each lay the
    // 10 MB line out again.
    const button = await page.locator("#Button1").boundingBox();
    await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
    const shown = await dialog(page);
    assert.ok(shown.text.length < 10000, `${shown.text.length} characters shown`);
    assert.ok(shown.text.startsWith('"7777'));
    assert.ok(shown.text.endsWith('7" is an invalid float.' + Trailer));
    await page.keyboard.press("Enter");
    assert.equal(await dialogOpen(page), false);
    await page.context().close();
  },

  async diagnosticLog(browser) {
    // "debug-log" in the query writes the records to the console; without it, nothing.
    const [quiet] = await failedFirstPress(browser);
    assert.deepEqual(quiet.logged, []);
    await quiet.context().close();
    const page = await open(browser, Page + "?debug-log");
    await press(page, ["20", "x\\y", "5"]);
    await dialog(page);
    const record = page.logged.join("\n").split("\n");
    assert.equal(record[0], 'TApplication.HandleException "x\\\\y" is an invalid float');
    // Then the trace from where it was raised to the guard, a frame a line, numbered from 0:
    // the module's code offset and function (the page's module keeps no function names).
    const frames = record.slice(1);
    assert.ok(frames.length >= 3, record.join("\n"));
    for (const [i, line] of frames.entries()) {
      assert.match(line, new RegExp(`^  #${i} 0x[0-9a-f]{8} trajectory\\.wasm\\+0x[0-9a-f]+ ` +
                                    "wasm-function\\[\\d+\\]$"), record.join("\n"));
    }
    await page.context().close();
  },
};

await run(tests);
