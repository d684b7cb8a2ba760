// What every browser check file shares: its arguments, the runner that prints one line a check and
// a closing count, and the waits on the page's test hook (window.lasso). A check file:
//   const options = parseOptions({ chromium: '/usr/bin/chromium' });
//   const checks = new Checks('layout', options.only);
//   await checks.check('a name', async () => { ... expect(cond, 'why') ... });
//   checks.finish(); // prints "layout: N passed, M failed" and sets the exit status
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The phone the game is played on: 390×844 CSS pixels at 3 device pixels each, with touch.
export const PHONE = { width: 390, height: 844, scale: 3 };
// Known noise: a browser asking for /favicon.ico, SwiftShader's read-back warnings.
export const NOISE = [/favicon\.ico/, /GPU stall due to ReadPixels/];

/**
 * `--root DIR` (the built client, default build/web), `--out DIR` (screenshots and figures, default
 * build/web-test, made if missing), `--only WORDS` (run just the checks whose names hold WORDS, or
 * any of several split by "|") and the file's own options given in `extra` (paths unless noted in
 * `plain`). An unknown argument throws.
 */
export function parseOptions(extra = {}, plain = []) {
  const options = { root: path.join(repo, 'build/web'), out: path.join(repo, 'build/web-test'), only: '', ...extra };
  const words = new Set(['only', ...plain]);
  for (let i = 2; i < process.argv.length; ++i) {
    const key = process.argv[i].replace(/^--/, '');
    if (!(key in options) || i + 1 >= process.argv.length) throw new Error(`unknown or incomplete argument ${process.argv[i]}`);
    const value = process.argv[++i];
    options[key] = words.has(key) ? value : path.resolve(value);
  }
  fs.mkdirSync(options.out, { recursive: true });
  return options;
}

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

/** Runs checks one after another; a failing one is reported and the next still runs. */
export class Checks {
  constructor(name, only = '') {
    this.name = name;
    this.only = only;
    this.passed = 0;
    this.failed = 0;
  }

  async check(name, body) {
    if (this.only && !this.only.split('|').some((words) => name.includes(words))) return;
    const start = Date.now();
    const took = () => `(${((Date.now() - start) / 1000).toFixed(1)} s)`;
    try {
      await body();
      ++this.passed;
      console.log(`  ok   ${name} ${took()}`);
    } catch (error) {
      ++this.failed;
      console.log(`  FAIL ${name} ${took()}\n       ${String(error?.message ?? error).split('\n').join('\n       ')}`);
    }
  }

  /** Prints the closing line and sets the exit status (1 when anything failed). */
  finish(extraFailures = 0) {
    const failed = this.failed + extraFailures;
    console.log(`${this.name}: ${this.passed} passed, ${failed} failed`);
    process.exitCode = failed ? 1 : 0;
  }
}

/** A fresh browser context the size and kind of the phone (or another shape, and more options). */
export function phoneContext(browser, shape = PHONE, extra = {}) {
  return browser.newContext({
    viewport: { width: shape.width, height: shape.height },
    deviceScaleFactor: shape.scale,
    isMobile: true,
    hasTouch: true,
    ...extra,
  });
}

/**
 * Collects the page's console errors, page errors and (unless `requests` is false: checks that go
 * offline on purpose) failed requests, known noise aside.
 */
export function watch(page, errors, { requests = true } = {}) {
  page.on('console', (message) => {
    if (message.type() === 'error' && !NOISE.some((n) => n.test(message.text()))) errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  // A download the browser cancels because the page was left (a reload, a new visit) is not a
  // fault: the scenery's chunk, fetched after the first frames, is often still on its way then.
  if (requests) page.on('requestfailed', (request) => {
    if (request.failure()?.errorText === 'net::ERR_ABORTED') return;
    if (!NOISE.some((n) => n.test(request.url()))) errors.push(`request failed: ${request.url()} (${request.failure()?.errorText})`);
  });
}

/** Until the game runs (or shows an error, which fails the check). */
export async function waitReady(page, timeout = 30000) {
  await page.waitForFunction(() => window.lasso && (window.lasso.ready || window.lasso.error), null, { timeout });
  const error = await page.evaluate(() => window.lasso.error);
  expect(!error, `the page shows an error: ${error}`);
}

/** Until `count` more frames have run (an error on the page fails the check). */
export async function waitFrames(page, count, timeout = 30000) {
  const start = await page.evaluate(() => window.lasso.frames);
  await page.waitForFunction((n) => window.lasso.frames >= n || window.lasso.error, start + count, { timeout });
  const error = await page.evaluate(() => window.lasso.error);
  expect(!error, `the page shows an error: ${error}`);
}

/** One touch event through CDP: `points` are [x, y] CSS pixels, one finger each (none to lift). */
export async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

/** A finger down at (x, y) CSS pixels for two frames, then up, and two frames more. */
export async function tap(cdp, page, x, y) {
  await touch(cdp, 'touchStart', [[x, y]]);
  await waitFrames(page, 2);
  await touch(cdp, 'touchEnd', []);
  await waitFrames(page, 2);
}
