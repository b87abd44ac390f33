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
    { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, KICKABOUT_RELAY: relayUrl } });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { const m = /http:\/\/\S+/.exec(String(d)); if (m) resolve(m[0]); });
    server.on('exit', (code) => reject(new Error('server ended: ' + code)));
  });
}

async function newPage() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  return page;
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
