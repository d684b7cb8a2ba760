// The browser test: the built client in headless Chromium (Debian's, never a downloaded one) as a
// phone, 390×844 CSS pixels at 3 device pixels each, with touch. Serves build/web on a free
// localhost port, then checks loading, drawing, touch input, storage and error reporting, and
// measures frame times. Screenshots and the figures go to build/web-test/.
//   node web/test/browser.test.mjs [--root build/web] [--out build/web-test] [--chromium PATH]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { startServer } from '../scripts/serve.mjs';
import { decodePng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const options = { root: path.join(repo, 'build/web'), out: path.join(repo, 'build/web-test'), chromium: '/usr/bin/chromium' };
for (let i = 2; i < process.argv.length; ++i) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options)) throw new Error(`unknown argument ${process.argv[i]}`);
  options[key] = path.resolve(process.argv[++i]);
}

const PHONE = { width: 390, height: 844, scale: 3 };
// Known noise: a browser asking for /favicon.ico, SwiftShader's read-back warnings.
const NOISE = [/favicon\.ico/, /GPU stall due to ReadPixels/];

let passed = 0;
let failed = 0;
const consoleErrors = [];
const figures = {};

async function check(name, body) {
  try {
    await body();
    ++passed;
    console.log(`  ok   ${name}`);
  } catch (error) {
    ++failed;
    console.log(`  FAIL ${name}\n       ${String(error?.message ?? error).split('\n').join('\n       ')}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

function watch(page) {
  page.on('console', (message) => {
    if (message.type() !== 'error') return;
    const text = message.text();
    if (NOISE.some((n) => n.test(text))) return;
    consoleErrors.push(`console: ${text}`);
  });
  page.on('pageerror', (error) => consoleErrors.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => {
    if (!NOISE.some((n) => n.test(request.url()))) consoleErrors.push(`request failed: ${request.url()}`);
  });
}

async function waitReady(page) {
  await page.waitForFunction(() => window.lasso && (window.lasso.ready || window.lasso.error), null, { timeout: 30000 });
  const error = await page.evaluate(() => window.lasso.error);
  expect(!error, `the page shows an error: ${error}`);
}

async function waitFrames(page, count, timeout = 30000) {
  const start = await page.evaluate(() => window.lasso.frames);
  await page.waitForFunction((n) => window.lasso.frames >= n || window.lasso.error, start + count, { timeout });
  const error = await page.evaluate(() => window.lasso.error);
  expect(!error, `the page shows an error: ${error}`);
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

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function main() {
  expect(fs.existsSync(path.join(options.root, 'index.html')), `${options.root}/index.html is missing: build the client first`);
  expect(fs.existsSync(options.chromium), `${options.chromium} not found (Debian package chromium)`);
  fs.mkdirSync(options.out, { recursive: true });

  const { server, url } = await startServer({ root: options.root, host: '127.0.0.1', port: 0 });
  const browser = await chromium.launch({ executablePath: options.chromium, headless: true, args: ['--enable-unsafe-swiftshader'] });
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  watch(page);
  console.log(`browser: ${await browser.version()} on ${url}`);
  let scenery = 0; // objects the ranch draws by itself

  try {
    await check('the page loads the module and runs frames at device-pixel size', async () => {
      await page.goto(`${url}?seed=1`);
      await waitReady(page);
      await waitFrames(page, 10);
      const size = await page.evaluate(() => window.lasso.size());
      expect(size.width === PHONE.width * PHONE.scale && size.height === PHONE.height * PHONE.scale,
        `canvas is ${size.width}×${size.height} device pixels`);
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
      // Device pixels from the bottom left.
      expect(Math.abs(after.lastX - endX * PHONE.scale) < 2 && Math.abs(after.lastY - (PHONE.height - endY) * PHONE.scale) < 2,
        `release at (${after.lastX}, ${after.lastY}), expected (${endX * PHONE.scale}, ${(PHONE.height - endY) * PHONE.scale})`);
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
      expect(Math.abs(after.lastX - 110 * PHONE.scale) < 2, `the last position came from the second finger (x ${after.lastX})`);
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

    await check('frame times over 300 frames of the ranch', async () => {
      await page.evaluate(() => window.lasso.resetStats());
      await waitFrames(page, 300, 120000);
      figures.ranch = await page.evaluate(() => window.lasso.stats());
      expect(figures.ranch.frames === 300, `${figures.ranch.frames} frames in the window`);
    });

    await check('200 probe models are drawn and timed over 300 frames', async () => {
      await page.goto(`${url}?seed=1&probes=200`);
      await waitReady(page);
      await waitFrames(page, 5);
      const objects = await page.evaluate(() => window.lasso.objects());
      expect(objects === scenery + 200, `${objects} objects in the scene, the ranch draws ${scenery} of its own`);
      await page.evaluate(() => window.lasso.resetStats());
      await waitFrames(page, 300, 180000);
      figures.probes200 = await page.evaluate(() => window.lasso.stats());
      checkDrawn(await screenshot(page, 'phone-probes.png'));
    });

    await check('a screen label lands where the host put it (bottom-left pixels to CSS)', async () => {
      // The probe field's label: 30, 60 device pixels from the top left, 600 × 60.
      const box = await page.evaluate(() => {
        const node = [...document.querySelectorAll('#ui > .ui-text')].find((n) => n.textContent === '200 probes');
        const r = node?.getBoundingClientRect();
        return r && { x: r.x, y: r.y, w: r.width, h: r.height };
      });
      expect(box, 'no "200 probes" text element over the canvas');
      const want = { x: 30 / PHONE.scale, y: 60 / PHONE.scale, w: 600 / PHONE.scale, h: 60 / PHONE.scale };
      expect(['x', 'y', 'w', 'h'].every((k) => Math.abs(box[k] - want[k]) < 0.5),
        `label at ${JSON.stringify(box)}, expected ${JSON.stringify(want)}`);
    });

    await check('turning the phone resizes the canvas and the host in device pixels', async () => {
      await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
      const want = { width: PHONE.height * PHONE.scale, height: PHONE.width * PHONE.scale };
      await page.waitForFunction(([w, h]) => {
        const s = window.lasso.hostSize();
        return s.width === w && s.height === h;
      }, [want.width, want.height], { timeout: 5000 }).catch(() => {});
      const canvasSize = await page.evaluate(() => window.lasso.size());
      const hostSize = await page.evaluate(() => window.lasso.hostSize());
      expect(canvasSize.width === want.width && canvasSize.height === want.height, `canvas ${canvasSize.width}×${canvasSize.height}`);
      expect(hostSize.width === want.width && hostSize.height === want.height, `host told ${hostSize.width}×${hostSize.height}`);
      await screenshot(page, 'phone-landscape.png');
    });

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
  fs.writeFileSync(path.join(options.out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`browser: screenshots and figures in ${path.relative(process.cwd(), options.out) || '.'}`);
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.log(`browser: setup failed: ${error?.stack ?? error}`);
  console.log(`browser: ${passed} passed, ${failed + 1} failed`);
  process.exitCode = 1;
});
