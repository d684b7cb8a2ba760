// A small static server for the built client (no dependencies): the right types for .wasm and
// .mjs, index.html for folders, nothing outside the root. Used by `make play` and the browser test.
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
};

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
        response.writeHead(200, {
          'Content-Type': TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
          'Content-Length': stat2.size,
          'Cache-Control': hashed ? 'public, max-age=31536000, immutable' : 'no-cache',
        });
        if (request.method === 'HEAD') {
          response.end();
          return;
        }
        fs.createReadStream(file).pipe(response);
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
