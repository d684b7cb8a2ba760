// Builds the client into build/web. `@module/` points at the wasm module CMake writes
// (build/wasm/web/lasso.mjs + lasso.wasm); LASSO_MODULE_DIR overrides it.
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { defineConfig } from 'vite';
import { finishBuild } from './scripts/postbuild.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..');
const moduleDir = path.resolve(process.env.LASSO_MODULE_DIR ?? path.join(repo, 'build/wasm/web'));
const outDir = path.resolve(process.env.LASSO_WEB_OUT ?? path.join(repo, 'build/web'));

// After the bundle is written: the bootstrap's sizes, the version, sw.js, the .gz/.br copies.
const finish = {
  name: 'lasso-finish-build',
  apply: 'build',
  closeBundle: { sequential: true, order: 'post', handler: () => finishBuild(outDir).then(() => undefined) },
};

export default defineConfig({
  root: here,
  base: './', // relative URLs: the page works from any folder a server puts it in
  resolve: { alias: { '@module': moduleDir } },
  plugins: [finish],
  build: {
    outDir,
    emptyOutDir: true,
    target: 'es2022',
    chunkSizeWarningLimit: 1024, // three.js alone is about 700 kB before compression
  },
  server: { fs: { allow: [here, moduleDir] } },
});
