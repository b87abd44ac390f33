// One whole online match as players have it, through a relay started by `./play.sh --server`:
// two phone pages (the host opens a room, the friend types its code, the host lets him in), or
// the desktop window hosting and a page joining by the code. Each side's player holds arrow keys
// and jumps or shoots as a seeded dice says. Prints both sides' result screens, final digests
// and figures (desyncs, rollbacks, the longest wait between two frames of play) as one JSON
// line, and writes each side's result screen to OUT_DIR (a 2400 x 1080 phone).
//   node scripts/online/match.mjs pages|window [SECONDS=90] [OUT_DIR=/tmp]
// (after ./test.sh built both; `window` needs a display: xvfb-run -s '-screen 0 1200x540x24').
// The pages are composited on the GPU as a phone's browser is (SwiftShader stands in for it).
// Bounded: one match, and everything started here is stopped by its pid.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { joinByCode, openPage, query, root, startServer, tap, toRoom, until } from './pages.mjs';

const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { chromiumArgs, findChromium } = await import(join(root, 'tests', 'web', 'chromium.mjs'));
const mode = process.argv[2] || 'pages';
const seconds = Math.min(Number(process.argv[3] || 90), 90);
const out = process.argv[4] || '/tmp';
const site = join(root, 'build-web', 'site');
const phone = { viewport: { width: 1200, height: 540 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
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

// A page's player: a seeded dice holds Left or Right and now and then jumps or shoots.
function playPage(page, seed) {
  let x = seed, held = null, stop = false;
  const dice = () => ((x = (x * 1103515245 + 12345) % 2147483648) / 2147483648);
  (async () => {
    while (!stop) {
      const want = dice() < 0.5 ? 'ArrowLeft' : 'ArrowRight';
      if (want !== held) {
        if (held) await page.keyboard.up(held).catch(() => {});
        await page.keyboard.down(want).catch(() => {});
        held = want;
      }
      if (dice() < 0.3) await page.keyboard.press(dice() < 0.5 ? 'ArrowUp' : 'ArrowDown').catch(() => {});
      await sleep(150 + dice() * 250);
    }
  })();
  return () => { stop = true; };
}

// The desktop window, driven through its automation interface on standard input: the same
// buttons and keys a player presses, in real time.
function startWindow(relay) {
  const p = spawn(join(root, 'build', 'kickabout'), ['--window', '--script', '-', '--memory', '--online', relay.tcp,
    '--width', '1200', '--height', '540', '--seed', '5'], { stdio: ['pipe', 'pipe', 'pipe'], env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  // Not every command answers: each is followed by `clock`, whose answer ends what it said.
  const waiting = [];
  let text = '', log = '', said = [];
  p.stdout.on('data', (d) => {
    text += d;
    const lines = text.split('\n');
    text = lines.pop();
    for (const l of lines) {
      const o = JSON.parse(l);
      if (!('clock' in o)) { said.push(o); continue; }
      const w = waiting.shift();
      const answer = said[0] || {};
      said = [];
      if (w) w(answer);
    }
  });
  p.stderr.on('data', (d) => { log += d; });
  p.ask = (line) => new Promise((resolve) => { waiting.push(resolve); p.stdin.write(line + '\nclock\n'); });
  p.log = () => log;
  return p;
}

async function windowUntil(w, line, check, s) {
  let last;
  for (const end = Date.now() + s * 1000; Date.now() < end;) {
    last = await w.ask(line);
    if (check(last)) return last;
    await w.ask('wait 0.1');
  }
  throw new Error(`window: "${line}" never matched; last: ${JSON.stringify(last)}`);
}

const pick = (o) => ({ stage: o.stage, desyncs: o.desyncs, repairs: o.repairs, rollbacks: o.rollbacks,
  maxRollback: o.maxRollback, stallMax: o.stallMax, rttMs: o.rttMs, inputDelay: o.inputDelay, digest: o.finalDigest });
const resultOf = async (ask) => ({ result: (await ask('get result')).text, goals: (await ask('get goals')).text });

let relay, server, browser, win;
try {
  relay = await startPlayServer(await freePort());
  server = await startServer(site, relay.ws, seconds);
  browser = await chromium.launch({ executablePath: findChromium(), args: gpuArgs });
  const wait = seconds + 40;
  let host, guest;
  if (mode === 'pages') {
    const a = await openPage(browser, server.url, phone, 'host');
    const b = await openPage(browser, server.url, phone, 'guest');
    await toRoom(a);
    await toRoom(b);
    await joinByCode(a, b);
    await tap(a, 'ButtonAccept');
    const stops = [playPage(a, 11), playPage(b, 12)];
    for (const p of [a, b]) await until(p, 'scene', (s) => s.scene === 'EndGame', wait);
    stops.forEach((s) => s());
    await sleep(1500);  // the result screen's own opening
    await a.screenshot({ path: join(out, 'online-result-page-host.png') });
    await b.screenshot({ path: join(out, 'online-result-page-guest.png') });
    host = { ...pick((await query(a, 'online')).online), ...(await resultOf((l) => query(a, l))) };
    guest = { ...pick((await query(b, 'online')).online), ...(await resultOf((l) => query(b, l))) };
  } else {
    win = startWindow(relay);
    await windowUntil(win, 'scene', (s) => s.scene === 'Menu', 20);
    await win.ask('wait 3');
    await win.ask('press ButtonExhibition');
    await windowUntil(win, 'scene', (s) => s.scene === 'Exhibition', 10);
    await win.ask('press ButtonOnline');
    await windowUntil(win, 'scene', (s) => s.scene === 'Online', 10);
    await win.ask('press ButtonHost');
    const code = (await windowUntil(win, 'get txt_RoomCode', (o) => /^[2-9A-Z]{6}$/.test(o.text || ''), 15)).text;
    const b = await openPage(browser, server.url, phone, 'page');
    await toRoom(b);
    for (const c of code) await tap(b, 'key_' + c);
    await tap(b, 'ButtonJoin');
    await windowUntil(win, 'get ButtonAccept', (o) => o.active === true, 20);
    await win.ask('press ButtonAccept');
    const stop = playPage(b, 12);
    // The window's player: the same dice, through the window's keys.
    let x = 21, held = null;
    const dice = () => ((x = (x * 1103515245 + 12345) % 2147483648) / 2147483648);
    for (let scene = ''; scene !== 'EndGame';) {
      const want = dice() < 0.5 ? 'Left' : 'Right';
      if (want !== held) {
        if (held) await win.ask('key up ' + held);
        await win.ask('key down ' + want);
        held = want;
      }
      if (dice() < 0.3) { const k = dice() < 0.5 ? 'Up' : 'S'; await win.ask('key down ' + k); await win.ask('wait 0.05'); await win.ask('key up ' + k); }
      await win.ask(`wait ${(0.15 + dice() * 0.25).toFixed(2)}`);
      scene = (await win.ask('scene')).scene;
    }
    if (held) await win.ask('key up ' + held);
    await until(b, 'scene', (s) => s.scene === 'EndGame', 30);
    stop();
    await win.ask('wait 1.5');
    await sleep(1500);
    await win.ask('shot ' + join(out, 'online-result-window.png'));
    await b.screenshot({ path: join(out, 'online-result-page-guest.png') });
    host = { ...pick((await win.ask('online')).online), ...(await resultOf((l) => win.ask(l))) };
    guest = { ...pick((await query(b, 'online')).online), ...(await resultOf((l) => query(b, l))) };
  }
  console.log(JSON.stringify({ mode, seconds, host, guest }));
} finally {
  if (win) win.kill('SIGTERM');
  if (browser) await browser.close();
  if (server) await server.kill();
  if (relay) relay.kill();
}
