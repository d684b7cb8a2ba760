// A small static server for the built client (no dependencies): the right types for .wasm and
// .mjs, index.html for folders, nothing outside the root. Used by `make play` and the browser test.
// A file with a .br or .gz copy beside it (the build writes them) is sent as the best copy the
// browser accepts, with Content-Encoding and Vary: Accept-Encoding. Hashed files (assets/) are
// cached for good; the rest (index.html, sw.js, the manifest, icons) is checked every time,
// against an ETag, so an update shows on the next visit.
//   node web/scripts/serve.mjs [--root DIR] [--host ADDR] [--port N] [--lan]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// The encodings the browser takes, best first among those we have copies for.
const ENCODINGS = [
  ['br', '.br'],
  ['gzip', '.gz'],
];

/** The codings an Accept-Encoding header allows ("br;q=0" refuses br; "*" allows the rest). */
export function acceptedEncodings(header) {
  const q = new Map();
  for (const part of String(header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const weight = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    q.set(name, weight ? Number(weight.slice(2)) : 1);
  }
  return ENCODINGS.filter(([name]) => (q.has(name) ? q.get(name) > 0 : (q.get('*') ?? 0) > 0)).map(([name]) => name);
}

/** Serves `root`; resolves once listening. Port 0 picks a free one. */
export function startServer({ root, host = '127.0.0.1', port = 8080, log = false }) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url ?? '/', 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end('bad request');
      return;
    }
    let file = path.resolve(base, '.' + pathname);
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end('forbidden');
      return;
    }
    fs.stat(file, (error, stat) => {
      if (!error && stat.isDirectory()) {
        file = path.join(file, 'index.html');
      }
      fs.stat(file, (error2, stat2) => {
        if (error2 || !stat2.isFile()) {
          if (log) console.log(`404 ${request.method} ${pathname}`);
          response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
          return;
        }
        const hashed = pathname.startsWith('/assets/');
        const type = TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
        // The best copy the browser accepts; the file itself when there is none.
        let sent = file;
        let size = stat2.size;
        let encoding = null;
        const accepted = acceptedEncodings(request.headers['accept-encoding']);
        for (const [name, suffix] of ENCODINGS) {
          if (!accepted.includes(name)) continue;
          try {
            const copy = fs.statSync(file + suffix);
            if (!copy.isFile() || copy.mtimeMs + 1000 < stat2.mtimeMs) continue; // older than the file: stale
            sent = file + suffix;
            size = copy.size;
            encoding = name;
            break;
          } catch {
            // no such copy
          }
        }
        const hasCopies = ENCODINGS.some(([, suffix]) => fs.existsSync(file + suffix));
        const etag = `"${stat2.size.toString(36)}-${Math.floor(stat2.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
        const headers = {
          'Content-Type': type,
          'Cache-Control': hashed ? 'public, max-age=31536000, immutable' : 'no-cache',
          ETag: etag,
        };
        if (hasCopies) headers.Vary = 'Accept-Encoding';
        if (encoding) headers['Content-Encoding'] = encoding;
        const match = request.headers['if-none-match'];
        if (match && match.split(',').some((tag) => tag.trim().replace(/^W\//, '') === etag)) {
          response.writeHead(304, headers).end();
          return;
        }
        headers['Content-Length'] = size;
        response.writeHead(200, headers);
        if (request.method === 'HEAD') {
          response.end();
          return;
        }
        fs.createReadStream(sent).pipe(response);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      resolve({ server, port: address.port, url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${address.port}/` });
    });
  });
}

function lanAddresses() {
  const out = [];
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list ?? []) if (a.family === 'IPv4' && !a.internal) out.push(a.address);
  return out;
}

async function main(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const options = { root: path.resolve(here, '../../build/web'), host: '127.0.0.1', port: 8080, log: true };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--root') options.root = argv[++i];
    else if (arg === '--host') options.host = argv[++i];
    else if (arg === '--port') options.port = Number(argv[++i]);
    else if (arg === '--lan') options.host = '0.0.0.0';
    else {
      console.error(`serve: unknown argument ${arg}\nusage: serve.mjs [--root DIR] [--host ADDR] [--port N] [--lan]`);
      process.exit(2);
    }
  }
  if (!fs.existsSync(path.join(options.root, 'index.html'))) {
    console.error(`serve: ${options.root}/index.html not found; build the client first (make play does)`);
    process.exit(1);
  }
  const { url, port } = await startServer(options);
  console.log(`Lasso Ranch is served at ${url}`);
  if (options.host === '0.0.0.0') {
    for (const address of lanAddresses()) console.log(`  on your network: http://${address}:${port}/`);
  }
  console.log('Press Ctrl+C to stop.');
  const stop = () => process.exit(0);
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).catch((error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
}
