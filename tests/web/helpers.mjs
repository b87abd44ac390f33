// What the browser test files share: the built site, a browser on a profile of the test's own,
// taps and held fingers on the game's drawn buttons, and a look into the page's IndexedDB.
import { spawn } from 'node:child_process';
import { accessSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { centre, chromium, chromiumArgs, findChromium, phone, query, root, serve, tap, until } from '../../scripts/web/browser-lib.mjs';

export { centre, chromium, chromiumArgs, findChromium, phone, query, serve, tap, until };
export const site = process.env.KICKABOUT_WEB_SITE || join(root, 'build-web', 'site');
accessSync(join(site, 'kickabout.wasm'));

export function tempProfile() { return mkdtempSync(join(tmpdir(), 'kickabout-browser-')); }
export function removeProfile(dir) { rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); }

// A browser on `profile` (the same folder again: a reopened browser); resolves to its context.
export async function openBrowser(profile, options = {}) {
  const context = await chromium.launchPersistentContext(profile, { executablePath: findChromium(), args: chromiumArgs, ...phone, ...options });
  return context;
}

export async function firstPage(context) {
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  return page;
}

// Loads the game and waits for its first frame drawn whole (the page shows it: the frames
// before it may still be filling in their pictures under the loading screen).
export async function loadGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await until(page, 'frame', (f) => f.draws > 0 && f.firstFrameMs > 0, 30);
}

// The opening's panels are gone: the menu takes taps.
export async function openingDone(page, frame) {
  await until(page, 'scene', (s) => s.scene === 'Menu', 30, frame);
  await until(page, 'get panelLoading', (o) => o.active === false, 20, frame);
  await until(page, 'get panelTransition', (o) => o.active === false, 10, frame);
}

// A tap finishes the opening, if it still runs (`press`: how, a tap or a click).
export async function finishOpening(page, press = tap) {
  await until(page, 'scene', (s) => s.scene === 'Menu', 30);
  if ((await query(page, 'get ButtonSkipOpening')).active) await press(page, 'ButtonSkipOpening');
  await openingDone(page);
}

// A mouse click on a drawn button (a browser without touch emulation).
export async function click(page, name) {
  const p = await centre(page, name);
  await page.mouse.click(p.x, p.y);
}

// One finger put down on the first button, then slid through each point given (page pixels);
// returns a function that lifts it.
export async function finger(page, points) {
  const cdp = await page.context().newCDPSession(page);
  const [first, ...rest] = points;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: first.x, y: first.y, id: 1 }] });
  for (const p of rest) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
    if (p.then) await p.then();
  }
  return async () => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  };
}

// Fingers held down on buttons (of `frame` inside the page, if given) through the browser's
// touch input; returns a function that lifts them.
export async function hold(page, names, frame) {
  const cdp = await page.context().newCDPSession(page);
  const points = [];
  for (const [i, name] of names.entries()) {
    const p = await centre(page, name, frame);
    points.push({ x: p.x, y: p.y, id: i + 1 });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  return async () => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  };
}

// The page's own database: { kv: {key: value}, aside: {name: copy}, meta: {...} }, read in the
// page (or any page of the same origin).
export function readSave(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('kickabout');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result, out = {};
      const names = ['kv', 'aside', 'meta'].filter((n) => db.objectStoreNames.contains(n));
      if (!names.length) { db.close(); resolve({ kv: {}, aside: {}, meta: {} }); return; }
      const tx = db.transaction(names);
      for (const n of names) {
        out[n] = {};
        const keys = tx.objectStore(n).getAllKeys(), values = tx.objectStore(n).getAll();
        values.onsuccess = () => keys.result.forEach((k, i) => { out[n][k] = values.result[i]; });
      }
      tx.oncomplete = () => { db.close(); resolve(out); };
      tx.onerror = () => reject(tx.error);
    };
  }));
}

// Writes records into the page's database before the game reads it (a save as a player's
// browser might hold it): stores -> {key: value}; the database is made as the game makes it.
export function writeSave(page, stores) {
  return page.evaluate((data) => new Promise((resolve, reject) => {
    const open = indexedDB.open('kickabout', 1);
    open.onupgradeneeded = () => { for (const s of ['kv', 'aside', 'meta']) open.result.createObjectStore(s); };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(Object.keys(data), 'readwrite');
      for (const [s, records] of Object.entries(data)) for (const [k, v] of Object.entries(records)) tx.objectStore(s).put(v, k);
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), stores);
}

// A Chromium of the test's own, on `profile`, that the test can kill outright: a process group
// started here (so the browser and every process it started go together, by the group's id),
// reached over the DevTools protocol. Resolves to { browser, context, kill }.
export async function killableBrowser(profile) {
  const child = spawn(findChromium(), [...chromiumArgs, '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--no-default-browser-check', 'about:blank'], { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    child.stderr.on('data', (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error('chromium ended: ' + code + '\n' + text)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  const context = browser.contexts()[0];
  const gone = new Promise((resolve) => child.on('exit', resolve));
  const kill = async () => {
    try { process.kill(-child.pid, 'SIGKILL'); } catch { /* already gone */ }
    await gone;
  };
  // Closed as a player closes it (the profile written out); killed if it does not go.
  const close = async () => {
    const cdp = await browser.newBrowserCDPSession();
    await cdp.send('Browser.close').catch(() => {});
    const timer = setTimeout(kill, 10000);
    await gone;
    clearTimeout(timer);
  };
  return { browser, context, kill, close };
}
