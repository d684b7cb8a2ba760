// The module's per-frame cost under node, for comparison with the native benchmark
// (bench/SnapshotBench.cpp, BM_FrameAndSnapshot): frame(1/60) + snapshot() on the ranch with N
// probe models, the median of batches of 100 frames.   node web/scripts/frame-bench.mjs [--module build/wasm/web] [--probes 200] [--frames 3000]
// With --busy N (1 to 8) it times the game's frame alone (no snapshot) on the busiest market
// instead, as bench/TradeBench.cpp does natively: the first N pastures unlocked and full, 90 s
// of game time to fill them with customers, then the median and worst of 600 frames.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = { module: path.resolve(here, '../../build/wasm/web'), probes: 200, frames: 3000, busy: 0 };
for (let i = 2; i < process.argv.length; ++i) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options)) throw new Error(`unknown argument ${process.argv[i]}`);
  options[key] = key === 'module' ? path.resolve(process.argv[++i]) : Number(process.argv[++i]);
}

const { default: createLassoModule } = await import(pathToFileURL(path.join(options.module, 'lasso.mjs')).href);
const wasmBinary = fs.readFileSync(path.join(options.module, 'lasso.wasm'));
const module = await createLassoModule({ wasmBinary, printErr: () => {} });  // no localStorage here: memory store
if (options.busy > 0) {
  busyMarket(options.busy);
  process.exit(0);
}
const game = new module.Game(1170, 2532, 1);
game.frame(1 / 60);  // the boot scene hands over to the ranch
game.spawnProbes(options.probes);

let models = 0;
let changeFrames = 0;
// The changes are kept as they come and counted after each batch: reading them is the bench's own
// bookkeeping, not the module's frame (the native bench does not parse them either).
const kept = [];
const run = (frames) => {
  for (let i = 0; i < frames; ++i) {
    game.frame(1 / 60);
    const changes = game.snapshot();
    if (changes) kept.push(changes);
    game.snapshotFloats();
    game.snapshotIds();
  }
};
const count = () => {
  for (const changes of kept) {
    ++changeFrames;
    models += (JSON.parse(changes).models ?? []).length;
  }
  kept.length = 0;
};
// Warm up: the first snapshot names every model, and the engine first runs the module from its
// quick baseline compile; the optimised code takes over function by function in the background
// over the first seconds. Two seconds of frames reach the steady state a page plays in.
run(Math.min(300, options.frames));
for (const until = Date.now() + 2000; Date.now() < until; ) run(100), count();
models = 0;
changeFrames = 0;
// Batches of 100 frames, and the median batch: on a busy machine the mean takes in every stall.
// The processor time beside it is the steadier figure while other work shares the machine.
const batches = [];
const cpu = [];
for (let done = 0; done < options.frames; done += 100) {
  const frames = Math.min(100, options.frames - done);
  const start = process.hrtime.bigint();
  const used = process.cpuUsage();
  run(frames);
  batches.push(Number(process.hrtime.bigint() - start) / 1e3 / frames);
  const spent = process.cpuUsage(used);
  cpu.push((spent.user + spent.system) / frames);
  count();
}
batches.sort((a, b) => a - b);
cpu.sort((a, b) => a - b);
const objects = game.snapshotFloats()[0];
console.log(`node wasm: frame + snapshot with ${objects} objects: ${batches[batches.length >> 1].toFixed(1)} µs per frame ` +
  `(median of ${batches.length} batches of up to 100 frames, best ${batches[0].toFixed(1)}; processor ${cpu[cpu.length >> 1].toFixed(1)} µs; ` +
  `after warm-up ${changeFrames} frames had changes, with ${models} model names)`);
game.delete();

// The busiest market with n pastures: the store keys come from a first game's own "keys" reply.
function busyMarket(n) {
  const probe = new module.Game(1170, 2532, 1);
  probe.frame(1 / 60);
  const keys = JSON.parse(probe.keysJson());
  const state = JSON.parse(probe.stateJson());
  probe.delete();
  const game = new module.Game(1170, 2532, 1);
  for (const p of keys.pastures.slice(0, n)) {
    game.setStoreInt(p.unlocked, 1);
    game.setStoreInt(p.count, state.pastures[p.index].capacity);
  }
  game.setStoreInt(keys.level, n + 1);
  game.setStoreInt('#SAVE_KEY#_MainTutorialStep', 10);  // the tutorial is behind the player
  game.setStoreInt('#SAVE_KEY#_MainTutorialIsFinished', 0);
  for (let i = 0; i < 90 * 60; ++i) game.frame(1 / 60);
  const micros = [];
  for (let i = 0; i < 600; ++i) {
    const start = process.hrtime.bigint();
    game.frame(1 / 60);
    micros.push(Number(process.hrtime.bigint() - start) / 1e3);
  }
  micros.sort((a, b) => a - b);
  const customers = JSON.parse(game.stateJson()).customers?.length ?? 0;
  console.log(`node wasm: busy market with ${n} pastures, ${customers} customers: ` +
    `median ${micros[300].toFixed(1)} µs, worst ${micros[599].toFixed(1)} µs per frame (600 frames)`);
  game.delete();
}
