// Input beyond touch and the feedback a player notices, in headless Chromium: the keyboard and
// a gamepad's stick walk the hunter, Escape closes the settings, a mouse drags on a desktop page;
// a catch, an unload, a pasture unlock and a collected payment ask the page for their sounds, and
// the catch and the unlock for a vibration only while the vibration setting is on.
//   node web/test/input.check.mjs [--root build/web] [--out build/web-test] [--chromium PATH]
import { chromium } from 'playwright-core';

import { startServer } from '../scripts/serve.mjs';
import { Checks, expect, parseOptions, phoneContext, waitReady } from './harness.mjs';

const options = parseOptions({ chromium: '/usr/bin/chromium' });
const checks = new Checks('input', options.only);
const check = checks.check.bind(checks);

const phone = (browser) => phoneContext(browser);
const desktop = (browser) => browser.newContext({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1 });

// navigator.vibrate recording its calls, and a gamepad whose left stick the test sets.
function stubDevices() {
  window.vibrateCalls = [];
  Object.defineProperty(navigator, 'vibrate', { configurable: true, value: (p) => (window.vibrateCalls.push(p), true) });
  window.padAxes = null; // null: no pad plugged in
  navigator.getGamepads = () => [window.padAxes && {
    id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
    axes: [...window.padAxes, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  }];
}

async function open(context, url, store = {}) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`       page error: ${error.message}`));
  await page.goto(url);
  await waitReady(page);
  if (Object.keys(store).length) {
    await page.evaluate((values) => Object.entries(values).forEach(([k, v]) => window.lasso.setStoreInt(k, v)), store);
    await page.reload();
    await waitReady(page);
  }
  await page.waitForFunction(() => window.lasso.frames > 5 && window.lasso.state().player);
  return page;
}

// Runs steer() and returns how far the hunter moved on screen (CSS pixels: x right, y down).
async function screenWalk(page, steer) {
  const start = await page.evaluate(() => window.lasso.state().player);
  await steer();
  const end = await page.evaluate(() => window.lasso.state().player);
  // The camera follows the hunter: the walk is measured in the world and turned into screen axes.
  const a = await page.evaluate(([s, e]) => [window.lasso.project(s.x, 0, s.z), window.lasso.project(e.x, 0, e.z)], [start, end]);
  return { dx: a[1].screenX - a[0].screenX, dy: a[1].screenY - a[0].screenY };
}

const hold = async (page, ms) => page.waitForTimeout(ms);

// The UI element with that sprite, centre in CSS pixels.
const centreOf = (page, sprite) => page.evaluate((name) => {
  const e = window.lasso.ui().find((u) => u.sprite === name);
  if (!e) return null;
  const host = window.lasso.hostSize();
  const rect = document.querySelector('#view').getBoundingClientRect();
  const k = rect.width / host.width;
  return { x: rect.left + (e.x + e.w / 2) * k, y: rect.bottom - (e.y + e.h / 2) * k };
}, sprite);

// Keys steer toward the nearest wild cow (screen up is −x, right is +z) until one is caught.
async function catchACow(page, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const v = await page.evaluate(() => ({ s: window.lasso.state(), a: window.lasso.animals() }));
    if (v.s.carried.Cow > 0) return true;
    const p = v.s.player;
    let cow = null;
    for (const a of v.a)
      if (a.kind === 'Cow' && a.wild && a.state !== 'Animal State Catch' && (!cow || Math.hypot(a.x - p.x, a.z - p.z) < Math.hypot(cow.x - p.x, cow.z - p.z))) cow = a;
    expect(cow, 'no wild cow');
    const d = Math.hypot(cow.x - p.x, cow.z - p.z);
    if (d > 8) {
      await page.evaluate(([x, z]) => window.lasso.teleport(x, z), [cow.x + 4, cow.z]);
      continue;
    }
    const keys = [];
    if (cow.x < p.x - 0.5) keys.push('ArrowUp');
    if (cow.x > p.x + 0.5) keys.push('ArrowDown');
    if (cow.z > p.z + 0.5) keys.push('ArrowRight');
    if (cow.z < p.z - 0.5) keys.push('ArrowLeft');
    for (const k of keys) await page.keyboard.down(k);
    await hold(page, d < 2 ? 60 : 200);
    for (const k of keys) await page.keyboard.up(k);
    await hold(page, d < 2 ? 300 : 30);
  }
  return false;
}

const audible = (page) => page.evaluate(() => window.lasso.sounds().filter((s) => s.audible).map((s) => s.clip));

async function main() {
  const { server, url } = await startServer({ root: options.root, host: '127.0.0.1', port: 0 });
  const browser = await chromium.launch({ executablePath: options.chromium, headless: true, args: ['--enable-unsafe-swiftshader'] });
  try {
    await check('arrows and WASD walk the hunter the way they point on screen; Escape closes the settings', async () => {
      const context = await phone(browser);
      try {
        const page = await open(context, `${url}?seed=3`);
        for (const [key, want] of [['ArrowUp', 'up'], ['KeyD', 'right'], ['ArrowLeft', 'left'], ['KeyS', 'down']]) {
          const walk = await screenWalk(page, async () => {
            await page.keyboard.down(key);
            await hold(page, 500);
            await page.keyboard.up(key);
            await hold(page, 150);
          });
          const along = { up: -walk.dy, down: walk.dy, right: walk.dx, left: -walk.dx }[want];
          const across = want === 'up' || want === 'down' ? Math.abs(walk.dx) : Math.abs(walk.dy);
          expect(along > 8 && along > 2 * across, `${key} walked ${JSON.stringify(walk)} on screen, not ${want}`);
        }
        const lifted = await page.evaluate(() => window.lasso.input());
        expect(lifted.downs === lifted.ups, `the virtual finger stayed down: ${JSON.stringify(lifted)}`);

        const icon = await centreOf(page, 'Setting_Icon');
        await page.touchscreen.tap(icon.x, icon.y);
        await page.waitForFunction(() => window.lasso.page() === 'settings', null, { timeout: 5000 });
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => window.lasso.page() === null, null, { timeout: 5000 }).catch(() => {});
        expect(await page.evaluate(() => window.lasso.page()) === null, 'Escape left the settings open');
      } finally {
        await context.close();
      }
    });

    await check('a gamepad\'s left stick walks the hunter, and a stick resting inside the dead zone does not', async () => {
      const context = await phone(browser);
      await context.addInitScript(stubDevices);
      try {
        const page = await open(context, `${url}?seed=3`);
        const rest = await screenWalk(page, async () => {
          await page.evaluate(() => (window.padAxes = [0.12, -0.1]));
          await hold(page, 500);
        });
        expect(Math.hypot(rest.dx, rest.dy) < 3, `a resting stick walked ${JSON.stringify(rest)}`);
        const walk = await screenWalk(page, async () => {
          await page.evaluate(() => (window.padAxes = [-1, 0]));
          await hold(page, 700);
          await page.evaluate(() => (window.padAxes = null)); // unplugged mid-walk: the finger lifts
          await hold(page, 150);
        });
        expect(-walk.dx > 20 && -walk.dx > 2 * Math.abs(walk.dy), `the stick pushed left walked ${JSON.stringify(walk)} on screen`);
        const input = await page.evaluate(() => window.lasso.input());
        expect(input.downs === input.ups && input.downs >= 1, `the pad's finger: ${JSON.stringify(input)}`);
      } finally {
        await context.close();
      }
    });

    await check('a mouse drag walks the hunter on a desktop page (no touch)', async () => {
      const context = await desktop(browser);
      try {
        const page = await open(context, `${url}?seed=3`);
        const walk = await screenWalk(page, async () => {
          await page.mouse.move(500, 450);
          await page.mouse.down();
          await page.mouse.move(580, 450, { steps: 4 });
          await hold(page, 700);
          await page.mouse.up();
          await hold(page, 150);
        });
        expect(walk.dx > 20 && walk.dx > 2 * Math.abs(walk.dy), `the drag to the right walked ${JSON.stringify(walk)} on screen`);
      } finally {
        await context.close();
      }
    });

    await check('a catch plays its sound and vibrates the phone', async () => {
      const context = await phone(browser);
      await context.addInitScript(stubDevices);
      try {
        const page = await open(context, `${url}?seed=5`, { '#SAVE_KEY#_Level': 1, Vibrate: 1 });
        await page.keyboard.press('KeyQ'); // a key unlocks the page's audio
        expect(await catchACow(page, 25), 'no cow caught');
        await hold(page, 300);
        const clips = await audible(page);
        expect(clips.includes('Sfx_Catch'), `no catch sound: ${JSON.stringify(clips)}`);
        const asked = await page.evaluate(() => window.lasso.vibrations());
        const calls = await page.evaluate(() => window.vibrateCalls);
        expect(asked.length > 0 && calls.length > 0, `asked ${JSON.stringify(asked)}, navigator.vibrate got ${JSON.stringify(calls)}`);
      } finally {
        await context.close();
      }
    });

    // With vibration off the unlock still sounds but asks for no vibration (the unlock comes
    // fastest of the events that vibrate, so the setting is checked there).
    for (const vibrate of [1, 0]) {
      const name = vibrate
        ? 'a pasture unlock sounds and vibrates, an unload and a collected payment sound'
        : 'with vibration off a pasture unlock sounds and vibrates nothing';
      await check(name, async () => {
        const context = await phone(browser);
        await context.addInitScript(stubDevices);
        try {
          const page = await open(context, `${url}?seed=7&fast=20`, {
            '#SAVE_KEY#_Level': 2, '#SAVE_KEY#_Cash': 100, '#SAVE_KEY#_Animals_Cow': 4,
            '#SAVE_KEY#_PastureAnimals_0Unlocker': 1, '#SAVE_KEY#_PastureAnimals_0': 0, Vibrate: vibrate,
          });
          await page.keyboard.press('KeyQ');
          const places = await page.evaluate(() => window.lasso.places());
          const stand = ([x, z]) => page.evaluate(([x, z]) => window.lasso.teleport(x, z), [x, z]);
          // fast=20, with room for a slow machine, whose few frames a second carry less game time each.
          const gameTime = (seconds) => ({ timeout: (seconds / 20) * 1000 + 30000, polling: 100 });
          await stand(places.pastures[0].pad); // the pay pad and the gate are one place
          await page.waitForFunction(() => window.lasso.state().pastures[0].unlocked, null, gameTime(30));
          const wanted = ['Sfx_Unlock'];
          if (vibrate) {
            await page.waitForFunction(() => window.lasso.state().carried.Cow === 0, null, gameTime(30));
            await stand(places.cashier);
            await page.waitForFunction(() => window.lasso.state().notes > 0, null, gameTime(90));
            await stand(places.collector);
            await page.waitForFunction(() => window.lasso.sounds().some((s) => s.clip === 'Sfx_Coin'), null, gameTime(20)).catch(() => {});
            wanted.push('Sfx_Throw', 'Sfx_Coin');
          } else {
            await page.waitForTimeout(500);
          }
          const clips = await audible(page);
          for (const clip of wanted) expect(clips.includes(clip), `no ${clip}: ${JSON.stringify(clips)}`);
          const asked = await page.evaluate(() => window.lasso.vibrations());
          const calls = await page.evaluate(() => window.vibrateCalls);
          if (vibrate) expect(asked.length > 0 && calls.length > 0, `the unlock asked for ${JSON.stringify(asked)}, navigator.vibrate got ${JSON.stringify(calls)}`);
          else expect(asked.length === 0 && calls.length === 0, `vibration off, yet asked ${JSON.stringify(asked)}, navigator.vibrate got ${JSON.stringify(calls)}`);
        } finally {
          await context.close();
        }
      });
    }
  } finally {
    await browser.close();
    server.close();
  }
  checks.finish();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
