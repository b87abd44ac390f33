// Starts the game page: the loading screen's bar, the module compiled while it downloads,
// messages over the game, the first-tap wishes of a phone (full screen, landscape, sound),
// what "Çıkış" can do in a page, and the service worker that keeps the game for offline play.
'use strict';
var Module = {
  canvas: document.getElementById('canvas'),
  // The game's log lines; the browser test reads them from the console.
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  onAbort: function (what) { showStatus('Oyun başlatılamadı: ' + what); },
};

// Where a start's time goes, for scripts/web/measure.mjs (the browser's performance timeline).
function mark(what) { if (window.performance && performance.mark) performance.mark('kickabout: ' + what); }
mark('page script');
Module.onRuntimeInitialized = function () { mark('main'); };

function showStatus(text) {
  var s = document.getElementById('status');
  s.textContent = text;
  s.className = 'screen' + (text ? ' shown' : '');
}

// The loading bar: the module's bytes as they arrive (up to 90 %), then its compilation, the
// save read from IndexedDB and the game's start; at the game's first frame the screen goes and
// the canvas shows (never an empty canvas before).
var loading = (function () {
  var screen = document.getElementById('loading');
  var fill = screen.querySelector('.bar i'), label = screen.querySelector('.bar span');
  var shown = 0;
  return {
    set: function (fraction) {
      var p = Math.max(shown, Math.min(100, Math.round(fraction * 100)));
      if (p === shown) return;
      shown = p;
      fill.style.width = p + '%';
      label.textContent = p + '%';
      screen.setAttribute('aria-valuenow', String(p));
    },
    done: function () { document.body.classList.remove('loading'); },
  };
})();
Module.onFirstFrame = function () {
  mark('first frame');
  loading.set(1);
  loading.done();
  registerOffline();
  [['icon', 'icon-192.png'], ['apple-touch-icon', 'icon-192.png']].forEach(function (l) {
    var link = document.createElement('link');
    link.rel = l[0];
    link.href = l[1];
    document.head.appendChild(link);
  });
};
Module.monitorRunDependencies = function (left) { if (!left) loading.set(0.95); };

// The save and the picture cache are opened and read from IndexedDB as soon as this script runs,
// while the module downloads: a phone's IndexedDB takes a few hundred milliseconds to open and
// answer, and main() needs the save, the first frame the pictures. The pictures are read once
// the save is: read side by side, their answer (megabytes, a quarter of a second of a phone's
// main thread to take in) came first and held up the save, and main() with it. The module's
// scripts take the answers (the save's checks: src/web/js/pre.js; the pictures' folder:
// src/web/js/pictures.js); each database's layout is made here.
Module.kickaboutStores = (function () {
  // Resolves to {db} once database `name` is open at `version` (made with `stores` if it is new,
  // `drop` dropped on an upgrade), or to {error} ({thrown: true} when it cannot even be asked,
  // {blocked: true} when an older page holds it).
  function open(name, version, stores, drop) {
    return new Promise(function (resolve) {
      var asked;
      try {
        asked = indexedDB.open(name, version);
      } catch (e) {
        resolve({ error: e, thrown: true });
        return;
      }
      asked.onupgradeneeded = function () {
        var db = asked.result;
        (drop || []).forEach(function (s) { if (db.objectStoreNames.contains(s)) db.deleteObjectStore(s); });
        stores.forEach(function (s) { if (!db.objectStoreNames.contains(s)) db.createObjectStore(s); });
      };
      asked.onblocked = function () { resolve({ error: 'blocked', blocked: true }); };
      asked.onerror = function () { resolve({ error: asked.error }); };
      asked.onsuccess = function () {
        var db = asked.result;
        db.onversionchange = function () { db.close(); };
        resolve({ db: db });
      };
    });
  }
  // Every record of `store` in two requests (a cursor costs a round trip per record); done(keys,
  // values) or done(null, null, error). `more(tx)` asks for more in the same transaction.
  function readAll(db, names, store, done, more) {
    var tx, keys, values;
    try {
      tx = db.transaction(names, 'readonly');
      var s = tx.objectStore(store);
      s.getAllKeys().onsuccess = function (e) { keys = e.target.result; };
      s.getAll().onsuccess = function (e) { values = e.target.result; };
      if (more) more(tx);
    } catch (e) {
      done(null, null, e);
      return;
    }
    tx.oncomplete = function () { done(keys, values); };
    tx.onabort = tx.onerror = function () { done(null, null, tx.error); };
  }
  // The save: {db, records: [[key, value]], moved (when an older build's save was moved in), error}.
  function readSave(db, done) {
    var moved;
    readAll(db, ['kv', 'meta'], 'kv', function (keys, values, error) {
      done(error ? { db: db, error: error } : { db: db, moved: moved,
        records: keys.map(function (k, i) { return [k, values[i]]; }) });
    }, function (tx) { tx.objectStore('meta').get('movedOldSave').onsuccess = function (e) { moved = e.target.result; }; });
  }
  // The pictures' index, and the chunks of the pictures the game asked for before its first frame
  // last time and of its labels (which it never puts off: one still on its way would be made
  // anew), in one transaction: {db, names, entries, chunks: name -> the chunks in order}. The
  // rest is read after the first frame, between frames (src/web/js/pictures.js).
  function readPictureStore(db, done) {
    var names, entries, chunks = {};
    try {
      var tx = db.transaction(['index', 'chunks'], 'readonly');
      var index = tx.objectStore('index'), store = tx.objectStore('chunks');
      index.getAllKeys().onsuccess = function (e) { names = e.target.result; };
      index.getAll().onsuccess = function (e) {
        entries = e.target.result;
        entries.forEach(function (entry, i) {
          // (A record that does not check is left to pictures.js, which removes it.)
          if (!entry || !(entry.opening || entry.label) || typeof names[i] !== 'string' ||
              !Number.isSafeInteger(entry.gen)) return;
          store.getAll(IDBKeyRange.bound([names[i], entry.gen], [names[i], entry.gen, []])).onsuccess = function (e) {
            chunks[names[i]] = e.target.result;
          };
        });
      };
    } catch (e) {
      done({ db: db, error: e });
      return;
    }
    tx.oncomplete = function () { done({ db: db, names: names, entries: entries, chunks: chunks }); };
    tx.onabort = tx.onerror = function () { done({ db: db, error: tx.error }); };
  }
  var none = typeof indexedDB === 'undefined';
  // The save's database is asked for first, the pictures' at once after it, and each is read
  // as soon as it is open. (When every picture was read before the first frame, the pictures'
  // answer, megabytes, came first and held up the save and main() with it; now it is what the
  // first frames show, a megabyte or so.)
  var save = none ? Promise.resolve({ error: 'none', none: true }) : open('kickabout', 1, ['kv', 'aside', 'meta']).then(function (s) {
    return s.db ? new Promise(function (resolve) { readSave(s.db, resolve); }) : s;
  });
  // Version 2: pictures in chunks (src/web/js/pictures.js); version 1's whole files are dropped.
  var pictures = none ? Promise.resolve({ error: 'none' }) : open('kickabout-pictures', 2, ['index', 'chunks'], ['files']).then(function (p) {
    return p.db ? new Promise(function (resolve) { readPictureStore(p.db, resolve); }) : p;
  });
  save.then(function () { mark('save read'); });
  pictures.then(function () { mark('pictures read'); });
  return { save: save, pictures: pictures, readSave: readSave };
})();

// The canvas's WebGL context, made while the module is still on its way: on a phone making it
// takes the main thread a third of a second (mostly waiting for the GPU process), which main()
// would otherwise spend before the first frame. A canvas has one context and getContext answers
// the one it has, so SDL's renderer later gets this one: the attributes are exactly those SDL
// asks for through Emscripten's EGL, with the pixels kept between frames that pre.js adds (the
// browser test checks it). No extension is turned on: SDL's renderer uses none
// (cmake/web.cmake). Made after the loading screen's first paint.
// Without WebGL nothing is made here, and SDL falls back to its software renderer as before.
var earlyContext = (function () {
  var made = false;
  function make() {
    if (made) return;
    made = true;
    // At the size the game will give it (web.cpp's canvasPixels: the CSS box at a pixel ratio
    // of at most 2, turned to landscape under the turn-me screen), so the context is never
    // resized before the first frame (src/web/js/canvas-size.js); a wrong guess costs a resize.
    var c = Module.canvas, box = c.getBoundingClientRect(),
        ratio = Math.min(2, Math.max(1, window.devicePixelRatio || 1));
    var w = Math.max(1, Math.round(box.width * ratio)), h = Math.max(1, Math.round(box.height * ratio));
    if (h > w && matchMedia('(orientation: portrait) and (max-width: 900px)').matches) {
      var t = w;
      w = h;
      h = t;
    }
    c.width = w;
    c.height = h;
    try {
      Module.canvas.getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false,
        preserveDrawingBuffer: true });
    } catch (e) { /* no WebGL: SDL finds out itself */ }
  }
  requestAnimationFrame(function () { setTimeout(make, 0); });
  return make;
})();

// The module is fetched as soon as this script runs (the page's preload has begun it) and
// compiled while its bytes arrive; the loader's imports are given to it once its script is
// here. A host that does not send application/wasm gets the same module compiled after it
// arrived whole.
(function () {
  var url = 'kickabout.wasm';
  var total = typeof kickaboutWasmBytes === 'number' ? kickaboutWasmBytes : 0;
  // The bytes are counted on a copy of the response: the browser compiles the response itself,
  // which lets it keep the compiled code for the next visit (a response made here would not).
  // A page the service worker answers has its bytes at once: copying them costs a phone's main
  // thread a few tens of milliseconds and shows nothing.
  function counted(response) {
    if (!response.ok) throw new Error('kickabout.wasm: ' + response.status);
    if (!total || !response.body || !response.clone || (navigator.serviceWorker && navigator.serviceWorker.controller)) return response;
    var reader = response.clone().body.getReader(), got = 0;
    var next = function () {
      reader.read().then(function (part) {
        if (part.done) return;
        got += part.value.byteLength;
        loading.set(0.9 * got / total);
        next();
      }).catch(function () {});
    };
    next();
    return response;
  }
  function whole() {
    return fetch(url).then(function (r) { return r.arrayBuffer(); }).then(function (bytes) {
      loading.set(0.9);
      return WebAssembly.compile(bytes);
    });
  }
  var compiled = (WebAssembly.compileStreaming
    ? fetch(url).then(counted).then(function (r) { return WebAssembly.compileStreaming(r); }).catch(whole)
    : whole()).then(function (m) { mark('module compiled'); loading.set(0.92); return m; });
  Module.instantiateWasm = function (imports, ready) {
    earlyContext();  // if the loading screen's first paint has not come yet (a second visit)
    compiled.then(function (m) {
      return WebAssembly.instantiate(m, imports).then(function (instance) { ready(instance, m); });
    }).catch(function (e) { showStatus('Oyun başlatılamadı: ' + e); });
    return {};
  };
})();

// Messages over the game, by id: text '' takes one away; options.seconds takes it away after
// that long, options.tap makes it a button.
Module.notice = function (id, text, options) {
  var box = document.getElementById('notices');
  var el = document.getElementById('notice-' + id);
  if (!text) { if (el) el.remove(); return; }
  if (!el) { el = document.createElement('div'); el.id = 'notice-' + id; box.appendChild(el); }
  el.textContent = text;
  el.className = options && options.tap ? 'tap' : '';
  el.onclick = options && options.tap ? options.tap : null;
  clearTimeout(el.timer);
  if (options && options.seconds) el.timer = setTimeout(function () { el.remove(); }, options.seconds * 1000);
};

// "Çıkış": a page cannot close a tab it did not open; it tries (an installed app's window
// closes), and otherwise the game stops under a "see you" screen, out of full screen, until
// the player comes back to it.
Module.onQuit = function (back) {
  var bye = document.getElementById('bye');
  if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function () {});
  bye.className = 'screen shown';
  bye.querySelector('button').onclick = function () { bye.className = 'screen'; back(); };
  try { window.close(); } catch (e) { /* a page the script did not open stays */ }
};

// The first tap may ask for what browsers grant only inside a tap. Phones only (a coarse
// pointer): a desktop browser's window stays as the player left it.
(function () {
  var phone = window.matchMedia('(pointer: coarse)').matches;
  var standalone = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  var asked = false;
  function firstTap() {
    resumeSound();
    if (asked) return;
    asked = true;
    if (!phone || standalone || document.fullscreenElement || !document.fullscreenEnabled) return;
    // Inside another site's frame the frame's own document asks (the frame needs
    // allow="fullscreen"); where it may not, the page stays as it is.
    var el = document.documentElement;
    if (!el.requestFullscreen) return;  // iPhone Safari: neither full screen nor a lock
    el.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }
  // Audio starts only inside a tap (iOS wants the touch's end): the page's sound starts, or
  // resumes, at each (src/web/js/audio.js).
  function resumeSound() { if (Module.kickaboutAudio) Module.kickaboutAudio.start(); }
  document.addEventListener('touchstart', resumeSound, { capture: true, passive: true });
  ['touchend', 'mouseup', 'keyup'].forEach(function (type) {
    document.addEventListener(type, firstTap, { capture: true, passive: true });
  });
  // A tap's long press or double tap must not zoom or open menus over the game.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
})();

// Registered once the game's first frame is drawn: its copies of the build's files (the icon,
// the manifest, the store page) would otherwise share a slow network with the module's bytes.
function registerOffline() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('offline cache unavailable: ' + e); });
}
