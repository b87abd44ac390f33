// The browser build on a phone: Debian's Chromium, driven by playwright-core, on a 915 x 412
// landscape viewport with touch, composited on the GPU as a phone's browser is. The page's
// read-only query (kickabout_query) tells what the game shows; taps and held fingers go through
// real touch events. A whole match is played, then the page starts again with no network.
// Run: node --test tests/web/   (after scripts/web/build.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { centre, finger, firstPage, hold, loadGame, openBrowser, openingDone, query, removeProfile, serve, site, tap,
  tempProfile, until } from './helpers.mjs';

let server, profile, context, page;

before(async () => {
  profile = tempProfile();
  server = await serve(site);
  context = await openBrowser(profile);
  page = await firstPage(context);
});

after(async () => {
  if (context) await context.close();
  if (server) await server.stop();
  if (profile) removeProfile(profile);
});

test('the page loads, a tap finishes the opening, and Chromium finds it installable', { timeout: 60000 }, async () => {
  await loadGame(page, server.url);
  const f = await query(page, 'frame');
  assert.deepEqual([f.width, f.height], [1830, 824], 'the canvas is at the pixel ratio of 2');
  assert.equal((await query(page, 'get panelLoading')).active, true, 'the opening shows its loading panel first');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).visibility), 'visible');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
  await tap(page, 'ButtonSkipOpening');
  await openingDone(page);
  // Installable: the service worker takes the page under its wing once the build is cached.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.equal(manifest.display, 'fullscreen');
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  await cdp.detach();
  assert.deepEqual(installabilityErrors, [], 'Chromium would offer to add it to the home screen');
});

test('the rating dialog\'s five stars open our store page in one new tab', { timeout: 60000 }, async () => {
  await openingDone(page);
  const before = context.pages().length;
  await tap(page, 'RateGame');
  await until(page, 'covered', (c) => c.covered, 5);
  await page.keyboard.press('5');
  await page.waitForTimeout(300);
  await page.keyboard.press('Enter'); // "Gönder": the thanks offer the store page
  await page.waitForTimeout(300);
  const opened = context.waitForEvent('page', { timeout: 10000 });
  await page.keyboard.press('Enter');
  const store = await opened;
  await store.waitForLoadState();
  assert.equal(store.url(), server.url + 'store.html');
  assert.match(await store.textContent('h1'), /Kickabout/);
  await page.waitForTimeout(500);
  assert.equal(context.pages().length, before + 1, 'one tab, not two');
  await store.close();
  await page.bringToFront();
  await until(page, 'covered', (c) => !c.covered, 5);
});

test('taps go from the menu through the exhibition set-up into a match', { timeout: 60000 }, async () => {
  await openingDone(page);
  await tap(page, 'ButtonExhibition');
  await until(page, 'scene', (s) => s.scene === 'Exhibition');
  await tap(page, 'ButtonNext');
  await until(page, 'scene', (s) => s.scene === 'Game');
});

test('the pause button is as big as a thumb, like the other controls', { timeout: 30000 }, async () => {
  for (const name of ['ButtonPause', 'btnMoveLeft', 'btnMoveRight', 'btnJump', 'btnShoot']) {
    const b = await centre(page, name);
    assert.ok(b.w >= 48 && b.h >= 48, `${name}: ${b.w} x ${b.h} CSS pixels`);
  }
});

test('held run and jump fingers move the footballer while the clock runs down', { timeout: 60000 }, async () => {
  const clock = await until(page, 'get txt_MatchTime', (o) => Number(o.text) < 90, 10);
  const start = await query(page, 'get Player');
  const lift = await hold(page, ['btnMoveRight', 'btnJump']);
  let highest = start.pos[1];
  for (let i = 0; i < 10; ++i) {
    await page.waitForTimeout(100);
    highest = Math.max(highest, (await query(page, 'get Player')).pos[1]);
  }
  await lift();
  const moved = await query(page, 'get Player');
  assert.ok(moved.pos[0] > start.pos[0] + 0.5, `ran right: ${start.pos[0]} -> ${moved.pos[0]}`);
  assert.ok(highest > start.pos[1] + 0.3, `jumped: ${start.pos[1]} -> ${highest}`);
  await until(page, 'get txt_MatchTime', (o) => Number(o.text) <= Number(clock.text) - 1, 5);
});

// A thumb on "run left" slid onto "run right" runs right at once, without a lift.
test('a thumb sliding from run left onto run right turns the footballer', { timeout: 60000 }, async () => {
  const left = await centre(page, 'btnMoveLeft'), right = await centre(page, 'btnMoveRight');
  const positions = [];
  const lift = await finger(page, [left,
    { x: left.x, y: left.y, then: async () => { await page.waitForTimeout(400); positions.push((await query(page, 'get Player')).pos[0]); } },
    { x: (left.x + right.x) / 2, y: left.y },
    { x: right.x, y: right.y, then: async () => { await page.waitForTimeout(600); positions.push((await query(page, 'get Player')).pos[0]); } }]);
  await lift();
  assert.ok(positions[0] < positions[1] - 0.5, `ran right after the slide: ${positions.join(' -> ')}`);
});

test('pause stops the clock and resume starts it again', { timeout: 60000 }, async () => {
  await tap(page, 'ButtonPause');
  await until(page, 'get panelPause', (o) => o.active === true, 5);
  const paused = await query(page, 'get txt_MatchTime');
  await page.waitForTimeout(1500);
  assert.equal((await query(page, 'get txt_MatchTime')).text, paused.text);
  await tap(page, 'ButtonResume');
  await until(page, 'get txt_MatchTime', (o) => Number(o.text) < Number(paused.text), 5);
});

// The canvas keeps its pixels, so a match's frames draw only under what moved: after runs to
// and fro, the canvas must be exactly what a whole drawing of the same moment gives. (The
// footballer ends about where he began: the tests after this one need room to run.)
test('frames drawn in part leave the canvas as whole frames would', { timeout: 30000 }, async () => {
  let lift = await hold(page, ['btnMoveLeft']);
  await page.waitForTimeout(700);
  await lift();
  lift = await hold(page, ['btnMoveRight']);
  await page.waitForTimeout(700);
  const check = await query(page, 'drawcheck');
  await lift();
  assert.ok(check.inPart > 30, `frames drawn in part: ${check.inPart}`);
  assert.ok(check.pixels > 0, 'the canvas was read');
  assert.equal(check.differ, 0, `pixels unlike a whole drawing: ${check.differ} of ${check.pixels}: ${JSON.stringify(check)}`);
});

// The rest of the match plays out on the page's own clock: about 90 s, plus 2 s for each goal.
test('the match runs out into the result screen, and its home button goes back to the menu', { timeout: 240000 }, async () => {
  await until(page, 'scene', (s) => s.scene === 'EndGame', 200);
  const goals = await query(page, 'get goals');
  assert.match(goals.text, /^\d+ - \d+$/);
  const verdict = await query(page, 'get result');
  assert.ok(verdict.text.length > 0, 'a verdict is shown');
  await tap(page, 'ButtonHome');
  await until(page, 'scene', (s) => s.scene === 'Menu', 10);
});

test('two people play one match on one touch screen, four thumbs at once', { timeout: 60000 }, async () => {
  await tap(page, 'ButtonExhibition');
  await until(page, 'scene', (s) => s.scene === 'Exhibition');
  await tap(page, 'ButtonOpponentPlayer');
  await until(page, 'int rakip', (k) => k.int === 1, 5);
  await until(page, 'get DifficultyChooser', (o) => o.active === false, 5);
  await tap(page, 'ButtonNext');
  await until(page, 'scene', (s) => s.scene === 'Game');
  await until(page, 'get txt_MatchTime', (o) => Number(o.text) < 90, 10);
  const left = await query(page, 'get Player2'), right = await query(page, 'get Player');
  // Each runs toward the other and jumps: 2P's thumbs bottom left, 1P's bottom right.
  const lift = await hold(page, ['btnMoveRight2', 'btnJump2', 'btnMoveLeft', 'btnShoot']);
  await page.waitForTimeout(600);
  const l = await query(page, 'get Player2'), r = await query(page, 'get Player');
  await lift();
  assert.ok(l.pos[0] > left.pos[0] + 0.5, `2P ran right: ${left.pos[0]} -> ${l.pos[0]}`);
  assert.ok(r.pos[0] < right.pos[0] - 0.5, `1P ran left: ${right.pos[0]} -> ${r.pos[0]}`);
  // 2P gives up from the pause panel: 1P wins 3 - 0, named by his tag and team.
  await tap(page, 'ButtonPause');
  await until(page, 'get panelPause', (o) => o.active === true, 5);
  await tap(page, 'ButtonLoseLeft');
  await until(page, 'get LoseLeftPanel', (o) => o.active === true, 5);  // asked first
  await tap(page, 'ButtonLoseLeftConfirm');
  await until(page, 'scene', (s) => s.scene === 'EndGame', 10);
  assert.equal((await query(page, 'get goals')).text, '0 - 3');
  assert.match((await query(page, 'get result')).text, /^1P .+ kazandı!$/);
});

// The keys of the right hand are 1P's, those of the left hand 2P's; all held at once, each
// reaches only its own footballer.
test('two people play one match on one keyboard, both hands at once', { timeout: 60000 }, async () => {
  await tap(page, 'ButtonHome');
  await until(page, 'scene', (s) => s.scene === 'Menu', 10);
  await tap(page, 'ButtonExhibition');
  await until(page, 'scene', (s) => s.scene === 'Exhibition');
  await until(page, 'int rakip', (k) => k.int === 1, 5);  // the second player chosen last time
  await tap(page, 'ButtonNext');
  await until(page, 'scene', (s) => s.scene === 'Game');
  await until(page, 'get txt_MatchTime', (o) => Number(o.text) < 90, 10);
  const left = await query(page, 'get Player2'), right = await query(page, 'get Player');
  const keys = ['ArrowLeft', 'ArrowUp', 'KeyK', 'KeyD', 'KeyW', 'KeyF'];
  for (const k of keys) await page.keyboard.down(k);
  await page.waitForTimeout(600);
  // The sides' held controls (left 1, right 2, jump 4, shoot 8): 2P runs right, 1P left.
  const held = await query(page, 'inputs');
  const l = await query(page, 'get Player2'), r = await query(page, 'get Player');
  for (const k of keys.reverse()) await page.keyboard.up(k);
  assert.deepEqual([held.left, held.right], [2 | 4 | 8, 1 | 4 | 8], 'every key holds its own side\'s control');
  assert.ok(l.pos[0] > left.pos[0] + 0.5, `2P ran right: ${left.pos[0]} -> ${l.pos[0]}`);
  assert.ok(r.pos[0] < right.pos[0] - 0.5, `1P ran left: ${right.pos[0]} -> ${r.pos[0]}`);
});

// The service worker answers any address of its scope with the game's page and its files.
test('with the network gone the game starts at its address, at /index.html and deeper', { timeout: 90000 }, async () => {
  await server.stop();
  await context.setOffline(true);
  for (const address of ['', 'index.html', 'spiel/irgendwo?x=1']) {
    await page.goto(server.url + address);
    await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
    await until(page, 'frame', (f) => f.draws > 0);
    assert.equal((await query(page, 'scene')).scene, 'Menu', address);
  }
});
