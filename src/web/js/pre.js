// Runs inside the game's module before it starts: the save folder on IndexedDB.
// IDBFS keeps files in memory; FS.syncfs copies them to IndexedDB (false) or back (true).
// The folder is loaded before main() runs, so the store opens on the saved file.
var kickaboutSave = {
  dir: '/save',
  ready: false,
  timer: 0,
  stored: {},  // the files IndexedDB holds, by path
  load: function () {
    FS.mkdir(kickaboutSave.dir);
    FS.mount(IDBFS, {}, kickaboutSave.dir);
    addRunDependency('kickabout-save');
    FS.syncfs(true, function (error) {
      if (error) err('save: IndexedDB cannot be read; the game plays without a save (' + error + ')');
      kickaboutSave.ready = !error;
      if (!error) FS.readdir(kickaboutSave.dir).forEach(function (name) {
        var path = kickaboutSave.dir + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) kickaboutSave.stored[path] = true;
      });
      removeRunDependency('kickabout-save');
    });
  },
  // Copies the folder's files to IndexedDB now, in IDBFS's own format. FS.syncfs(false) would
  // first read IndexedDB and write only in its answer, too late for a page being closed: here
  // the writes are all asked for before this returns, in one transaction (all or nothing).
  flush: function () {
    if (kickaboutSave.timer) { clearTimeout(kickaboutSave.timer); kickaboutSave.timer = 0; }
    var dir = kickaboutSave.dir;
    var db = IDBFS.dbs[dir];
    if (!kickaboutSave.ready || !db) return;
    try {
      var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      var kept = {};
      var folder = FS.stat(dir);
      store.put({ 'timestamp': folder.mtime, 'mode': folder.mode }, dir);
      FS.readdir(dir).forEach(function (name) {
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (!FS.isFile(stat.mode)) return;
        kept[path] = true;
        var node = FS.lookupPath(path).node;
        store.put({ 'timestamp': stat.mtime, 'mode': stat.mode, 'contents': MEMFS.getFileDataAsTypedArray(node) }, path);
      });
      // A file gone from the folder (a journal, a damaged save renamed aside) goes here too.
      Object.keys(kickaboutSave.stored).forEach(function (path) {
        if (!kept[path]) store.delete(path);
      });
      kickaboutSave.stored = kept;
      tx.oncomplete = function () { if (Module.onSaveFlushed) Module.onSaveFlushed(true); };
      tx.onerror = function () { err('save: IndexedDB cannot be written (' + tx.error + ')'); };
      // Committed now, not when the page next idles: a closing page's connection is closed by
      // force, and that aborts what is still open.
      if (tx.commit) tx.commit();
    } catch (e) {
      err('save: IndexedDB cannot be written (' + e + ')');
    }
  },
  // A change was committed: it reaches IndexedDB within a quarter of a second.
  soon: function () {
    if (!kickaboutSave.timer) kickaboutSave.timer = setTimeout(kickaboutSave.flush, 250);
  },
};
Module['kickaboutSave'] = kickaboutSave;
Module['preRun'] = [].concat(Module['preRun'] || [], [kickaboutSave.load]);
// A hidden or closing page may never run again: what is in memory goes at once.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') kickaboutSave.flush();
});
window.addEventListener('pagehide', kickaboutSave.flush);
