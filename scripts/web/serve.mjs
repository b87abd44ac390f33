// Serves the built page on 127.0.0.1 as a static host should: the right types (WebAssembly
// needs its own for streaming compilation), the precompressed copy beside a file (.br, else
// .gz) for a browser that accepts it, sent as it is with its Content-Encoding, and no caching
// of names that stay the same, so a new build is seen on the next visit. A file without a
// compressed copy (an older build's) is gzipped here, once per change.
// Usage: node serve.mjs SITE_DIR [PORT]   (PORT 0: any free port; the address is printed)
// With KICKABOUT_RELAY=ws://HOST:PORT the page's config.json names that relay, and with
// KICKABOUT_MATCH_SECONDS=N a short online match clock (tests).
// KICKABOUT_SERVE_LOG=1 writes "served PATH BYTES ENCODING" to standard error for each answer.
import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const root = normalize(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8', '.data': 'application/octet-stream',
};
const zipped = new Map();  // path -> [mtime, gzip bytes]
const log = process.env.KICKABOUT_SERVE_LOG ? (line) => console.error(line) : () => {};

function statOf(file) {
  try { const s = statSync(file); return s.isFile() ? s : null; } catch { return null; }
}

// The body to send for a file and what encodes it: the .br or .gz beside it when the browser
// takes that encoding (site.mjs makes them again whenever the file changes), else gzip made
// here for files worth it, else the file itself.
function body(file, stat, accepts) {
  for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    const s = accepts.includes(enc) && statOf(file + ext);
    if (s) return { data: readFileSync(file + ext), enc, stat: s };
  }
  if (accepts.includes('gzip') && stat.size > 512 && !/\.png$/.test(file)) {
    const cached = zipped.get(file);
    if (!cached || cached[0] !== stat.mtimeMs) zipped.set(file, [stat.mtimeMs, gzipSync(readFileSync(file), { level: 9 })]);
    return { data: zipped.get(file)[1], enc: 'gzip', stat };
  }
  return { data: readFileSync(file), enc: '', stat };
}

const server = createServer((req, res) => {
  let path;
  try { path = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch { res.writeHead(400).end(); return; }
  if (path.endsWith('/')) path += 'index.html';
  if (path === '/config.json' && process.env.KICKABOUT_RELAY) {
    res.writeHead(200, { 'Content-Type': types['.json'], 'Cache-Control': 'no-cache' });
    const config = { relay: process.env.KICKABOUT_RELAY };
    if (process.env.KICKABOUT_MATCH_SECONDS) config.matchSeconds = Number(process.env.KICKABOUT_MATCH_SECONDS);
    res.end(JSON.stringify(config));
    return;
  }
  const file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) { res.writeHead(403).end(); return; }
  const stat = statOf(file);
  if (!stat || /\.(br|gz)$/.test(file) && !types[extname(file)]) { res.writeHead(404).end('not found'); return; }
  const accepts = (req.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';')[0]);
  const b = body(file, stat, accepts);
  // Asked again on every visit, a file that has not changed costs a 304 and no body: the
  // service worker's copy of the build comes out of what the page has just fetched. Each
  // encoding is its own representation, with its own tag.
  const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${b.enc ? '-' + b.enc : ''}"`;
  const headers = {
    ETag: etag,
    'Cache-Control': 'no-cache',
    Vary: 'Accept-Encoding',
  };
  if (req.headers['if-none-match'] === etag) {
    res.writeHead(304, headers).end();
    log(`served ${path} 0 304`);
    return;
  }
  headers['Content-Type'] = types[extname(file)] || 'application/octet-stream';
  if (b.enc) headers['Content-Encoding'] = b.enc;
  headers['Content-Length'] = b.data.length;
  log(`served ${path} ${b.data.length} ${b.enc || 'identity'}`);
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : b.data);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Kickabout is served at http://127.0.0.1:${server.address().port}/`);
});
