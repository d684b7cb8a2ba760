// The browser test: the built client in headless Chromium (Debian's, never a downloaded one) as a
// phone, 390×844 CSS pixels at 3 device pixels each, with touch. Serves build/web on a free
// localhost port, then checks loading, drawing, touch input, storage and error reporting, and
// measures frame times. Screenshots and the figures go to build/web-test/.
//   node web/test/browser.test.mjs [--root build/web] [--out build/web-test] [--chromium PATH] [--only WORDS]
//                                  [--ranchsim PATH]
// (--ranchsim: the native driver that replays the page's sessions; default the newer of
// build/debug/ranchsim and build/release/ranchsim.)
// (--only runs just the checks whose names hold WORDS, or any of several split by "|", for
// working on one of them.)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { chromium } from 'playwright-core';

import { startServer } from '../scripts/serve.mjs';
import { Checks, expect, NOISE, PHONE, parseOptions, phoneContext, repo, tap, touch, waitFrames, waitReady, watch as watchInto } from './harness.mjs';
import { decodePng } from './png.mjs';

const options = parseOptions({ chromium: '/usr/bin/chromium', ranchsim: '' });
const checks = new Checks('browser', options.only);
const check = checks.check.bind(checks);

// Host pixels per CSS pixel on the phone: the host's screen is capped at 2 device pixels a CSS pixel.
const HOST = Math.min(PHONE.scale, 2);
// Frames the frame-time figures are taken over: enough for a steady mean on a slow machine.
const TIMED_FRAMES = 180;
const consoleErrors = [];
const figures = {};
// The save's trials: counts and times, apart from the frame-time figures.
const saveFigures = {};
// The autopilot's first sale in the page.
const replayFigures = {};

function watch(page) {
  watchInto(page, consoleErrors);
}

// Samples a grid of the screenshot: not one flat colour, grass in the lower half and, on the
// empty ranch, nothing black (a failed draw).
function checkDrawn(png, { empty = false } = {}) {
  const samples = [];
  for (let gy = 1; gy < 20; ++gy)
    for (let gx = 1; gx < 10; ++gx) samples.push({ y: gy / 20, c: png.pixel(Math.floor((gx / 10) * png.width), Math.floor((gy / 20) * png.height)) });
  const distinct = [];
  for (const { c } of samples)
    if (!distinct.some((d) => Math.max(...d.map((v, i) => Math.abs(v - c[i]))) <= 24)) distinct.push(c);
  expect(distinct.length >= 2, `the canvas is one flat colour (${samples[0].c})`);
  const lower = samples.filter((s) => s.y > 0.6);
  const green = lower.filter(({ c: [r, g, b] }) => g > r + 15 && g > b + 15).length;
  expect(green >= lower.length / 2, `the lower screen is not grass: ${green} of ${lower.length} samples green`);
  if (empty) expect(samples.every(({ c }) => c.some((v) => v > 16)), 'parts of the canvas are black');
}

async function screenshot(page, name) {
  const file = path.join(options.out, name);
  const buffer = await page.screenshot({ path: file });
  return decodePng(buffer);
}

// A UI element of the host's last snapshot by sprite name, with its rect in CSS pixels from the top left.
async function uiElement(page, sprite) {
  return page.evaluate(([name, scale, height]) => {
    const e = window.lasso.ui().find((u) => u.sprite === name);
    if (!e) return null;
    return { ...e, cssX: e.x / scale, cssY: height - (e.y + e.h) / scale, cssW: e.w / scale, cssH: e.h / scale };
  }, [sprite, HOST, PHONE.height]);
}

// The game as the next frame leaves it (one round trip: the page waits for the frame itself).
function nextFrame(page) {
  return page.evaluate(async () => {
    const lasso = window.lasso;
    const frame = lasso.frames;
    await new Promise((resolve) => {
      const poll = () => (lasso.frames > frame || lasso.error ? resolve() : requestAnimationFrame(poll));
      poll();
    });
    return { error: lasso.error, state: lasso.state(), animals: lasso.animals() };
  });
}

// Walks the active character by touch: the thumb goes down at `thumb` and pushes toward
// `aim(view)` (a world [x, z]; null stops) until `done(view)` or `seconds` of game time have
// passed. Up the screen is −x, right is +z; `reach(distance)` is the push in CSS pixels, and it
// trembles a pixel every move so the stick keeps sending. A touch's acknowledgement takes a few
// frames on a slow machine: moves go out without waiting for it, a few at most in flight, so
// the thumb moves every frame. Answers the last view.
async function walkByTouch(cdp, page, { aim, done, seconds, reach = (d) => (d < 3 ? 20 : 80), thumb = [195, 640] }) {
  let view = await nextFrame(page);
  const until = view.state.time + seconds;
  const inFlight = new Set();
  let touchError = null;
  await touch(cdp, 'touchStart', [thumb]);
  try {
    for (let step = 0; !view.error && view.state.player && !done(view) && view.state.time < until; ++step) {
      const target = aim(view);
      if (!target) break;
      const [dx, dz] = [target[0] - view.state.player.x, target[1] - view.state.player.z];
      const length = Math.hypot(dx, dz) || 1;
      const push = reach(length);
      if (inFlight.size >= 4) await Promise.race(inFlight);
      const sent = touch(cdp, 'touchMove', [[thumb[0] + (dz / length) * push + (step % 2 ? 1 : -1), thumb[1] + (dx / length) * push]])
        .catch((error) => { touchError ??= error; })
        .finally(() => inFlight.delete(sent));
      inFlight.add(sent);
      view = await nextFrame(page);
    }
  } finally {
    await Promise.all(inFlight);
    await touch(cdp, 'touchEnd', []);
  }
  expect(!touchError, `a touch move failed: ${touchError?.message}`);
  return view;
}

// The hunt as the next frame leaves it (one round trip: the page waits for the frame itself): the
// hunter, the nearest wild cow not yet caught, the cows carried and saved, whether the catch bar
// shows and a built mesh (the view cone) is drawn, and the cow counter on the HUD (the cow's icon
// with its count under it; null before the first cow) with its DOM node's text.
function huntView(page) {
  return page.evaluate(async () => {
    const lasso = window.lasso;
    await new Promise((resolve) => {
      const frame = lasso.frames;
      const stalled = setTimeout(resolve, 10000);
      const poll = () => (lasso.frames > frame || lasso.error ? (clearTimeout(stalled), resolve()) : requestAnimationFrame(poll));
      poll();
    });
    if (lasso.error) return { error: lasso.error };
    const state = lasso.state();
    const p = state.player;
    const cows = lasso.animals().filter((a) => a.kind === 'Cow' && a.wild);
    let cow = null;
    let distance = Infinity;
    for (const a of cows) {
      const d = p ? Math.hypot(a.x - p.x, a.z - p.z) : Infinity;
      if (a.state !== 'Animal State Catch' && d < distance) [cow, distance] = [a, d];
    }
    const ui = lasso.ui();
    const under = (icon) => ui.find((t) => t.kind === 'text' && Math.abs(t.x + t.w / 2 - (icon.x + icon.w / 2)) < icon.w / 2 &&
      t.y + t.h <= icon.y + 1 && t.y + t.h >= icon.y - icon.h);
    const text = ui.filter((u) => u.sprite === 'Icon_Cow').map(under).find(Boolean);
    return {
      time: state.time,
      frame: state.frame,
      player: p,
      carried: state.carried.Cow,
      saved: lasso.getStoreInt('#SAVE_KEY#_Animals_Cow', 0),
      wild: cows.length,
      cow,
      distance,
      catchBar: ui.some((u) => u.sprite === 'CatchBar_Fill'),
      cone: lasso.meshes().some((m) => m.drawnBy > 0 && m.triangles > 0),
      counter: text ? text.text : null,
      counterNode: text ? document.querySelector(`#ui > [data-id="${text.id}"]`)?.textContent ?? null : null,
    };
  });
}

async function nextHuntView(page, last) {
  const view = await huntView(page);
  expect(!view.error, `the page shows an error: ${view.error}`);
  expect(!last || view.frame > last.frame, `the page ran no frame for 10 s (frame ${last?.frame})`);
  return view;
}

// Where the hunter got to and what it saw, for failure messages.
function describeHunt(view, seen) {
  const at = view.player ? `(${view.player.x.toFixed(1)}, ${view.player.z.toFixed(1)})` : 'nowhere (no active character)';
  const cow = view.cow
    ? `the nearest of ${view.wild} wild cows at (${view.cow.x.toFixed(1)}, ${view.cow.z.toFixed(1)}), ${view.distance.toFixed(1)} m away, ${view.cow.state}`
    : `no wild cow in sight (${view.wild} wild)`;
  return `the hunter is at ${at} at game time ${view.time.toFixed(1)} s (frame ${view.frame}); ${cow}; ` +
    `closest to a cow in the wild: ${Number.isFinite(seen.closest) ? seen.closest.toFixed(1) + ' m' : 'never there'}; ` +
    `frames with the catch bar ${seen.catchBar}, with the view cone ${seen.cone}; ` +
    `carried ${view.carried}, saved ${view.saved}, counter ${JSON.stringify(view.counter)}`;
}

// Pixels that differ by more than a little inside a box of the two screenshots (device pixels).
function differingPixels(a, b, box) {
  let count = 0;
  let total = 0;
  for (let y = Math.max(0, box.y0); y < Math.min(a.height, box.y1); ++y)
    for (let x = Math.max(0, box.x0); x < Math.min(a.width, box.x1); ++x) {
      ++total;
      const p = a.pixel(x, y);
      const q = b.pixel(x, y);
      if (Math.max(Math.abs(p[0] - q[0]), Math.abs(p[1] - q[1]), Math.abs(p[2] - q[2])) > 30) ++count;
    }
  return { count, total };
}

// Gameplay sounds and vibration reach the page. A phone of its own (a fresh context, so the main
// page's state is untouched), with navigator.vibrate stubbed before the page loads to record its
// calls: a tap on the settings icon must ask the page's audio for the click, and a catch in the
// wild for the catch sound (both beyond the music loop) and for a vibration.
async function checkGameplaySoundsAndVibration(browser, url) {
  await check('a tap and a catch play their sounds in the page, and the catch vibrates the phone', async () => {
    const context = await phoneContext(browser);
    await context.addInitScript(() => {
      window.vibrateCalls = [];
      Object.defineProperty(navigator, 'vibrate', {
        configurable: true,
        value: (pattern) => {
          window.vibrateCalls.push(pattern);
          return true;
        },
      });
    });
    try {
      const page = await context.newPage();
      watch(page);
      const cdp = await context.newCDPSession(page);
      await page.goto(`${url}?seed=5`);
      await waitReady(page);
      await page.evaluate(() => window.lasso.setStoreInt('#SAVE_KEY#_Level', 1)); // a field of cows
      await page.reload();
      await waitReady(page);
      await waitFrames(page, 10);
      const played = () => page.evaluate(() => window.lasso.sounds().filter((s) => s.audible).map((s) => s.clip));

      // The first tap unlocks the page's audio and clicks; the panel it opens is closed again.
      const icon = await uiElement(page, 'Setting_Icon');
      expect(icon, 'no Setting_Icon element');
      await tap(cdp, page, icon.cssX + icon.cssW / 2, icon.cssY + icon.cssH / 2);
      await waitFrames(page, 30);
      const close = await uiElement(page, 'Setting_CloseButton');
      expect(close, 'the settings panel did not open');
      await tap(cdp, page, close.cssX + close.cssW / 2, close.cssY + close.cssH / 2);
      await waitFrames(page, 30);
      let clips = await played();
      expect(clips.includes('Sfx_Click'), `no click was played for the taps; the page played ${JSON.stringify(clips)}`);

      // Next to the nearest wild cow, the thumb pushes toward it (up the screen is −x, right is
      // +z) until it is caught, easing off when on top of it so it stays in the cone ahead.
      const cows = await page.evaluate(() => window.lasso.animals().filter((a) => a.kind === 'Cow' && a.wild));
      expect(cows.length > 0, 'no wild cow at level 1');
      const cow = cows.reduce((a, b) => (a.x > b.x ? a : b)); // the southernmost, nearest the path
      expect(await page.evaluate(([x, z]) => window.lasso.teleport(x, z), [cow.x + 4, cow.z]), 'no character to teleport');
      const nearestCow = (view) => {
        const p = view.state.player;
        let cow = null;
        for (const a of view.animals)
          if (a.kind === 'Cow' && a.wild && a.state !== 'Animal State Catch' && p &&
              (!cow || Math.hypot(a.x - p.x, a.z - p.z) < Math.hypot(cow.x - p.x, cow.z - p.z))) cow = a;
        return cow;
      };
      const view = await walkByTouch(cdp, page, {
        aim: (v) => { const c = nearestCow(v); return c && [c.x, c.z]; },
        done: (v) => v.state.carried.Cow > 0,
        seconds: 120, // a locked animal of the next level may hold the cone for a while
      });
      expect(!view.error, `the page shows an error: ${view.error}`);
      expect(view.state.carried.Cow >= 1, `no cow caught within 120 s of game time; the hunter at ${JSON.stringify(view.state.player)}, the cow at ${JSON.stringify(nearestCow(view))}`);
      await waitFrames(page, 5);
      clips = await played();
      expect(clips.includes('Sfx_Catch'), `no catch sound was played; the page played ${JSON.stringify(clips)}`);
      const asked = await page.evaluate(() => window.lasso.vibrations());
      const calls = await page.evaluate(() => window.vibrateCalls);
      expect(asked.length > 0, 'the game asked for no vibration at the catch');
      expect(calls.length > 0, `navigator.vibrate was never called (the game asked for ${JSON.stringify(asked)})`);
    } finally {
      await context.close();
    }
  });
}

// The market's trade on a phone of its own: with the cow pasture open (through the store; its
// pay pad takes money in a later version) and four cows in the backpack, the thumb walks the
// hunter from the start to the pasture's gate, where the cows are unloaded and hop in (each
// bounces the pasture's sign); customers come, buy and queue; the hunter stands on the cashier's
// mat until notes land on the tray, then on the tray. Every model the scene draws must be one the
// client has (no pink placeholder boxes), the money counter must show the cash, and a "+ N$"
// label must rise where the notes were picked up; the counter bounces as the money reaches it.
async function checkMarketTrade(browser, url) {
  await check('the hunter walks to a pasture by touch and unloads; customers pay, the notes are collected, the counter bounces and shows the cash, a "+ N$" label rises, the sign bounces as cows arrive; every market model is drawn; the cash and the pasture count survive a reload', async () => {
    const context = await phoneContext(browser);
    try {
      const page = await context.newPage();
      watch(page);
      const cdp = await context.newCDPSession(page);
      await page.goto(`${url}?seed=7`);
      await waitReady(page);
      await page.evaluate(() => {
        window.lasso.setStoreInt('#SAVE_KEY#_PastureUnlocked_Cow', 1);
        window.lasso.setStoreInt('#SAVE_KEY#_PastureAnimals_0', 0);
        window.lasso.setStoreInt('#SAVE_KEY#_Animals_Cow', 4);
        window.lasso.setStoreInt('#SAVE_KEY#_Level', 2);
      });
      await page.reload();
      await waitReady(page);
      await waitFrames(page, 3); // the boot scene hands over to the ranch
      const gate = (await page.evaluate(() => window.lasso.places())).pastures?.[0]?.gate;
      expect(gate, 'no pasture among the places');

      // The thumb pushes the hunter to the gate and lets go on it.
      const pasture = (v) => v.state.pastures?.[0];
      let view = await nextFrame(page);
      expect(view.state.carried.Cow === 4 && pasture(view)?.unlocked && pasture(view).count === 0,
        `not four cows carried beside an empty open pasture: ${JSON.stringify(view.state)}`);
      const away = (v) => Math.hypot(gate[0] - v.state.player.x, gate[1] - v.state.player.z);
      // The push eases off as the gate comes near (a slow phone runs several frames between two
      // looks, and a full push would carry the hunter past the gate's volume); once the hunter
      // has stopped, the thumb brings it back if it still overran.
      for (let attempt = 0; attempt < 6 && !view.error && away(view) > 1.2; ++attempt) {
        view = await walkByTouch(cdp, page, { aim: () => gate, done: (v) => away(v) <= 0.7, seconds: 30, reach: (d) => Math.min(80, Math.max(18, d * 9)) });
        for (let i = 0; i < 10 && !view.error; ++i) view = await nextFrame(page); // the stop
      }
      expect(!view.error, `the page shows an error: ${view.error}`);
      expect(away(view) <= 1.2, `the hunter did not stop at the gate at (${gate}): ${JSON.stringify(view.state.player)}`);
      // The backpack empties into the pasture: its saved count takes all four at once while they hop
      // in one by one, and the customers waiting at the fence buy them as they arrive (on a slow
      // phone several frames pass between two looks, so the count may never be seen at four).
      const unloadUntil = view.state.time + 10;
      let arrived = false;
      while (!view.error && (view.state.carried.Cow > 0 || !arrived) && view.state.time < unloadUntil) {
        view = await nextFrame(page);
        arrived ||= pasture(view).queued > 0 || view.animals.some((a) => !a.wild && a.state === 'Animal State FollowCustomer');
      }
      expect(view.state.carried.Cow === 0 && arrived,
        `standing in the gate did not unload the four cows into the pasture: carried ${view.state.carried.Cow}, pasture ${JSON.stringify(pasture(view))}`);
      const bounced = await page.waitForFunction(
        () => window.lasso.clips().some((c) => c.model === 'PastureSign' && c.clip === 'PastureBillboardBounce') || window.lasso.error,
        null, { timeout: 10000, polling: 'raf' }).then(() => page.evaluate(() => !window.lasso.error), () => false);
      expect(bounced, `no pasture sign bounced as the unloaded cows hopped in; clips started: ${JSON.stringify(await page.evaluate(() => window.lasso.clips().filter((c) => c.model === 'PastureSign')))}`);
      await screenshot(page, 'phone-market-unload.png');

      const places = await page.evaluate(() => window.lasso.places());
      expect(places.cashier && places.collector, `no cashier or collector among the places: ${JSON.stringify(places)}`);
      const state = () => page.evaluate(() => window.lasso.state());
      const stand = ([x, z]) => page.evaluate(([x, z]) => window.lasso.teleport(x, z), [x, z]);

      // On the mat until a payment has become notes on the tray (the first customer needs to shop,
      // buy and walk to the line first).
      expect(await stand(places.cashier), 'no character to teleport');
      await page.waitForFunction(() => window.lasso.state().notes > 0 || window.lasso.error, null, { timeout: 90000, polling: 250 });
      const paid = await state();
      expect(paid.cash > 0, `notes lie on the tray but the cash is ${paid.cash}`);

      await stand(places.collector);
      await page.waitForFunction(() => document.querySelector('#ui > .ui-collected') || window.lasso.error, null, { timeout: 20000, polling: 'raf' });
      const label = await page.evaluate(() => document.querySelector('#ui > .ui-collected').textContent);
      expect(/^\+ \d+\$$/.test(label), `the collected label reads ${JSON.stringify(label)}`);
      await screenshot(page, 'phone-market.png');
      const bounce = await page.waitForFunction(() => document.querySelector("#ui > .ui-bounce[data-sprite='MoneyCounter']") || window.lasso.error,
        null, { timeout: 20000, polling: 'raf' }).then(() => true, () => false);
      expect(bounce, 'the money counter did not bounce when the money reached it');
      await page.waitForFunction(() => window.lasso.state().notes === 0 || window.lasso.error, null, { timeout: 30000, polling: 250 });
      await waitFrames(page, 30); // the last splash lands on the counter
      const cash = (await state()).cash;
      const shown = await page.evaluate(() => [...document.querySelectorAll("#ui > [data-over='MoneyCounter']")].map((n) => n.textContent));
      expect(shown.length === 1 && shown[0] === String(cash), `the money counter shows ${JSON.stringify(shown)}, the cash is ${cash}`);

      const unknown = await page.evaluate(() => window.lasso.unknownModels());
      expect(unknown.length === 0, `models drawn as placeholder boxes: ${unknown.join(', ')}`);
      const missing = await page.evaluate(() =>
        ['PastureGround', 'Fence', 'PastureGate', 'PastureSign', 'Cashier', 'CashierStation', 'CollectArea', 'MarketGate', 'Customer']
          .filter((model) => !window.lasso.locate(model)));
      expect(missing.length === 0, `no object draws ${missing.join(', ')}`);

      // The cash and the pasture's count are saved: a reload brings both back (the counter too).
      const before = await state();
      await page.reload();
      await waitReady(page);
      await waitFrames(page, 10);
      const after = await state();
      const counter = await page.evaluate(() => [...document.querySelectorAll("#ui > [data-over='MoneyCounter']")].map((n) => n.textContent));
      expect(after.cash === before.cash && after.pastures?.[0]?.count === before.pastures[0].count && counter[0] === String(before.cash),
        `after a reload: cash ${after.cash} (was ${before.cash}, the counter shows ${JSON.stringify(counter)}), pasture count ${after.pastures?.[0]?.count} (was ${before.pastures[0].count})`);
    } finally {
      await context.close();
    }
  });
}

// Walks the active character by touch onto a place and lets go there, coming back if a slow
// phone carried it past (the push eases off as the place comes near). Answers the last view.
// `settled(view)` ends the walk early: the place has done its work (a pad paid while the hunter
// was still easing in, and the page it opened has taken the joystick).
async function walkOnto(cdp, page, [x, z], within = 0.6, settled = () => false) {
  const away = (v) => Math.hypot(x - v.state.player.x, z - v.state.player.z);
  let view = await nextFrame(page);
  for (let attempt = 0; attempt < 6 && !view.error && view.state.player && away(view) > within && !settled(view); ++attempt) {
    view = await walkByTouch(cdp, page, { aim: () => [x, z], done: (v) => away(v) <= within * 0.6 || settled(v), seconds: 30, reach: (d) => Math.min(80, Math.max(18, d * 9)) });
    for (let i = 0; i < 10 && !view.error && !settled(view); ++i) view = await nextFrame(page); // the stop
  }
  expect(!view.error, `the page shows an error: ${view.error}`);
  expect(view.state.player && (away(view) <= within || settled(view)), `the player did not stop on (${x}, ${z}): ${JSON.stringify(view.state.player)}`);
  return view;
}

// The share of the canvas's pixels that something was drawn on (not left transparent).
function drawnShare(page, target) {
  return page.evaluate((name) => {
    const canvas = document.querySelector(`canvas.ui-view[data-view="${name}"]`);
    if (!canvas) return -1;
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const g = copy.getContext('2d');
    g.drawImage(canvas, 0, 0);
    const { data } = g.getImageData(0, 0, copy.width, copy.height);
    let drawn = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] > 0) ++drawn;
    return drawn / (data.length / 4);
  }, target);
}

// The progression on a phone of its own. A fresh save with cash: the thumb walks the hunter onto
// the cow pasture's pay pad and lets go; standing still pays it note by note (the price sign's
// digits fall) until the pad goes; the level-up page opens with the kind's name and the cow
// turning in its picture; OK, once it shows, closes the page and the level counter shows 1.
// Then, at the stable's level with the stable open, the thumb walks to the stable's mat and
// stands until the rider takes over (the horse rider drawn, the hunter on foot gone), rides a
// little, and comes back to the mat to get off again.
async function checkProgression(browser, url) {
  await check('paying the first pad by standing on it opens the level-up page with the cow turning in it, OK closes it and the counter shows 1; the stable\'s mat swaps the hunter for the rider and back', async () => {
    const context = await phoneContext(browser);
    try {
      const page = await context.newPage();
      watch(page);
      const cdp = await context.newCDPSession(page);
      await page.goto(`${url}?seed=11`);
      await waitReady(page);
      const keys = await page.evaluate(() => window.lasso.keys());
      await page.evaluate((key) => window.lasso.setStoreInt(key, 100), keys.cash);
      await page.reload();
      await waitReady(page);
      await waitFrames(page, 3); // the boot scene hands over to the ranch

      const pad = (await page.evaluate(() => window.lasso.places())).pastures?.[0]?.pad;
      expect(pad, 'no pay pad among the places');
      let view = await nextFrame(page);
      const price = view.state.pastures?.[0]?.price;
      expect(view.state.level === 0 && view.state.pastures[0].pad && price > 0 && view.state.cash >= price,
        `not a fresh game before an open pad it can pay: ${JSON.stringify({ level: view.state.level, cash: view.state.cash, pasture: view.state.pastures?.[0] })}`);
      const signText = () => page.evaluate(() => [...document.querySelectorAll("#ui > [data-over='PriceSign']")].map((n) => n.textContent));
      expect((await signText()).includes(String(price)), `no price sign shows ${price}: ${JSON.stringify(await signText())}`);

      // Onto the pad; standing still pays it. The page reads the sign's digits every frame.
      await page.evaluate(() => {
        window.signDigits = new Set();
        const read = () => {
          for (const n of document.querySelectorAll("#ui > [data-over='PriceSign']"))
            if (/^\d+$/.test(n.textContent)) window.signDigits.add(Number(n.textContent));
          requestAnimationFrame(read);
        };
        read();
      });
      // A slow phone runs a few frames a second, so the walk starts a few steps short of the pad
      // (on the market floor beside it): a long walk would overrun it.
      expect(await page.evaluate(([x, z]) => window.lasso.teleport(x, z + 2.5), pad), 'no character to teleport');
      await waitFrames(page, 3);
      view = await walkOnto(cdp, page, pad, 1.0, (v) => !v.state.pastures[0].pad || v.state.page !== null);
      const until = view.state.time + 30;
      while (!view.error && view.state.pastures[0].pad && view.state.time < until) view = await nextFrame(page);
      const digits = await page.evaluate(() => [...window.signDigits]);
      expect(!view.state.pastures[0].pad && view.state.pastures[0].unlocked,
        `standing on the pad did not pay it off in 30 s: ${JSON.stringify(view.state.pastures[0])}, cash ${view.state.cash}`);
      const between = digits.filter((d) => d > 0 && d < price);
      expect(between.length > 0, `the sign's digits never fell between ${price} and 0: it showed ${JSON.stringify(digits)}`);
      expect(view.state.cash === 100 - price, `the cash is ${view.state.cash} after paying ${price} of 100`);

      // The level-up page: the kind's name, the cow drawn in its picture.
      await page.waitForFunction(() => window.lasso.page() === 'levelUp' || window.lasso.error, null, { timeout: 20000, polling: 100 });
      await page.waitForFunction(() => (window.lasso.views().LevelUpModelView ?? 0) > 3 || window.lasso.error, null, { timeout: 20000, polling: 100 });
      const texts = await page.evaluate(() => window.lasso.ui().filter((e) => e.kind === 'text').map((e) => e.text));
      expect(texts.includes('Cow'), `the level-up page does not name the cow: ${JSON.stringify(texts)}`);
      const share = await drawnShare(page, 'LevelUpModelView');
      expect(share > 0.03, `the model's picture is blank (${(share * 100).toFixed(1)}% of it drawn)`);
      const rect = await page.evaluate(() => window.lasso.viewRect('LevelUpModelView'));
      expect(rect && rect.width > 100 && rect.height > 100, `the model's picture is ${JSON.stringify(rect)} on the page`);
      await page.screenshot({ path: path.join(options.out, 'phone-level-up-model.png'), clip: rect });

      // OK comes alive after its wait; a tap closes the page and the counter turns to 1.
      await page.waitForFunction(() => window.lasso.ui().some((e) => e.sprite === 'LevelUpOk' && e.interactable) || window.lasso.error,
        null, { timeout: 30000, polling: 100 });
      await waitFrames(page, 20); // the button's pop-in
      await screenshot(page, 'phone-level-up.png');
      const ok = await uiElement(page, 'LevelUpOk');
      await tap(cdp, page, ok.cssX + ok.cssW / 2, ok.cssY + ok.cssH / 2);
      await page.waitForFunction(() => window.lasso.page() === null || window.lasso.error, null, { timeout: 20000, polling: 100 });
      await page.waitForFunction(() => [...document.querySelectorAll("#ui > [data-over='LevelCounter']")].some((n) => n.textContent === '1') || window.lasso.error,
        null, { timeout: 10000, polling: 100 }).catch(() => {});
      const counter = await page.evaluate(() => [...document.querySelectorAll("#ui > [data-over='LevelCounter']")].map((n) => n.textContent));
      expect(counter.includes('1'), `the level counter shows ${JSON.stringify(counter)} after the page closed`);
      expect((await page.evaluate(() => window.lasso.state())).level === 1, 'the level is not 1');

      // The stable: open at level 3 with its flag; next to its mat, the thumb walks on. The
      // stable's key comes from the ranch scene (the keys read above came from the boot scene).
      const ranchKeys = await page.evaluate(() => window.lasso.keys());
      expect(typeof ranchKeys.stable === 'string', `no stable key in ${JSON.stringify(ranchKeys)}`);
      await page.evaluate(([level, stable]) => {
        window.lasso.setStoreInt(level, 3);
        window.lasso.setStoreInt(stable, 1);
      }, [ranchKeys.level, ranchKeys.stable]);
      await page.reload();
      await waitReady(page);
      await waitFrames(page, 3);
      const mat = (await page.evaluate(() => window.lasso.places())).stable;
      expect(mat, 'no stable among the places');
      const drawn = () => page.evaluate(() => ({ rider: Boolean(window.lasso.locate('HorseRider')), hunter: Boolean(window.lasso.locate('Hunter')) }));
      const riding = (v) => Boolean(v.state.player?.riding);
      expect(await page.evaluate(([x, z]) => window.lasso.teleport(x - 1.8, z), mat), 'no character to teleport');
      await waitFrames(page, 3);
      expect((await drawn()).hunter, 'no hunter on foot before the stable');
      await walkOnto(cdp, page, mat, 1.0, riding);
      await page.waitForFunction(() => (window.lasso.locate('HorseRider') && !window.lasso.locate('Hunter')) || window.lasso.error,
        null, { timeout: 20000, polling: 100 }).catch(() => {});
      let who = await drawn();
      expect(who.rider && !who.hunter, `standing on the stable's mat did not bring the rider: ${JSON.stringify(who)}, ${JSON.stringify((await nextFrame(page)).state.player)}`);

      // A short ride into the wild (north, −x) and back onto the mat, which takes the horse back.
      const start = (await nextFrame(page)).state.player;
      view = await walkByTouch(cdp, page, { aim: () => [start.x - 8, start.z], done: (v) => Math.hypot(v.state.player.x - start.x, v.state.player.z - start.z) > 4, seconds: 20 });
      const rode = Math.hypot(view.state.player.x - start.x, view.state.player.z - start.z);
      expect(rode > 4, `the rider moved ${rode.toFixed(1)} m`);
      await screenshot(page, 'phone-rider.png');
      // Back beside the mat (a long ride back would overrun it on a slow phone) and onto it.
      expect(await page.evaluate(([x, z]) => window.lasso.teleport(x - 1.8, z), mat), 'the rider could not be moved');
      await waitFrames(page, 3);
      await walkOnto(cdp, page, mat, 1.0, (v) => !riding(v));
      await page.waitForFunction(() => (window.lasso.locate('Hunter') && !window.lasso.locate('HorseRider')) || window.lasso.error,
        null, { timeout: 20000, polling: 100 }).catch(() => {});
      who = await drawn();
      expect(who.hunter && !who.rider, `back on the mat the hunter did not get off the horse: ${JSON.stringify(who)}`);
      const unknown = await page.evaluate(() => window.lasso.unknownModels());
      expect(unknown.length === 0, `models drawn as placeholder boxes: ${unknown.join(', ')}`);
    } finally {
      await context.close();
    }
  });
}

// The save's pieces as the page sees them before the game starts (the init script runs first):
// whether a journal of an unfinished frame is there, and the raw values of the given items.
const JOURNAL_ITEM = '#journal:lasso-ranch/';
async function recordSaveAtStart(context, items) {
  await context.addInitScript(([journal, names]) => {
    window.saveAtStart = { journal: localStorage.getItem(journal) !== null, items: names.map((n) => localStorage.getItem(n)) };
  }, [JOURNAL_ITEM, items]);
}

// Waits until the page's game runs and owns the save (a tab opened while the one before it is
// still going away starts on a copy and reloads once the save is free).
async function waitOwner(page) {
  await page.waitForFunction(() => window.lasso && (window.lasso.error || (window.lasso.ready && !window.lasso.storeReadCopy())), null, { timeout: 30000 });
  const error = await page.evaluate(() => window.lasso.error);
  expect(!error, `the page shows an error: ${error}`);
}

// Pages that write all the time are killed at random moments, many times; each reopening must
// find the save whole. A page lands frame after frame, each setting one number on every key of a
// group, so a half-landed frame shows as keys that differ. The pages run in a browser of their own,
// each in its own context (its own storage), so that a round can kill every renderer process the
// browser has (found through CDP, killed with SIGKILL: a page stops wherever it is, in the middle
// of a frame's writes too). Two rounds crash or close the pages through CDP instead, which the
// renderer takes between two tasks. The pages are small windows, not phones: nothing
// here looks at the picture, and SwiftShader's drawing would only slow the reopenings.
const KILL_PAGES = 6;
const KILL_ROUNDS = ['killed', 'killed', 'crashed', 'killed', 'closed'];
// How often a kill lands inside a frame's writes depends on the machine's speed (about one in
// seven on two busy cores, most of them on more): more killing rounds follow until a few have.
const KILL_WITNESSES = 3;
const KILL_EXTRA_ROUNDS = 6;
async function checkKilledWhileWriting(url) {
  await check(`pages killed while they write, ${KILL_PAGES * KILL_ROUNDS.length} times or more, find the save whole each time they reopen`, async () => {
    const keys = Array.from({ length: 12 }, (_, i) => `webtest/whole/${i}`);
    const started = Date.now();
    const tally = { trials: 0, killed: 0, crashed: 0, closed: 0, journalsFinished: 0, halfFramesLeft: 0 };
    const browser = await chromium.launch({ executablePath: options.chromium, headless: true, args: ['--enable-unsafe-swiftshader'] });
    try {
      const processes = await browser.newBrowserCDPSession();
      const open = async (slot) => {
        slot.page = await slot.context.newPage();
        await slot.page.goto(`${url}?seed=3`);
        await waitOwner(slot.page);
      };
      const slots = await Promise.all(Array.from({ length: KILL_PAGES }, async () => {
        const slot = { context: await browser.newContext({ viewport: { width: 120, height: 240 } }), page: null, last: 0 };
        await recordSaveAtStart(slot.context, keys.map((k) => `lasso-ranch/${k}`));
        await open(slot);
        return slot;
      }));
      const rounds = [...KILL_ROUNDS];
      for (let round = 0; round < rounds.length; ++round) {
        const way = rounds[round];
        // Frames land back to back for 250 ms at a time; the game's own frames run between.
        await Promise.all(slots.map((slot) => slot.page.evaluate((names) => {
          const lasso = window.lasso;
          let value = lasso.getStoreInt(names[0], 0);
          const write = () => {
            const until = performance.now() + 250;
            while (performance.now() < until) {
              ++value;
              for (const name of names) lasso.stageStoreInt(name, value);
              lasso.endStoreFrame();
            }
            setTimeout(write, 0);
          };
          write(); // the first batch has landed when the test goes on
        }, keys)));
        await new Promise((resolve) => setTimeout(resolve, 60 + Math.random() * 240));
        tally[way] += slots.length;
        if (way === 'closed') {
          await Promise.all(slots.map((slot) => slot.page.close()));
        } else {
          const crashes = slots.map((slot) => slot.page.waitForEvent('crash', { timeout: 15000 }));
          if (way === 'killed') {
            const { processInfo } = await processes.send('SystemInfo.getProcessInfo');
            for (const p of processInfo) if (p.type === 'renderer') process.kill(p.id, 'SIGKILL');
          } else {
            for (const slot of slots) {
              const cdp = await slot.context.newCDPSession(slot.page);
              cdp.send('Page.crash').catch(() => {}); // answered by no one: the renderer is gone
            }
          }
          await Promise.all(crashes);
          await Promise.all(slots.map((slot) => slot.page.close()));
        }

        await Promise.all(slots.map(open));
        for (const slot of slots) {
          const seen = await slot.page.evaluate((names) => ({ values: names.map((n) => window.lasso.getStoreInt(n, -1)), start: window.saveAtStart }), keys);
          ++tally.trials;
          expect(seen.values.every((v) => v === seen.values[0]), `round ${round + 1}: the save holds half a frame: ${JSON.stringify(seen.values)}`);
          expect(seen.values[0] >= slot.last && seen.values[0] > 0, `round ${round + 1}: the keys went from ${slot.last} to ${seen.values[0]}`);
          slot.last = seen.values[0];
          if (seen.start.journal) {
            ++tally.journalsFinished;
            if (new Set(seen.start.items).size > 1) ++tally.halfFramesLeft;
          }
        }
        const more = rounds.length < KILL_ROUNDS.length + KILL_EXTRA_ROUNDS;
        if (round === rounds.length - 1 && tally.journalsFinished < KILL_WITNESSES && more) rounds.push('killed');
      }
    } finally {
      await browser.close();
    }
    saveFigures.killTrials = { ...tally, seconds: (Date.now() - started) / 1000 };
    // Kills in the middle of a frame's writes are what the trials are for: they must have happened.
    expect(tally.journalsFinished >= 1, `none of ${tally.trials} reopenings found a frame caught while it landed`);
  });
}

// Every item of the origin's localStorage, as one text.
function storageDump(page) {
  return page.evaluate(() => JSON.stringify(Object.keys(localStorage).sort().map((k) => [k, localStorage.getItem(k)])));
}

// Two tabs of the game on one phone (one context: one localStorage, one set of locks). The first
// owns the save; the second says the game is open in another tab, plays on a copy and writes
// nothing, and once the first tab has closed it starts again on the save and owns it. Both with
// Web Locks and, with them taken away before the pages load, over a BroadcastChannel.
async function checkSecondTab(browser, url) {
  await check('a second tab says the game is open in another tab, plays on a copy without writing and takes the save over once the first closes (Web Locks, and BroadcastChannel without them)', async () => {
    for (const way of ['Web Locks', 'BroadcastChannel']) {
      // The notice is looked at on the phone; the fallback's run needs no picture.
      const context = way === 'Web Locks' ? await phoneContext(browser) : await browser.newContext({ viewport: { width: 390, height: 240 } });
      try {
        if (way === 'BroadcastChannel') await context.addInitScript(() => delete Navigator.prototype.locks);
        const first = await context.newPage();
        watch(first);
        await first.goto(`${url}?seed=2`);
        await waitReady(first);
        expect(!(await first.evaluate(() => window.lasso.storeReadCopy())), `${way}: the first tab plays on a copy`);
        await first.evaluate(() => window.lasso.setStoreInt('webtest/tabs', 1));
        await waitFrames(first, 5);

        const second = await context.newPage();
        watch(second);
        await second.goto(`${url}?seed=2`);
        await waitReady(second);
        expect(await second.evaluate(() => window.lasso.storeReadCopy() && !window.lasso.storePersistent()), `${way}: the second tab writes the save too`);
        const notice = await second.evaluate(() => {
          const node = document.querySelector('#elsewhere');
          const r = node.getBoundingClientRect();
          return { text: node.hidden ? '' : node.textContent.replace(/\s+/g, ' ').trim(), left: r.left, right: r.right, top: r.top, bottom: r.bottom };
        });
        expect(notice.text.startsWith('Lasso Ranch is open in another tab'), `${way}: the second tab's notice reads ${JSON.stringify(notice.text)}`);
        if (way === 'Web Locks') {
          expect(notice.left >= 0 && notice.right <= PHONE.width && notice.top >= 0 && notice.bottom <= PHONE.height, `the notice runs off the phone: ${JSON.stringify(notice)}`);
          await screenshot(second, 'phone-second-tab.png');
        }
        // It plays: a value set and the game's frames run on the copy, and none reaches the save.
        // The first tab, which saves its play time now and then, is held still in the debugger meanwhile.
        const debug = await context.newCDPSession(first);
        await debug.send('Debugger.enable');
        await debug.send('Debugger.pause');
        const before = await storageDump(second);
        await second.evaluate(() => window.lasso.setStoreInt('webtest/tabs', 2));
        await waitFrames(second, 10);
        expect(await second.evaluate(() => window.lasso.getStoreInt('webtest/tabs', -1)) === 2, `${way}: the copy does not keep what the second tab set`);
        const after = await storageDump(second);
        // A tab in the background may run no script at all while it is held (then the pause never
        // landed and there is nothing to resume); either way it wrote nothing meanwhile.
        await debug.send('Debugger.resume').catch((error) => {
          if (!/while paused/.test(String(error?.message))) throw error;
        });
        await debug.send('Debugger.disable');
        expect(after === before, `${way}: localStorage changed while the second tab played:\n${before}\n${after}`);

        await first.close();
        await waitOwner(second); // it reloads itself once the save is free
        const owned = await second.evaluate(() => ({
          persistent: window.lasso.storePersistent(),
          value: window.lasso.getStoreInt('webtest/tabs', -1),
          notice: !document.querySelector('#elsewhere').hidden,
        }));
        expect(owned.persistent && owned.value === 1 && !owned.notice, `${way}: after the first tab closed the second ${JSON.stringify(owned)}`);
      } finally {
        await context.close();
      }
    }
  });
}

// A saved value beyond what the game can reach is clamped on start and said so on the console.
async function checkOutOfRangeSaveReported(browser, url) {
  await check('a saved count out of range is reported on the console and clamped', async () => {
    const context = await browser.newContext({ viewport: { width: 120, height: 240 } }); // no picture needed
    try {
      const page = await context.newPage();
      watch(page);
      await page.goto(`${url}?seed=4`);
      await waitReady(page);
      await page.evaluate(() => window.lasso.setStoreInt('#SAVE_KEY#_Animals_Cow', 2000000000));
      const lines = [];
      page.on('console', (message) => lines.push(message.text()));
      await page.reload();
      await waitReady(page);
      await waitFrames(page, 3);
      const said = lines.filter((line) => line.includes('#SAVE_KEY#_Animals_Cow'));
      expect(said.length === 1 && /^lasso: saved #SAVE_KEY#_Animals_Cow = 2000000000 is out of range \[0, \d+\]; using \d+$/.test(said[0]),
        `the console said ${JSON.stringify(said)}`);
      const carried = (await page.evaluate(() => window.lasso.state())).carried.Cow;
      expect(carried < 1000, `the hunter carries ${carried} cows`);
    } finally {
      await context.close();
    }
  });
}

// The native driver that replays a page's session: the one given, or the newest built.
function nativeDriver() {
  if (options.ranchsim) return options.ranchsim;
  const built = ['build/debug/ranchsim', 'build/release/ranchsim'].map((p) => path.join(repo, p)).filter((p) => fs.existsSync(p));
  expect(built.length > 0, 'no native ranchsim in build/debug or build/release to replay the session with (make test builds it)');
  return built.sort((a, b) => fs.statSync(b).mtimeMs - fs.statSync(a).mtimeMs)[0];
}

// Plays a replay file natively; its checkpoint lines and summary.
function replayNatively(file) {
  let stdout;
  let status = 0;
  try {
    stdout = execFileSync(nativeDriver(), ['--replay', file], { encoding: 'utf8', maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    stdout = error.stdout ?? '';
    status = error.status ?? -1;
    if (!stdout) throw new Error(`ranchsim --replay ${file} failed (${status}): ${error.stderr}`);
  }
  const lines = stdout.trim().split('\n').map((line) => JSON.parse(line));
  return { status, checks: lines.filter((l) => !l.summary), summary: lines.at(-1).summary };
}

// A player's touches in the page are recorded from the first frame: the file the settings panel
// exports replays natively to the state the page reached, and plays in the page by ?replay.
async function checkReplays(browser, url) {
  let exported = null; // { text, hashes }
  await check('a session played by touch is exported from the settings panel and replays natively to the same state and store', async () => {
    const context = await phoneContext(browser);
    try {
      const page = await context.newPage();
      watch(page);
      const cdp = await context.newCDPSession(page);
      await page.goto(`${url}?seed=11`);
      await waitReady(page);
      await waitFrames(page, 20);
      // The thumb pushes up the screen, then to the right, and lets go; a tap on the grass.
      const steps = [[195, 640], ...Array.from({ length: 10 }, (_, i) => [195 + i, 632 - i * 8]), ...Array.from({ length: 10 }, (_, i) => [205 + i * 8, 560])];
      await touch(cdp, 'touchStart', [steps[0]]);
      for (const point of steps.slice(1)) {
        await touch(cdp, 'touchMove', [point]);
        await waitFrames(page, 2);
      }
      await touch(cdp, 'touchEnd', []);
      await tap(cdp, page, 120, 500);
      await waitFrames(page, 30);

      const icon = await uiElement(page, 'Setting_Icon');
      expect(icon, 'no Setting_Icon element');
      await tap(cdp, page, icon.cssX + icon.cssW / 2, icon.cssY + icon.cssH / 2);
      await page.waitForSelector('#export-replay:not([hidden])', { timeout: 10000 });
      await screenshot(page, 'phone-settings-export.png');
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export-replay')]);
      expect(/^lasso-ranch-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.replay\.jsonl$/.test(download.suggestedFilename()),
        `the export is named ${download.suggestedFilename()}`);
      const file = path.join(options.out, 'browser-session.replay.jsonl');
      await download.saveAs(file);
      const text = fs.readFileSync(file, 'utf8');
      const lines = text.trim().split('\n');
      const header = JSON.parse(lines[0]);
      const end = JSON.parse(lines.at(-1));
      expect(header.replay === 'lasso-ranch' && header.source === 'browser' && header.seed === '11' && header.seededBytes,
        `header ${lines[0].slice(0, 200)}`);
      expect(header.screen[0] === PHONE.width * HOST && header.screen[1] === PHONE.height * HOST, `screen ${header.screen}`);
      expect(end.end > 100, `the export ends after ${end.end} frames`);
      expect(/"down"/.test(text) && /"move"/.test(text) && /"up"/.test(text), 'the touches are not in the export');

      // The page's hashes at the moment of an export are those of its end line.
      const now = await page.evaluate(() => {
        const text = window.lasso.replayText();
        return { end: JSON.parse(text.trim().split('\n').at(-1)), hashes: window.lasso.hashes(), state: window.lasso.state() };
      });
      expect(now.end.state === now.hashes.state && now.end.store === now.hashes.store, `end ${JSON.stringify(now.end)} but hashes ${JSON.stringify(now.hashes)}`);

      const native = replayNatively(file);
      expect(native.status === 0, `ranchsim --replay exited ${native.status}: ${JSON.stringify(native.checks.find((c) => !c.match))}`);
      expect(native.checks.length >= Math.floor(end.end / 60) && native.checks.every((c) => c.match), 'not every checkpoint matched natively');
      expect(native.summary.state === end.state && native.summary.store === end.store,
        `native end ${native.summary.state}/${native.summary.store}, page ${end.state}/${end.store}`);
      exported = { text, end };
    } finally {
      await context.close();
    }
  });

  await check('?replay plays an exported session in the page, frame for frame, on a store of its own', async () => {
    expect(exported, 'no exported session (the check before failed)');
    const context = await phoneContext(browser);
    try {
      const page = await context.newPage();
      watch(page);
      await page.route('**/session.replay.jsonl', (route) => route.fulfill({ status: 200, contentType: 'text/plain', body: exported.text }));
      await page.goto(`${url}?replay=session.replay.jsonl&fast=8`);
      await waitReady(page);
      await page.waitForFunction(() => window.lasso.replay()?.finished || window.lasso.error, null, { timeout: 30000 });
      const result = await page.evaluate(() => ({ replay: window.lasso.replay(), hashes: window.lasso.hashes(), saved: Object.keys(localStorage).length }));
      expect(result.replay.mismatch === null && result.replay.checks >= Math.floor(exported.end.end / 60),
        `the replay in the page: ${JSON.stringify(result.replay)}`);
      expect(result.hashes.state === exported.end.state && result.hashes.store === exported.end.store,
        `the page's replay ended at ${JSON.stringify(result.hashes)}, the session at ${exported.end.state}/${exported.end.store}`);
      expect(result.saved === 0, `the replay wrote ${result.saved} items to localStorage`);
      const notice = await page.evaluate(() => document.querySelector('#replay-notice')?.textContent ?? '');
      expect(/^Replay · frame \d+ of \d+ · ended$/.test(notice), `the notice says "${notice}"`);
    } finally {
      await context.close();
    }
  });

  await check('?autopilot plays the tutorial by touch from a fresh save with seed 7 and sees the first sale; its session replays natively', async () => {
    const context = await phoneContext(browser);
    try {
      const page = await context.newPage();
      watch(page);
      const start = Date.now();
      await page.goto(`${url}?seed=7&autopilot=tutorial&fast=40`); // the first sale comes after about a minute of game time
      await waitReady(page);
      const sold = () => window.lasso.autopilot()?.milestones.some((m) => m.sold > 0) || window.lasso.error;
      await page.waitForFunction(sold, null, { timeout: 55000, polling: 250 }).catch(() => {});
      const seen = await page.evaluate(() => ({ autopilot: window.lasso.autopilot(), state: window.lasso.state(), error: window.lasso.error }));
      expect(!seen.error, `the page shows an error: ${seen.error}`);
      const first = seen.autopilot?.milestones.find((m) => m.sold > 0);
      expect(first, `no sale within ${((Date.now() - start) / 1000).toFixed(0)} s: ${JSON.stringify(seen.autopilot?.milestones.slice(-3))} ${JSON.stringify(seen.state).slice(0, 300)}`);
      expect(first.caught > 0, `sold before any catch: ${JSON.stringify(first)}`);
      replayFigures.autopilot = { firstSale: first, realSeconds: (Date.now() - start) / 1000 };

      const text = await page.evaluate(() => window.lasso.replayText());
      const file = path.join(options.out, 'autopilot-session.replay.jsonl');
      fs.writeFileSync(file, text);
      const end = JSON.parse(text.trim().split('\n').at(-1));
      const native = replayNatively(file);
      expect(native.status === 0 && native.summary.state === end.state && native.summary.store === end.store,
        `the autopilot's session replayed natively to ${JSON.stringify({ ...native.summary, final: undefined })} (exit ${native.status}), the page ended at ${JSON.stringify(end)}`);
    } finally {
      await context.close();
    }
  });
}

async function main() {
  expect(fs.existsSync(path.join(options.root, 'index.html')), `${options.root}/index.html is missing: build the client first`);
  expect(fs.existsSync(options.chromium), `${options.chromium} not found (Debian package chromium)`);
  fs.mkdirSync(options.out, { recursive: true });

  const { server, url } = await startServer({ root: options.root, host: '127.0.0.1', port: 0 });
  const browser = await chromium.launch({ executablePath: options.chromium, headless: true, args: ['--enable-unsafe-swiftshader'] });
  const context = await phoneContext(browser);
  const page = await context.newPage();
  watch(page);
  console.log(`browser: ${await browser.version()} on ${url}`);
  let scenery = 0; // objects the ranch draws by itself

  try {
    await check('the page loads the module and runs frames at the capped host size', async () => {
      await page.goto(`${url}?seed=1`);
      await waitReady(page);
      await waitFrames(page, 10);
      const size = await page.evaluate(() => window.lasso.size());
      const host = await page.evaluate(() => window.lasso.hostSize());
      expect(host.width === PHONE.width * HOST && host.height === PHONE.height * HOST, `host told ${host.width}×${host.height}`);
      // The drawing buffer adapts below the host size, never above it.
      expect(size.width <= host.width && size.height <= host.height && size.width > 0, `canvas is ${size.width}×${size.height} pixels`);
      const state = await page.evaluate(() => window.lasso.state());
      expect(state.frame >= 10, `the host ran ${state.frame} frames`);
      scenery = await page.evaluate(() => window.lasso.objects());
    });

    await check('the canvas shows the ranch (sampled from a screenshot)', async () => {
      await waitFrames(page, 5);
      checkDrawn(await screenshot(page, 'phone.png'), { empty: true });
    });

    const cdp = await context.newCDPSession(page);
    await check('a touch drag reaches the host as press, moves and release', async () => {
      const before = await page.evaluate(() => window.lasso.input());
      const path = Array.from({ length: 9 }, (_, i) => [120 + i * 15, 600 - i * 25]);
      await touch(cdp, 'touchStart', [path[0]]);
      for (const p of path.slice(1)) {
        await touch(cdp, 'touchMove', [p]);
        await waitFrames(page, 1);
      }
      await touch(cdp, 'touchEnd', []);
      await page.waitForFunction((ups) => window.lasso.input().ups > ups, before.ups, { timeout: 5000 });
      const after = await page.evaluate(() => window.lasso.input());
      const [endX, endY] = path[path.length - 1];
      expect(after.downs === before.downs + 1, `downs ${before.downs} → ${after.downs}`);
      expect(after.ups === before.ups + 1, `ups ${before.ups} → ${after.ups}`);
      expect(after.moves - before.moves >= 4, `only ${after.moves - before.moves} moves arrived`);
      // Host pixels from the bottom left.
      expect(Math.abs(after.lastX - endX * HOST) < 2 && Math.abs(after.lastY - (PHONE.height - endY) * HOST) < 2,
        `release at (${after.lastX}, ${after.lastY}), expected (${endX * HOST}, ${(PHONE.height - endY) * HOST})`);
    });

    await check('a second finger is ignored while the first is down', async () => {
      const before = await page.evaluate(() => window.lasso.input());
      await touch(cdp, 'touchStart', [[100, 700]]);
      await touch(cdp, 'touchStart', [[100, 700], [300, 200]]);
      await touch(cdp, 'touchMove', [[110, 690], [310, 210]]);
      await waitFrames(page, 2);
      await touch(cdp, 'touchEnd', []);
      await page.waitForFunction((ups) => window.lasso.input().ups > ups, before.ups, { timeout: 5000 });
      await waitFrames(page, 2);
      const after = await page.evaluate(() => window.lasso.input());
      expect(after.downs === before.downs + 1 && after.ups === before.ups + 1,
        `downs +${after.downs - before.downs}, ups +${after.ups - before.ups}`);
      expect(Math.abs(after.lastX - 110 * HOST) < 2, `the last position came from the second finger (x ${after.lastX})`);
    });

    await check('dragging the joystick area walks the hunter, and the screen shows it', async () => {
      await waitFrames(page, 5);
      const before = await page.evaluate(() => window.lasso.locate('Hunter'));
      expect(before, 'no Hunter model in the scene');
      const shotBefore = await screenshot(page, 'phone-walk-before.png');
      // A drag held while the hunter walks, toward the middle of the market square: on a slow
      // page the earlier drags walk the hunter far, and an edge of the square would stop it.
      // Up the screen is −x, right is +z.
      const at = await page.evaluate(() => window.lasso.state().player);
      const away = Math.hypot(at.x, at.z);
      const [right, down] = away > 1 ? [-at.z / away, -at.x / away] : [1, 0];
      const start = [195, 620];
      await touch(cdp, 'touchStart', [start]);
      for (let i = 1; i <= 8; ++i) {
        await touch(cdp, 'touchMove', [[start[0] + right * i * 10, start[1] + down * i * 10]]);
        await waitFrames(page, 1);
      }
      await waitFrames(page, 40);
      const during = await page.evaluate(() => window.lasso.locate('Hunter'));
      const shotAfter = await screenshot(page, 'phone-walk-after.png');
      await touch(cdp, 'touchEnd', []);
      await waitFrames(page, 2);
      const moved = Math.hypot(during.x - before.x, during.z - before.z);
      expect(moved > 1, `the hunter moved ${moved.toFixed(2)} m (from ${before.x.toFixed(2)}, ${before.z.toFixed(2)} to ${during.x.toFixed(2)}, ${during.z.toFixed(2)})`);
      // Where the hunter stood and stands: the pixels changed (it walked, turned, swings its legs).
      const k = PHONE.scale;
      const box = {
        x0: Math.floor((Math.min(before.screenX, during.screenX) - 40) * k),
        x1: Math.ceil((Math.max(before.screenX, during.screenX) + 40) * k),
        y0: Math.floor((Math.min(before.screenY, during.screenY) - 90) * k),
        y1: Math.ceil((Math.max(before.screenY, during.screenY) + 20) * k),
      };
      const { count, total } = differingPixels(shotBefore, shotAfter, box);
      expect(total > 0 && count > total * 0.02, `only ${count} of ${total} pixels around the hunter changed`);
    });

    await check('tapping the settings icon, then the sound toggle, stores the sound off and keeps its picture over a reload', async () => {
      const icon = await uiElement(page, 'Setting_Icon');
      expect(icon, 'no Setting_Icon element');
      const iconNode = await page.evaluate(() => document.querySelector('#ui > [data-sprite="Setting_Icon"]')?.dataset.look);
      expect(iconNode === 'Setting_Icon', `the settings icon draws as ${iconNode}`);
      await tap(cdp, page, icon.cssX + icon.cssW / 2, icon.cssY + icon.cssH / 2);
      await waitFrames(page, 40); // the panel opens
      const before = await page.evaluate(() => window.lasso.getStoreInt('Sound', 1));
      const toggle = (await uiElement(page, 'Setting_Sound_On')) ?? (await uiElement(page, 'Setting_Sound_Off'));
      expect(toggle, `no sound toggle on the open panel: ${JSON.stringify(await page.evaluate(() => window.lasso.ui().map((u) => u.sprite)))}`);
      expect(toggle.sprite === (before ? 'Setting_Sound_On' : 'Setting_Sound_Off'), `stored ${before}, the toggle shows ${toggle.sprite}`);
      await tap(cdp, page, toggle.cssX + toggle.cssW / 2, toggle.cssY + toggle.cssH / 2);
      await waitFrames(page, 5);
      const want = before ? 0 : 1;
      const wantSprite = want ? 'Setting_Sound_On' : 'Setting_Sound_Off';
      const stored = await page.evaluate(() => window.lasso.getStoreInt('Sound', -1));
      expect(stored === want, `Sound is ${stored} after the tap, expected ${want}`);
      expect(await uiElement(page, wantSprite), `the toggle does not show ${wantSprite}`);
      await screenshot(page, 'phone-settings.png');
      expect(await page.evaluate(() => window.lasso.audioUnlocked()), 'the first touch did not start audio');

      await page.reload();
      await waitReady(page);
      await waitFrames(page, 10);
      const reloaded = await page.evaluate(() => window.lasso.getStoreInt('Sound', -1));
      expect(reloaded === want, `Sound is ${reloaded} after the reload`);
      const icon2 = await uiElement(page, 'Setting_Icon');
      await tap(cdp, page, icon2.cssX + icon2.cssW / 2, icon2.cssY + icon2.cssH / 2);
      await waitFrames(page, 40);
      const shown = await uiElement(page, wantSprite);
      expect(shown, `after the reload the toggle does not show ${wantSprite}`);
      const look = await page.evaluate((name) => {
        const node = document.querySelector(`#ui > [data-sprite="${name}"]`);
        return node && { look: node.dataset.look, image: getComputedStyle(node).backgroundImage.slice(0, 30) };
      }, wantSprite);
      expect(look && look.look === wantSprite && look.image.startsWith('url('), `the toggle draws as ${JSON.stringify(look)}`);
      await screenshot(page, 'phone-settings-reloaded.png');
      if (!want) {
        // Muted: what starts from now on is silent (the tap's click included).
        const sounds = await page.evaluate(() => window.lasso.sounds());
        expect(sounds.every((s) => !s.audible), `audible while muted: ${JSON.stringify(sounds.filter((s) => s.audible))}`);
      }
      // Put the sound back for whoever runs next in this profile (the context is fresh anyway).
      const again = await uiElement(page, wantSprite);
      await tap(cdp, page, again.cssX + again.cssW / 2, again.cssY + again.cssH / 2);
      await waitFrames(page, 5);
      expect(await page.evaluate(() => window.lasso.getStoreInt('Sound', -1)) === before, 'the second tap did not restore the sound setting');
    });

    await check('a stored value survives a reload (localStorage)', async () => {
      const value = 1000 + Math.floor(Math.random() * 9000);
      await page.evaluate((v) => window.lasso.setStoreInt('webtest/survivor', v), value);
      const raw = await page.evaluate(() => localStorage.getItem('lasso-ranch/webtest/survivor'));
      expect(raw === `i:${value}`, `localStorage holds ${raw}`);
      await page.reload();
      await waitReady(page);
      const back = await page.evaluate(() => window.lasso.getStoreInt('webtest/survivor', -1));
      expect(back === value, `read back ${back}, wrote ${value}`);
      expect(await page.evaluate(() => window.lasso.storePersistent()), 'the store fell back to memory');
    });

    await check("a C++ exception's message reaches the page", async () => {
      const text = await page.evaluate(() => {
        try {
          window.lasso.throwTestError('thrown in C++ for the test');
          return 'nothing was thrown';
        } catch (error) {
          return window.lasso.describe(error);
        }
      });
      expect(text === 'thrown in C++ for the test', `got "${text}"`);
    });

    await check(`frame times over ${TIMED_FRAMES} frames of the ranch`, async () => {
      await page.evaluate(() => window.lasso.resetStats());
      await waitFrames(page, TIMED_FRAMES, 120000);
      figures.ranch = await page.evaluate(() => window.lasso.stats());
      expect(figures.ranch.frames >= TIMED_FRAMES, `${figures.ranch.frames} frames in the window`);
    });

    await check('a new player at level 1 walks into the wild-hunt ground by touch, catches a cow, sees it counted and keeps it over a reload', async () => {
      const kinds = Object.keys(await page.evaluate(() => window.lasso.state().carried));
      const newPlayer = (level) => page.evaluate(([names, n]) => {
        window.lasso.setStoreInt('#SAVE_KEY#_Level', n);
        for (const kind of names) window.lasso.setStoreInt(`#SAVE_KEY#_Animals_${kind}`, 0);
      }, [kinds, level]);
      try {
        await newPlayer(1);
        await page.reload(); // the game starts from the store
        await waitReady(page);
        let view = await nextHuntView(page);
        const state = await page.evaluate(() => window.lasso.state());
        expect(state.level === 1 && Object.values(state.carried).every((n) => n === 0) && view.counter === null,
          `not a new player: level ${state.level}, carried ${JSON.stringify(state.carried)}, counter ${view.counter}`);

        // The thumb goes down in the lower middle and pushes toward the way to go: north along the
        // path, then at the nearest wild cow, easing off when on top of it so the cow stays in the
        // cone ahead. Up the screen is −x, right is +z. The stick only sends while the thumb
        // moves, so it trembles a pixel every frame.
        const thumb = [195, 640];
        const GAME_SECONDS = 60;
        // The engine steps at most 1/3 s of game time a frame, so under 3 frames a second game
        // time runs slow; 120 s of real time still fits 60 game seconds down to 1.5 frames a second.
        const REAL_SECONDS = 120;
        const start = { time: view.time, frame: view.frame, real: Date.now() };
        const seen = { closest: Infinity, catchBar: 0, cone: 0, coneMissing: 0 };
        // A touch's acknowledgement takes a few frames under SwiftShader: moves go out without
        // waiting for it, a few at most in flight, so the thumb moves every frame.
        const inFlight = new Set();
        let touchError = null;
        await page.evaluate(() => window.lasso.resetStats());
        await touch(cdp, 'touchStart', [thumb]);
        try {
          const hunting = () => view.carried === 0 && view.time - start.time < GAME_SECONDS && Date.now() - start.real < REAL_SECONDS * 1000;
          for (let step = 0; hunting(); ++step) {
            const inWild = view.player && view.player.x < -32 && view.cow;
            const [dx, dz] = inWild ? [view.cow.x - view.player.x, view.cow.z - view.player.z] : [-1, 0];
            const reach = inWild && view.distance < 3 ? 20 : 80; // CSS pixels; the stick's rim is at about 54
            const length = Math.hypot(dx, dz) || 1;
            if (inFlight.size >= 4) await Promise.race(inFlight);
            const sent = touch(cdp, 'touchMove', [[thumb[0] + (dz / length) * reach + (step % 2 ? 1 : -1), thumb[1] + (dx / length) * reach]])
              .catch((error) => { touchError ??= error; })
              .finally(() => inFlight.delete(sent));
            inFlight.add(sent);
            view = await nextHuntView(page, view);
            if (inWild) seen.closest = Math.min(seen.closest, view.distance);
            if (view.cone) ++seen.cone;
            if (view.catchBar && view.carried === 0) {
              ++seen.catchBar;
              if (!view.cone) ++seen.coneMissing;
            }
          }
        } finally {
          await Promise.all(inFlight);
          await touch(cdp, 'touchEnd', []);
        }
        expect(!touchError, `a touch move failed: ${touchError?.message}`);
        const real = (Date.now() - start.real) / 1000;
        figures.hunt = { ...(await page.evaluate(() => window.lasso.stats())), gameSeconds: view.time - start.time, realSeconds: real, gameFrames: view.frame - start.frame };
        expect(view.carried >= 1, `no cow caught within ${GAME_SECONDS} s of game time (${real.toFixed(1)} s real): ${describeHunt(view, seen)}`);
        expect(view.saved === view.carried, `${view.carried} cows carried but ${view.saved} saved`);
        expect(seen.catchBar > 0, `the catch bar never showed before the catch: ${describeHunt(view, seen)}`);
        expect(seen.coneMissing === 0, `the view cone was not drawn on ${seen.coneMissing} of ${seen.catchBar} frames of the catch`);

        // The catch flies to the backpack, and its splash lands on the counter, which turns to the count.
        // The hunter steps back to the market first: a cow left in its cone would be caught too
        // while a slow machine runs the rest of this check.
        await page.evaluate(() => window.lasso.teleport(6, 0));
        view = await nextHuntView(page, view);
        const caught = view.carried;
        const counted = async (seconds) => {
          const until = view.time + seconds;
          while (view.counter !== String(caught) && view.time < until) view = await nextHuntView(page, view);
          return view.counter === String(caught) && view.counterNode === view.counter;
        };
        expect(await counted(5), `the cow counter shows ${JSON.stringify(view.counter)} (the page ${JSON.stringify(view.counterNode)}) 5 s after the catch, ${caught} carried`);
        await screenshot(page, 'phone-hunt-caught.png');

        await page.reload();
        await waitReady(page);
        view = await nextHuntView(page);
        const restored = await counted(2);
        expect(view.carried === caught && view.saved === caught && restored,
          `after a reload: carried ${view.carried}, saved ${view.saved}, the counter shows ${JSON.stringify(view.counter)} (the page ${JSON.stringify(view.counterNode)}); ${caught} caught`);
      } finally {
        await newPlayer(0).catch(() => {}); // the later checks expect the ranch of a new player (level 0)
      }
    });

    await check(`200 probe models are drawn and timed over ${TIMED_FRAMES} frames`, async () => {
      await page.goto(`${url}?seed=1&probes=200`);
      await waitReady(page);
      await waitFrames(page, 5);
      const objects = await page.evaluate(() => window.lasso.objects());
      expect(objects === scenery + 200, `${objects} objects in the scene, the ranch draws ${scenery} of its own`);
      await page.evaluate(() => window.lasso.resetStats());
      await waitFrames(page, TIMED_FRAMES, 180000);
      figures.probes200 = await page.evaluate(() => window.lasso.stats());
      checkDrawn(await screenshot(page, 'phone-probes.png'));
    });

    await check('a screen label lands where the host put it (bottom-left pixels to CSS)', async () => {
      // The probe field's label: 30, 60 host pixels from the top left, 600 × 60.
      const box = await page.evaluate(() => {
        const node = [...document.querySelectorAll('#ui > .ui-text')].find((n) => n.textContent === '200 probes');
        const r = node?.getBoundingClientRect();
        return r && { x: r.x, y: r.y, w: r.width, h: r.height };
      });
      expect(box, 'no "200 probes" text element over the canvas');
      const want = { x: 30 / HOST, y: 60 / HOST, w: 600 / HOST, h: 60 / HOST };
      expect(['x', 'y', 'w', 'h'].every((k) => Math.abs(box[k] - want[k]) < 0.5),
        `label at ${JSON.stringify(box)}, expected ${JSON.stringify(want)}`);
    });

    await check('turning the phone resizes the canvas and the host in host pixels', async () => {
      await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
      const want = { width: PHONE.height * HOST, height: PHONE.width * HOST };
      await page.waitForFunction(([w, h]) => {
        const s = window.lasso.hostSize();
        return s.width === w && s.height === h;
      }, [want.width, want.height], { timeout: 5000 }).catch(() => {});
      const canvasSize = await page.evaluate(() => window.lasso.size());
      const hostSize = await page.evaluate(() => window.lasso.hostSize());
      // The drawing buffer keeps the host's shape at its own (adapting) ratio.
      const aspect = canvasSize.width / canvasSize.height;
      expect(canvasSize.width <= want.width && Math.abs(aspect - want.width / want.height) < 0.01, `canvas ${canvasSize.width}×${canvasSize.height}`);
      expect(hostSize.width === want.width && hostSize.height === want.height, `host told ${hostSize.width}×${hostSize.height}`);
      await screenshot(page, 'phone-landscape.png');
    });
    // The checks below open pages of their own. Left open, this one would go on drawing the ranch
    // beside them (about half of a two-core machine).
    await context.close();

    await checkGameplaySoundsAndVibration(browser, url);
    await checkMarketTrade(browser, url);
    await checkProgression(browser, url);
    await checkSecondTab(browser, url);
    await checkOutOfRangeSaveReported(browser, url);
    await checkKilledWhileWriting(url);
    await checkReplays(browser, url);

    await check('no unexpected console errors', async () => {
      expect(consoleErrors.length === 0, consoleErrors.join('\n'));
    });
  } finally {
    await browser.close();
    server.close();
  }

  for (const [scene, s] of Object.entries(figures)) {
    console.log(`browser: ${scene}: module ${s.moduleMs.toFixed(3)} ms, client JS ${s.mirrorMs.toFixed(3)} ms + render call ${s.renderMs.toFixed(3)} ms, ` +
      `frame interval ${s.intervalMs.toFixed(1)} ms (mean of ${s.frames} frames)`);
  }
  if (figures.hunt) {
    const h = figures.hunt;
    console.log(`browser: hunt: a cow caught after ${h.gameSeconds.toFixed(1)} s of game time, ${h.realSeconds.toFixed(1)} s real, ${h.gameFrames} frames ` +
      `(${(h.gameFrames / h.realSeconds).toFixed(1)} frames a second)`);
  }
  if (replayFigures.autopilot) {
    const a = replayFigures.autopilot;
    console.log(`browser: autopilot: the first sale at ${a.firstSale.time.toFixed(1)} s of game time (${a.firstSale.caught} caught, ` +
      `${a.firstSale.sold} sold), ${a.realSeconds.toFixed(1)} s real`);
  }
  if (saveFigures.killTrials) {
    const k = saveFigures.killTrials;
    console.log(`browser: killed while writing: ${k.trials} trials (${k.killed} SIGKILLs, ${k.crashed} CDP crashes, ${k.closed} closes) in ${k.seconds.toFixed(1)} s; ` +
      `${k.journalsFinished} reopenings finished a frame's journal, ${k.halfFramesLeft} of them over keys left half written`);
  }
  fs.writeFileSync(path.join(options.out, 'figures.json'), JSON.stringify({ ...figures, ...saveFigures, ...replayFigures }, null, 2) + '\n');
  console.log(`browser: screenshots and figures in ${path.relative(process.cwd(), options.out) || '.'}`);
  checks.finish();
}

main().catch((error) => {
  console.log(`browser: setup failed: ${error?.stack ?? error}`);
  checks.finish(1);
});
