// What the online browser tests and scripts share: a relay with the project's configuration on
// free ports of 127.0.0.1, the page served with a config.json naming it, and a phone page driven
// through its read-only query and real taps.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { query, root, serve, tap, until } from '../web/browser-lib.mjs';

// The page's query, its polling and taps are the browser test's own (scripts/web/browser-lib.mjs).
export { query, root, tap, until };

// nats-server on ports it picks, read back from its log (in `work`); kill() stops it by its pid.
export async function startRelay(work) {
  const log = join(work, 'relay.log');
  const proc = spawn('nats-server', ['-c', join(root, 'scripts', 'online', 'nats.conf'), '-l', log],
    { env: { ...process.env, KICK_RELAY_PORT: '-1', KICK_RELAY_WS_PORT: '-1' }, stdio: 'ignore' });
  for (let i = 0; i < 500; i++) {
    await new Promise((r) => setTimeout(r, 10));
    let text = '';
    try { text = readFileSync(log, 'utf8'); } catch { continue; }
    const ws = /websocket clients on (ws:\/\/127\.0\.0\.1:\d+)/.exec(text);
    const tcp = /client connections on (127\.0\.0\.1:\d+)/.exec(text);
    if (ws && tcp && text.includes('Server is ready')) {
      return { ws: ws[1], tcp: 'nats://' + tcp[1], kill: () => proc.kill('SIGKILL') };
    }
  }
  proc.kill('SIGKILL');
  throw new Error('the relay did not start');
}

// serve.mjs on a free port, its config.json naming the relay (and a short clock when asked).
export async function startServer(site, relayWs, matchSeconds) {
  const env = { KICKABOUT_RELAY: relayWs };
  if (matchSeconds) env.KICKABOUT_MATCH_SECONDS = String(matchSeconds);
  const server = await serve(site, { env });
  return { url: server.url, kill: server.stop };
}

// A phone page of the game, its online log lines echoed under `label`.
export async function openPage(browser, address, options, label) {
  const page = await (await browser.newContext(options)).newPage();
  page.label = label;
  page.on('pageerror', (e) => console.log(`[${label}] page error: ${e.message}`));
  page.on('console', (m) => { if (/^online: /.test(m.text())) console.log(`[${label}] ${m.text()}`); });
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  return page;
}

// From the menu (after its opening) through the exhibition set-up to the room screen.
export async function toRoom(page) {
  await until(page, 'scene', (s) => s.scene === 'Menu');
  await until(page, 'get panelLoading', (o) => o.active === false, 15);
  await until(page, 'get panelTransition', (o) => o.active === false, 5);
  await tap(page, 'ButtonExhibition');
  await until(page, 'scene', (s) => s.scene === 'Exhibition');
  await tap(page, 'ButtonOnline');
  await until(page, 'scene', (s) => s.scene === 'Online');
}

// The host opens a room, the guest types its code on the screen's keys and joins, until the
// host is asked to let him in; seen(stage) is told 'waiting' (the room open) and 'typed' (the
// code typed). Returns the code.
export async function joinByCode(host, guest, seen = async () => {}) {
  await tap(host, 'ButtonHost');
  const code = (await until(host, 'get txt_RoomCode', (o) => /^[2-9A-Z]{6}$/.test(o.text || ''))).text;
  await until(host, 'get txt_RoomStatus', (o) => /bekleniyor/.test(o.text));
  await seen('waiting');
  for (let i = 0; i < code.length; i++) {
    await tap(guest, 'key_' + code[i]);
    await until(guest, 'get txt_TypedCode', (o) => o.text.startsWith(code.slice(0, i + 1)), 5);
  }
  await seen('typed');
  await tap(guest, 'ButtonJoin');
  await until(host, 'get ButtonAccept', (o) => o.active === true, 20);
  return code;
}

// A page's player: a seeded dice holds Left or Right and now and then jumps or shoots.
export function playDice(page, seed) {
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
      await new Promise((r) => setTimeout(r, 150 + dice() * 250));
    }
  })();
  return () => { stop = true; };
}
