// Lays out the page from the freshly linked module and the shell's files:
// - kickabout.wasm: the linked module through binaryen's wasm-opt (the passes that pay, below);
// - kickabout.js: the module's loader minified with terser (Debian's node-terser);
// - the shell's files, index.html told the build and the module's size (its loading bar);
// - sw.js, the service worker, naming every file and the build's fingerprint;
// - beside every file worth it, .br (Debian's brotli, best) and .gz (gzip -9), so a static host
//   sends them as they are (docs/web.md).
// What did not change since the last run is not done again (the module's digest, each file's).
// Usage: node site.mjs MODULE_DIR SHELL_DIR SITE_DIR
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync,
  writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [moduleDir, shell, site] = process.argv.slice(2);
mkdirSync(site, { recursive: true });
const digest = (data) => createHash('sha256').update(data).digest('hex').slice(0, 16);
const stampFile = join(site, '.stamps.json');
const stamps = existsSync(stampFile) ? JSON.parse(readFileSync(stampFile, 'utf8')) : {};
const writeIfChanged = (file, data) => {
  if (!existsSync(file) || !readFileSync(file).equals(Buffer.from(data))) writeFileSync(file, data);
};

// After Emscripten's own optimisation at the link: binaryen's size passes once more, without
// the producers' names (docs/web.md has what each took off).
const wasmOpt = ['-Oz', '--strip-producers', '--enable-exception-handling', '--enable-sign-ext',
  '--enable-mutable-globals'];

const wasmIn = join(moduleDir, 'kickabout.wasm');
const jsIn = join(moduleDir, 'kickabout.js');
const moduleDigest = digest(Buffer.concat([readFileSync(wasmIn), readFileSync(jsIn), Buffer.from(wasmOpt.join(' '))]));
if (stamps.module !== moduleDigest || !existsSync(join(site, 'kickabout.wasm')) || !existsSync(join(site, 'kickabout.js'))) {
  execFileSync('wasm-opt', [...wasmOpt, wasmIn, '-o', join(site, 'kickabout.wasm.new')], { stdio: 'inherit' });
  renameSync(join(site, 'kickabout.wasm.new'), join(site, 'kickabout.wasm'));
  const require = createRequire(import.meta.url);  // NODE_PATH names Debian's /usr/share/nodejs
  const { minify } = require('terser');
  // Its own top-level names too (and the unused ones go): outside it only the page's script
  // and the tests reach in, and only through Module.
  const min = await minify(readFileSync(jsIn, 'utf8'),
    { compress: { passes: 2 }, mangle: { reserved: ['Module'] }, toplevel: true, ecma: 2017 });
  writeFileSync(join(site, 'kickabout.js'), min.code);
  stamps.module = moduleDigest;
}

const wasmSize = statSync(join(site, 'kickabout.wasm')).size;
for (const name of readdirSync(shell)) {
  if (name === 'sw.js' || name === 'index.html') continue;
  writeIfChanged(join(site, name), readFileSync(join(shell, name)));
}
// The fingerprint of everything the page is made of; index.html carries it and the module's
// size, sw.js carries it too, so a new build is a new worker. config.json is the host's (where
// the relay is): not part of the build, never kept offline.
const pageFiles = () => readdirSync(site).filter((n) => !n.startsWith('.') && !/\.(br|gz)$/.test(n) &&
  !['sw.js', 'index.html', 'build.txt', 'config.json'].includes(n) && statSync(join(site, n)).isFile()).sort();
const hash = createHash('sha256');
for (const name of pageFiles()) hash.update(name).update(readFileSync(join(site, name)));
hash.update(readFileSync(join(shell, 'index.html'))).update(readFileSync(join(shell, 'sw.js')));
const build = hash.digest('hex').slice(0, 16);
writeIfChanged(join(site, 'index.html'), readFileSync(join(shell, 'index.html'), 'utf8')
  .replaceAll('@BUILD@', build).replaceAll('@WASM_BYTES@', String(wasmSize)));
// The big icons are the home screen's: the browser fetches one when it installs the app and
// the launcher keeps it, so the page needs only the small one offline. The relay's client
// (relay.js) serves online play only, which needs the network anyway: it is fetched the first
// time a room is opened, not with every first visit.
const offline = pageFiles().filter((n) => !/^icon-(maskable-)?512/.test(n) && n !== 'relay.js');
const list = ['./', ...offline].map((n) => JSON.stringify(n)).join(', ');
writeIfChanged(join(site, 'sw.js'), readFileSync(join(shell, 'sw.js'), 'utf8').replace('@BUILD@', build).replace('@FILES@', list));
writeIfChanged(join(site, 'build.txt'), build + '\n');

// Precompressed copies of every file that shrinks (not the PNGs): made once per content.
let made = 0;
for (const name of readdirSync(site)) {
  const file = join(site, name);
  if (name.startsWith('.') || /\.(br|gz|png)$/.test(name) || !statSync(file).isFile()) continue;
  const data = readFileSync(file);
  const d = digest(data);
  if (data.length < 1024) {
    for (const ext of ['.br', '.gz']) rmSync(file + ext, { force: true });
    continue;
  }
  if (stamps[name] === d && existsSync(file + '.br') && existsSync(file + '.gz')) continue;
  execFileSync('brotli', ['--best', '--force', '--output=' + file + '.br', file]);
  writeFileSync(file + '.gz', gzipSync(data, { level: 9 }));
  stamps[name] = d;
  ++made;
}
writeFileSync(stampFile, JSON.stringify(stamps, null, 1));
console.log(`site: ${pageFiles().length + 3} files, build ${build}, module ${(wasmSize / 1024).toFixed(0)} KB` +
  (made ? `, ${made} compressed anew` : ''));
// Shell files no longer in the shell (a renamed file) would linger: the site holds only what
// this run wrote or the link made.
for (const name of readdirSync(site)) {
  const base = name.replace(/\.(br|gz)$/, '');
  const known = ['kickabout.wasm', 'kickabout.js', 'relay.js', 'sw.js', 'index.html', 'build.txt'].includes(base) ||
    existsSync(join(shell, base));
  if (!name.startsWith('.') && !known) rmSync(join(site, name), { force: true });
}
