// Draws the app icons from web/public/favicon.svg with the Chromium the browser tests use, into
// web/public/icons/ (committed; run again after the favicon changes):
//   node web/scripts/icons.mjs
// icon-192/512: the favicon as it is. maskable-512: the favicon inside the middle 80% (the part
// every launcher's mask keeps) on the favicon's green. apple-touch-icon (180): square, no
// transparency, as iOS wants it.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const publicDir = path.join(here, '../public');
const svg = fs.readFileSync(path.join(publicDir, 'favicon.svg'), 'utf8');
const GREEN = '#6fae4f';

const icons = [
  { name: 'icon-192.png', size: 192, inset: 0, background: 'transparent' },
  { name: 'icon-512.png', size: 512, inset: 0, background: 'transparent' },
  { name: 'maskable-512.png', size: 512, inset: 0.1, background: GREEN },
  { name: 'apple-touch-icon.png', size: 180, inset: 0.06, background: GREEN },
];

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
try {
  for (const icon of icons) {
    const page = await browser.newPage({ viewport: { width: icon.size, height: icon.size }, deviceScaleFactor: 1 });
    const pad = Math.round(icon.size * icon.inset);
    await page.setContent(
      `<html><body style="margin:0;background:${icon.background}">` +
        `<div style="box-sizing:border-box;width:${icon.size}px;height:${icon.size}px;padding:${pad}px">` +
        svg.replace('<svg ', '<svg width="100%" height="100%" ') +
        '</div></body></html>',
    );
    await page.screenshot({ path: path.join(publicDir, 'icons', icon.name), omitBackground: icon.background === 'transparent' });
    await page.close();
    console.log(`icons: ${icon.name}`);
  }
} finally {
  await browser.close();
}
