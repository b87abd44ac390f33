// Measures the browser build as a phone's first visit sees it: what the files weigh raw and
// gzipped, the bytes a first visit transfers (the service worker's copies included), when the
// first menu frame is drawn, and what a frame costs on each screen; then a first and a second
// visit with the CPU 4x slower. Figures, not a test.
// Usage: node scripts/web/measure.mjs [SITE_DIR] [VISITS]   (tests/web's playwright-core)
import { spawn } from 'node:child_process';
import { accessSync, constants, readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { chromium } = createRequire(join(root, 'tests', 'web', 'package.json'))('playwright-core');
const site = process.argv[2] || join(root, 'build-web', 'site');
const visits = Number(process.argv[3] || 5);
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const phone = { viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const kb = (n) => (n / 1024).toFixed(1) + ' KB';

console.log('| file | bytes | gzipped |\n|---|---|---|');
for (const name of readdirSync(site).sort()) {
  const data = readFileSync(join(site, name));
  console.log(`| ${name} | ${kb(data.length)} | ${kb(gzipSync(data, { level: 9 }).length)} |`);
}

let served = 0;
const server = spawn(process.execPath, [join(root, 'scripts', 'web', 'serve.mjs'), site, '0'],
  { env: { ...process.env, KICKABOUT_SERVE_LOG: '1' }, stdio: ['ignore', 'pipe', 'pipe'] });
server.stderr.on('data', (d) => { for (const m of String(d).matchAll(/served \S+ (\d+)/g)) served += Number(m[1]); });
const url = await new Promise((ok) => server.stdout.on('data', (d) => { const m = /http:\/\/\S+/.exec(String(d)); if (m) ok(m[0]); }));
const chromiumPath = (process.env.PATH || '').split(delimiter).map((d) => join(d, 'chromium')).find((p) => {
  try { accessSync(p, constants.X_OK); return true; } catch { return false; }
});
const browser = await chromium.launch({ executablePath: chromiumPath, args });
const query = (page, line) => page.evaluate((l) => JSON.parse(Module.ccall('kickabout_query', 'string', ['string'], [l])), line);
async function until(page, line, check) {
  for (let i = 0; i < 300; ++i) { try { const a = await query(page, line); if (check(a)) return a; } catch { /* not yet */ } await page.waitForTimeout(100); }
  throw new Error('never: ' + line);
}

const firsts = [];
for (let v = 0; v < visits; ++v) {
  const context = await browser.newContext(phone);  // a fresh profile: nothing cached
  const page = await context.newPage();
  served = 0;
  await page.goto(url);
  const f = await until(page, 'frame', (a) => a.draws > 0);
  firsts.push(f.firstFrameMs);
  if (v === 0) {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(2000);
    console.log(`\nfirst visit transferred: ${kb(served)} (page and service worker, gzip)`);
    // The last 120 frames right after the screen came (its pictures painted), then later on.
    const frame = async (screen) => {
      await page.waitForTimeout(1500);
      const a = await query(page, 'frame');
      await page.waitForTimeout(3000);
      const b = await query(page, 'frame');
      console.log(`| ${screen} | ${a.workMaxMs.toFixed(1)} ms | ${b.workMeanMs.toFixed(2)} ms | ${b.workMaxMs.toFixed(2)} ms |`);
    };
    console.log('\n| screen (1830 x 824 pixels) | first frames, max | then: mean | then: max |\n|---|---|---|---|');
    await until(page, 'get panelLoading', (o) => o.active === false);    // the opening is over
    await until(page, 'get panelTransition', (o) => o.active === false);
    await frame('Menu');
    const tap = async (name) => {
      const b = await until(page, `box ${name}`, (r) => r.w > 0);
      await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
    };
    await tap('ButtonExhibition');
    await until(page, 'scene', (s) => s.scene === 'Exhibition');
    await frame('Exhibition');
    await tap('ButtonNext');
    await until(page, 'scene', (s) => s.scene === 'Game');
    await frame('Game');
  }
  await context.close();
}
firsts.sort((a, b) => a - b);
console.log(`\nfirst menu frame drawn, ms after navigation (${visits} fresh visits): ` +
  `median ${firsts[Math.floor(firsts.length / 2)].toFixed(0)}, range ${firsts[0].toFixed(0)}-${firsts[firsts.length - 1].toFixed(0)}`);

// A second visit on a phone-speed core: the profile of a first visit that played the opening
// through to the menu (its pictures kept), then the page again with the CPU 4x slower (as
// Lighthouse's mobile figures take a phone), each from a fresh profile. Beside it the first
// visit at the same throttling, and how many pictures each painted and read from the cache.
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const throttled = { first: [], second: [], painted: [], loaded: [], firstPainted: [] };
for (let v = 0; v < visits; ++v) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.goto(url);
  const f = await until(page, 'frame', (a) => a.draws > 0);
  throttled.first.push(f.firstFrameMs);
  throttled.firstPainted.push(f.painted);
  await until(page, 'get panelTransition', (o) => o.active === false);  // the menu is up
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(3000);  // the new pictures reach IndexedDB two seconds after the last
  await page.reload();
  const s = await until(page, 'frame', (a) => a.draws > 0);
  throttled.second.push(s.firstFrameMs);
  throttled.painted.push(s.painted);
  throttled.loaded.push(s.loaded);
  await context.close();
}
console.log(`\nat 4x CPU throttling (${visits} profiles, medians): first visit's first menu frame ` +
  `${median(throttled.first).toFixed(0)} ms (${median(throttled.firstPainted)} pictures painted); second visit's ` +
  `${median(throttled.second).toFixed(0)} ms (${median(throttled.painted)} painted, ${median(throttled.loaded)} from the cache)`);
await browser.close();
server.kill();
