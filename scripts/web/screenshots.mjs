// Phone screenshots of the browser build (landscape, 2400 x 1080) for README.md: the loading
// screen, the menu, the exhibition set-up, a match and the portrait screen, taken in Debian's
// Chromium. Usage: node scripts/web/screenshots.mjs   (after scripts/web/build.sh)
import { join } from 'node:path';
import { chromium, chromiumArgs, findChromium, root, serve, until } from './browser-lib.mjs';

const out = join(root, 'docs', 'screenshots');
const server = await serve(join(root, 'build-web', 'site'));
const browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
// 960 x 432 at a pixel ratio of 2.5: a 2400 x 1080 phone (the game draws at a ratio of 2).
const context = await browser.newContext({ viewport: { width: 960, height: 432 }, hasTouch: true, isMobile: true,
  deviceScaleFactor: 2.5 });
const page = await context.newPage();
async function tap(name) {
  const b = await until(page, `box ${name}`, (r) => r.w > 0);
  await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
}
async function shot(name) {
  await page.screenshot({ path: join(out, name) });
  console.log('wrote docs/screenshots/' + name);
}

// The page's own loading screen, on a slow network, before the game's first frame.
const cdp = await context.newCDPSession(page);
await cdp.send('Network.enable');
await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1e5 });
page.goto(server.url).catch(() => {});
await page.waitForFunction(() => Number(document.getElementById('loading').getAttribute('aria-valuenow')) >= 40, null,
  { timeout: 60000 });
await shot('web-loading-2400x1080.png');
await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
await until(page, 'frame', (f) => f.draws > 0, 60);
await tap('ButtonSkipOpening');
await until(page, 'get panelTransition', (o) => o.active === false);
await page.waitForTimeout(700);
await shot('web-menu-2400x1080.png');
await tap('ButtonExhibition');
await until(page, 'scene', (s) => s.scene === 'Exhibition');
await page.waitForTimeout(700);
await shot('web-exhibition-2400x1080.png');
await tap('ButtonNext');
await until(page, 'scene', (s) => s.scene === 'Game');
await until(page, 'get txt_MatchTime', (o) => Number(o.text) <= 86);
await shot('web-match-2400x1080.png');
await page.setViewportSize({ width: 432, height: 960 });
await page.waitForTimeout(700);
await shot('web-portrait-1080x2400.png');
await browser.close();
await server.stop();
