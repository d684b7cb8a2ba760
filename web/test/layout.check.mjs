// Layout checks: the built client in headless Chromium on phones of three shapes (390×844 and
// 844×390 at 3 device pixels per CSS pixel, 360×640 at 2), with touch. Every HUD piece that stays
// put on the screen is on it and clear of every other; the hunter is about as tall on a landscape
// screen as on a portrait one (both heights printed); the settings panel holds its toggles inside
// its frame, pauses the game while it shows (a drag does not walk, time stands still), and a tap
// outside it closes it. Under a notched phone's safe-area insets (emulated through CDP) every HUD
// piece keeps inside the safe rectangle and clear of the others, and the page's own overlays too.
// Screenshots go to the out folder.
//   node web/test/layout.check.mjs [--root build/web] [--out build/web-test]
import path from 'node:path';

import { chromium } from 'playwright-core';

import { startServer } from '../scripts/serve.mjs';
import { Checks, expect, phoneContext, parseOptions, tap, touch, waitFrames, waitReady } from './harness.mjs';

const options = parseOptions();
const checks = new Checks('layout', options.only);
const check = checks.check.bind(checks);

const SHAPES = [
  { name: 'portrait', width: 390, height: 844, scale: 3 },
  { name: 'landscape', width: 844, height: 390, scale: 3 },
  { name: 'small', width: 360, height: 640, scale: 2 },
];
const HUNTER_METRES = 1.8; // the hunter's height, feet to head
// A notched phone's insets in CSS pixels, upright and turned (the notch then on the left).
const NOTCHED = [
  { shape: SHAPES[0], insets: { top: 47, right: 0, bottom: 34, left: 0 } },
  { shape: SHAPES[1], insets: { top: 0, right: 47, bottom: 21, left: 47 } },
];

// The HUD pieces that stay put on the screen, as CSS rects from the top left: the gear, the money
// and capacity pills and the level counter (the pill nearest the top-left corner; the world exit's
// level sign wears the same picture but sits in the world).
async function hudRects(page) {
  return page.evaluate(() => {
    const height = window.innerHeight;
    const k = window.lasso.ui().length ? 1 / (window.lasso.hostSize().width / window.innerWidth) : 1;
    const rect = (e) => ({ x: e.x * k, y: height - (e.y + e.h) * k, w: e.w * k, h: e.h * k });
    const ui = window.lasso.ui();
    const pieces = {};
    for (const e of ui) {
      if (e.sprite === 'Setting_Icon') pieces.gear = rect(e);
      if (e.sprite === 'MoneyCounter') pieces.money = rect(e);
      if (e.kind === 'text' && /^\d+ \/ \d+$|^Maxed!$/.test(e.text)) pieces.capacity = rect(e);
    }
    const levels = ui.filter((e) => e.sprite === 'LevelCounter').map(rect).sort((a, b) => a.x + a.y - (b.x + b.y));
    if (levels.length) pieces.level = levels[0];
    return pieces;
  });
}

function overlap(a, b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// How tall the hunter stands on the screen, in CSS pixels.
async function hunterHeight(page) {
  return page.evaluate((metres) => {
    const at = window.lasso.locate('Hunter');
    if (!at) return null;
    const head = window.lasso.project(at.x, at.y + metres, -at.z);
    return Math.abs(at.screenY - head.screenY);
  }, HUNTER_METRES);
}

async function openPage(browser, shape, url) {
  const context = await phoneContext(browser, shape);
  const page = await context.newPage();
  await page.goto(url);
  await waitReady(page);
  // A player already at level 1, so the level counter shows.
  await page.evaluate(() => window.lasso.setStoreInt('#SAVE_KEY#_Level', 1));
  await page.reload();
  await waitReady(page);
  await waitFrames(page, 30);
  return { context, page };
}

const { server, url } = await startServer({ root: options.root, port: 0 });
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--enable-unsafe-swiftshader'] });
const heights = {};
try {
  for (const shape of SHAPES) {
    const { context, page } = await openPage(browser, shape, `${url}?seed=3`);
    await check(`${shape.name} ${shape.width}×${shape.height}: the HUD is on the screen and nothing of it overlaps`, async () => {
      await page.screenshot({ path: path.join(options.out, `layout-${shape.name}.png`) });
      const pieces = await hudRects(page);
      for (const name of ['gear', 'money', 'capacity', 'level']) expect(pieces[name], `no ${name} on the HUD: ${JSON.stringify(pieces)}`);
      for (const [name, r] of Object.entries(pieces))
        expect(r.x >= 0 && r.y >= 0 && r.x + r.w <= shape.width + 0.5 && r.y + r.h <= shape.height + 0.5, `${name} is off the screen: ${JSON.stringify(r)}`);
      const names = Object.keys(pieces);
      for (let i = 0; i < names.length; ++i)
        for (let j = i + 1; j < names.length; ++j)
          expect(!overlap(pieces[names[i]], pieces[names[j]]), `${names[i]} overlaps ${names[j]}: ${JSON.stringify(pieces)}`);
      expect(pieces.level.y < shape.height * 0.3, `the level counter floats ${pieces.level.y.toFixed(0)} px down the screen`);
      heights[shape.name] = await hunterHeight(page);
    });

    await check(`${shape.name}: the settings panel holds its toggles, pauses the game, and a tap outside closes it`, async () => {
      const cdp = await context.newCDPSession(page);
      const pieces = await hudRects(page);
      await tap(cdp, page, pieces.gear.x + pieces.gear.w / 2, pieces.gear.y + pieces.gear.h / 2);
      await page.waitForFunction(() => window.lasso.state().paused === true, null, { timeout: 10000 });
      await waitFrames(page, 20); // the open clip ends
      await page.screenshot({ path: path.join(options.out, `layout-${shape.name}-settings.png`) });
      const panel = await page.evaluate(() => {
        const height = window.innerHeight;
        const k = window.innerWidth / window.lasso.hostSize().width;
        const rect = (e) => ({ x: e.x * k, y: height - (e.y + e.h) * k, w: e.w * k, h: e.h * k });
        const ui = window.lasso.ui();
        const frame = ui.find((e) => e.sprite === 'Setting_Panel');
        const toggles = ui.filter((e) => /^Setting_(Vibrate|Sound)_|^FrameTime/.test(e.sprite)).map(rect);
        const close = ui.find((e) => e.sprite === 'Setting_CloseButton');
        const row = document.querySelector('#panel-buttons') ?? document.querySelector('#export-replay');
        const r = row && !row.hidden ? row.getBoundingClientRect() : null;
        return { frame: frame && rect(frame), toggles, close: close && rect(close), row: r && { x: r.x, y: r.y, w: r.width, h: r.height } };
      });
      expect(panel.frame && panel.close && panel.toggles.length === 3, `the panel is not drawn whole: ${JSON.stringify(panel)}`);
      const f = panel.frame;
      for (const t of panel.toggles) expect(t.x >= f.x && t.x + t.w <= f.x + f.w && t.y >= f.y && t.y + t.h <= f.y + f.h, `a toggle overhangs the frame: ${JSON.stringify(t)} in ${JSON.stringify(f)}`);
      const c = panel.close;
      const cx = c.x + c.w / 2;
      const cy = c.y + c.h / 2;
      expect(cx > f.x + f.w * 0.75 && cx <= f.x + f.w && cy >= f.y && cy < f.y + f.h * 0.25, `the close button is not on the frame's corner: ${JSON.stringify(c)} on ${JSON.stringify(f)}`);
      if (panel.row) {
        const row = panel.row;
        expect(row.y >= f.y + f.h - 0.5 && row.y + row.h <= shape.height && row.x >= 0 && row.x + row.w <= shape.width, `the panel's buttons are not under it on the screen: ${JSON.stringify(row)}`);
      }

      // A drag beside the panel does not walk and the game's time stands still.
      const before = await page.evaluate(() => window.lasso.state());
      const x0 = shape.width * 0.12; // clear of the panel and the buttons under it
      const y0 = shape.height * 0.85;
      await touch(cdp, 'touchStart', [[x0, y0]]);
      for (let i = 1; i <= 8; ++i) {
        await touch(cdp, 'touchMove', [[x0 + 6 * i, y0 - 6 * i]]);
        await waitFrames(page, 2);
      }
      const during = await page.evaluate(() => window.lasso.state());
      expect(during.paused === true && during.page === 'settings', `the panel went under the drag: ${JSON.stringify(during.page)}`);
      expect(during.time === before.time, `game time ran while paused: ${before.time} → ${during.time}`);
      expect(during.player.x === before.player.x && during.player.z === before.player.z, 'the hunter walked under the panel');
      // Lifting the finger there was a tap outside: the panel closes and the game runs on.
      await touch(cdp, 'touchEnd', []);
      await page.waitForFunction(() => window.lasso.state().page === null, null, { timeout: 10000 });
      const after = await page.evaluate(() => window.lasso.state());
      expect(after.paused === undefined, 'still paused after closing');
      await waitFrames(page, 10);
      const later = await page.evaluate(() => window.lasso.state());
      expect(later.time > after.time, 'the game did not resume');
    });
    await context.close();
  }
  for (const { shape, insets } of NOTCHED) {
    await check(`${shape.name} under a notch ${JSON.stringify(insets)}: the HUD keeps inside the safe area, nothing overlaps`, async () => {
      const { context, page } = await openPage(browser, shape, `${url}?seed=3&stats`);
      try {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
        const ratio = await page.evaluate(() => window.lasso.hostSize().width / window.innerWidth);
        const want = Object.fromEntries(Object.entries(insets).map(([side, css]) => [side, Math.ceil(css * ratio - 1e-6)]));
        await page.waitForFunction((w) => Object.entries(w).every(([side, v]) => window.lasso.safeArea()[side] === v), want, { timeout: 10000 });
        await waitFrames(page, 5);
        await page.screenshot({ path: path.join(options.out, `layout-${shape.name}-notched.png`) });
        const safe = { x0: insets.left, y0: insets.top, x1: shape.width - insets.right, y1: shape.height - insets.bottom };
        const inside = (r) => r.x >= safe.x0 - 0.5 && r.y >= safe.y0 - 0.5 && r.x + r.w <= safe.x1 + 0.5 && r.y + r.h <= safe.y1 + 0.5;
        const pieces = await hudRects(page);
        for (const name of ['gear', 'money', 'capacity', 'level']) expect(pieces[name], `no ${name} on the HUD: ${JSON.stringify(pieces)}`);
        for (const [name, r] of Object.entries(pieces)) expect(inside(r), `${name} reaches outside the safe area ${JSON.stringify(safe)}: ${JSON.stringify(r)}`);
        const names = Object.keys(pieces);
        for (let i = 0; i < names.length; ++i)
          for (let j = i + 1; j < names.length; ++j)
            expect(!overlap(pieces[names[i]], pieces[names[j]]), `${names[i]} overlaps ${names[j]}: ${JSON.stringify(pieces)}`);
        // The gear sits as far in from the safe area's corner on both sides, as it does from the screen's.
        const gearGaps = [safe.x1 - (pieces.gear.x + pieces.gear.w), pieces.gear.y - safe.y0];
        expect(Math.abs(gearGaps[0] - gearGaps[1]) < 1, `the gear is not square in the safe corner: ${JSON.stringify(pieces.gear)}`);
        // The page's own overlay (the ?stats line) keeps inside it as well.
        const line = await page.evaluate(() => {
          const r = document.querySelector('.stats')?.getBoundingClientRect();
          return r && { x: r.x, y: r.y, w: r.width, h: r.height };
        });
        expect(line && inside(line), `the stats line reaches outside the safe area: ${JSON.stringify(line)}`);
        // The settings: the panel and its buttons inside the safe area, the shade over the whole screen.
        const gear = pieces.gear;
        await tap(cdp, page, gear.x + gear.w / 2, gear.y + gear.h / 2);
        await page.waitForFunction(() => window.lasso.state().paused === true, null, { timeout: 10000 });
        await waitFrames(page, 20);
        await page.screenshot({ path: path.join(options.out, `layout-${shape.name}-notched-settings.png`) });
        const open = await page.evaluate(() => {
          const height = window.innerHeight;
          const k = window.innerWidth / window.lasso.hostSize().width;
          const rect = (e) => ({ x: e.x * k, y: height - (e.y + e.h) * k, w: e.w * k, h: e.h * k });
          const ui = window.lasso.ui();
          const frame = ui.find((e) => e.sprite === 'Setting_Panel');
          const shade = ui.filter((e) => e.kind === 'button' && e.w * k >= window.innerWidth - 0.5 && e.h * k >= height - 0.5);
          const row = document.querySelector('#panel-buttons') ?? document.querySelector('#export-replay');
          const r = row && !row.hidden ? row.getBoundingClientRect() : null;
          return { frame: frame && rect(frame), shades: shade.length, row: r && { x: r.x, y: r.y, w: r.width, h: r.height } };
        });
        expect(open.frame && inside(open.frame), `the settings panel reaches outside the safe area: ${JSON.stringify(open.frame)}`);
        expect(open.shades >= 1, 'nothing covers the whole screen under the open panel');
        if (open.row) expect(inside(open.row), `the panel's buttons reach outside the safe area: ${JSON.stringify(open.row)}`);
        // A tap in the notch's band lands on the shade and closes the panel.
        await tap(cdp, page, insets.left ? insets.left / 2 : shape.width / 2, insets.top ? insets.top / 2 : shape.height - insets.bottom / 2);
        await page.waitForFunction(() => window.lasso.state().page === null, null, { timeout: 10000 });
      } finally {
        await context.close();
      }
    });
  }
  await check('the hunter stands about as tall in landscape as in portrait', async () => {
    console.log(`       hunter on screen: portrait ${heights.portrait?.toFixed(1)} px, landscape ${heights.landscape?.toFixed(1)} px, small ${heights.small?.toFixed(1)} px`);
    expect(heights.portrait > 0 && heights.landscape > 0, `no heights: ${JSON.stringify(heights)}`);
    const ratio = heights.landscape / heights.portrait;
    expect(ratio > 0.8 && ratio < 1.2, `landscape shows the hunter at ${(ratio * 100).toFixed(0)}% of portrait`);
  });
} finally {
  await browser.close();
  server.close();
}
checks.finish();
