// Runs inside the game's module before it starts: the picture cache on IndexedDB. The game keeps
// painted pictures as files under /cache/pictures exactly as the desktop keeps them under the
// user's cache folder (src/art/picture_cache.h: one file per picture and size, the version of
// its drawing, a checksum); this copies that folder in from IndexedDB and back out, away from
// the frames. The game trims the folder to its budget; what it removed is removed here too.
//
// Database "kickabout-pictures", version 2 (made by src/web/shell/boot.js; version 1 kept whole
// files in one store and is dropped on the upgrade, its pictures painted again):
// - "index": file name -> {layout, gen, size, chunk, chunks, opening, label, order}: a picture
//   held whole.
// - "chunks": [file name, gen, i] -> the file's bytes from i * chunk on (at most chunk of them).
// A picture's chunks go one put at a time, between frames (a put of a few megabytes held a
// phone's page for a tenth of a second); its index record goes with the last one, in the same
// transaction, so a picture is whole in IndexedDB or not there at all: the chunks of a new
// `gen` are written beside the old ones, which go when the new index record comes. A reader
// takes a picture only with every chunk of its gen there and of the right length (and the
// game's checksum still checks the bytes). `opening`: the game asked for the picture before
// its first frame; `label`: the game cannot wait for it (a label is made anew if it is not
// there). A second visit reads those before its first frame (src/web/shell/boot.js), the
// others after it, about a chunk's worth at a time, in the order the game first asked for them
// (`order`).
var kickaboutPictures = {
  dir: '/cache/pictures',
  layout: 2,
  chunk: 256 * 1024,  // a put of this much takes a 4x-slowed phone's main thread ~7 ms
  db: null,
  stored: {},    // name -> {gen, mtime, opening, label, order}: held whole in IndexedDB
  waiting: {},   // name -> its index record: in IndexedDB, not yet read into the folder
  queue: [],     // names of `waiting` in the order they are read
  reading: [],   // the names being read now
  asked: {},     // name -> when the game first asked for it (1, 2, ...)
  opening: {},   // names the game asked for before its first frame
  labels: {},    // names the game asked for and could not wait for
  asks: 0,
  firstFrameSeen: false,
  ready: false,  // the folder holds what the first frame needs (or IndexedDB cannot be read)
  copying: null, // the picture being copied out: {name, gen, mtime, size, chunks, i}
  moved: false,  // pictures were put into the folder since the game was told
  scheduled: false,
  failed: false,
  gen: 0,

  // Takes what the page read while the module downloaded (src/web/shell/boot.js) once the save
  // is taken (src/web/js/pre.js), while main() starts; the game's frames wait for it
  // (src/web/web.cpp), so the first frame of a second visit reads its pictures instead of
  // painting them.
  load: function() {
    var self = kickaboutPictures;
    FS.mkdirTree(self.dir);
    Module.kickaboutStores.pictures.then(function (read) {
      self.db = read.db || null;
      if (read.error && read.error !== 'none') err('pictures: IndexedDB cannot be read; pictures are painted anew (' + read.error + ')');
      var dropped = [];
      (read.names || []).forEach(function (key, i) {
        var name = String(key), entry = read.entries[i];
        if (!self.sound(name, entry)) { dropped.push([name, entry]); return; }
        var chunks = read.chunks[name];
        if (!chunks) {
          self.waiting[name] = entry;
          self.queue.push(name);
        } else if (!self.take(name, entry, self.join(entry, chunks))) {
          dropped.push([name, entry]);
        }
      });
      self.forget(dropped);
      var last = function (n) { var o = self.waiting[n].order; return Number.isSafeInteger(o) ? o : Infinity; };
      self.queue.sort(function (a, b) { return last(a) - last(b); });
      self.ready = true;
    });
  },
  // An index record of this layout under a plain entry name: nothing read here can reach
  // outside the folder, and a record of another layout is never taken for one of this.
  sound: function(name, e) {
    return /^[0-9a-f]{16}\.pic$/.test(name) && !!e && e.layout === kickaboutPictures.layout &&
      Number.isSafeInteger(e.gen) && Number.isSafeInteger(e.size) && e.size > 0 && Number.isSafeInteger(e.chunk) &&
      e.chunk > 0 && e.chunks === Math.ceil(e.size / e.chunk);
  },
  // The file's bytes from its chunks in key order, or null unless every one is there whole.
  join: function(entry, chunks) {
    if (!chunks || chunks.length !== entry.chunks) return null;
    var bytes = new Uint8Array(entry.size);
    for (var i = 0; i < chunks.length; ++i) {
      var c = chunks[i];
      if (!(c instanceof Uint8Array) || c.length !== Math.min(entry.chunk, entry.size - i * entry.chunk)) return null;
      bytes.set(c, i * entry.chunk);
    }
    return bytes;
  },
  // Puts a picture read whole into the folder, unless the game has made its own meanwhile
  // (that one is copied out as any new picture is).
  take: function(name, entry, bytes) {
    if (!bytes) return false;
    var self = kickaboutPictures, path = self.dir + '/' + name;
    var s = { gen: entry.gen, mtime: -1, opening: !!entry.opening, label: !!entry.label, order: entry.order };
    if (!FS.analyzePath(path).exists) {
      FS.writeFile(path, bytes, { canOwn: true });
      s.mtime = FS.stat(path).mtime.getTime();
      self.moved = true;
    }
    self.stored[name] = s;
    return true;
  },
  // Asked by the game as each frame begins: pictures were put into the folder since (it keeps
  // the folder's names in memory and reads them again).
  arrived: function() {
    var moved = kickaboutPictures.moved;
    kickaboutPictures.moved = false;
    return moved;
  },
  // Removes pictures from IndexedDB: [name, index record or null] each, with all their chunks.
  forget: function(list) {
    var self = kickaboutPictures;
    if (!list.length || !self.db) return;
    try {
      var tx = self.db.transaction(['index', 'chunks'], 'readwrite');
      list.forEach(function (l) {
        tx.objectStore('index').delete(l[0]);
        tx.objectStore('chunks').delete(IDBKeyRange.bound([l[0]], [l[0], []]));
        delete self.stored[l[0]];
      });
    } catch (e) { /* what stays is not taken: its index record does not check */ }
  },

  // Asked by the game before it looks for a picture in the folder: true while that file is still
  // on its way from IndexedDB (it is read next; the game draws without it meanwhile, keeping
  // its last frame for a backdrop). Also notes what the game needs before its first frame.
  arriving: function(name, canWait) {
    var self = kickaboutPictures;
    if (!canWait) self.labels[name] = true;
    if (!(name in self.asked)) {
      self.asked[name] = ++self.asks;
      if (!self.firstFrameSeen) self.opening[name] = true;
    }
    if (!(name in self.waiting)) return false;
    if (self.reading.indexOf(name) < 0 && self.queue[0] !== name) {
      self.queue.splice(self.queue.indexOf(name), 1);
      self.queue.unshift(name);
    }
    self.readNext();
    return true;
  },
  // The game's first frame is on screen: the rest is read, and what it asked for until now is
  // what a next visit reads before its first frame.
  firstFrame: function() {
    var self = kickaboutPictures;
    self.firstFrameSeen = true;
    self.readNext();
    self.soon();
  },
  // Reads waiting pictures, about a chunk's worth at a time (several small ones, or one large
  // one a chunk a request: each answer comes in a task of its own), then the next; a picture
  // whose chunks do not all check is removed, and painted when it is needed.
  readNext: function() {
    var self = kickaboutPictures;
    if (self.reading.length || !self.queue.length) return;
    if (!self.db) { self.waiting = {}; self.queue = []; return; }
    var batch = [], bytes = 0;
    while (self.queue.length && (!batch.length || bytes + self.waiting[self.queue[0]].size <= self.chunk)) {
      bytes += self.waiting[self.queue[0]].size;
      batch.push(self.queue.shift());
    }
    self.reading = batch;
    var got = {};
    var done = function (whole) {
      self.reading = [];
      batch.forEach(function (name) {
        var entry = self.waiting[name];
        delete self.waiting[name];
        if (!whole || !self.take(name, entry, self.join(entry, got[name]))) self.forget([[name, entry]]);
      });
      setTimeout(self.readNext, 0);
    };
    try {
      var tx = self.db.transaction(['chunks'], 'readonly');
      var store = tx.objectStore('chunks');
      batch.forEach(function (name) {
        var entry = self.waiting[name], chunks = got[name] = [];
        var next = function () {
          store.get([name, entry.gen, chunks.length]).onsuccess = function (e) {
            if (!e.target.result) return;  // missing: the picture does not join
            chunks.push(e.target.result);
            if (chunks.length < entry.chunks) next();
          };
        };
        next();
      });
      tx.oncomplete = function () { done(true); };
      tx.onabort = function () { done(false); };
    } catch (e) {
      done(false);
    }
  },

  // The game wrote pictures: they are copied to IndexedDB a chunk at a time in the browser's
  // idle time between frames, from its first frame on, and at once when the page is hidden (the
  // game writes what it still held then).
  soon: function() {
    var self = kickaboutPictures;
    if (!self.firstFrameSeen || !self.db) return;
    if (document.visibilityState === 'hidden') { self.hidden(); return; }
    if (self.scheduled) return;
    self.scheduled = true;
    var idle = window.requestIdleCallback || function (f) { return setTimeout(function () { f(null); }, 50); };
    idle(function (deadline) {
      self.scheduled = false;
      // Too little of the idle time left for a put: the next idle time.
      if (deadline && !deadline.didTimeout && deadline.timeRemaining() < 8) { self.soon(); return; }
      if (self.step(false)) self.soon();
    }, { timeout: 1000 });
  },
  // Copies one chunk (all of them when `all`); true while there is more to copy.
  step: function(all) {
    var self = kickaboutPictures;
    var db = self.db;
    if (!db || self.failed) return false;
    try {
      var tx = db.transaction(['index', 'chunks'], 'readwrite');
      var more = false;
      do {
        more = self.stepIn(tx);
      } while (all && more);
      if (all && tx.commit) tx.commit();  // a closing page's connection is closed by force
      tx.oncomplete = function () { if (more || self.copying) self.soon(); };
      tx.onabort = function () {
        // Nothing of this transaction is kept: what it copied is copied again.
        if (!self.failed) err('pictures: IndexedDB cannot be written (' + tx.error + ')');
        self.failed = true;
        self.copying = null;
      };
      return false;  // the transaction's end schedules the next step
    } catch (e) {
      err('pictures: IndexedDB cannot be written (' + e + ')');
      self.failed = true;
      return false;
    }
  },
  // One chunk's worth of copying in transaction tx; true while there is more.
  stepIn: function(tx) {
    var self = kickaboutPictures;
    var c = self.copying;
    if (c) {
      var path = self.dir + '/' + c.name;
      var now = FS.analyzePath(path).exists ? FS.stat(path) : null;
      if (!now || now.mtime.getTime() !== c.mtime || now.size !== c.size) {
        // Rewritten or removed meanwhile: begun again (the chunks so far are dropped).
        tx.objectStore('chunks').delete(IDBKeyRange.bound([c.name, c.gen], [c.name, c.gen, []]));
        self.copying = null;
        return true;
      }
      var start = c.i * self.chunk, length = Math.min(self.chunk, c.size - start);
      var bytes = new Uint8Array(length);
      var stream = FS.open(path, 'r');
      try { FS.read(stream, bytes, 0, length, start); } finally { FS.close(stream); }
      tx.objectStore('chunks').put(bytes, [c.name, c.gen, c.i]);
      if (++c.i < c.chunks) return true;
      // The last chunk: the index record with it, and the older gen's chunks go.
      var opening = !!self.opening[c.name], label = !!self.labels[c.name], order = self.asked[c.name];
      tx.objectStore('index').put({ layout: self.layout, gen: c.gen, size: c.size, chunk: self.chunk,
        chunks: c.chunks, opening: opening, label: label, order: order }, c.name);
      var old = self.stored[c.name];
      if (old) tx.objectStore('chunks').delete(IDBKeyRange.bound([c.name, old.gen], [c.name, old.gen, []]));
      self.stored[c.name] = { gen: c.gen, mtime: c.mtime, opening: opening, label: label, order: order };
      self.copying = null;
      return true;
    }
    // What changed since the last copy: removed pictures go, a new or rewritten one is begun,
    // and pictures asked for in another order than last time have their index record rewritten
    // (small).
    var here = {}, changed = null;
    FS.readdir(self.dir).forEach(function (name) {
      if (!/^[0-9a-f]{16}\.pic$/.test(name)) return;  // a temporary file being written
      here[name] = true;
      var st = FS.stat(self.dir + '/' + name), s = self.stored[name];
      if (!changed && st.size > 0 && !(name in self.waiting) && (!s || s.mtime !== st.mtime.getTime()))
        changed = { name: name, mtime: st.mtime.getTime(), size: st.size };
    });
    Object.keys(self.stored).forEach(function (name) {
      var s = self.stored[name];
      if (!here[name]) {
        tx.objectStore('index').delete(name);
        tx.objectStore('chunks').delete(IDBKeyRange.bound([name], [name, []]));
        delete self.stored[name];
      } else if (self.firstFrameSeen && name in self.asked &&
                 (s.opening !== !!self.opening[name] || s.label !== !!self.labels[name] ||
                  s.order !== self.asked[name])) {
        s.opening = !!self.opening[name];
        s.label = !!self.labels[name];
        s.order = self.asked[name];
        var r = tx.objectStore('index').get(name);
        r.onsuccess = function () {
          if (r.result && r.result.gen === s.gen) {
            r.result.opening = s.opening;
            r.result.label = s.label;
            r.result.order = s.order;
            tx.objectStore('index').put(r.result, name);
          }
        };
      }
    });
    if (!changed) return false;
    self.gen = Math.max(self.gen + 1, Date.now() * 1000);
    self.copying = { name: changed.name, gen: self.gen, mtime: changed.mtime, size: changed.size,
      chunks: Math.ceil(changed.size / self.chunk), i: 0 };
    return true;
  },
  // A hidden page may never run again: whatever is left goes now, in one transaction.
  hidden: function() {
    var self = kickaboutPictures;
    if (!self.db || self.failed) return;
    self.step(true);
  },
};
Module['kickaboutPictures'] = kickaboutPictures;
document.addEventListener('visibilitychange', function() {
  if (document.visibilityState === 'hidden') kickaboutPictures.hidden();
});
