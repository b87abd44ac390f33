// Serves the built page on 127.0.0.1 as a static host would: the right types (WebAssembly
// needs its own for streaming compilation), gzip for whoever accepts it, and no caching of the
// service worker's script, so a new build is seen on the next visit.
// Usage: node serve.mjs SITE_DIR [PORT]   (PORT 0: any free port; the address is printed)
// With KICKABOUT_RELAY=ws://HOST:PORT the page's config.json names that relay, and with
// KICKABOUT_MATCH_SECONDS=N a short online match clock (tests).
import { createServer } from 'node:http';
import { readdirSync, readFileSync, statSync } from 'node:fs';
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

// Compressed once per change of the file, the first time ahead of any request.
function gzipped(file, stat) {
  const cached = zipped.get(file);
  if (cached && cached[0] === stat.mtimeMs) return cached[1];
  const z = gzipSync(readFileSync(file), { level: 9 });
  zipped.set(file, [stat.mtimeMs, z]);
  return z;
}
for (const name of readdirSync(root)) {
  const file = join(root, name);
  const stat = statSync(file);
  if (stat.isFile() && stat.size > 512) gzipped(file, stat);
}

const server = createServer((req, res) => {
  let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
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
  let stat;
  try { stat = statSync(file); } catch { res.writeHead(404).end('not found'); return; }
  if (!stat.isFile()) { res.writeHead(404).end('not found'); return; }
  // Asked again on every visit, a file that has not changed costs a 304 and no body: the
  // service worker's copy of the build comes out of what the page has just fetched.
  const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
  if (req.headers['if-none-match'] === etag) {
    res.writeHead(304, { ETag: etag, 'Cache-Control': 'no-cache' }).end();
    if (process.env.KICKABOUT_SERVE_LOG) console.error(`served ${path} 0`);
    return;
  }
  const headers = {
    ETag: etag,
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    // Fixed names: every file is checked again on each visit (a 304 costs little).
    'Cache-Control': 'no-cache',
  };
  let body;
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && stat.size > 512) {
    body = gzipped(file, stat);
    headers['Content-Encoding'] = 'gzip';
    headers['Vary'] = 'Accept-Encoding';
  }
  body = body || readFileSync(file);
  headers['Content-Length'] = body.length;
  if (process.env.KICKABOUT_SERVE_LOG) console.error(`served ${path} ${body.length}`);
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Kickabout is served at http://127.0.0.1:${server.address().port}/`);
});
