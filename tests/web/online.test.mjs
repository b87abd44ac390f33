// Online play in the browser: a nats-server with the project's configuration on free ports of
// 127.0.0.1, the page served with a config.json naming it, Debian's Chromium.
// Run: node --test tests/web/online.test.mjs   (after scripts/web/build.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { accessSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumArgs, findChromium } from './chromium.mjs';
import { joinByCode, openPage, query, root, startRelay, startServer, tap, toRoom, until } from '../../scripts/online/pages.mjs';

const site = process.env.KICKABOUT_WEB_SITE || join(root, 'build-web', 'site');
const phone = { viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

let work, relay, server, browser;

before(async () => {
  accessSync(join(site, 'kickabout.wasm'));
  work = mkdtempSync(join(tmpdir(), 'kickabout-online-'));
  relay = await startRelay(work);
  server = await startServer(site, relay.ws, 10);  // a 10-second clock
  browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  if (relay) relay.kill();
  if (work) rmSync(work, { recursive: true, force: true });
});

// Both play the match out to the result screen; their results and final digests agree.
async function playedAlike(a, b) {
  for (const p of [a, b]) await until(p, 'scene', (s) => s.scene === 'Game', 20);
  for (const p of [a, b]) await until(p, 'scene', (s) => s.scene === 'EndGame', 40);
  const [ra, rb] = [(await query(a, 'online')).online, (await query(b, 'online')).online];
  assert.equal(ra.stage, 'finished', JSON.stringify(ra));
  assert.equal(rb.stage, 'finished', JSON.stringify(rb));
  assert.equal(ra.finalDigest, rb.finalDigest);
  assert.equal((await query(a, 'get goals')).text, (await query(b, 'get goals')).text);
  return [ra, rb];
}

// The page's own relay client (relay.js, loaded when first needed) finds the relay through
// config.json and carries bytes between two pages' connections; relay.js is no part of the
// offline copy.
test('two pages reach each other through the relay named by config.json', { timeout: 60000 }, async () => {
  const a = await openPage(browser, server.url, phone, 'a'), b = await openPage(browser, server.url, phone, 'b');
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
  const a = await openPage(browser, server.url, phone, 'host'), b = await openPage(browser, server.url, phone, 'guest');
  await toRoom(a);
  await toRoom(b);
  await joinByCode(a, b);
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
// match out. The pairing's desyncs are reported (the two builds may round a float apart) and
// repaired by the host's world, so both end with the same match.
test('a desktop bot and a page play a match through the relay by the link', { timeout: 120000 }, async () => {
  const game = process.env.KICKABOUT_BINARY || join(root, 'build', 'kickabout');
  const bot = spawn(game, ['--headless', '--autoplay', '--online', relay.tcp, '--room', 'new', '--seed', '21',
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
    const page = await openPage(browser, `${server.url}?oda=${code}#${secret}`, phone, 'page');
    assert.equal(await page.evaluate(() => location.search + location.hash), '', 'the invite is off the address bar');
    await until(page, 'scene', (s) => s.scene === 'Game', 20);
    await until(page, 'scene', (s) => s.scene === 'EndGame', 40);
    const mine = (await query(page, 'online')).online;
    const desktop = (await waitLine(/"summary"/, 20)).summary;
    console.log(`# desktop/page: ${JSON.stringify({ desktop, page: mine })}`);
    assert.equal(mine.stage, 'finished');
    assert.equal(desktop.ending, 'finished');
    assert.equal((await query(page, 'get goals')).text, `${desktop.left} - ${desktop.right}`);
    assert.equal(mine.finalDigest, desktop.digest);
    await page.context().close();
  } finally {
    bot.kill('SIGKILL');
  }
});
