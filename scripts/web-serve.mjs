// Serves a built page folder on the loopback interface with the headers the page's threads need:
// cross-origin isolation (COOP/COEP), without which the browser gives no SharedArrayBuffer.
//   node scripts/web-serve.mjs DIR [--port N]     (N = 0, the default 8080 taken or not, picks one)
// Prints "serving http://127.0.0.1:PORT/" once it listens. Only GET and HEAD; only regular files
// inside DIR (no "..", no link leading out of it).
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
};

function parseArguments(argv) {
  const options = { root: null, port: 8080 };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--port') {
      const port = Number(argv[++i]);
      if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error('--port: 0 to 65535');
      options.port = port;
    } else if (!options.root) {
      options.root = argv[i];
    } else {
      throw new Error(`unexpected argument ${argv[i]}`);
    }
  }
  if (!options.root) throw new Error('usage: web-serve.mjs DIR [--port N]');
  return options;
}

// The file a request names, or null when it names nothing servable.
export async function resolveRequest(root, url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (pathname.includes('\0')) return null;
  if (pathname.endsWith('/')) pathname += 'index.html';
  const wanted = path.resolve(root, '.' + path.posix.normalize(pathname));
  let real;
  try {
    real = await fs.realpath(wanted);
  } catch {
    return null;
  }
  if (real !== root && !real.startsWith(root + path.sep)) return null;
  const stat = await fs.stat(real).catch(() => null);
  return stat && stat.isFile() ? { file: real, size: stat.size } : null;
}

function send(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  response.end(text + '\n');
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const root = await fs.realpath(options.root);
  const server = createServer(async (request, response) => {
    response.setHeader('Cross-Origin-Opener-Policy', 'same-origin');
    response.setHeader('Cross-Origin-Embedder-Policy', 'require-corp');
    response.setHeader('Cross-Origin-Resource-Policy', 'same-origin');
    response.setHeader('X-Content-Type-Options', 'nosniff');
    response.setHeader('Cache-Control', 'no-cache');
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.setHeader('Allow', 'GET, HEAD');
      return send(response, 405, 'only GET and HEAD');
    }
    const found = await resolveRequest(root, request.url);
    if (!found) return send(response, 404, 'not found');
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(found.file)] ?? 'application/octet-stream',
      'Content-Length': found.size,
    });
    if (request.method === 'HEAD') return response.end();
    createReadStream(found.file).on('error', () => response.destroy()).pipe(response);
  });
  const listen = (port) =>
    new Promise((resolve, reject) => {
      server.once('error', reject);
      server.listen(port, '127.0.0.1', () => resolve());
    });
  try {
    await listen(options.port);
  } catch (error) {
    if (error.code !== 'EADDRINUSE' || options.port === 0) throw error;
    await listen(0);
  }
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  main().catch((error) => {
    console.error(`web-serve: ${error.message}`);
    process.exit(1);
  });
}
