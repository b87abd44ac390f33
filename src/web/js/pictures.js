// Runs inside the game's module before it starts: the picture cache on IndexedDB. The game keeps
// painted pictures as files under /cache/pictures exactly as the desktop keeps them under the
// user's cache folder (src/art/picture_cache.h: one file per picture and size, the version of
// its drawing, a checksum); this copies that folder from IndexedDB before the first frame, and back
// a little after the game wrote something new, away from the frames. The game trims the folder
// to its budget; what it removed is removed here too.
var kickaboutPictures = {
  dir: '/cache/pictures',
  store: 'files',
  db: null,
  timer: 0,
  stored: {},  // name -> the mtime IndexedDB holds
  ready: false,  // the folder holds what IndexedDB held (or it cannot be read)
  // Writes every record the page read while the module downloaded (src/web/shell/boot.js) into
  // the folder once the save is taken (src/web/js/pre.js), while main() starts; the game's frames
  // wait for it (src/web/web.cpp), so the first frame of a second visit reads its pictures
  // instead of painting them.
  load: function() {
    FS.mkdirTree(kickaboutPictures.dir);
    Module.kickaboutStores.pictures.then(function (read) {
      kickaboutPictures.db = read.db || null;
      if (read.error && read.error !== 'none') err('pictures: IndexedDB cannot be read; pictures are painted anew (' + read.error + ')');
      (read.keys || []).forEach(function (key, i) {
        var name = String(key), value = read.values[i];
        // Only plain entry names: nothing read here can reach outside the folder.
        if (!/^[0-9a-f]{16}\.pic$/.test(name) || !value || !(value.contents instanceof Uint8Array)) return;
        FS.writeFile(kickaboutPictures.dir + '/' + name, value.contents, { canOwn: true });
        kickaboutPictures.stored[name] = FS.stat(kickaboutPictures.dir + '/' + name).mtime.getTime();
      });
      kickaboutPictures.ready = true;
    });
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
document.addEventListener('visibilitychange', function() {
  if (document.visibilityState === 'hidden' && kickaboutPictures.timer) kickaboutPictures.flush();
});
