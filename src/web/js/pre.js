// Runs inside the game's module before it starts: the save folder on IndexedDB.
// IDBFS keeps files in memory; FS.syncfs copies them to IndexedDB (false) or back (true).
// The folder is loaded before main() runs, so the store opens on the saved file.
var kickaboutSave = {
  dir: '/save',
  ready: false,
  busy: false,
  again: false,
  timer: 0,
  load: function () {
    FS.mkdir(kickaboutSave.dir);
    FS.mount(IDBFS, {}, kickaboutSave.dir);
    addRunDependency('kickabout-save');
    FS.syncfs(true, function (error) {
      if (error) err('save: IndexedDB cannot be read; the game plays without a save (' + error + ')');
      kickaboutSave.ready = !error;
      removeRunDependency('kickabout-save');
    });
  },
  // Copies the folder to IndexedDB now; a request during a copy runs again after it.
  flush: function () {
    if (kickaboutSave.timer) { clearTimeout(kickaboutSave.timer); kickaboutSave.timer = 0; }
    if (!kickaboutSave.ready) return;
    if (kickaboutSave.busy) { kickaboutSave.again = true; return; }
    kickaboutSave.busy = true;
    FS.syncfs(false, function (error) {
      kickaboutSave.busy = false;
      if (error) err('save: IndexedDB cannot be written (' + error + ')');
      if (kickaboutSave.again) { kickaboutSave.again = false; kickaboutSave.flush(); }
      if (Module.onSaveFlushed) Module.onSaveFlushed(!error);
    });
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
