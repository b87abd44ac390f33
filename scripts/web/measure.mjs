// Measures the browser build as a mid-range phone on a mobile network sees it, and prints the
// figures side by side for one or two builds (before and after a change). Figures, not a test:
// run it when the machine is quiet (see `uptime`) and read medians.
//
//   node scripts/web/measure.mjs [--before SITE] [--after SITE] [--visits N] [--tours N]
//
// SITE defaults to build-web/site for --after. Chromium runs as in the browser test (GPU
// compositing through SwiftShader, a 915 x 412 touch screen at a pixel ratio of 2) with the CPU
// slowed 4x (Chromium's own throttling) and, for the start-up figures, the network of a phone:
//   fast 4G: 40 ms latency, 9 Mbit/s down;  slow 4G: 150 ms latency, 1.6 Mbit/s down.
// Figures (medians of N fresh visits, each on a new profile):
// - loading screen: the page's first contentful paint (text, a picture or the canvas), after
//   the first byte of the page arrived;
// - first frame: when the game's first frame is drawn, after the navigation began;
// - taps: when the menu takes taps (the opening over), a tap on the screen made at the first
//   frame (a player's impatient thumb);
// - second visit: the same page opened again in the same profile (the service worker's copy);
// - when: the page's own marks of a start (src/web/shell/boot.js): its script runs, the save and
//   the pictures are read from IndexedDB, the module is compiled, main() starts, the first frame.
// And for a tour of the screens (medians of `tours` visits, 4x CPU, no network throttling):
// - the longest frame (animation frame to animation frame) in the 3 s after a screen first
//   shows: start-up, the menu (from the tap that ends the opening until a second after it has
//   gone), the shop, the exhibition set-up, the match, the result screen; beside the
//   throttler's own baseline (the longest frame on the settled menu doing nothing);
// - the share of the match's frames (10 s of play) over 20 and over 33 ms.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants as zc, gzipSync } from 'node:zlib';
import { chromium, chromiumArgs, findChromium, phone, query, root, serve, until } from './browser-lib.mjs';

const opts = { after: join(root, 'build-web', 'site'), visits: 5, tours: 3 };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const key = argv[i].replace(/^--/, '');
  if (!(key in opts) && key !== 'before') throw new Error('unknown option ' + argv[i]);
  opts[key] = ['visits', 'tours'].includes(key) ? Number(argv[i + 1]) : argv[i + 1];
}
const sites = opts.before ? [['before', opts.before], ['after', opts.after]] : [['this build', opts.after]];
const networks = {
  'fast 4G': { offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 },
  'slow 4G': { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
};
const kb = (n) => (n / 1024).toFixed(0) + ' KB';
const s = (ms) => (Number.isFinite(ms) ? (ms / 1000).toFixed(2) + ' s' : '-');
const median = (xs) => {
  const v = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : NaN;
};

const browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });

// Every animation frame's time, from the page's first script on: the stalls are read from it.
const frameRecorder = () => {
  window.kickaboutFrames = [];
  const tick = (t) => { window.kickaboutFrames.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
};
const now = (page) => page.evaluate(() => performance.now());
// The longest frame between two page times, and the share of frames longer than each limit.
async function frames(page, from, to, limits = []) {
  return page.evaluate(([a, b, ls]) => {
    // A frame belongs to the window it ends in: a stall begun just before it counts.
    const t = window.kickaboutFrames;
    const gaps = t.slice(1).map((x, i) => [x, x - t[i]]).filter(([x]) => x > a && x <= b).map(([, g]) => g);
    return { longest: Math.max(0, ...gaps), over: ls.map((l) => gaps.filter((g) => g > l).length / Math.max(1, gaps.length)) };
  }, [from, to, limits]);
}

async function throttle(page, network) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  return cdp;
}

// Taps a point of the page given in fractions of the viewport, or a drawn button by name.
async function tap(page, what) {
  if (typeof what === 'string') {
    const b = await until(page, `box ${what}`, (r) => r.w > 0, 30);
    await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
  } else {
    await page.touchscreen.tap(what[0] * phone.viewport.width, what[1] * phone.viewport.height);
  }
}
// Waits for the game's answer as until() does, asking only every quarter of a second: at 4x CPU
// each question holds the page's one thread for 10 to 30 ms, which a tour would otherwise count
// among the frames it measures.
async function seldom(page, line, check, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try { last = await query(page, line); if (check(last)) return last; } catch (e) { last = String(e); }
    await page.waitForTimeout(250);
  }
  throw new Error(`"${line}" never matched; last answer: ${JSON.stringify(last)}`);
}
const openingOver = async (page, seconds = 60, wait = until) => {
  await wait(page, 'get panelLoading', (o) => o.active === false, seconds);
  await wait(page, 'get panelTransition', (o) => o.active === false, seconds);
};

// One visit: loading screen, first frame and taps, in ms.
async function visit(page, url) {
  await page.goto(url, { waitUntil: 'commit', timeout: 120000 });
  const f = await until(page, 'frame', (a) => a.draws > 0 && a.firstFrameMs > 0, 120);
  await tap(page, [0.5, 0.06]);  // the title, where no button is
  await openingOver(page);
  const taps = await now(page);
  const paint = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const p = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
    return p && nav ? p.startTime - nav.responseStart : NaN;
  });
  const after = await query(page, 'frame');
  // The page's own marks of its start (src/web/shell/boot.js), after the navigation began.
  const marks = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark')
    .filter((m) => m.name.startsWith('kickabout: ')).map((m) => [m.name.slice(11), m.startTime])));
  return { paint, first: f.firstFrameMs, taps, painted: after.painted, loaded: after.loaded, marks };
}

// The page's marks, in the order a start passes them.
const steps = ['page script', 'save read', 'pictures read', 'module compiled', 'main', 'first frame'];

async function startUp(url, network) {
  const firsts = [], seconds = [];
  for (let v = 0; v < opts.visits; ++v) {
    const context = await browser.newContext(phone);
    let page = await context.newPage();
    await throttle(page, network);
    firsts.push(await visit(page, url));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(3000);  // the painted pictures reach IndexedDB a chunk per idle period (the rest as it closes)
    await page.close();
    page = await context.newPage();
    await throttle(page, network);
    seconds.push(await visit(page, url));
    await context.close();
  }
  const pick = (list, k) => median(list.map((x) => x[k]));
  return { paint: pick(firsts, 'paint'), first: pick(firsts, 'first'), taps: pick(firsts, 'taps'),
    second: pick(seconds, 'first'), secondTaps: pick(seconds, 'taps'),
    painted: [pick(firsts, 'painted'), pick(seconds, 'painted')], loaded: pick(seconds, 'loaded'),
    marks: [firsts, seconds].map((list) => Object.fromEntries(steps.map((k) => [k, median(list.map((x) => x.marks[k]))]))) };
}

// A tour of the screens on a fresh profile: each screen's first showing, the match's frames.
async function tour(url) {
  const context = await browser.newContext(phone);
  await context.addInitScript(frameRecorder);
  const page = await context.newPage();
  await throttle(page, null);
  const r = {};
  await page.goto(url);
  const f = await until(page, 'frame', (a) => a.draws > 0 && a.firstFrameMs > 0, 120);
  const first = f.firstFrameMs;
  await page.waitForTimeout(3000);
  r.startUp = (await frames(page, first, first + 3000)).longest;
  const skip = await now(page);
  await tap(page, [0.5, 0.06]);
  await openingOver(page, 60, seldom);
  await page.waitForTimeout(1000);
  const idle = await now(page);
  r.menu = (await frames(page, skip, idle)).longest;
  await page.waitForTimeout(5000);
  r.baseline = (await frames(page, idle, idle + 5000)).longest;
  const show = async (button, scene, key) => {
    const t = await now(page);
    await tap(page, button);
    await seldom(page, 'scene', (a) => a.scene === scene, 30);
    await page.waitForTimeout(3000);
    r[key] = (await frames(page, t, t + 3500)).longest;
  };
  await show('MarketeGit', 'Shop', 'shop');
  await tap(page, 'MenuyeGit');
  await seldom(page, 'scene', (a) => a.scene === 'Menu', 30);
  await page.waitForTimeout(1500);
  await show('ButtonExhibition', 'Exhibition', 'exhibition');
  await show('ButtonNext', 'Game', 'match');
  const play = await now(page);
  await page.waitForTimeout(10000);
  const m = await frames(page, play, play + 10000, [20, 33]);
  [r.over20, r.over33] = m.over;
  r.matchLongest = m.longest;
  await seldom(page, 'scene', (a) => a.scene === 'EndGame', 240);
  const end = await now(page);
  await page.waitForTimeout(3000);
  r.result = (await frames(page, end - 1000, end + 3000)).longest;
  await context.close();
  return r;
}

// What a first visit transfers: the server's own count of the bytes it sent (page, module and
// the service worker's copies), unthrottled.
async function firstVisitBytes(site) {
  let sent = 0;
  const server = await serve(site, { env: { KICKABOUT_SERVE_LOG: '1' },
    onLine: (l) => { const m = /^served \S+ (\d+)/.exec(l); if (m) sent += Number(m[1]); } });
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(server.url);
  await until(page, 'frame', (a) => a.draws > 0, 60);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(2000);
  await context.close();
  await server.stop();
  return sent;
}

function sizes(site) {
  let raw = 0, gz = 0, br = 0;
  const rows = [];
  for (const name of readdirSync(site).sort()) {
    if (/\.(br|gz)$/.test(name) || !statSync(join(site, name)).isFile()) continue;
    const data = readFileSync(join(site, name));
    const g = gzipSync(data, { level: 9 }).length;
    const b = brotliCompressSync(data, { params: { [zc.BROTLI_PARAM_QUALITY]: 11 } }).length;
    rows.push([name, data.length, g, b]);
    raw += data.length; gz += g; br += b;
  }
  return { rows, raw, gz, br };
}

const results = {};
for (const [label, site] of sites) {
  const server = await serve(site);
  const r = { sizes: sizes(site), bytes: await firstVisitBytes(site) };
  for (const [name, network] of Object.entries(networks)) r[name] = await startUp(server.url, network);
  const tours = [];
  for (let t = 0; t < opts.tours; ++t) tours.push(await tour(server.url));
  r.tour = Object.fromEntries(Object.keys(tours[0] || {}).map((k) => [k, median(tours.map((x) => x[k]))]));
  results[label] = r;
  await server.stop();
}
await browser.close();

const labels = Object.keys(results);
const row = (name, f) => console.log(`| ${name} | ${labels.map((l) => f(results[l])).join(' | ')} |`);
console.log(`\n| 4x CPU; medians of ${opts.visits} visits, ${opts.tours} tours | ${labels.join(' | ')} |`);
console.log(`|---|${labels.map(() => '---').join('|')}|`);
row('a first visit transfers', (r) => kb(r.bytes));
row('the files: raw / gzip / brotli', (r) => `${kb(r.sizes.raw)} / ${kb(r.sizes.gz)} / ${kb(r.sizes.br)}`);
for (const name of Object.keys(networks)) {
  row(`${name}: loading screen after the first byte`, (r) => s(r[name].paint));
  row(`${name}: first frame`, (r) => s(r[name].first));
  row(`${name}: menu takes taps`, (r) => s(r[name].taps));
  row(`${name}: second visit, first frame / taps`, (r) => `${s(r[name].second)} / ${s(r[name].secondTaps)}`);
  for (const [i, visit] of [[0, 'first visit'], [1, 'second visit']]) {
    row(`${name}: ${visit}, when: ${steps.join(' / ')}`, (r) => r[name].marks[i] ? steps.map((k) => s(r[name].marks[i][k])).join(' / ') : '-');
  }
  row(`${name}: pictures painted by the opening, first / second visit (from the cache)`, (r) =>
    r[name].painted[0] === undefined ? '-' : `${r[name].painted[0]} / ${r[name].painted[1]} (${r[name].loaded})`);
}
row('longest frame, settled menu (the throttler\'s baseline)', (r) => s(r.tour.baseline));
for (const [k, name] of [['startUp', 'start-up'], ['menu', 'menu, once a tap ends the opening'], ['shop', 'shop'], ['exhibition', 'exhibition set-up'],
  ['match', 'match'], ['result', 'result screen']]) {
  row(`first showing, longest frame: ${name}`, (r) => s(r.tour[k]));
}
row('match, 10 s of play: longest frame', (r) => s(r.tour.matchLongest));
row('match frames over 20 ms / over 33 ms', (r) => (opts.tours ? `${(100 * r.tour.over20).toFixed(1)} % / ${(100 * r.tour.over33).toFixed(1)} %` : '-'));
for (const l of labels) {
  console.log(`\n${l}: | file | bytes | gzip | brotli |`);
  for (const [n, a, g, b] of results[l].sizes.rows) console.log(`| ${n} | ${kb(a)} | ${kb(g)} | ${kb(b)} |`);
}
