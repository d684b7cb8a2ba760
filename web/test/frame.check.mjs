// Frame checks: the drawing buffer's cap and adaptive resolution (the host's screen never moves
// with it), draw calls and triangles on the busiest scenes, and the scenery props (instanced, none
// on a floor the player walks or near a game place). Prints the measured figures.
//   node web/test/frame.check.mjs [--root build/web] [--out build/web-test] [--chromium PATH]
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';
import { transformWithOxc } from 'vite';

import { startServer } from '../scripts/serve.mjs';
import { Checks, expect, NOISE, PHONE, phoneContext, parseOptions, repo, waitFrames, waitReady } from './harness.mjs';

const options = parseOptions({ chromium: '/usr/bin/chromium' });
const checks = new Checks('frame', options.only);
const check = checks.check.bind(checks);

const MAX_CALLS = 150;

const figures = {};

async function measure(page, frames = 60) {
  await page.evaluate(() => window.lasso.resetStats());
  await waitFrames(page, frames, 60000);
  return page.evaluate(() => {
    const s = window.lasso.stats();
    return { fps: 1000 / (s.intervalMs || 1), renderMs: s.renderMs, mirrorMs: s.mirrorMs, ...window.lasso.renderInfo() };
  });
}
const show = (f) => `${f.fps.toFixed(1)} fps, render ${f.renderMs.toFixed(2)} ms, ${f.calls} calls, ${f.triangles} triangles, ratio ${f.ratio} (${f.width}×${f.height})`;

// The adapter, compiled from the client's own source, on its own.
async function loadResolution() {
  const source = fs.readFileSync(path.join(repo, 'web/src/resolution.ts'), 'utf8');
  const js = (await transformWithOxc(source, 'resolution.ts', { lang: 'ts' })).code;
  const file = path.join(options.out, 'resolution.check.mjs');
  fs.writeFileSync(file, js);
  return import(pathToFileURL(file).href);
}

// Feeds the scaler `frames` frames whose interval comes from the ratio it holds; its ratios over time.
function run(scaler, frames, intervalAt) {
  const ratios = [];
  for (let i = 0; i < frames; ++i) {
    scaler.sample({ intervalMs: intervalAt(scaler.ratio, i) });
    ratios.push(scaler.ratio);
  }
  return ratios;
}

async function adapterChecks() {
  const { RenderScaler, RENDER_FLOOR } = await loadResolution();
  await check('the adapter steps down to its floor on a slow device and never below', async () => {
    const s = new RenderScaler(2);
    const ratios = run(s, 3000, () => 50);
    expect(s.ratio === RENDER_FLOOR, `ends at ${s.ratio}`);
    expect(ratios.every((r, i) => i === 0 || r <= ratios[i - 1]), 'it stepped up on a device that never kept up');
    expect(s.drops === Math.round((2 - RENDER_FLOOR) / 0.25), `${s.drops} steps down`);
  });
  await check('the adapter holds where the display keeps its rate, and ignores stalls', async () => {
    for (const [name, intervalAt] of [
      ['60 Hz', () => 16.7],
      ['120 Hz', () => 8.33],
      ['60 Hz with a stall now and then', (_, i) => (i % 97 === 0 ? 400 : 16.7)],
      ['60 Hz with jitter', (_, i) => 16.7 + ((i * 7) % 5) - 2],
    ]) {
      const s = new RenderScaler(2);
      run(s, 5000, intervalAt);
      expect(s.ratio === 2 && s.drops === 0, `${name}: ratio ${s.ratio} after ${s.drops} drops`);
    }
  });
  await check('the adapter climbs back after a slow spell and settles under a ratio it cannot hold', async () => {
    // Slow for a while, then fast again: back to the top, one step at a time.
    const back = new RenderScaler(2);
    run(back, 1500, (_, i) => (i < 600 ? 45 : 16.7));
    run(back, 4000, () => 16.7);
    expect(back.ratio === 2, `after the slow spell it is at ${back.ratio}`);
    // A device that keeps 60 fps up to 1.5 but not above: it must end at 1.5 and try 1.75
    // less and less often (no oscillation).
    const s = new RenderScaler(2);
    const ratios = run(s, 60 * 600, (ratio) => (ratio > 1.5 ? 30 : 16.7)); // ten minutes at 60 fps
    const changes = ratios.filter((r, i) => i > 0 && r !== ratios[i - 1]).length;
    const atTarget = ratios.slice(-60 * 300).filter((r) => r === 1.5).length / (60 * 300);
    figures.adapter = { changesIn10Minutes: changes, shareAt15InLast5Minutes: Number(atTarget.toFixed(3)) };
    expect(changes <= 30, `${changes} changes of ratio in ten minutes`);
    expect(atTarget > 0.95, `only ${(atTarget * 100).toFixed(1)} % of the last five minutes at 1.5`);
    expect(Math.min(...ratios) >= 1.5, `it went down to ${Math.min(...ratios)}`);
  });
}

// Rects of the floors the player walks (Floor_* models: centre and size, three.js axes → game axes).
async function floors(page) {
  return page.evaluate(() => ['Floor_Market', 'Floor_Path', 'Floor_WildHunt'].flatMap((model) =>
    window.lasso.poses(model).map((p) => ({ model, x0: p.x - p.sx / 2, x1: p.x + p.sx / 2, z0: -p.z - p.sz / 2, z1: -p.z + p.sz / 2 }))));
}

async function browserChecks(url) {
  const browser = await chromium.launch({ executablePath: options.chromium, headless: true, args: ['--enable-unsafe-swiftshader'] });
  const errors = [];
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    page.on('console', (m) => m.type() === 'error' && !NOISE.some((n) => n.test(m.text())) && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(e.message));

    await check('at device ratio 3 the buffer is capped and the host size stays put while the ratio adapts', async () => {
      await page.goto(`${url}?seed=3`);
      await waitReady(page);
      await waitFrames(page, 5);
      const host = await page.evaluate(() => window.lasso.hostSize());
      const first = await page.evaluate(() => window.lasso.renderInfo());
      expect(host.width === PHONE.width * 2 && host.height === PHONE.height * 2, `host told ${host.width}×${host.height}`);
      expect(first.ratio <= 2 && first.width <= PHONE.width * 2, `buffer ${first.width}×${first.height} at ratio ${first.ratio}`);
      // Slow frames on purpose: the ratio must step down, the host and the page's layout not move.
      const rect = await page.evaluate(() => document.querySelector('#view').getBoundingClientRect().toJSON());
      await page.evaluate(() => window.lasso.slowFrames(45));
      await page.waitForFunction((r) => window.lasso.renderInfo().ratio < r, first.ratio, { timeout: 20000 });
      const after = await page.evaluate(() => window.lasso.renderInfo());
      await page.evaluate(() => window.lasso.slowFrames(0));
      await waitFrames(page, 2);
      const hostAfter = await page.evaluate(() => window.lasso.hostSize());
      const rectAfter = await page.evaluate(() => document.querySelector('#view').getBoundingClientRect().toJSON());
      expect(hostAfter.width === host.width && hostAfter.height === host.height, `host moved to ${hostAfter.width}×${hostAfter.height}`);
      expect(rectAfter.width === rect.width && rectAfter.height === rect.height, 'the canvas moved on the page');
      expect(after.width === Math.round(PHONE.width * after.ratio), `buffer ${after.width} wide at ratio ${after.ratio}`);
      // Each step resizes the canvas, which clears it: the frame must draw after it, never show it empty.
      const drawnAfter = await page.evaluate(() => window.lasso.renderInfo());
      expect(drawnAfter.undrawn === 0, `${drawnAfter.undrawn} frames ended with the canvas resized after their draw (shown empty)`);
      figures.adapted = { from: first.ratio, to: after.ratio };
    });

    // The busiest market (every pasture open and full, the customers coming) and the wild with its
    // herds: the whole frame within the budget, the props' own cost a handful of calls.
    await check(`the busiest market and the wild draw in at most ${MAX_CALLS} calls, the props in a handful`, async () => {
      await page.evaluate(() => {
        const kinds = ['Cow', 'Giraffe', 'Zebra', 'Ostrich', 'Elephant', 'Gemsbok', 'Peacock', 'Rhino'];
        kinds.forEach((kind, i) => {
          window.lasso.setStoreInt(`#SAVE_KEY#_PastureUnlocked_${kind}`, 1);
          window.lasso.setStoreInt(`#SAVE_KEY#_PastureAnimals_${i}`, 6);
        });
        window.lasso.setStoreInt('#SAVE_KEY#_Level', 8);
      });
      await page.goto(`${url}?seed=3&ratio=2`);
      await waitReady(page);
      await waitFrames(page, 60); // the customers come in
      const decor = await page.evaluate(() => window.lasso.decor());
      const crowd = await page.evaluate(() => ({ penned: window.lasso.animals().filter((a) => !a.wild).length, customers: window.lasso.poses('Customer').length }));
      expect(crowd.penned >= 40, `only ${crowd.penned} animals in the pastures`);
      expect(decor && Object.keys(decor.instances).length >= 6, `props: ${JSON.stringify(decor?.instances)}`);
      const market = await measure(page, 20);
      await page.goto(`${url}?seed=3&ratio=2&decor=0`);
      await waitReady(page);
      await waitFrames(page, 30);
      const bare = await measure(page, 20);
      await page.goto(`${url}?seed=3&ratio=2`);
      await waitReady(page);
      await page.evaluate(() => window.lasso.teleport(-50, 0));
      await waitFrames(page, 40);
      const wild = await measure(page, 20);
      const animals = await page.evaluate(() => window.lasso.animals().filter((a) => a.wild).length);
      const shadows = await page.evaluate(() => window.lasso.decor().shadows);
      const mirrorMs = (f) => `mirror ${f.mirrorMs.toFixed(2)} ms`;
      figures.market = `${show(market)}, ${mirrorMs(market)}, ${crowd.penned} penned animals, ${crowd.customers} customers; without props ${bare.calls} calls, ${bare.triangles} triangles (budget ${MAX_CALLS} calls)`;
      figures.wild = `${show(wild)}, ${mirrorMs(wild)}, ${animals} wild animals, ${shadows} shadows`;
      await page.screenshot({ path: path.join(options.out, 'frame-wild.png') });
      // One draw per prop kind, plus the hills, the sky and the shadows.
      const decorCalls = Object.keys(decor.instances).length + 3;
      expect(decorCalls <= 16, `the props take ${decorCalls} draw calls`);
      expect(animals >= 20, `only ${animals} wild animals: not the busy wild`);
      for (const [name, f] of [['market', market], ['wild', wild], ['market without props', bare]])
        expect(f.calls <= MAX_CALLS, `${name}: ${f.calls} draw calls, over the budget of ${MAX_CALLS}`);
      expect(shadows >= animals, `${shadows} shadows for ${animals} wild animals`);
    });

    await check('no prop stands on a walked floor or near a game place', async () => {
      const rects = await floors(page);
      expect(['Floor_Market', 'Floor_Path', 'Floor_WildHunt'].every((m) => rects.some((r) => r.model === m)), `floors found: ${rects.map((r) => r.model)}`);
      const places = await page.evaluate(() => window.lasso.places());
      const points = [];
      (function walk(v) {
        if (Array.isArray(v) && v.length === 2 && v.every((n) => typeof n === 'number')) points.push(v);
        else if (v && typeof v === 'object') Object.values(v).forEach(walk);
      })(places);
      const { props } = await page.evaluate(() => window.lasso.decor());
      const solid = props.filter((p) => !['tuft', 'pebbles'].includes(p.kind));
      const onFloor = solid.filter((p) => rects.some((r) => p.x + p.radius > r.x0 && p.x - p.radius < r.x1 && p.z + p.radius > r.z0 && p.z - p.radius < r.z1));
      const nearPlace = props.filter((p) => points.some(([x, z]) => Math.hypot(p.x - x, p.z - z) < p.radius + 2.5));
      // Ground cover lies only on the wild's floor, never on the path or the market.
      const [market, pathFloor] = ['Floor_Market', 'Floor_Path'].map((m) => rects.find((r) => r.model === m));
      const cover = props.filter((p) => !solid.includes(p));
      const coverOff = cover.filter((p) => [market, pathFloor].some((r) => p.x > r.x0 - 1 && p.x < r.x1 + 1 && p.z > r.z0 - 1 && p.z < r.z1 + 1));
      figures.props = `${solid.length} props and ${cover.length} ground-cover pieces, ${points.length} game places`;
      expect(onFloor.length === 0, `on a floor: ${JSON.stringify(onFloor.slice(0, 3))}`);
      expect(nearPlace.length === 0, `near a game place: ${JSON.stringify(nearPlace.slice(0, 3))}`);
      expect(coverOff.length === 0, `ground cover on the market or the path: ${JSON.stringify(coverOff.slice(0, 3))}`);
    });

    // The frame rates are measured on a page of their own: the first one would go on drawing beside it.
    await context.close();
    await check('frame rate at 390×844 @3: full device ratio against the cap and the adapter', async () => {
      const context2 = await phoneContext(browser); // a fresh save: the market as a new player sees it
      const fresh = await context2.newPage();
      for (const [name, query] of [['ratio 3 (uncapped)', '&ratio=3'], ['ratio 2 (cap)', '&ratio=2'], ['adaptive', '']]) {
        await fresh.goto(`${url}?seed=3${query}`);
        await waitReady(fresh);
        if (!query) await fresh.waitForTimeout(5000); // the adapter has its time to settle
        figures[`market, ${name}`] = show(await measure(fresh, 20));
      }
      await context2.close();
    });
    expect(errors.length === 0, `page errors: ${errors.join('; ')}`);
  } finally {
    await browser.close();
  }
}

await adapterChecks();
const { server, url } = await startServer({ root: options.root, host: '127.0.0.1', port: 0 });
try {
  await browserChecks(url);
} finally {
  server.close();
}
console.log('frame figures:');
for (const [name, value] of Object.entries(figures)) console.log(`  ${name}: ${typeof value === 'string' ? value : JSON.stringify(value)}`);
checks.finish();
