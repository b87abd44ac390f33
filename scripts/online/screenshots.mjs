// The online screenshots of README.md, taken from two phone pages (2400 x 1080) playing each
// other through a relay on free ports of 127.0.0.1: the room screen of the host (code and link)
// and of the guest (the code typed), and the guest's view of the match.
//   node scripts/online/screenshots.mjs [OUT_DIR]   (after scripts/web/build.sh)
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { chromiumArgs, findChromium } = await import(join(root, 'tests', 'web', 'chromium.mjs'));
const out = process.argv[2] || join(root, 'docs', 'screenshots');
const site = join(root, 'build-web', 'site');
const phone = { viewport: { width: 1200, height: 540 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

const work = mkdtempSync(join(tmpdir(), 'kick-shots-'));
const log = join(work, 'relay.log');
const relay = spawn('nats-server', ['-c', join(root, 'scripts', 'online', 'nats.conf'), '-l', log],
  { env: { ...process.env, KICK_RELAY_PORT: '-1', KICK_RELAY_WS_PORT: '-1' }, stdio: 'ignore' });
let server, browser;
try {
  let ws;
  for (let i = 0; i < 500 && !ws; i++) {
    await new Promise((r) => setTimeout(r, 10));
    try { ws = /websocket clients on (ws:\/\/127\.0\.0\.1:\d+)/.exec(readFileSync(log, 'utf8'))?.[1]; } catch {}
  }
  server = spawn(process.execPath, [join(root, 'scripts', 'web', 'serve.mjs'), site, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, KICKABOUT_RELAY: ws, KICKABOUT_MATCH_SECONDS: '30' } });
  const url = await new Promise((resolve) => server.stdout.on('data', (d) => {
    const m = /http:\/\/\S+/.exec(String(d));
    if (m) resolve(m[0]);
  }));
  browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
  const open = async () => {
    const page = await (await browser.newContext(phone)).newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
    return page;
  };
  const query = async (page, line) => JSON.parse((await page.evaluate(
    (l) => Module.ccall('kickabout_query', 'string', ['string'], [l]), line)).trim().split('\n').pop());
  const until = async (page, line, check, seconds = 30) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await page.waitForTimeout(100)) {
      try { const a = await query(page, line); if (check(a)) return a; } catch {}
    }
    throw new Error(`"${line}" never matched`);
  };
  const tap = async (page, name) => {
    const b = await until(page, `box ${name}`, (r) => r.w > 0, 10);
    await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
  };
  const toRoom = async (page) => {
    await until(page, 'get panelLoading', (o) => o.active === false);
    await until(page, 'get panelTransition', (o) => o.active === false);
    await tap(page, 'ButtonExhibition');
    await until(page, 'scene', (s) => s.scene === 'Exhibition');
    await tap(page, 'ButtonOnline');
    await until(page, 'scene', (s) => s.scene === 'Online');
  };
  const shot = async (page, name) => {
    await page.waitForTimeout(400);
    await page.screenshot({ path: join(out, name) });
    console.log('shot ' + name);
  };
  const host = await open(), guest = await open();
  await toRoom(host);
  await toRoom(guest);
  await tap(host, 'ButtonHost');
  const code = (await until(host, 'get txt_RoomCode', (o) => /^[2-9A-Z]{6}$/.test(o.text || ''))).text;
  await until(host, 'get txt_RoomStatus', (o) => /bekleniyor/.test(o.text));
  await shot(host, 'online-room-host-2400x1080.png');
  for (let i = 0; i < code.length; i++) {
    await tap(guest, 'key_' + code[i]);
    await until(guest, 'get txt_TypedCode', (o) => o.text.startsWith(code.slice(0, i + 1)), 5);
  }
  await shot(guest, 'online-room-guest-2400x1080.png');
  await tap(guest, 'ButtonJoin');
  await until(host, 'get ButtonAccept', (o) => o.active === true);
  await shot(host, 'online-room-accept-2400x1080.png');
  await tap(host, 'ButtonAccept');
  await until(guest, 'scene', (s) => s.scene === 'Game');
  await until(guest, 'get txt_MatchTime', (o) => Number(o.text) <= 29, 40);
  // Both run at the ball for a moment, each on his own device.
  await Promise.all([host.keyboard.down('ArrowLeft'), guest.keyboard.down('ArrowRight')]);
  await guest.waitForTimeout(700);
  await Promise.all([host.keyboard.up('ArrowLeft'), guest.keyboard.up('ArrowRight')]);
  await shot(guest, 'online-match-2400x1080.png');
} finally {
  if (browser) await browser.close();
  if (server) server.kill();
  relay.kill('SIGKILL');
  rmSync(work, { recursive: true, force: true });
}
