// The page around the game: its own loading screen on a slow network, a phone turned from
// upright to landscape, the turn-me screen holding the match, "Çıkış", and the game inside
// another site's frame.
// Run: node --test tests/web/   (after scripts/web/build.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { chromium, chromiumArgs, findChromium, finishOpening, hold, openingDone, phone, query, removeProfile, serve, site, tap,
  tempProfile, until } from './helpers.mjs';

let server, browser;
before(async () => {
  server = await serve(site);
  browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

async function fresh(options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  return { context, page };
}

// What the page looks like over a box of its screenshot (fractions of the viewport): the share
// of pixels within a few steps of a colour.
async function shareOf(page, box, rgb) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ([data, b, c]) => {
    const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const x = Math.round(b[0] * image.width), y = Math.round(b[1] * image.height);
    const px = g.getImageData(x, y, Math.round(b[2] * image.width), Math.round(b[3] * image.height)).data;
    let near = 0;
    for (let i = 0; i < px.length; i += 4)
      if (Math.abs(px[i] - c[0]) <= 6 && Math.abs(px[i + 1] - c[1]) <= 6 && Math.abs(px[i + 2] - c[2]) <= 6) ++near;
    return near / (px.length / 4);
  }, [png, box, rgb]);
}

test('on a slow network the page\'s own loading screen shows the bytes and the compile, then the game', { timeout: 90000 }, async () => {
  const { context, page } = await fresh();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  page.goto(server.url).catch(() => {});
  const seen = [];
  for (;;) {
    const s = await page.evaluate(() => ({
      loading: getComputedStyle(document.getElementById('loading')).display !== 'none',
      canvas: getComputedStyle(document.getElementById('canvas')).visibility,
      percent: Number(document.getElementById('loading').getAttribute('aria-valuenow')),
      frame: !!(window.Module && Module.calledRun && document.body && !document.body.classList.contains('loading')),
    })).catch(() => null);
    if (s) seen.push(s);
    if (s && s.frame) break;
    await page.waitForTimeout(100);
  }
  const before = seen.filter((s) => !s.frame);
  assert.ok(before.some((s) => s.loading && s.percent > 0 && s.percent < 100), 'the bar moved before the first frame');
  assert.ok(before.every((s) => s.loading && s.canvas === 'hidden'), 'the screen covers the canvas until the first frame');
  assert.deepEqual(before.map((s) => s.percent), before.map((s) => s.percent).sort((a, b) => a - b), 'the bar never goes back');
  const last = seen[seen.length - 1];
  assert.deepEqual([last.loading, last.canvas], [false, 'visible']);
  const paints = await page.evaluate(() => performance.getEntriesByType('paint').map((p) => p.name));
  assert.ok(paints.includes('first-contentful-paint'));
  await context.close();
});

// Upright, the turn-me screen covers the game, which is drawn turned to landscape beneath it;
// turned, every screen fits from the start (the menu's backdrop reaches both edges).
test('a phone started upright and then turned shows the menu across its whole width', { timeout: 90000 }, async () => {
  const { context, page } = await fresh({ viewport: { width: 412, height: 915 } });
  await page.goto(server.url);
  await until(page, 'frame', (f) => f.draws > 0, 60);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display), 'flex');
  const upright = await query(page, 'frame');
  assert.ok(upright.width > upright.height, `drawn ${upright.width} x ${upright.height}`);
  await page.setViewportSize({ width: 915, height: 412 });
  await until(page, 'frame', (f) => f.width === 1830 && f.height === 824, 10);
  await finishOpening(page);
  await page.waitForTimeout(500);
  const clear = [22, 52, 38];  // the colour under everything, where no picture is
  for (const edge of [[0, 0.3, 0.06, 0.4], [0.94, 0.3, 0.06, 0.4]]) {
    const share = await shareOf(page, edge, clear);
    assert.ok(share < 0.2, `the backdrop reaches the edge at ${edge[0]}: ${(100 * share).toFixed(0)} % bare`);
  }
  await context.close();
});

test('the match stands still while the turn-me screen covers it, "Çıkış" says goodbye and comes back', { timeout: 90000 }, async () => {
  const { context, page } = await fresh();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url);
  await until(page, 'frame', (f) => f.draws > 0, 60);
  await finishOpening(page);

  // The taps started the page's sound: an AudioWorklet, fed by the game.
  const audio = await page.waitForFunction(() => {
    const a = Module.kickaboutAudio;
    return a && a.node && a.sent > 0 && { worklet: a.node instanceof AudioWorkletNode, state: a.ctx.state };
  }, null, { timeout: 10000 }).then((h) => h.jsonValue());
  assert.deepEqual(audio, { worklet: true, state: 'running' });
  assert.ok(!lines.some((l) => /ScriptProcessorNode/.test(l)), 'no deprecated audio node');

  await tap(page, 'Quit');
  await until(page, 'get QuitPanel', (o) => o.active === true, 5);  // asked first
  await tap(page, 'QuitConfirm');
  await page.waitForSelector('#bye', { state: 'visible', timeout: 5000 });
  const gone = (await query(page, 'scene')).t;
  await page.waitForTimeout(1000);
  assert.equal((await query(page, 'scene')).t, gone, 'the game waits under the goodbye');
  await page.click('#bye button');
  await page.waitForSelector('#bye', { state: 'hidden', timeout: 5000 });
  await until(page, 'scene', (s) => s.t > gone, 5);

  // The welcome-back card (or a house card, on a loaded machine) may come up on the return:
  // Enter takes its button, and on the bare menu only shows the keys' focus.
  for (let tries = 0; tries < 30 && (await query(page, 'covered')).covered; ++tries) {
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
  }
  await until(page, 'covered', (c) => !c.covered, 1);
  await tap(page, 'ButtonExhibition');
  await until(page, 'scene', (s) => s.scene === 'Exhibition');
  await tap(page, 'ButtonNext');
  await until(page, 'scene', (s) => s.scene === 'Game');
  await until(page, 'get txt_MatchTime', (o) => Number(o.text) < 89, 10);
  await page.setViewportSize({ width: 412, height: 915 });
  await page.waitForTimeout(300);
  const held = (await query(page, 'get txt_MatchTime')).text;
  await page.waitForTimeout(2000);
  assert.equal((await query(page, 'get txt_MatchTime')).text, held, 'no clock runs behind the turn-me screen');
  await page.setViewportSize({ width: 915, height: 412 });
  await context.close();
});

// The page's picture cache in IndexedDB: each picture held whole, {name: {gen, size, chunks,
// opening}}, once the page has copied out everything the game painted (the game writes its
// pictures a piece at a time after its frames: the index must stand still for a second too).
async function picturesKept(page) {
  const read = () => page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('kickabout-pictures');
    open.onerror = () => resolve({});
    open.onsuccess = () => {
      const db = open.result, kept = {};
      if (!db.objectStoreNames.contains('index')) { db.close(); resolve(kept); return; }
      const tx = db.transaction('index');
      tx.objectStore('index').openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (c) { kept[c.key] = c.value; c.continue(); }
      };
      tx.oncomplete = () => { db.close(); resolve(kept); };
    };
  }));
  let last = null;
  for (let tries = 0; tries < 30; ++tries) {
    await page.waitForFunction(() => {
      const p = Module.kickaboutPictures;
      return p.firstFrameSeen && !p.copying && !p.scheduled && !p.reading.length && !p.queue.length;
    }, null, { timeout: 30000 });
    const kept = await read();
    if (last && JSON.stringify(kept) === JSON.stringify(last)) return kept;
    last = kept;
    await page.waitForTimeout(1000);
  }
  throw new Error('the picture cache never settled');
}

// The settled canvas as the game drew it (it keeps its pixels between frames).
async function canvasPixels(page) {
  await page.waitForTimeout(1500);
  return Buffer.from(await page.evaluate(() => {
    const gl = Module.canvasGl, w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    let s = '';
    for (let i = 0; i < px.length; i += 0x8000) s += String.fromCharCode.apply(null, px.subarray(i, i + 0x8000));
    return btoa(s);
  }), 'base64');
}

// Pictures reach IndexedDB in chunks, written between frames; a second start puts them
// together again. With every chunk there it paints none of them again (a picture painted again
// is copied out anew, under a new generation) and its menu is the first start's, pixel for
// pixel; with a chunk of a picture missing (a page killed halfway through writing it, a damaged
// store) exactly that picture is painted anew, never shown from what is left. (A start may
// also paint pictures the first never made: the opening's bar stops where a tap ends it.)
test('a second start draws the first one\'s pictures from their chunks, and repaints one with a chunk missing', { timeout: 150000 }, async () => {
  const { context, page } = await fresh();
  await page.goto(server.url);
  await until(page, 'frame', (f) => f.draws > 0, 60);
  await finishOpening(page);
  const first = await canvasPixels(page);
  let kept = await picturesKept(page);
  const names = Object.keys(kept);
  assert.ok(names.length > 0, 'the painted pictures reach IndexedDB');
  // One picture the opening asks for and one it does not (read before and after the first
  // frame), each of several chunks.
  const opening = names.filter((n) => kept[n].chunks > 1 && kept[n].opening);
  const later = names.filter((n) => kept[n].chunks > 1 && !kept[n].opening);
  assert.ok(opening.length > 0 && later.length > 0, `pictures of several chunks: ${JSON.stringify(kept)}`);
  for (const damaged of [[], [opening[0], later[0]]]) {
    if (damaged.length) {
      await page.evaluate((list) => new Promise((resolve) => {
        const tx = Module.kickaboutPictures.db.transaction('chunks', 'readwrite');
        for (const [name, gen] of list) tx.objectStore('chunks').delete([name, gen, 1]);
        tx.oncomplete = resolve;
      }), damaged.map((n) => [n, kept[n].gen]));
    }
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
    await until(page, 'frame', (a) => a.draws > 0 && a.firstFrameMs > 0, 30);
    await finishOpening(page);
    const label = damaged.length ? 'a chunk missing' : 'every chunk there';
    // (The menu paints the next screens' backdrops ahead while it stands: the later picture
    // may be one of those.)
    const again = await canvasPixels(page);
    const now = await picturesKept(page);
    const repainted = names.filter((n) => !now[n] || now[n].gen !== kept[n].gen).sort();
    assert.deepEqual(repainted, [...damaged].sort(), `${label}: pictures painted again`);
    assert.ok((await query(page, 'frame')).loaded > 0, `${label}: pictures read back`);
    assert.ok(first.equals(again), `${label}: the menu differs from the first start's in ` +
      `${first.reduce((n, b, i) => n + (b !== again[i]), 0)} of ${first.length} bytes`);
    kept = now;
  }
  await context.close();
});

// The page makes the canvas's WebGL context before the module starts; SDL's renderer asks for
// one later (through Emscripten, whose asks carry its own bookkeeping keys) and must get that
// same context, asked for with exactly the same attributes (else the game would draw on what the
// page chose).
test('SDL\'s renderer draws on the context the page made early, made as SDL asks for it', { timeout: 60000 }, async () => {
  const { context, page } = await fresh();
  await context.addInitScript(() => {
    const made = HTMLCanvasElement.prototype.getContext;
    window.contextAsks = [];
    HTMLCanvasElement.prototype.getContext = function (type, attributes) {
      const gl = made.call(this, type, attributes);
      const asked = { ...(attributes || {}) };
      const emscripten = 'majorVersion' in asked;
      delete asked.majorVersion;
      delete asked.minorVersion;
      window.contextAsks.push({ type, asked, emscripten, started: !!(window.Module && Module.calledRun), gl });
      return gl;
    };
  });
  await page.goto(server.url);
  await until(page, 'frame', (f) => f.draws > 0 && f.firstFrameMs > 0, 60);
  const [early, sdl] = await page.evaluate(() => {
    const asks = window.contextAsks, first = asks[0], sdl = asks.find((a) => a.emscripten);
    return [first, sdl].map((a) => a && ({ type: a.type, asked: a.asked, started: a.started, same: a.gl === first.gl,
      lost: !a.gl || a.gl.isContextLost() }));
  });
  assert.ok(sdl, 'SDL asked for a context');
  assert.equal(early.started, false, 'the page asked before the module started');
  assert.equal(sdl.started, true);
  assert.deepEqual({ ...sdl, started: false }, early, 'SDL asked as the page did, and got its context');
  assert.deepEqual([early.type, early.lost], ['webgl', false]);
  await context.close();
});

// A browser without WebGL: the page's early ask gets nothing, and the game draws through SDL's
// software renderer on a 2D canvas.
test('without WebGL the game draws on a 2D canvas and takes taps', { timeout: 60000 }, async () => {
  const plain = await chromium.launch({ executablePath: findChromium(), args: [...chromiumArgs, '--disable-webgl'] });
  try {
    const context = await plain.newContext(phone);
    const page = await context.newPage();
    await page.goto(server.url);
    await until(page, 'frame', (f) => f.draws > 0 && f.firstFrameMs > 0, 60);
    assert.equal(await page.evaluate(() => !!document.getElementById('canvas').getContext('2d')), true);
    await finishOpening(page);
    assert.equal((await query(page, 'scene')).scene, 'Menu');
  } finally {
    await plain.close();
  }
});

// Another site's page holds the game in a frame: it loads (its own storage, partitioned by the
// browser), takes taps and plays.
test('inside another site\'s frame the game loads and plays a match', { timeout: 120000 }, async () => {
  const { context, page } = await fresh();
  // The other site: a page of its own, served on another port and reached as "localhost".
  const dir = tempProfile();
  writeFileSync(join(dir, 'embed.html'), `<!doctype html><body style="margin:0"><iframe allow="fullscreen; autoplay"
    style="border:0;width:100vw;height:100vh;display:block"></iframe>
    <script>document.querySelector('iframe').src = new URLSearchParams(location.search).get('game');</script></body>`);
  const other = await serve(dir);
  try {  // a failure must not leave the other site's server running (the test run would never end)
    await page.goto(other.url.replace('127.0.0.1', 'localhost') + 'embed.html?game=' + encodeURIComponent(server.url));
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
    await until(page, 'frame', (f) => f.draws > 0, 30, frame);
    await tap(page, 'ButtonSkipOpening', frame);
    // The opening is over only once its loading panel has gone too: on a slow machine the
    // transition may not have begun yet when the tap is answered.
    await openingDone(page, frame);
    await tap(page, 'ButtonExhibition', frame);
    await until(page, 'scene', (s) => s.scene === 'Exhibition', 20, frame);
    await tap(page, 'ButtonNext', frame);
    await until(page, 'scene', (s) => s.scene === 'Game', 20, frame);
    const clock = await until(page, 'get txt_MatchTime', (o) => Number(o.text) < 90, 10, frame);
    const start = await query(page, 'get Player', frame);
    const lift = await hold(page, ['btnMoveRight'], frame);
    await page.waitForTimeout(800);
    await lift();
    const moved = await query(page, 'get Player', frame);
    assert.ok(moved.pos[0] > start.pos[0] + 0.5, `ran right: ${start.pos[0]} -> ${moved.pos[0]}`);
    await until(page, 'get txt_MatchTime', (o) => Number(o.text) <= Number(clock.text) - 2, 10, frame);
  } finally {
    await context.close();
    await other.stop();
    removeProfile(dir);
  }
});
