// What the online browser tests and scripts share: a relay with the project's configuration on
// free ports of 127.0.0.1, the page served with a config.json naming it, and a phone page driven
// through its read-only query and real taps.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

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
  const env = { ...process.env, KICKABOUT_RELAY: relayWs };
  if (matchSeconds) env.KICKABOUT_MATCH_SECONDS = String(matchSeconds);
  const proc = spawn(process.execPath, [join(root, 'scripts', 'web', 'serve.mjs'), site, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'], env });
  const url = await new Promise((resolve, reject) => {
    proc.stdout.on('data', (d) => { const m = /http:\/\/\S+/.exec(String(d)); if (m) resolve(m[0]); });
    proc.on('exit', (code) => reject(new Error('server ended: ' + code)));
  });
  return { url, kill: () => proc.kill() };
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

export async function query(page, line) {
  const text = await page.evaluate((l) => Module.ccall('kickabout_query', 'string', ['string'], [l]), line);
  return JSON.parse(text.trim().split('\n').pop());
}

// Polls the query until check(answer) holds; throws with the last answer after `seconds`.
export async function until(page, line, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try { last = await query(page, line); if (check(last)) return last; } catch (e) { last = String(e); }
    await page.waitForTimeout(100);
  }
  throw new Error(`${page.label}: "${line}" never matched; last answer: ${JSON.stringify(last)}`);
}

export async function tap(page, name) {
  const b = await until(page, `box ${name}`, (r) => r.w > 0, 10);
  const c = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top]; });
  await page.touchscreen.tap(c[0] + b.x + b.w / 2, c[1] + b.y + b.h / 2);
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
