// The last step of the client's build (the Vite config runs it once the bundle is written; it can
// run again on a built folder): writes into index.html what the page's bootstrap waits for (the
// entry script and the wasm with their sizes) and the build's version, writes sw.js with the list
// of every built file, and beside each compressible file a .gz and a .br copy for the server to
// pick from. Hand-written with node:zlib rather than a compression plugin: it must run after
// index.html and sw.js get their final text, and the copies of a file are all it makes.
//   node web/scripts/postbuild.mjs DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const SW_TEMPLATE = path.join(here, '../src/sw.js');
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.svg', '.txt']);
const BUILD_MARK = /window\.lassoBuild = \/\*lasso-build\*\/ [^\n]*?;\n/;
const ENTRY_TAG = /\s*<script type="module" crossorigin src="([^"]+)"><\/script>/;
const PRELOAD_TAG = /<link rel="modulepreload" crossorigin href="([^"]+)">/g;

const gzip = promisify(zlib.gzip);
const brotli = promisify(zlib.brotliCompress);

function listFiles(dir, base = dir) {
  const out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...listFiles(file, base));
    else if (!/\.(gz|br)$/.test(entry.name) && !(dir === base && entry.name === 'sw.js')) out.push(path.relative(base, file).split(path.sep).join('/'));
  }
  return out.sort();
}

/** Finishes the built client in `dir`; returns the version and what the bootstrap waits for. */
export async function finishBuild(dir) {
  const indexFile = path.join(dir, 'index.html');
  let html = fs.readFileSync(indexFile, 'utf8');
  if (!BUILD_MARK.test(html)) throw new Error(`${indexFile} has no "window.lassoBuild = /*lasso-build*/ …;" line`);
  const previous = JSON.parse(html.match(BUILD_MARK)[0].replace(/^[^/]*\/\*lasso-build\*\/ /, '').replace(/;\n$/, ''));
  // The entry script's tag goes: the bootstrap adds it once the script is downloaded.
  let entry = previous?.entry;
  const tag = html.match(ENTRY_TAG);
  if (tag) {
    entry = tag[1];
    html = html.replace(ENTRY_TAG, '');
  }
  if (!entry) throw new Error(`${indexFile} names no entry script`);
  const preloads = [...html.matchAll(PRELOAD_TAG)].map((m) => m[1]);
  const files = listFiles(dir);
  const wasm = files.filter((f) => f.endsWith('.wasm'));
  if (wasm.length !== 1) throw new Error(`expected one .wasm in ${dir}, found ${wasm.length}`);
  const waited = [entry, ...preloads, './' + wasm[0]].map((url) => ({ url, bytes: fs.statSync(path.join(dir, url)).size }));

  // The version: every built file's name and bytes, index.html as it is without this build's line.
  const template = html.replace(BUILD_MARK, 'window.lassoBuild = /*lasso-build*/ null;\n');
  const hash = crypto.createHash('sha256');
  for (const f of files) hash.update(`${f}\0`).update(f === 'index.html' ? template : fs.readFileSync(path.join(dir, f))).update('\0');
  const version = hash.digest('hex').slice(0, 16);

  const build = { version, entry, files: waited };
  html = html.replace(BUILD_MARK, `window.lassoBuild = /*lasso-build*/ ${JSON.stringify(build)};\n`);
  fs.writeFileSync(indexFile, html);
  const precache = { version, files: files.map((f) => './' + f) };
  const sw = fs.readFileSync(SW_TEMPLATE, 'utf8').replace(/\/\*lasso-precache\*\/ \{[^\n]*\}/, `/*lasso-precache*/ ${JSON.stringify(precache)}`);
  fs.writeFileSync(path.join(dir, 'sw.js'), sw);

  await compressAll(dir, [...files, 'sw.js']);
  return build;
}

async function compressAll(dir, files) {
  await Promise.all(
    files
      .filter((f) => COMPRESSIBLE.has(path.extname(f).toLowerCase()))
      .map(async (f) => {
        const file = path.join(dir, f);
        const bytes = fs.readFileSync(file);
        const [gz, br] = await Promise.all([
          gzip(bytes, { level: 9 }),
          brotli(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
        ]);
        // A copy no smaller than the file is not worth a header.
        for (const [suffix, data] of [['.gz', gz], ['.br', br]]) {
          if (data.length < bytes.length) fs.writeFileSync(file + suffix, data);
          else fs.rmSync(file + suffix, { force: true });
        }
      }),
  );
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2];
  if (!dir) {
    console.error('usage: postbuild.mjs DIR');
    process.exit(2);
  }
  finishBuild(dir).then(
    (build) => console.log(`postbuild: version ${build.version}`),
    (error) => {
      console.error(`postbuild: ${error.message}`);
      process.exit(1);
    },
  );
}
