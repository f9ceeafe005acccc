// SPDX-License-Identifier: Apache-2.0
// The live view's page in a real browser: Debian's chromium driven by puppeteer-core.
// Usage: node page_test.js <port> <screenshot.png> [chromium]
// Waits until the page has drawn a scan and shows a verdict, keeps a screenshot, prints
// "PASS <verdict>"; exits non-zero with a reason otherwise.
"use strict";
const puppeteer = require("puppeteer-core");

const [port, screenshot, chromium = "/usr/bin/chromium"] = process.argv.slice(2);
const fail = (why) => { console.log(`FAIL ${why}`); process.exit(1); };

(async () => {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // The test may run as root and in a network namespace with only loopback.
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-dev-shm-usage"],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 740 });
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.goto(`http://127.0.0.1:${port}/`, { waitUntil: "load", timeout: 20000 });
    console.log("loaded");
    await page.waitForSelector("body[data-state=drawn]", { timeout: 30000 });
    // A few more scans, so that the rate and the age show steady values.
    await new Promise((resolve) => setTimeout(resolve, 1200));
    const verdict = await page.$eval("#verdict", (element) => element.textContent);
    const segments = await page.$eval("#segments", (element) => element.textContent);
    const rate = await page.$eval("#rate", (element) => element.textContent);
    await page.screenshot({ path: screenshot });
    if (errors.length) fail(`page errors: ${errors.join("; ")}`);
    // The scans show an entrance: its two edges have the expected length and make a pair.
    const [, suitable, pairs] = segments.split("/").map(Number);
    if (!(suitable >= 2 && pairs >= 1)) fail(`segments/suitable/pairs ${segments}`);
    console.log(`PASS verdict "${verdict}", segments/suitable/pairs ${segments}, rate ${rate}`);
  } finally {
    await browser.close();
  }
})().catch((error) => fail(error));
