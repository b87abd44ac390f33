// Desyncs per match for each pairing of builds: desktop/desktop (two headless bots), page/page
// (two Chromium pages on one machine) and desktop/page, each a whole 90-second match through one
// relay on 127.0.0.1. A page's player holds arrow keys and jumps as a seeded dice says; the
// desktop's is the human-like bot. Prints one JSON line per pairing. Bounded: three matches.
//   node scripts/online/pairings.mjs [SECONDS=90] [DELAY_MS=0]   (after ./test.sh built both)
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { openPage, playDice as play, query, root, startRelay, startServer, tap, toRoom, until } from './pages.mjs';

const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { chromiumArgs, findChromium } = await import(join(root, 'tests', 'web', 'chromium.mjs'));
const seconds = Math.min(Number(process.argv[2] || 90), 90);
const delay = Number(process.argv[3] || 0);
const game = join(root, 'build', 'kickabout');
const site = join(root, 'build-web', 'site');
const phone = { viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

function bot(relay, room, seed) {
  const args = ['--headless', '--autoplay', '--online', relay.tcp, '--room', room, '--seed', String(seed),
    '--policy', 'human', '--match-seconds', String(seconds)];
  if (delay) args.push('--net-delay', String(delay / 2));
  const p = spawn(game, args, { stdio: ['ignore', 'pipe', 'ignore'] });
  p.lines = [];
  let text = '';
  p.stdout.on('data', (d) => { text += d; const all = text.split('\n'); text = all.pop(); p.lines.push(...all); });
  p.waitLine = async (re, s) => {
    for (let i = 0; i < s * 20; i++) {
      const hit = p.lines.find((l) => re.test(l));
      if (hit) return JSON.parse(hit);
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('no line ' + re);
  };
  return p;
}


const pick = (o) => ({ desyncs: o.desyncs, rollbacks: o.rollbacks, maxRollback: o.maxRollback,
  stallMax: o.stallMax, rttMs: o.rttMs, inputDelay: o.inputDelay, digest: o.finalDigest ?? o.digest });

const work = mkdtempSync(join(tmpdir(), 'kick-pairs-'));
let relay, server, browser;
try {
  relay = await startRelay(work);
  server = await startServer(site, relay.ws, seconds);
  browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
  const wait = seconds + 30;

  // desktop / desktop
  {
    const host = bot(relay, 'new', 31);
    const room = await host.waitLine(/"invite"/, 10);
    const guest = bot(relay, room.invite, 32);
    const [h, g] = [(await host.waitLine(/"summary"/, wait)).summary, (await guest.waitLine(/"summary"/, wait)).summary];
    console.log(JSON.stringify({ pairing: 'desktop/desktop', seconds, host: pick(h), guest: pick(g) }));
  }
  // desktop host, page guest (by the link)
  {
    const host = bot(relay, 'new', 33);
    const room = await host.waitLine(/"invite"/, 10);
    const [code, secret] = room.invite.split('#');
    const page = await openPage(browser, `${server.url}?oda=${code}#${secret}`, phone, 'page');
    const stop = play(page, 7);
    await until(page, 'scene', (s) => s.scene === 'EndGame', wait);
    stop();
    const p = (await query(page, 'online')).online;
    const h = (await host.waitLine(/"summary"/, 30)).summary;
    console.log(JSON.stringify({ pairing: 'desktop/page', seconds, host: pick(h), guest: pick(p) }));
    await page.context().close();
  }
  // page / page: the second page opens the link the first one's room screen shows.
  {
    const a = await openPage(browser, server.url, phone, 'host');
    await toRoom(a);
    await tap(a, 'ButtonHost');
    const link = (await until(a, 'get txt_RoomLink', (o) => /oda=/.test(o.text || ''))).text;
    const b = await openPage(browser, link, phone, 'guest');
    const stops = [play(a, 11), play(b, 12)];
    for (const p of [a, b]) await until(p, 'scene', (s) => s.scene === 'EndGame', wait);
    stops.forEach((s) => s());
    const [ra, rb] = [(await query(a, 'online')).online, (await query(b, 'online')).online];
    console.log(JSON.stringify({ pairing: 'page/page', seconds, host: pick(ra), guest: pick(rb) }));
  }
} finally {
  if (browser) await browser.close();
  if (server) server.kill();
  if (relay) relay.kill();
  rmSync(work, { recursive: true, force: true });
}
