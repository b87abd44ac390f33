// Online play in the browser: a nats-server with the project's configuration on free ports of
// 127.0.0.1, the page served with a config.json naming it, Debian's Chromium.
// Run: node --test tests/web/online.test.mjs   (after scripts/web/build.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { accessSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumArgs, findChromium } from './chromium.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.KICKABOUT_WEB_SITE || join(root, 'build-web', 'site');
const phone = { viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };


let work, relay, relayWs, server, url, browser;

// The relay on ports the server picks, read back from its log.
async function startRelay() {
  const log = join(work, 'relay.log');
  relay = spawn('nats-server', ['-c', join(root, 'scripts', 'online', 'nats.conf'), '-l', log],
    { env: { ...process.env, KICK_RELAY_PORT: '-1', KICK_RELAY_WS_PORT: '-1' }, stdio: 'ignore' });
  for (let i = 0; i < 500; i++) {
    await new Promise((r) => setTimeout(r, 10));
    let text = '';
    try { text = readFileSync(log, 'utf8'); } catch { continue; }
    const ws = /websocket clients on (ws:\/\/127\.0\.0\.1:\d+)/.exec(text);
    if (ws && text.includes('Server is ready')) return ws[1];
  }
  throw new Error('the relay did not start');
}

async function startServer(relayUrl) {
  server = spawn(process.execPath, [join(root, 'scripts', 'web', 'serve.mjs'), site, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, KICKABOUT_RELAY: relayUrl, KICKABOUT_MATCH_SECONDS: '10' } });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { const m = /http:\/\/\S+/.exec(String(d)); if (m) resolve(m[0]); });
    server.on('exit', (code) => reject(new Error('server ended: ' + code)));
  });
}

async function newPage(address = url) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.on('console', (m) => { if (/^online: /.test(m.text())) console.log(`[${page.label}] ${m.text()}`); });
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  return page;
}

// The page's read-only query (kickabout_query): one JSON answer.
async function query(page, line) {
  const text = await page.evaluate((l) => Module.ccall('kickabout_query', 'string', ['string'], [l]), line);
  return JSON.parse(text.trim().split('\n').pop());
}

async function until(page, line, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try { last = await query(page, line); if (check(last)) return last; } catch (e) { last = String(e); }
    await page.waitForTimeout(100);
  }
  assert.fail(`${page.label}: "${line}" never matched; last answer: ${JSON.stringify(last)}`);
}

async function tap(page, name) {
  const b = await until(page, `box ${name}`, (r) => r.w > 0, 10);
  const c = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top]; });
  await page.touchscreen.tap(c[0] + b.x + b.w / 2, c[1] + b.y + b.h / 2);
}

// From the menu (after the opening) to the room screen.
async function toRoom(page) {
  await until(page, 'scene', (s) => s.scene === 'Menu');
  await until(page, 'get panelLoading', (o) => o.active === false, 15);
  await until(page, 'get panelTransition', (o) => o.active === false, 5);
  await tap(page, 'ButtonExhibition');
  await until(page, 'scene', (s) => s.scene === 'Exhibition');
  await tap(page, 'ButtonOnline');
  await until(page, 'scene', (s) => s.scene === 'Online');
}

// Both pages play the match out to the result screen; their results and final digests agree.
async function playedAlike(a, b) {
  for (const p of [a, b]) await until(p, 'scene', (s) => s.scene === 'Game', 20);
  for (const p of [a, b]) await until(p, 'scene', (s) => s.scene === 'EndGame', 40);
  const [ra, rb] = [await query(a, 'online'), await query(b, 'online')];
  assert.equal(ra.online.stage, 'finished', JSON.stringify(ra));
  assert.equal(rb.online.stage, 'finished', JSON.stringify(rb));
  assert.equal(ra.online.finalDigest, rb.online.finalDigest);
  assert.equal((await query(a, 'get goals')).text, (await query(b, 'get goals')).text);
  return [ra.online, rb.online];
}

before(async () => {
  accessSync(join(site, 'kickabout.wasm'));
  work = mkdtempSync(join(tmpdir(), 'kickabout-online-'));
  relayWs = await startRelay();
  url = await startServer(relayWs);
  browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (relay) relay.kill('SIGKILL');
  if (work) rmSync(work, { recursive: true, force: true });
});

// The page's own relay client (relay.js, loaded when first needed) finds the relay through
// config.json and carries bytes between two pages' connections; relay.js is no part of the
// offline copy.
test('two pages reach each other through the relay named by config.json', { timeout: 60000 }, async () => {
  const a = await newPage(), b = await newPage();
  const open = (page, subject) => page.evaluate(async (s) => {
    const id = Module.kickRelay.open('');
    Module.kickRelay.subscribe(id, s);
    for (let i = 0; i < 100 && Module.kickRelay.state(id) !== 1; i++) await new Promise((r) => setTimeout(r, 50));
    return { id, state: Module.kickRelay.state(id) };
  }, subject);
  const ia = await open(a, 'kick.r.TESTAA.L'), ib = await open(b, 'kick.r.TESTAA.R');
  assert.equal(ia.state, 1, 'page A connected');
  assert.equal(ib.state, 1, 'page B connected');
  await a.evaluate((id) => Module.kickRelay.publish(id, 'kick.r.TESTAA.R', new Uint8Array([7, 8, 9])), ia.id);
  const got = await b.evaluate(async (id) => {
    for (let i = 0; i < 100; i++) {
      const m = Module.kickRelay.next(id);
      if (m) return Array.from(m);
      await new Promise((r) => setTimeout(r, 20));
    }
    return null;
  }, ib.id);
  assert.deepEqual(got, [7, 8, 9]);
  const worker = await a.evaluate(() => fetch('sw.js').then((r) => r.text()));
  assert.ok(!worker.includes('"relay.js"') && !worker.includes('"config.json"'), 'neither is kept offline');
  await a.context().close();
  await b.context().close();
});

// Two phones on one machine: one opens a room, the other types its code on the screen's keys,
// the host lets him in, and both play the match (a 10-second clock) to the same result.
test('two pages play a match through the relay by the room code', { timeout: 120000 }, async () => {
  const a = await newPage(), b = await newPage();
  a.label = 'host';
  b.label = 'guest';
  await toRoom(a);
  await toRoom(b);
  await tap(a, 'ButtonHost');
  const code = (await until(a, 'get txt_RoomCode', (o) => /^[2-9A-Z]{6}$/.test(o.text || ''))).text;
  for (let i = 0; i < code.length; i++) {
    await tap(b, 'key_' + code[i]);
    await until(b, 'get txt_TypedCode', (o) => o.text.startsWith(code.slice(0, i + 1)), 5);
  }
  await tap(b, 'ButtonJoin');
  await until(a, 'get ButtonAccept', (o) => o.active === true, 20);
  await tap(a, 'ButtonAccept');
  const [ha, gb] = await playedAlike(a, b);
  assert.equal(ha.desyncs, 0);
  assert.equal(gb.desyncs, 0);
  console.log(`# page/page: ${JSON.stringify({ host: ha, guest: gb })}`);
  await a.context().close();
  await b.context().close();
});

// The desktop against a page: a headless desktop bot opens a room, the page opens the friend's
// link (the code in the query, the secret in the fragment) and joins at once; both play the
// match out. The pairing's desyncs are reported (the two builds may round a float apart).
test('a desktop bot and a page play a match through the relay by the link', { timeout: 120000 }, async () => {
  const game = process.env.KICKABOUT_BINARY || join(root, 'build', 'kickabout');
  const relayTcp = readFileSync(join(work, 'relay.log'), 'utf8').match(/client connections on (127\.0\.0\.1:\d+)/)[1];
  const bot = spawn(game, ['--headless', '--autoplay', '--online', 'nats://' + relayTcp, '--room', 'new', '--seed', '21',
    '--policy', 'human', '--match-seconds', '10'], { stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const lines = [];
    let text = '';
    bot.stdout.on('data', (d) => { text += d; const all = text.split('\n'); text = all.pop(); lines.push(...all); });
    bot.stderr.on('data', (d) => { for (const l of String(d).split('\n')) if (/^online: /.test(l)) console.log('[desktop] ' + l); });
    const waitLine = async (re, seconds) => {
      for (let i = 0; i < seconds * 20; i++) {
        const hit = lines.find((l) => re.test(l));
        if (hit) return JSON.parse(hit);
        await new Promise((r) => setTimeout(r, 50));
      }
      assert.fail('the desktop bot never printed ' + re);
    };
    const room = await waitLine(/"invite"/, 10);
    const [code, secret] = room.invite.split('#');
    const page = await newPage(`${url}?oda=${code}#${secret}`);
    page.label = 'page';
    assert.equal(await page.evaluate(() => location.search + location.hash), '', 'the invite is off the address bar');
    await until(page, 'scene', (s) => s.scene === 'Game', 20);
    await until(page, 'scene', (s) => s.scene === 'EndGame', 40);
    const mine = (await query(page, 'online')).online;
    const desktop = (await waitLine(/"summary"/, 20)).summary;
    console.log(`# desktop/page: ${JSON.stringify({ desktop, page: mine })}`);
    assert.equal(mine.stage, 'finished');
    assert.equal(desktop.ending, 'finished');
    assert.equal((await query(page, 'get goals')).text, `${desktop.left} - ${desktop.right}`);
    // A desync between the two builds is repaired by the host's world: the same match at the end.
    assert.equal(mine.finalDigest, desktop.digest);
    await page.context().close();
  } finally {
    bot.kill('SIGKILL');
  }
});
