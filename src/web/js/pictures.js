// Runs inside the game's module before it starts: the picture cache on IndexedDB. The game keeps
// painted pictures as files under /cache/pictures exactly as the desktop keeps them under the
// user's cache folder (src/art/picture_cache.h: one file per picture and size, the version of
// its drawing, a checksum); this copies that folder from IndexedDB before main() runs, and back
// a little after the game wrote something new, away from the frames. The game trims the folder
// to its budget; what it removed is removed here too.
var kickaboutPictures = {
  dir: '/cache/pictures',
  dbName: 'kickabout-pictures',
  store: 'files',
  db: null,
  timer: 0,
  stored: {},  // name -> the mtime IndexedDB holds
  load: function() {
    FS.mkdirTree(kickaboutPictures.dir);
    if (typeof indexedDB === 'undefined') return;
    addRunDependency('kickabout-pictures');
    var done = function (why) {
      if (why) err('pictures: IndexedDB cannot be read; pictures are painted anew (' + why + ')');
      removeRunDependency('kickabout-pictures');
    };
    var open;
    try {
      open = indexedDB.open(kickaboutPictures.dbName, 1);
    } catch (e) {
      return done(e);
    }
    open.onupgradeneeded = function () { open.result.createObjectStore(kickaboutPictures.store); };
    open.onerror = function () { done(open.error); };
    open.onsuccess = function () {
      var db = kickaboutPictures.db = open.result;
      try {
        var cursor = db.transaction([kickaboutPictures.store], 'readonly').objectStore(kickaboutPictures.store).openCursor();
        cursor.onerror = function () { done(cursor.error); };
        cursor.onsuccess = function () {
          var c = cursor.result;
          if (!c) return done();
          var name = String(c.key);
          // Only plain entry names: nothing read here can reach outside the folder.
          if (/^[0-9a-f]{16}\.pic$/.test(name) && c.value && c.value.contents instanceof Uint8Array) {
            FS.writeFile(kickaboutPictures.dir + '/' + name, c.value.contents, { canOwn: true });
            kickaboutPictures.stored[name] = FS.stat(kickaboutPictures.dir + '/' + name).mtime.getTime();
          }
          c.continue();
        };
      } catch (e) {
        done(e);
      }
    };
  },
  // The game wrote pictures: copied to IndexedDB within two seconds, in one transaction (the
  // pictures written meanwhile go with it), and when the page hides.
  soon: function() {
    if (!kickaboutPictures.timer) kickaboutPictures.timer = setTimeout(kickaboutPictures.flush, 2000);
  },
  flush: function() {
    if (kickaboutPictures.timer) clearTimeout(kickaboutPictures.timer);
    kickaboutPictures.timer = 0;
    var db = kickaboutPictures.db;
    if (!db) return;
    try {
      var tx = db.transaction([kickaboutPictures.store], 'readwrite');
      var files = tx.objectStore(kickaboutPictures.store);
      var now = {};
      FS.readdir(kickaboutPictures.dir).forEach(function (name) {
        if (!/^[0-9a-f]{16}\.pic$/.test(name)) return;  // a temporary file being written
        var path = kickaboutPictures.dir + '/' + name;
        var when = FS.stat(path).mtime.getTime();
        now[name] = when;
        if (kickaboutPictures.stored[name] !== when) files.put({ contents: FS.readFile(path) }, name);
      });
      Object.keys(kickaboutPictures.stored).forEach(function (name) {
        if (!(name in now)) files.delete(name);
      });
      kickaboutPictures.stored = now;
      tx.onerror = function () { err('pictures: IndexedDB cannot be written (' + tx.error + ')'); };
    } catch (e) {
      err('pictures: IndexedDB cannot be written (' + e + ')');
    }
  },
};
Module['kickaboutPictures'] = kickaboutPictures;
Module['preRun'] = [].concat(Module['preRun'] || [], [kickaboutPictures.load]);
document.addEventListener('visibilitychange', function() {
  if (document.visibilityState === 'hidden' && kickaboutPictures.timer) kickaboutPictures.flush();
});
