// SPDX-License-Identifier: MIT
// The README's picture of the web page: headless chromium, one press of 20, 30 and 5, the form
// box and the picture beside it.
//
//     node screenshot.mjs PAGE.html OUTPUT.png
import { fileUrl, launch, open, press } from "./browser.mjs";

const [pagePath, output] = process.argv.slice(2);
const browser = await launch();
const page = await open(browser, fileUrl(pagePath), { locale: "en-US" });
await press(page, ["20", "30", "5"]);
await page.locator("#Button1").blur();
const [form, picture] = await page.evaluate(() => ["Form1", "PictureArea"].map((id) =>
  document.getElementById(id).getBoundingClientRect().toJSON()));
await page.screenshot({ path: output, clip: { x: 0, y: 0, width: Math.ceil(picture.right) + 8,
                                              height: Math.ceil(Math.max(form.bottom, picture.bottom)) + 8 } });
await browser.close();
