// The module's per-frame cost under node, for comparison with the native benchmark
// (bench/SnapshotBench.cpp, BM_FrameAndSnapshot): frame(1/60) + snapshot() on the ranch with N
// probe models.   node web/scripts/frame-bench.mjs [--module build/wasm/web] [--probes 200] [--frames 3000]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = { module: path.resolve(here, '../../build/wasm/web'), probes: 200, frames: 3000 };
for (let i = 2; i < process.argv.length; ++i) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options)) throw new Error(`unknown argument ${process.argv[i]}`);
  options[key] = key === 'module' ? path.resolve(process.argv[++i]) : Number(process.argv[++i]);
}

const { default: createLassoModule } = await import(pathToFileURL(path.join(options.module, 'lasso.mjs')).href);
const wasmBinary = fs.readFileSync(path.join(options.module, 'lasso.wasm'));
const module = await createLassoModule({ wasmBinary, printErr: () => {} });  // no localStorage here: memory store
const game = new module.Game(1170, 2532, 1);
game.frame(1 / 60);  // the boot scene hands over to the ranch
game.spawnProbes(options.probes);

let models = 0;
let changeFrames = 0;
const run = (frames) => {
  for (let i = 0; i < frames; ++i) {
    game.frame(1 / 60);
    const changes = game.snapshot();
    if (changes) {
      ++changeFrames;
      models += (JSON.parse(changes).models ?? []).length;
    }
    game.snapshotFloats();
    game.snapshotIds();
  }
};
run(Math.min(300, options.frames));  // warm up: the first snapshot names every model
models = 0;
changeFrames = 0;
const start = process.hrtime.bigint();
run(options.frames);
const ms = Number(process.hrtime.bigint() - start) / 1e6 / options.frames;
const objects = game.snapshotFloats()[0];
console.log(`node wasm: frame + snapshot with ${objects} objects: ${(ms * 1000).toFixed(1)} µs per frame ` +
  `(mean of ${options.frames}; after warm-up ${changeFrames} frames had changes, with ${models} model names)`);
game.delete();
