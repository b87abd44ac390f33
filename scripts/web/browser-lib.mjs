// What the browser test, the measuring script and the screenshots share: Debian's Chromium found
// on PATH and started as a phone's browser would run it, the page served by serve.mjs on a free
// port of 127.0.0.1, and the page's read-only query (kickabout_query).
import { spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import { createRequire } from 'node:module';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const { chromium } = createRequire(join(root, 'tests', 'web', 'package.json'))('playwright-core');

// A landscape phone: 915 x 412 CSS pixels, touch, a pixel ratio of 2 (the game draws at most 2).
export const phone = { viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

export function findChromium() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try { accessSync(join(dir, name), constants.X_OK); return join(dir, name); } catch { /* next */ }
    }
  }
  throw new Error('no chromium on PATH: run scripts/web/deps.sh');
}

// Composited on the GPU as a phone's browser is (SwiftShader stands in for the GPU). With
// --disable-gpu Chromium would read the WebGL canvas back to the CPU every frame, which no phone
// does. Nothing reaches the network but the page's own server.
export const chromiumArgs = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required'];
// Chromium refuses to run as root without it.
if (process.getuid && process.getuid() === 0) chromiumArgs.push('--no-sandbox');

// Starts serve.mjs on a free port of 127.0.0.1; resolves to { url, child, stop }. onLine gets
// each line the server writes to its standard error (with KICKABOUT_SERVE_LOG: one per file).
export async function serve(site, { onLine, env } = {}) {
  const child = spawn(process.execPath, [join(root, 'scripts', 'web', 'serve.mjs'), site, '0'], {
    env: { ...process.env, ...(env || {}) }, stdio: ['ignore', 'pipe', onLine ? 'pipe' : 'inherit'] });
  if (onLine) {
    let rest = '';
    child.stderr.on('data', (d) => {
      const lines = (rest + d).split('\n');
      rest = lines.pop();
      for (const l of lines) onLine(l);
    });
  }
  const url = await new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => { const m = /http:\/\/\S+/.exec(String(d)); if (m) resolve(m[0]); });
    child.on('exit', (code) => reject(new Error('server ended: ' + code)));
  });
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) { resolve(); return; }
    child.once('exit', () => resolve());
    process.kill(child.pid);
  });
  return { url, child, stop };
}

// The page's answer to one read-only automation line, as an object.
export async function query(page, line, frame) {
  const text = await (frame || page).evaluate((l) => Module.ccall('kickabout_query', 'string', ['string'], [l]), line);
  return JSON.parse(text.trim().split('\n').pop());
}

// Polls the query until check(answer) holds; throws with the last answer after `seconds`.
export async function until(page, line, check, seconds = 20, frame) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try { last = await query(page, line, frame); if (check(last)) return last; } catch (e) { last = String(e); }
    await page.waitForTimeout(50);
  }
  throw new Error(`${page.label ? page.label + ': ' : ''}"${line}" never matched; last answer: ${JSON.stringify(last)}`);
}

// The centre of a drawn button in page pixels (of `frame` inside the page, if given).
export async function centre(page, name, frame) {
  const b = await until(page, `box ${name}`, (r) => r.w > 0, 15, frame);
  const owner = frame || page;
  const c = await owner.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top]; });
  let x = c[0] + b.x + b.w / 2, y = c[1] + b.y + b.h / 2;
  if (frame) {
    const box = await (await frame.frameElement()).boundingBox();
    x += box.x; y += box.y;
  }
  return { x, y, w: b.w, h: b.h };
}

// A tap on a drawn button, through the browser's touch input.
export async function tap(page, name, frame) {
  const p = await centre(page, name, frame);
  await page.touchscreen.tap(p.x, p.y);
}
