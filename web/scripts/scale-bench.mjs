// The game frame at scale in wasm under node, the same scenes as the native bench/ScaleBench.cpp:
// the wild-hunt ground with 10, 100, 300 and 1000 animals and the hunter circling among them, and
// the busiest ranch (all pastures full). Each scene's frame is the game's frame and the render
// snapshot build (ScaleScene.frame()); prints the median and worst of 600 frames per scene.
// A throwaway scene runs first so that the engine has compiled the module's hot code with its
// optimizing tier: the measured scenes then run exactly the frames the native bench runs.
//   node web/scripts/scale-bench.mjs [--module build/wasm/web] [--frames 600] [--animals 10,100,300,1000] [--busy 1]
//                                    [--warmup 600]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = { module: path.resolve(here, '../../build/wasm/web'), frames: 600, animals: '10,100,300,1000', busy: 1, warmup: 600 };
for (let i = 2; i < process.argv.length; ++i) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options)) throw new Error(`unknown argument ${process.argv[i]}`);
  const value = process.argv[++i];
  options[key] = key === 'module' ? path.resolve(value) : key === 'animals' ? value : Number(value);
}

const { default: createLassoModule } = await import(pathToFileURL(path.join(options.module, 'lasso.mjs')).href);
const wasmBinary = fs.readFileSync(path.join(options.module, 'lasso.wasm'));
const module = await createLassoModule({ wasmBinary, printErr: () => {} });  // no localStorage here: memory store

{
  const warm = new module.ScaleScene(300);
  for (let i = 0; i < options.warmup; ++i) warm.frame();
  warm.delete();
}

function measure(name, animals) {
  const scene = new module.ScaleScene(animals);
  const micros = [];
  for (let i = 0; i < options.frames; ++i) {
    const start = process.hrtime.bigint();
    scene.frame();
    micros.push(Number(process.hrtime.bigint() - start) / 1e3);
  }
  micros.sort((a, b) => a - b);
  console.log(`node wasm: ${name.padEnd(22)} ${String(scene.animals()).padStart(5)} animals ` +
    `${String(scene.objects()).padStart(5)} objects: median ${micros[micros.length >> 1].toFixed(1)} µs, ` +
    `worst ${micros[micros.length - 1].toFixed(1)} µs (${options.frames} frames)`);
  scene.delete();
}

for (const count of options.animals.split(',').filter(Boolean).map(Number)) measure(`wild hunt ${count}`, count);
if (options.busy) measure('busiest ranch', 0);
