// SPDX-License-Identifier: MIT
// The README's picture of the web page: headless chromium, one press of 20, 30 and 5, the form
// box alone.
//
//     node screenshot.mjs PAGE.html OUTPUT.png
import { fileUrl, launch, open, press } from "./browser.mjs";

const [pagePath, output] = process.argv.slice(2);
const browser = await launch();
const page = await open(browser, fileUrl(pagePath), { locale: "en-US" });
await press(page, ["20", "30", "5"]);
await page.locator("#Button1").blur();
await page.locator("#Form1").screenshot({ path: output });
await browser.close();
