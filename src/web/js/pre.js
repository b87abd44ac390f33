// Runs inside the game's module before it starts: the save on IndexedDB.
//
// Database "kickabout": store "kv" holds one record per key ({i: integer} or {s: text}),
// "aside" keeps copies of saves that could not be read, "meta" what the page did once (the
// move of an older build's save). The page reads the records while the module downloads
// (src/web/shell/boot.js); main() waits for them, so the game starts on them. The game hands every change over as it makes it
// (change); at the end of each animation frame flush() writes the frame's changes, and only
// those, in one transaction committed at once. One tab writes: the first holds a Web Lock for its life; a
// second tab plays on without writing (the game's save notice says so) and, once the first has
// gone, reads the save again and hands it to the game, which takes it over if it changed nothing
// (web/page_store.h).

// The game's canvas keeps its pixels from one frame to the next, so a frame draws only what
// changed: copying the whole stadium every frame was most of a phone GPU's work in a match.
// (Whoever makes the context first sets its attributes: the game reads them back before
// drawing in part.)
(function () {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (this !== Module['canvas'] || !/webgl/.test(type)) return getContext.call(this, type, attributes);
    var gl = getContext.call(this, type, Object.assign({}, attributes, { preserveDrawingBuffer: true }));
    if (gl) Module['canvasGl'] = gl;
    return gl;
  };
})();

// Work begun as soon as the loader's script has run (a microtask: the runtime's names are all
// set by then), alongside the module's compilation instead of after it; main() waits for it (a
// run dependency, taken when the runtime is about to start and the work is still under way).
// work(done) calls done() once; then() follows it.
function kickaboutBeforeMain(name, work, then) {
  var finished = false, waiting = false;
  Promise.resolve().then(function () {
    work(function () {
      finished = true;
      if (then) then();  // before main() may start, inside removeRunDependency
      if (waiting) removeRunDependency(name);
    });
  });
  Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    if (!finished) {
      waiting = true;
      addRunDependency(name);
    }
  }]);
}

var kickaboutSave = {
  db: null,
  writer: false,   // this tab holds the save; a second tab never writes
  freed: false,    // a second tab's: the first has gone and the save was read again
  release: null,   // lets go of a lock this tab holds but will not write with
  loaded: [],      // [key, value] as read, for PageStore
  pending: [],     // [key, value or null, seq] handed over since the last flush, oldest first
  groupMark: -1,   // where the open group's changes begin in pending
  seq: 0,
  latest: {},      // key -> seq of its newest change (a failed write is retried only if newest)
  failures: 0,
  retryAt: 0,
  busy: 0,         // transactions asked for and not yet finished

  records: function () { return kickaboutSave.loaded; },
  change: function (key, value) {
    var seq = ++kickaboutSave.seq;
    kickaboutSave.latest[key] = seq;
    kickaboutSave.pending.push([key, value, seq]);
  },
  begin: function () { kickaboutSave.groupMark = kickaboutSave.pending.length; },
  rollback: function () {
    if (kickaboutSave.groupMark >= 0) kickaboutSave.pending.length = kickaboutSave.groupMark;
    kickaboutSave.groupMark = -1;
  },

  // Changes whose write failed and that wait to be tried again.
  waiting: function () { return kickaboutSave.failures ? kickaboutSave.pending.length : 0; },
  // The game's answer once the save is free: take it (this tab writes from now on) or not.
  takeOver: function (take) {
    var self = kickaboutSave;
    self.freed = false;
    if (take) {
      self.writer = true;
      err('save: the other tab has let the save go; this one writes it from now on');
    } else if (self.release) {
      self.release();  // it played on: it never writes, and another tab may have the save
    }
  },
  // Writes what this tab changed since the last flush, in one transaction; answers how many
  // changes still wait (a write that failed).
  flush: function () {
    var self = kickaboutSave;
    self.groupMark = -1;
    if (!self.writer) self.pending = [];  // a second tab keeps its changes to itself
    if (!self.pending.length || !self.db) return self.waiting();
    if (self.failures && Date.now() < self.retryAt) return self.waiting();
    var changes = self.pending;
    self.pending = [];
    var tx;
    try {
      // Strict: on the disk before it counts as done, so a crash of the machine keeps it too.
      tx = self.db.transaction('kv', 'readwrite', { durability: 'strict' });
      var kv = tx.objectStore('kv');
      changes.forEach(function (c) { if (c[1] === null) kv.delete(c[0]); else kv.put(c[1], c[0]); });
    } catch (e) {
      self.failed(changes, e);
      return self.waiting();
    }
    ++self.busy;
    tx.oncomplete = function () {
      --self.busy;
      self.failures = 0;
      if (Module.onSaveWritten) Module.onSaveWritten(changes.length);
    };
    tx.onabort = function () { --self.busy; self.failed(changes, tx.error); };
    // Committed now, not when the page next idles: a closing page's connection is closed by
    // force, and that aborts what is still open.
    if (tx.commit) tx.commit();
    return 0;
  },
  // A write that did not happen is tried again (what was changed again since is newer and
  // wins), at growing intervals of at most half a minute; meanwhile the game's save notice
  // shows (its store counts these changes as waiting).
  failed: function (changes, error) {
    var self = kickaboutSave;
    var back = changes.filter(function (c) { return self.latest[c[0]] === c[2]; });
    self.pending = back.concat(self.pending);
    if (!self.failures) err('save: IndexedDB cannot be written (' + error + '); trying again');
    ++self.failures;
    self.retryAt = Date.now() + Math.min(30000, 1000 * Math.pow(2, self.failures - 1));
  },
};

// A message over the game (src/web/shell/boot.js shows it); empty text takes it away.
function notice(id, text, options) {
  if (Module.notice) Module.notice(id, text, options || {});
}

// A record the game can have written: a text key and an integer of 32 bits or a text.
function kickaboutSoundRecord(key, value) {
  if (typeof key !== 'string' || !value || typeof value !== 'object') return false;
  var names = Object.keys(value);
  if (names.length !== 1) return false;
  if (names[0] === 'i') return Number.isInteger(value.i) && value.i >= -2147483648 && value.i <= 2147483647;
  return names[0] === 's' && typeof value.s === 'string';
}

function kickaboutStamp() {
  var d = new Date(), two = function (n) { return (n < 10 ? '0' : '') + n; };
  return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' + two(d.getHours()) +
    two(d.getMinutes()) + two(d.getSeconds());
}

// Decides whether this tab writes: a Web Lock held for the page's life, or where there are no
// Web Locks, a question on a BroadcastChannel that a writing tab answers.
function kickaboutTakeSave(done) {
  var name = 'kickabout-save';
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(name, { ifAvailable: true }, function (lock) {
      done(!!lock);
      if (!lock) {
        // Once the other tab is gone: the save read again as it left it, for the game to take.
        navigator.locks.request(name, function () {
          return new Promise(function (resolve) {
            kickaboutSave.release = resolve;
            if (kickaboutSave.db) kickaboutReadSave(kickaboutSave.db, function () { kickaboutSave.freed = true; });
          });
        });
        return undefined;
      }
      return new Promise(function () {});  // held until the page goes
    }).catch(function () { done(true); });
    return;
  }
  if (typeof BroadcastChannel === 'undefined') { done(true); return; }
  var channel = new BroadcastChannel(name);
  var answered = false;
  channel.onmessage = function (e) {
    if (e.data === 'taken?' && kickaboutSave.writer) channel.postMessage('taken');
    if (e.data === 'taken' && !answered) { answered = true; done(false); }
  };
  channel.postMessage('taken?');
  setTimeout(function () { if (!answered) { answered = true; done(true); } }, 150);
}

// Takes the save the page read while the module downloaded (src/web/shell/boot.js), moves an
// older build's save in once, sets aside what cannot be read.
function kickaboutLoadSave(loaded) {
  var finished = false;
  function finish(message) {
    if (finished) return;
    finished = true;
    if (message) err(message);
    loaded();
  }
  kickaboutTakeSave(function (writer) {
    kickaboutSave.writer = writer;
    if (!writer) err('save: the game is open in another tab; this one shows the save and writes nothing');
    Module.kickaboutStores.save.then(function (read) {
      if (read.none) { finish('save: no IndexedDB here; the game plays without a save'); return; }
      if (read.thrown) { finish('save: IndexedDB cannot be opened; the game plays without a save'); return; }
      if (read.blocked) { finish('save: IndexedDB is held by an older page; the game plays without a save'); return; }
      if (!read.db) {
        notice('saveDamaged', 'Kayıt açılamadı; bu oturumda ilerleme kaydedilmez', { seconds: 8 });
        finish('save: IndexedDB cannot be opened (' + read.error + '); the game plays without a save');
        return;
      }
      kickaboutTakeRead(read, function (message) {
        kickaboutSave.db = read.db;
        finish(message);
      });
    });
  });
}

// Reads the save again: a second tab once the first has gone, which only reads.
function kickaboutReadSave(db, done) {
  Module.kickaboutStores.readSave(db, function (read) {
    if (!read.error) kickaboutSave.loaded = read.records.filter(function (r) { return kickaboutSoundRecord(r[0], r[1]); });
    done();
  });
}

// The save as read: checked, or an older build's moved in when there is none yet.
function kickaboutTakeRead(read, done) {
  if (read.error) { done('save: the save cannot be read (' + read.error + '); the game plays without it'); return; }
  var db = read.db, found = read.records;
  if (read.moved || found.length || !kickaboutSave.writer) { kickaboutCheckSave(db, found, done); return; }
  kickaboutMoveOldSave(function (old, error) {
    if (error) kickaboutSetAside(db, [], 'an older build\'s save could not be read: ' + error, { file: old });
    kickaboutCheckSave(db, old && !error ? old : [], done, true);
  });
}

// Keeps every record the game can have written; the others are copied aside with the whole
// save as found, dropped, and the player is told once.
function kickaboutCheckSave(db, found, done, fresh) {
  var sound = found.filter(function (r) { return kickaboutSoundRecord(r[0], r[1]); });
  var bad = found.length - sound.length;
  kickaboutSave.loaded = sound;
  if (!kickaboutSave.writer || (!bad && !fresh)) { done(); return; }
  var tx = db.transaction(['kv', 'aside', 'meta'], 'readwrite');
  var kv = tx.objectStore('kv');
  if (bad) {
    kickaboutSetAside(db, found, bad + ' records the game cannot have written', { tx: tx, kept: sound.length });
    found.forEach(function (r) { if (!kickaboutSoundRecord(r[0], r[1])) kv.delete(r[0]); });
  }
  if (fresh) {
    sound.forEach(function (r) { kv.put(r[1], r[0]); });
    tx.objectStore('meta').put(kickaboutStamp(), 'movedOldSave');
  }
  tx.oncomplete = function () {
    done(bad ? 'save: ' + bad + ' records the game cannot have written were set aside; kept the ' + sound.length + ' others' : '');
  };
  tx.onabort = function () { done('save: the save cannot be mended (' + tx.error + ')'); };
}

// A copy of what could not be read, under "damaged-<date-time>" in "aside"; the player is told
// once (the copy is made once: what stays in "kv" is sound). how: {file: the bytes of an older
// build's save, kept: how many records were kept, tx: the transaction to make it in}.
function kickaboutSetAside(db, records, why, how) {
  var tx = how.tx || db.transaction('aside', 'readwrite');
  var name = 'damaged-' + kickaboutStamp();
  tx.objectStore('aside').put({ why: why, records: records, file: how.file || null }, name);
  err('save: ' + why + '; a copy is kept as "' + name + '" and the game goes on');
  notice('saveDamaged', how.kept ? 'Kaydın bir kısmı okunamadı; okunabilen kısmıyla sürüyor'
    : 'Kayıt okunamadı; yeni bir kayıt başladı', { seconds: 8 });
  if (!how.tx && tx.commit) tx.commit();
}

// The save of an older build: an SQLite file kept by Emscripten's IDBFS in database "/save".
// done(records) with what it held, done(null) when there is none, done(bytes, error) when it
// cannot be read. The old database is left as it is.
function kickaboutMoveOldSave(done) {
  var asked;
  try {
    asked = indexedDB.open('/save');
  } catch (e) {
    done(null);
    return;
  }
  var created = false;
  asked.onupgradeneeded = function () { created = true; asked.transaction.abort(); };  // none: make none
  asked.onerror = function () { done(null); };
  asked.onsuccess = function () {
    var db = asked.result;
    if (created || !db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
    var get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/save.db');
    get.onerror = function () { db.close(); done(null); };
    get.onsuccess = function () {
      db.close();
      var file = get.result && get.result.contents;
      if (!file) { done(null); return; }
      try {
        done(kickaboutReadSqliteKv(new Uint8Array(file.buffer || file, file.byteOffset || 0, file.byteLength)));
      } catch (e) {
        done(file, String(e && e.message || e));
      }
    };
  };
}

Module['kickaboutSave'] = kickaboutSave;
// The picture cache's folder is filled once the save is taken (src/web/js/pictures.js): main()
// waits only for the save.
kickaboutBeforeMain('kickabout-save', kickaboutLoadSave, function () {
  if (Module.kickaboutPictures) Module.kickaboutPictures.load();
});
// A hidden or closing page may never run again: what this tab changed and has not written yet
// goes at once (only that: a stale tab writes nothing).
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') kickaboutSave.flush();
});
window.addEventListener('pagehide', function () { kickaboutSave.flush(); });
