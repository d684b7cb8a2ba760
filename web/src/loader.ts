// Loading the module. In the built page the bootstrap in index.html has fetched and compiled the
// .wasm (counting its bytes for the bar) while the script downloaded: the factory instantiates
// that. Elsewhere (the dev server) the .wasm is fetched here with progress, then handed over.
import createLassoModule, { type LassoModule } from '@module/lasso.mjs';
import wasmUrl from '@module/lasso.wasm?url';

export type Progress = (loaded: number, total: number) => void;

export async function fetchWithProgress(url: string, onProgress: Progress): Promise<ArrayBuffer> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`could not load ${url}: HTTP ${response.status}`);
  // Without a length (a compressing server) the bar shows bytes only.
  const total = Number(response.headers.get('Content-Length') ?? 0);
  if (!response.body) {
    const whole = await response.arrayBuffer();
    onProgress(whole.byteLength, whole.byteLength);
    return whole;
  }
  const reader = response.body.getReader();
  const chunks: Uint8Array[] = [];
  let loaded = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    loaded += value.byteLength;
    onProgress(loaded, total);
  }
  const bytes = new Uint8Array(loaded);
  let offset = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, offset);
    offset += chunk.byteLength;
  }
  return bytes.buffer;
}

interface Boot {
  wasm: Promise<WebAssembly.Module> | null;
}

export async function loadModule(onProgress: Progress): Promise<LassoModule> {
  const boot = (window as unknown as { lassoBoot?: Boot }).lassoBoot;
  if (boot?.wasm) {
    performance.mark('lasso:script-run'); // the bundle has been evaluated up to the game's start
    const compiled = await boot.wasm;
    let fail: (error: unknown) => void = () => {};
    const failed = new Promise<never>((_, reject) => (fail = reject));
    return Promise.race([
      createLassoModule({
        instantiateWasm: (imports, done) => {
          WebAssembly.instantiate(compiled, imports).then((instance) => {
            performance.mark('lasso:wasm-instantiated');
            done(instance, compiled);
          }, fail);
          return {};
        },
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
      }),
      failed,
    ]);
  }
  const wasmBinary = await fetchWithProgress(wasmUrl, onProgress);
  return createLassoModule({
    wasmBinary,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  });
}

// A C++ exception arrives as a number (the thrown object's address); anything else is JS.
export function describeError(module: LassoModule | undefined, error: unknown): string {
  if (typeof error === 'number' && module) {
    try {
      return module.exceptionMessage(error);
    } catch {
      return `C++ exception at ${error}`;
    }
  }
  if (error instanceof Error) return error.stack ?? `${error.name}: ${error.message}`;
  return String(error);
}
