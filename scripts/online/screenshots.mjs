// The online screenshots of README.md, taken from two phone pages (2400 x 1080) playing each
// other through a relay on free ports of 127.0.0.1: the room screen of the host (code and link)
// and of the guest (the code typed), and the guest's view of the match.
//   node scripts/online/screenshots.mjs [OUT_DIR]   (after scripts/web/build.sh)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { joinByCode, openPage, root, startRelay, startServer, tap, toRoom, until } from './pages.mjs';

const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { chromiumArgs, findChromium } = await import(join(root, 'tests', 'web', 'chromium.mjs'));
const out = process.argv[2] || join(root, 'docs', 'screenshots');
const site = join(root, 'build-web', 'site');
const phone = { viewport: { width: 1200, height: 540 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

const work = mkdtempSync(join(tmpdir(), 'kick-shots-'));
let relay, server, browser;
try {
  relay = await startRelay(work);
  server = await startServer(site, relay.ws, 30);
  browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs });
  const shot = async (page, name) => {
    await page.waitForTimeout(400);
    await page.screenshot({ path: join(out, name) });
    console.log('shot ' + name);
  };
  const host = await openPage(browser, server.url, phone, 'host');
  const guest = await openPage(browser, server.url, phone, 'guest');
  await toRoom(host);
  await toRoom(guest);
  // The host's room waiting, the guest's code typed, the host asked to let him in.
  await joinByCode(host, guest, async (stage) => {
    if (stage === 'waiting') await shot(host, 'online-room-host-2400x1080.png');
    if (stage === 'typed') await shot(guest, 'online-room-guest-2400x1080.png');
  });
  await shot(host, 'online-room-accept-2400x1080.png');
  await tap(host, 'ButtonAccept');
  await until(guest, 'scene', (s) => s.scene === 'Game');
  await until(guest, 'get txt_MatchTime', (o) => Number(o.text) <= 29, 40);
  // Both run at the ball for a moment, each on his own device.
  await Promise.all([host.keyboard.down('ArrowLeft'), guest.keyboard.down('ArrowRight')]);
  await guest.waitForTimeout(700);
  await Promise.all([host.keyboard.up('ArrowLeft'), guest.keyboard.up('ArrowRight')]);
  await shot(guest, 'online-match-2400x1080.png');
} finally {
  if (browser) await browser.close();
  if (server) server.kill();
  if (relay) relay.kill();
  rmSync(work, { recursive: true, force: true });
}
