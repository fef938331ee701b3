// SPDX-License-Identifier: MIT
// The README's picture of the web page: headless chromium, one press of 30, 91 and 0.5, the form
// box, the picture beside it with the inset that magnifies its narrow gap, and the press's table.
//
//     node screenshot.mjs PAGE.html OUTPUT.png
import { fileUrl, launch, open, press } from "./browser.mjs";

const [pagePath, output] = process.argv.slice(2);
const browser = await launch();
// A classroom projector's width, on which the table shows whole beside the form.
const page = await open(browser, fileUrl(pagePath),
                        { locale: "en-US", viewport: { width: 1280, height: 800 } });
await press(page, ["30", "91", "0.5"]);
await page.locator("#Button1").blur();
const boxes = await page.evaluate(() => ["Form1", "PictureArea", "PictureInset", "TableArea"].map((id) =>
  document.getElementById(id).getBoundingClientRect().toJSON()));
await page.screenshot({
  path: output, fullPage: true,
  clip: { x: 0, y: 0, width: Math.ceil(Math.max(...boxes.map((box) => box.right))) + 8,
          height: Math.ceil(Math.max(...boxes.map((box) => box.bottom))) + 8 } });
await browser.close();
