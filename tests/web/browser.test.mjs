// The browser build on a phone: Debian's Chromium, driven by playwright-core, on a 915 x 412
// landscape viewport with touch. The page's read-only query (kickabout_query) tells what the
// game shows; taps and held fingers go through real touch events.
// Run: node --test tests/web/browser.test.mjs   (after scripts/web/build.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { accessSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumArgs, findChromium } from './chromium.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.KICKABOUT_WEB_SITE || join(root, 'build-web', 'site');
const phone = { viewport: { width: 915, height: 412 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

const args = [...chromiumArgs, '--autoplay-policy=no-user-gesture-required'];

let server, url, profile, context, page;

async function startServer() {
  server = spawn(process.execPath, [join(root, 'scripts', 'web', 'serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { const m = /http:\/\/\S+/.exec(String(d)); if (m) resolve(m[0]); });
    server.on('exit', (code) => reject(new Error('server ended: ' + code)));
  });
}

// Opens the browser on the test's profile (the same one each time: a reopened browser).
async function openBrowser() {
  context = await chromium.launchPersistentContext(profile, { executablePath: findChromium(), args, ...phone });
  page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
}

async function query(line) {
  const text = await page.evaluate((l) => Module.ccall('kickabout_query', 'string', ['string'], [l]), line);
  return JSON.parse(text.trim().split('\n').pop());
}

// Polls the query until check(answer) holds; fails with the last answer after `seconds`.
async function until(line, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try { last = await query(line); if (check(last)) return last; } catch (e) { last = String(e); }
    await page.waitForTimeout(100);
  }
  assert.fail(`"${line}" never matched; last answer: ${JSON.stringify(last)}`);
}

async function loadGame() {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  await until('frame', (f) => f.draws > 0);
}

// The opening's loading panel goes at 4.5 s and its transition at 6 s; then the menu takes taps.
async function openingDone() {
  await until('scene', (s) => s.scene === 'Menu');
  await until('get panelLoading', (o) => o.active === false, 15);
  await until('get panelTransition', (o) => o.active === false, 5);
}

// The centre of a drawn button in page pixels.
async function centre(name) {
  const b = await until(`box ${name}`, (r) => r.w > 0, 10);
  const c = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top]; });
  return { x: c[0] + b.x + b.w / 2, y: c[1] + b.y + b.h / 2 };
}

async function tap(name) {
  const p = await centre(name);
  await page.touchscreen.tap(p.x, p.y);
}

// Fingers held down through the browser's touch input; returns a function that lifts them.
async function hold(names) {
  const cdp = await context.newCDPSession(page);
  const points = [];
  for (const [i, name] of names.entries()) {
    const p = await centre(name);
    points.push({ x: p.x, y: p.y, id: i + 1 });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  return async () => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  };
}

before(async () => {
  accessSync(join(site, 'kickabout.wasm'));
  profile = mkdtempSync(join(tmpdir(), 'kickabout-browser-'));
  await startServer();
  await openBrowser();
});

after(async () => {
  if (context) await context.close();
  if (server) server.kill();
  if (profile) rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
});

test('the page loads and the opening runs into the menu', { timeout: 60000 }, async () => {
  await loadGame();
  const f = await query('frame');
  assert.deepEqual([f.width, f.height], [1830, 824], 'the canvas is at the pixel ratio of 2');
  assert.equal((await query('get panelLoading')).active, true, 'the opening shows its loading panel first');
  await openingDone();
  // Installable: the service worker takes the page under its wing once the build is cached.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.equal(manifest.display, 'fullscreen');
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  await cdp.detach();
  assert.deepEqual(installabilityErrors, [], 'Chromium would offer to add it to the home screen');
});

// When the save file was last copied to IndexedDB (the time of its last change then), in ms.
function savedAt() {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/save.db');
      get.onsuccess = () => { resolve(get.result ? get.result.timestamp.getTime() : -1); open.result.close(); };
      get.onerror = () => reject(get.error);
    };
  }));
}

test('the sound choice reaches IndexedDB within a second and survives a closed and reopened browser', { timeout: 60000 }, async () => {
  assert.equal((await query('int sound')).int ?? 1, 1);
  const tapped = await page.evaluate(() => Date.now());
  await tap('ButtonSound');
  await until('int sound', (v) => v.int === 0, 5);
  await page.waitForTimeout(1000);
  assert.ok(await savedAt() >= tapped, 'the changed file is in IndexedDB a second later');
  await context.close();
  await openBrowser();
  await loadGame();
  assert.equal((await query('int sound')).int, 0);
});

test('the sound choice survives a reload', { timeout: 60000 }, async () => {
  await openingDone();
  await tap('ButtonSound');
  await until('int sound', (v) => v.int === 1, 5);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  assert.equal((await query('int sound')).int, 1);
});

// How many painted pictures the page's picture cache holds in IndexedDB.
function picturesKept() {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('kickabout-pictures');
    open.onerror = () => resolve(0);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('files')) { db.close(); resolve(0); return; }
      const count = db.transaction('files').objectStore('files').count();
      count.onsuccess = () => { resolve(count.result); db.close(); };
      count.onerror = () => { resolve(0); db.close(); };
    };
  }));
}

test('a second start paints none of the pictures the first one painted', { timeout: 60000 }, async () => {
  await openingDone();
  for (let i = 0; i < 100 && (await picturesKept()) === 0; ++i) await page.waitForTimeout(100);
  assert.ok(await picturesKept() > 0, 'the painted pictures reach IndexedDB');
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  const f = await until('frame', (a) => a.draws > 0, 30);
  assert.equal(f.painted, 0, 'the first frame\'s pictures come from the cache');
  assert.ok(f.loaded > 0);
});

test('the rating dialog\'s five stars open the store page in a new tab', { timeout: 60000 }, async () => {
  await openingDone();
  // The tab the game asks for is noted, not opened: nothing leaves the machine, and the game's
  // page stays in front.
  await page.evaluate(() => { window.open = (link, target) => { window.openedLinks = [link, target]; return {}; }; });
  await tap('RateGame');
  await until('covered', (c) => c.covered, 5);
  await page.keyboard.press('5');
  await page.waitForTimeout(300);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.openedLinks, null, { timeout: 5000 });
  assert.deepEqual(await page.evaluate(() => window.openedLinks), ['https://kickabout.example/store', '_blank']);
  await until('covered', (c) => !c.covered, 5);
});

test('taps go from the menu through the exhibition set-up into a match', { timeout: 60000 }, async () => {
  await openingDone();
  await tap('ButtonExhibition');
  await until('scene', (s) => s.scene === 'Exhibition');
  await tap('ButtonNext');
  await until('scene', (s) => s.scene === 'Game');
});

test('held run and jump fingers move the footballer while the clock runs down', { timeout: 60000 }, async () => {
  const clock = await until('get txt_MatchTime', (o) => Number(o.text) < 90, 10);
  const before = await query('get Player');
  const lift = await hold(['btnMoveRight', 'btnJump']);
  let highest = before.pos[1];
  for (let i = 0; i < 10; ++i) {
    await page.waitForTimeout(100);
    highest = Math.max(highest, (await query('get Player')).pos[1]);
  }
  await lift();
  const moved = await query('get Player');
  assert.ok(moved.pos[0] > before.pos[0] + 0.5, `ran right: ${before.pos[0]} -> ${moved.pos[0]}`);
  assert.ok(highest > before.pos[1] + 0.3, `jumped: ${before.pos[1]} -> ${highest}`);
  await until('get txt_MatchTime', (o) => Number(o.text) <= Number(clock.text) - 1, 5);
});

test('pause stops the clock and resume starts it again', { timeout: 60000 }, async () => {
  await tap('ButtonPause');
  await until('get panelPause', (o) => o.active === true, 5);
  const paused = await query('get txt_MatchTime');
  await page.waitForTimeout(1500);
  assert.equal((await query('get txt_MatchTime')).text, paused.text);
  await tap('ButtonResume');
  await until('get txt_MatchTime', (o) => Number(o.text) < Number(paused.text), 5);
});

// The rest of the match plays out on the page's own clock: about 90 s, plus 2 s for each goal.
test('the match runs out into the result screen, and its home button goes back to the menu', { timeout: 240000 }, async () => {
  await until('scene', (s) => s.scene === 'EndGame', 200);
  const goals = await query('get goals');
  assert.match(goals.text, /^\d+ - \d+$/);
  const verdict = await query('get result');
  assert.ok(verdict.text.length > 0, 'a verdict is shown');
  await tap('ButtonHome');
  await until('scene', (s) => s.scene === 'Menu', 10);
});

test('the game starts with the network gone', { timeout: 60000 }, async () => {
  server.kill();
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  await until('frame', (f) => f.draws > 0);
  await openingDone();
  assert.equal((await query('int sound')).int, 1);
});

test('two people play one match on one touch screen, four thumbs at once', { timeout: 60000 }, async () => {
  await tap('ButtonExhibition');
  await until('scene', (s) => s.scene === 'Exhibition');
  await tap('ButtonOpponentPlayer');
  await until('int rakip', (k) => k.int === 1, 5);
  await until('get DifficultyChooser', (o) => o.active === false, 5);
  await tap('ButtonNext');
  await until('scene', (s) => s.scene === 'Game');
  await until('get txt_MatchTime', (o) => Number(o.text) < 90, 10);
  const left = await query('get Player2'), right = await query('get Player');
  // Each runs toward the other and jumps: 2P's thumbs bottom left, 1P's bottom right.
  const lift = await hold(['btnMoveRight2', 'btnJump2', 'btnMoveLeft', 'btnShoot']);
  await page.waitForTimeout(600);
  const l = await query('get Player2'), r = await query('get Player');
  await lift();
  assert.ok(l.pos[0] > left.pos[0] + 0.5, `2P ran right: ${left.pos[0]} -> ${l.pos[0]}`);
  assert.ok(r.pos[0] < right.pos[0] - 0.5, `1P ran left: ${right.pos[0]} -> ${r.pos[0]}`);
  // 2P gives up from the pause panel: 1P wins 3 - 0, named by his tag and team.
  await tap('ButtonPause');
  await until('get panelPause', (o) => o.active === true, 5);
  await tap('ButtonLoseLeft');
  await until('get LoseLeftPanel', (o) => o.active === true, 5);  // asked first
  await tap('ButtonLoseLeftConfirm');
  await until('scene', (s) => s.scene === 'EndGame', 10);
  assert.equal((await query('get goals')).text, '0 - 3');
  assert.match((await query('get result')).text, /^1P .+ kazandı!$/);
});
