// The page's save in IndexedDB: a choice survives a closed browser and a reload, a killed
// browser keeps the last change, a second tab never writes over the first, a damaged save and
// an older build's save are handled as a player would want.
// Run: node --test tests/web/   (after scripts/web/build.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { click, finishOpening, firstPage, killableBrowser, loadGame, openBrowser, query, readSave, removeProfile, serve,
  site, tap, tempProfile, until, writeSave } from './helpers.mjs';

let server;
before(async () => { server = await serve(site); });
after(async () => { await server.stop(); });

// Closes a context and removes its profile, whatever the test's outcome.
async function withBrowser(run, options) {
  const profile = tempProfile();
  let context;
  try {
    context = await openBrowser(profile, options);
    await run(context, profile);
  } finally {
    if (context) await context.close().catch(() => {});
    removeProfile(profile);
  }
}

test('the sound choice survives a closed and reopened browser and a reload', { timeout: 90000 }, async () => {
  await withBrowser(async (context, profile) => {
    let page = await firstPage(context);
    await loadGame(page, server.url);
    await finishOpening(page);
    assert.equal((await query(page, 'int sound')).int ?? 1, 1);
    await tap(page, 'ButtonSound');
    await until(page, 'int sound', (v) => v.int === 0, 5);
    // Handed to IndexedDB in the frame of the tap: there at once, without the page going away.
    const saved = await readSave(page);
    assert.deepEqual(saved.kv.sound, { i: 0 });
    await context.close();
    context = await openBrowser(profile);
    page = await firstPage(context);
    await loadGame(page, server.url);
    assert.equal((await query(page, 'int sound')).int, 0);
    await finishOpening(page);
    await tap(page, 'ButtonSound');
    await until(page, 'int sound', (v) => v.int === 1, 5);
    await page.reload();
    await until(page, 'frame', (f) => f.draws > 0, 30);
    assert.equal((await query(page, 'int sound')).int, 1);
    await context.close();
  });
});

// A change is handed over in its own frame, so a browser killed outright just after it (no
// page-hide, no unload) keeps it: the gift's 5000 coins, 50, 150 and 250 ms after they showed.
// Each trial starts from a copy of one profile that has the page (its service worker's copy
// and compiled module) but no save; the save is read back from IndexedDB as the next start
// would read it.
test('a browser killed 50, 150 or 250 ms after a coin change keeps it', { timeout: 300000 }, async () => {
  const template = tempProfile();
  const lost = [];
  let trials = 0;
  try {
    const warm = await killableBrowser(template);
    const page = warm.context.pages()[0] || await warm.context.newPage();
    await loadGame(page, server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.goto(server.url + 'build.txt');
    await page.evaluate(() => new Promise((resolve) => { indexedDB.deleteDatabase('kickabout').onsuccess = resolve; }));
    await warm.close();
    // The three delays side by side, ten trials each one after the other.
    await Promise.all([50, 150, 250].map(async (delay) => {
      for (let i = 0; i < 10; ++i, ++trials) {
        const profile = tempProfile();
        try {
          cpSync(template, profile, { recursive: true });
          const run = await killableBrowser(profile);
          const game = run.context.pages()[0] || await run.context.newPage();
          await loadGame(game, server.url);
          await finishOpening(game, click);
          await click(game, 'dailyGift');
          await until(game, 'get GetReward', (o) => o.active === true, 5);
          await click(game, 'GetReward');
          // In the page: the first animation frame after the coins are in the store.
          await game.evaluate(() => new Promise((resolve) => {
            const look = () => {
              const m = JSON.parse(Module.ccall('kickabout_query', 'string', ['string'], ['int money']));
              if (m.int >= 5000) resolve(); else requestAnimationFrame(look);
            };
            look();
          }));
          await new Promise((resolve) => setTimeout(resolve, delay));
          await run.kill();
          const next = await killableBrowser(profile);
          const look = next.context.pages()[0] || await next.context.newPage();
          await look.goto(server.url + 'build.txt');
          const money = (await readSave(look)).kv.money;
          if (!money || money.i !== 5000) lost.push(`${delay} ms: ${JSON.stringify(money)}`);
          await next.close();
        } finally {
          removeProfile(profile);
        }
      }
    }));
  } finally {
    removeProfile(template);
  }
  assert.equal(trials, 30);
  assert.deepEqual(lost, [], 'changes lost after a kill');
});

// The first tab holds the save for as long as it is open. A second one shows the game's save
// notice, plays on from the save as it was and writes nothing; once the first is closed, one
// that changed nothing reads the save again as the first left it and writes from then on, one
// that played on never writes. The first writes only what it changed: a value it never
// touched stays as the database has it.
test('a second tab never writes, and the first writes only what it changed', { timeout: 120000 }, async () => {
  await withBrowser(async (context) => {
    const notice = (page) => query(page, 'get txt_SaveNotice');
    const first = await firstPage(context);
    await loadGame(first, server.url);
    await finishOpening(first);
    assert.equal((await notice(first)).active, false, 'the first tab saves');
    await tap(first, 'ButtonSound');
    await until(first, 'int sound', (v) => v.int === 0, 5);

    // A second tab that plays on: it says so, and nothing it does reaches the save.
    const second = await context.newPage();
    await loadGame(second, server.url);
    await until(second, 'get txt_SaveNotice', (o) => o.active && /başka bir pencerede/.test(o.text), 10);
    assert.equal((await query(second, 'int sound')).int, 0, 'it starts from the saved game');
    await finishOpening(second);
    await tap(second, 'dailyGift');
    await until(second, 'get GetReward', (o) => o.active === true, 5);
    await tap(second, 'GetReward');
    await until(second, 'int money', (v) => v.int === 5000, 5);
    await second.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    let saved = await readSave(first);
    assert.equal(saved.kv.money, undefined, 'the second tab wrote nothing');

    // A third that only looks: it will take over once the first is gone.
    const third = await context.newPage();
    await loadGame(third, server.url);
    await until(third, 'get txt_SaveNotice', (o) => o.active, 10);

    // Behind the first tab's back, as another build's tab might have: it must not be undone.
    await writeSave(first, { kv: { money: { i: 777 } } });
    await first.bringToFront();
    await tap(first, 'ButtonSound');
    await until(first, 'int sound', (v) => v.int === 1, 5);
    saved = await readSave(first);
    assert.deepEqual([saved.kv.sound, saved.kv.money], [{ i: 1 }, { i: 777 }]);

    await first.close({ runBeforeUnload: false });
    await second.close({ runBeforeUnload: false });
    await until(third, 'get txt_SaveNotice', (o) => o.active === false, 15);
    assert.deepEqual([(await query(third, 'int money')).int, (await query(third, 'int sound')).int], [777, 1],
      'it shows the save as the first tab left it');
    await finishOpening(third);
    await tap(third, 'ButtonSound');
    await until(third, 'int sound', (v) => v.int === 0, 5);
    saved = await readSave(third);
    assert.deepEqual([saved.kv.sound, saved.kv.money], [{ i: 0 }, { i: 777 }], 'and writes from now on');
  });
});

// Records the game cannot have written are copied aside with the save as found, the others
// kept; the player is told once.
test('a damaged save is set aside, the sound part kept, and the player told once', { timeout: 90000 }, async () => {
  await withBrowser(async (context) => {
    const page = await firstPage(context);
    await page.goto(server.url + 'build.txt');  // the game's origin, before the game runs
    await writeSave(page, { kv: { money: { i: 1234 }, sound: { i: 0 }, bad1: 42, bad2: { i: 'x' }, bad3: { i: 1, s: 'y' } } });
    await loadGame(page, server.url);
    await page.waitForSelector('#notice-saveDamaged', { timeout: 10000 });
    assert.match(await page.textContent('#notice-saveDamaged'), /okunamadı/);
    assert.equal((await query(page, 'int money')).int, 1234);
    assert.equal((await query(page, 'int sound')).int, 0);
    const saved = await readSave(page);
    assert.deepEqual(Object.keys(saved.kv).sort(), ['money', 'sound']);
    const copies = Object.entries(saved.aside);
    assert.equal(copies.length, 1);
    assert.match(copies[0][0], /^damaged-\d{8}-\d{6}$/);
    assert.equal(copies[0][1].records.length, 5, 'the save as it was found');
    await page.reload();
    await until(page, 'frame', (f) => f.draws > 0, 30);
    assert.equal(await page.$('#notice-saveDamaged'), null, 'told once');
    assert.equal(Object.keys((await readSave(page)).aside).length, 1);
  });
});

// An SQLite file made with the sqlite3 shell, in the table an older build wrote (kv, WITHOUT
// ROWID), as that build's Emscripten file system kept it in IndexedDB.
function oldSaveFile(dir) {
  const file = join(dir, 'old.db');
  const long = 'ş'.repeat(3000);  // overflow pages
  const rows = Array.from({ length: 400 }, (_, i) => `('scoreTeam${i}', ${i * 7 - 1000}, NULL)`).join(',');
  execFileSync('sqlite3', [file,
    'CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, ival INTEGER, sval TEXT, CHECK ((ival IS NULL) <> (sval IS NULL))) WITHOUT ROWID;' +
    `PRAGMA user_version=1; INSERT INTO kv VALUES ('money', 4321, NULL), ('sound', 0, NULL), ('note', NULL, '${long}'), ${rows};`]);
  return [...readFileSync(file)];
}

function writeOldSave(page, bytes) {
  return page.evaluate((data) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save', 21);
    open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(data) }, '/save/save.db');
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), bytes);
}

test('an older build\'s save moves into the new one; one that cannot be read is kept aside', { timeout: 90000 }, async () => {
  const cases = [
    { name: 'readable', bytes: (dir) => oldSaveFile(dir), money: 4321, notice: false },
    { name: 'damaged', bytes: () => [...Buffer.from('SQLite format 3\0'), ...new Array(600).fill(7)], money: 0, notice: true },
  ];
  for (const c of cases) {
    await withBrowser(async (context, profile) => {
      const page = await firstPage(context);
      await page.goto(server.url + 'build.txt');
      await writeOldSave(page, c.bytes(profile));
      await loadGame(page, server.url);
      assert.equal((await query(page, 'int money')).int ?? 0, c.money, c.name);
      if (c.money) {
        assert.equal((await query(page, 'int sound')).int, 0);
        assert.equal((await query(page, 'int scoreTeam399')).int, 399 * 7 - 1000);
        assert.equal((await query(page, 'str note')).str.length, 3000);
      }
      const saved = await readSave(page);
      assert.ok(saved.meta.movedOldSave, 'moved once');
      assert.equal(Object.keys(saved.aside).length, c.notice ? 1 : 0, c.name);
      if (c.notice) {
        await page.waitForSelector('#notice-saveDamaged', { timeout: 10000 });
        assert.ok(Object.values(saved.aside)[0].file, 'the old file is kept');
      }
    });
  }
});
