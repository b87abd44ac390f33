// Phone screenshots of the browser build (landscape, 2400 x 1080) for README.md: the menu,
// the exhibition set-up, a match and the portrait screen, taken in Debian's Chromium.
// Usage: node scripts/web/screenshots.mjs   (after scripts/web/build.sh)
import { spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import { createRequire } from 'node:module';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { chromium } = createRequire(join(root, 'tests', 'web', 'package.json'))('playwright-core');
const out = join(root, 'docs', 'screenshots');
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const chromiumPath = (process.env.PATH || '').split(delimiter).map((d) => join(d, 'chromium')).find((p) => {
  try { accessSync(p, constants.X_OK); return true; } catch { return false; }
});

const server = spawn(process.execPath, [join(root, 'scripts', 'web', 'serve.mjs'), join(root, 'build-web', 'site'), '0'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((ok) => server.stdout.on('data', (d) => { const m = /http:\/\/\S+/.exec(String(d)); if (m) ok(m[0]); }));
const browser = await chromium.launch({ executablePath: chromiumPath, args });
// 960 x 432 at a pixel ratio of 2.5: a 2400 x 1080 phone (the game draws at a ratio of 2).
const context = await browser.newContext({ viewport: { width: 960, height: 432 }, hasTouch: true, isMobile: true,
  deviceScaleFactor: 2.5 });
const page = await context.newPage();
const query = (line) => page.evaluate((l) => JSON.parse(Module.ccall('kickabout_query', 'string', ['string'], [l])), line);
async function until(line, check) {
  for (let i = 0; i < 300; ++i) { try { const a = await query(line); if (check(a)) return a; } catch { /* not yet */ } await page.waitForTimeout(100); }
  throw new Error('never: ' + line);
}
async function tap(name) {
  const b = await until(`box ${name}`, (r) => r.w > 0);
  await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
}
async function shot(name) {
  await page.waitForTimeout(700);
  await page.screenshot({ path: join(out, name) });
  console.log('wrote docs/screenshots/' + name);
}

await page.goto(url);
await until('get panelLoading', (o) => o.active === false);
await until('get panelTransition', (o) => o.active === false);
await shot('web-menu-2400x1080.png');
await tap('ButtonExhibition');
await until('scene', (s) => s.scene === 'Exhibition');
await shot('web-exhibition-2400x1080.png');
await tap('ButtonNext');
await until('scene', (s) => s.scene === 'Game');
await until('get txt_MatchTime', (o) => Number(o.text) <= 86);
await shot('web-match-2400x1080.png');
await page.setViewportSize({ width: 432, height: 960 });
await shot('web-portrait-1080x2400.png');
await browser.close();
server.kill();
