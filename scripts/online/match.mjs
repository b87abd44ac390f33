// One whole online match as players have it, through a relay started by `./play.sh --server`:
// two phone pages (the host opens a room, the friend types its code, the host lets him in), or
// the desktop window hosting and a page joining by the code. Each side's player holds arrow keys
// and jumps or shoots as a seeded dice says. Prints both sides' result screens, final digests
// and figures (desyncs, rollbacks, the longest wait between two frames of play) as one JSON
// line, and writes each side's result screen to OUT_DIR (a 2400 x 1080 phone).
//   node scripts/online/match.mjs pages|window|offline [SECONDS=90] [OUT_DIR=/tmp]
// (offline: one page against the computer, the baseline for the pages' frame gaps.)
// (after ./test.sh built both; `window` needs a display and xdotool: xvfb-run -s '-screen 0 1200x540x24').
// The pages are composited on the GPU as a phone's browser is (SwiftShader stands in for it).
// Bounded: one match, and everything started here is stopped by its pid.
import { spawn, spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { deflateSync } from 'node:zlib';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { joinByCode, openPage, playDice as playPage, query, root, startServer, tap, toRoom, until } from './pages.mjs';

const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { chromiumArgs, findChromium } = await import(join(root, 'tests', 'web', 'chromium.mjs'));
const mode = process.argv[2] || 'pages';
const seconds = Math.min(Number(process.argv[3] || 90), 90);
const out = process.argv[4] || '/tmp';
const site = join(root, 'build-web', 'site');
// The phone's screen in CSS pixels at a pixel ratio of 2 (PHONE=915x412 for the browser test's).
const [phoneW, phoneH] = (process.env.PHONE || '1200x540').split('x').map(Number);
const phone = { viewport: { width: phoneW, height: phoneH }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const gpuArgs = [...chromiumArgs.filter((a) => a !== '--disable-gpu')];
for (const a of ['--use-angle=swiftshader', '--enable-unsafe-swiftshader']) if (!gpuArgs.includes(a)) gpuArgs.push(a);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A free pair of ports (TCP N, WebSocket N+1) on 127.0.0.1.
async function freePort() {
  for (let tries = 0; tries < 50; tries++) {
    const n = 20000 + Math.floor(Math.random() * 40000);
    const ok = await Promise.all([n, n + 1].map((p) => new Promise((resolve) => {
      const s = createServer().once('error', () => resolve(false)).listen(p, '127.0.0.1', () => s.close(() => resolve(true)));
    })));
    if (ok.every(Boolean)) return n;
  }
  throw new Error('no free port');
}

// `./play.sh --server --port N`, as a player starts it; it execs nats-server, so its pid stops it.
async function startPlayServer(port) {
  const proc = spawn(join(root, 'play.sh'), ['--server', '--port', String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let text = '';
  proc.stdout.on('data', (d) => { text += d; });
  proc.stderr.on('data', (d) => { text += d; });
  for (let i = 0; i < 300 && !/Server is ready/.test(text); i++) await sleep(20);
  if (!/Server is ready/.test(text)) { proc.kill('SIGKILL'); throw new Error('the relay did not start:\n' + text); }
  return { tcp: `nats://127.0.0.1:${port}`, ws: `ws://127.0.0.1:${port + 1}`, kill: () => proc.kill('SIGTERM') };
}


// The desktop window as a player has it (its own frame loop), clicked and typed at with xdotool.
// Where its buttons are is read from an offscreen run of the same game at the window's size.
const W = 1200, H = 540;
const game = join(root, 'build', 'kickabout');
function boxes() {
  const script = 'frames 200\nbox ButtonExhibition\npress ButtonExhibition\nframes 60\nbox ButtonOnline\nbox ButtonRightPlayer\n' +
    'press ButtonOnline\nframes 30\nbox ButtonHost\npress ButtonHost\nframes 30\nbox ButtonCopy\n';
  const r = spawnSync(game, ['--offscreen', '--memory', '--width', String(W), '--height', String(H), '--script', '-'],
    { input: script, env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
  const at = {};
  let scale = 1;
  for (const l of String(r.stdout).split('\n')) {
    if (!l.startsWith('{"box"')) continue;
    const o = JSON.parse(l);
    at[o.box] = [Math.round(o.x + o.w / 2), Math.round(o.y + o.h / 2)];
    if (o.box === 'ButtonCopy') scale = o.w / 160;
  }
  // "Kabul et" shows only once a friend knocks: it sits 110 x 80 units right of and below the
  // middle, at the scale "Kopyala" (160 units wide) is drawn.
  at.ButtonAccept = [Math.round(W / 2 + 110 * scale), Math.round(H / 2 + 80 * scale)];
  return at;
}
const xdo = (...args) => spawnSync('xdotool', args.map(String), { encoding: 'utf8' }).stdout.trim();
// The screen as xwd dumps it (32 bits a pixel), written as a PNG.
function windowShot(file) {
  const d = spawnSync('xwd', ['-root', '-silent'], { maxBuffer: 64 << 20 }).stdout;
  const f = (i) => d.readUInt32BE(i * 4);
  const [w, h, lsb, bpp, stride] = [f(4), f(5), f(7) === 0, f(11), f(12)];
  if (bpp !== 32) throw new Error('xwd: ' + bpp + ' bits a pixel');
  const pixels = d.subarray(f(0) + f(19) * 12);
  const raw = Buffer.alloc((w * 3 + 1) * h);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const v = lsb ? pixels.readUInt32LE(y * stride + x * 4) : pixels.readUInt32BE(y * stride + x * 4);
      const o = y * (w * 3 + 1) + 1 + x * 3;
      raw[o] = (v >> 16) & 255; raw[o + 1] = (v >> 8) & 255; raw[o + 2] = v & 255;
    }
  }
  const chunk = (type, body) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(body.length);
    const tb = Buffer.concat([Buffer.from(type), body]);
    const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(tb));
    return Buffer.concat([len, tb, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0); ihdr.writeUInt32BE(h, 4); ihdr[8] = 8; ihdr[9] = 2;
  writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
}
function crc32(b) {
  let c = ~0;
  for (const x of b) { c ^= x; for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1)); }
  return ~c >>> 0;
}

// The gaps between a page's animation frames (the browser's own schedule, game work included):
// the longest and how many exceeded 100 ms. A blank page beside the game's shows what the
// machine alone does to a page's frames.
const watchGaps = (p) => p.evaluate(() => {
  const g = (window.kickGaps = { max: 0, over100: 0, frames: 0 });
  let last = performance.now();
  const loop = (t) => { const d = t - last; last = t; g.frames++; g.max = Math.max(g.max, d); if (d > 100) g.over100++; requestAnimationFrame(loop); };
  requestAnimationFrame(loop);
});
const gapsOf = async (p) => { const g = await p.evaluate(() => window.kickGaps); return { max: Math.round(g.max), over100: g.over100, frames: g.frames }; };
async function blankPage() {
  const p = await (await browser.newContext(phone)).newPage();
  await p.setContent('<canvas></canvas>');
  await watchGaps(p);
  return p;
}

const pick = (o) => ({ stage: o.stage, desyncs: o.desyncs, repairs: o.repairs, rollbacks: o.rollbacks,
  maxRollback: o.maxRollback, stallMax: o.stallMax, stalls: o.stalls, rttMs: o.rttMs, inputDelay: o.inputDelay, digest: o.finalDigest });
const resultOf = async (ask) => ({ result: (await ask('get result')).text, goals: (await ask('get goals')).text });

let relay, server, browser, browser2, win;
try {
  relay = await startPlayServer(await freePort());
  server = await startServer(site, relay.ws, seconds);
  browser = await chromium.launch({ executablePath: findChromium(), args: gpuArgs });
  const wait = seconds * 2 + 60;  // a loaded machine runs the pages slower than real time
  let host, guest, gaps;
  if (mode === 'offline') {
    // The baseline: one page playing the computer, no relay in it, its frames watched the same way.
    const a = await openPage(browser, server.url, phone, 'offline');
    await toRoom(a).catch(() => {});  // through the set-up (the room screen is not used)
    await tap(a, 'ButtonBack');
    await until(a, 'scene', (s) => s.scene === 'Exhibition');
    await tap(a, 'ButtonNext');
    await until(a, 'scene', (s) => s.scene === 'Game', 20);
    const blank = await blankPage();
    await watchGaps(a);
    const stop = playPage(a, 11);
    await until(a, 'scene', (s) => s.scene === 'EndGame', wait);
    stop();
    gaps = { page: await gapsOf(a), blank: await gapsOf(blank) };
  } else if (mode === 'pages') {
    // Each page in a browser of its own, as on two phones: one browser's pages share its GPU
    // process, which SwiftShader runs on the CPU.
    browser2 = await chromium.launch({ executablePath: findChromium(), args: gpuArgs });
    const a = await openPage(browser, server.url, phone, 'host');
    const b = await openPage(browser2, server.url, phone, 'guest');
    await toRoom(a);
    await toRoom(b);
    await joinByCode(a, b);
    await tap(a, 'ButtonAccept');
    const blank = await blankPage();
    await Promise.all([watchGaps(a), watchGaps(b)]);
    const stops = [playPage(a, 11), playPage(b, 12)];
    for (const p of [a, b]) await until(p, 'scene', (s) => s.scene === 'EndGame', wait);
    stops.forEach((s) => s());
    gaps = { host: await gapsOf(a), guest: await gapsOf(b), blank: await gapsOf(blank) };
    await sleep(1500);  // the result screen's own opening
    await a.screenshot({ path: join(out, 'online-result-page-host.png') });
    await b.screenshot({ path: join(out, 'online-result-page-guest.png') });
    host = { ...pick((await query(a, 'online')).online), ...(await resultOf((l) => query(a, l))) };
    guest = { ...pick((await query(b, 'online')).online), ...(await resultOf((l) => query(b, l))) };
  } else {
    const at = boxes();
    win = spawn(game, ['--memory', '--online', relay.tcp, '--width', String(W), '--height', String(H)],
      { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
    let log = '';
    win.stderr.on('data', (d) => { log += d; });
    const id = xdo('search', '--sync', '--onlyvisible', '--pid', win.pid).split('\n')[0];
    xdo('windowmove', id, 0, 0);
    xdo('windowfocus', id);
    const click = async (name) => { xdo('mousemove', '--window', id, ...at[name]); xdo('click', '1'); await sleep(800); };
    await sleep(8000);  // the menu's opening
    await click('ButtonExhibition');
    await sleep(1500);
    for (let i = 0; i < 3; i++) await click('ButtonRightPlayer');  // the window's player takes another team
    await click('ButtonOnline');
    await sleep(1500);
    await click('ButtonHost');
    for (let i = 0; i < 100 && !/room [2-9A-Z]{6} open/.test(log); i++) await sleep(100);
    const code = /room ([2-9A-Z]{6}) open/.exec(log)[1];
    const b = await openPage(browser, server.url, phone, 'page');
    await toRoom(b);
    for (const c of code) await tap(b, 'key_' + c);
    await tap(b, 'ButtonJoin');
    await until(b, 'get txt_RoomStatus', (o) => /onay/.test(o.text || ''), 20);
    await sleep(1000);
    windowShot(join(out, 'online-window-knocked.png'));
    await click('ButtonAccept');
    const blank = await blankPage();
    await watchGaps(b);
    const stop = playPage(b, 12);
    // The window's player: the same dice, on the window's keys.
    let x = 21, held = null;
    const dice = () => ((x = (x * 1103515245 + 12345) % 2147483648) / 2147483648);
    const end = Date.now() + wait * 1000;
    while (!/final whistle/.test(log) && Date.now() < end) {
      const want = dice() < 0.5 ? 'Left' : 'Right';
      if (want !== held) {
        if (held) xdo('keyup', '--window', id, held);
        xdo('keydown', '--window', id, want);
        held = want;
      }
      if (dice() < 0.3) xdo('key', '--window', id, dice() < 0.5 ? 'Up' : 's');
      await sleep(150 + dice() * 250);
    }
    if (held) xdo('keyup', '--window', id, held);
    await until(b, 'scene', (s) => s.scene === 'EndGame', 60);
    stop();
    gaps = { guest: await gapsOf(b), blank: await gapsOf(blank) };
    await sleep(2500);
    windowShot(join(out, 'online-result-window.png'));
    await b.screenshot({ path: join(out, 'online-result-page-guest.png') });
    const whistle = /final whistle at frame (\d+), digest (\w+)/.exec(log);
    host = { digest: whistle && whistle[2], desyncs: (log.match(/desync at frame/g) || []).length,
      log: log.split('\n').filter((l) => /^online: /.test(l)) };
    guest = { ...pick((await query(b, 'online')).online), ...(await resultOf((l) => query(b, l))) };
  }
  console.log(JSON.stringify({ mode, seconds, load: (await import('node:os')).loadavg()[0], host, guest, gaps }));
} finally {
  if (win) win.kill('SIGTERM');  // by its pid
  if (browser) await browser.close();
  if (browser2) await browser2.close();
  if (server) await server.kill();
  if (relay) relay.kill();
}
