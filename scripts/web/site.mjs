// Lays out the page beside the freshly linked module: the shell's files, and a service worker
// that names every file and carries the build's fingerprint, so a new build replaces the
// cached one on the next visit. Usage: node site.mjs SHELL_DIR SITE_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [shell, site] = process.argv.slice(2);
for (const name of readdirSync(shell)) {
  if (name !== 'sw.js') copyFileSync(join(shell, name), join(site, name));
}
// config.json is the host's (where the relay is): not part of the build, never kept offline.
const files = readdirSync(site)
  .filter((n) => !n.startsWith('.') && n !== 'sw.js' && !n.endsWith('.gz') && n !== 'config.json')
  .sort();
const hash = createHash('sha256');
for (const name of files) hash.update(name).update(readFileSync(join(site, name)));
const build = hash.digest('hex').slice(0, 16);
// The big icons are the home screen's: the browser fetches one when it installs the app and
// the launcher keeps it, so the page needs only the small one offline (a first visit weighs
// less by 180 KB of PNG).
// The relay's client (relay.js) serves online play only, which needs the network anyway: it is
// fetched the first time a room is opened, not with every first visit.
const offline = files.filter((n) => n !== 'index.html' && n !== 'build.txt' && n !== 'relay.js' &&
  !/^icon-(maskable-)?512/.test(n));
const list = ['./', ...offline].map((n) => JSON.stringify(n)).join(', ');
const worker = readFileSync(join(shell, 'sw.js'), 'utf8').replace('@BUILD@', build).replace('@FILES@', list);
writeFileSync(join(site, 'sw.js'), worker);
writeFileSync(join(site, 'build.txt'), build + '\n');
console.log(`site: ${files.length + 1} files, build ${build}`);
