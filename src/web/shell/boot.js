// Starts the game page: the module's settings, the first-tap wishes of a phone (full screen,
// landscape, sound) and the service worker that keeps the game for offline play.
'use strict';
var Module = {
  canvas: document.getElementById('canvas'),
  // The game's log lines; the browser test reads them from the console.
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  setStatus: function () {},
  onAbort: function (what) { showStatus('Oyun başlatılamadı: ' + what); },
};

function showStatus(text) {
  var s = document.getElementById('status');
  s.textContent = text;
  s.className = text ? 'shown' : '';
}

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
    if (!phone || standalone || document.fullscreenElement) return;
    var el = document.documentElement;
    if (!el.requestFullscreen) return;  // iPhone Safari: neither full screen nor a lock
    el.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }
  // Audio starts only after a touch; SDL resumes on touchstart, iOS wants touchend too.
  function resumeSound() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume().catch(function () {});
  }
  ['touchend', 'mouseup', 'keyup'].forEach(function (type) {
    document.addEventListener(type, firstTap, { capture: true, passive: true });
  });
  // A tap's long press or double tap must not zoom or open menus over the game.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
})();

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('offline cache unavailable: ' + e); });
  });
}
