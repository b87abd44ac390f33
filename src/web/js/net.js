// Runs inside the game's module: the relay connections of online play. The NATS client is
// the page's own relay.js (bundled at build time), loaded the first time a room is opened;
// the relay's address comes from config.json beside index.html ({"relay": "ws://HOST:PORT"}),
// so whoever hosts the page points it at their own relay. The game polls each connection once
// a frame: nothing here calls into the module.
var kickRelay = {
  conns: [],
  client: null,  // a promise of the bundled client
  config: null,  // config.json, once read
  invite: null,  // CODE#SECRET from a friend's link (?oda=CODE#SECRET), until the game takes it
  takeInvite: function () { var i = kickRelay.invite; kickRelay.invite = null; return i; },
  loadClient: function () {
    if (!kickRelay.client) {
      kickRelay.client = new Promise(function (resolve, reject) {
        if (globalThis.kickNats) return resolve(globalThis.kickNats);
        var s = document.createElement('script');
        s.src = 'relay.js';
        s.onload = function () { globalThis.kickNats ? resolve(globalThis.kickNats) : reject(new Error('relay.js')); };
        s.onerror = function () { kickRelay.client = null; reject(new Error('relay.js did not load')); };
        document.head.appendChild(s);
      });
    }
    return kickRelay.client;
  },
  readConfig: function () {
    return fetch('config.json', { cache: 'no-cache' })
      .then(function (r) { if (!r.ok) throw new Error('config.json: ' + r.status); return r.json(); })
      .then(function (c) { kickRelay.config = c; return c; });
  },
  relayUrl: function () {
    return kickRelay.readConfig().then(function (c) {
      if (!c || typeof c.relay !== 'string') throw new Error('config.json has no relay');
      return c.relay;
    });
  },
  // States as the game's Transport::State: 0 connecting, 1 connected, 2 reconnecting, 3 closed.
  open: function (url) {
    var conn = { state: 0, nc: null, subs: [], pending: [], inbox: [], closed: false, ever: false };
    var id = kickRelay.conns.length;
    kickRelay.conns.push(conn);
    var where = url ? Promise.resolve(url) : kickRelay.relayUrl();
    Promise.all([where, kickRelay.loadClient()]).then(function (got) {
      if (conn.closed) return;
      return got[1].wsconnect({
        // "ws://a:4223,ws://b:4223": the servers of a cluster, any of which will do.
        servers: got[0].split(',').map(function (u) { return u.trim(); }), name: 'kickabout-page', noEcho: true,
        // Keep trying: a relay restarting mid-match is waited for.
        waitOnFirstConnect: true, reconnect: true, maxReconnectAttempts: -1,
        reconnectTimeWait: 250, reconnectJitter: 100, pingInterval: 2000, maxPingOut: 2,
      }).then(function (nc) {
        if (conn.closed) { nc.close(); return; }
        conn.nc = nc;
        conn.state = 1;
        conn.ever = true;
        conn.subs.forEach(function (s) { kickRelay.listen(conn, s); });
        conn.pending.forEach(function (p) { nc.publish(p[0], p[1]); });
        conn.pending = [];
        (async function () {
          for await (var s of nc.status()) {
            if (s.type === 'disconnect') conn.state = 2;
            else if (s.type === 'reconnect') conn.state = 1;
            else if (s.type === 'reconnecting') conn.state = 2;
          }
        })().catch(function () {});
        nc.closed().then(function () { conn.state = 3; });
      });
    }).catch(function (e) {
      err('relay: ' + e.message);
      conn.state = 3;
    });
    return id;
  },
  listen: function (conn, subject) {
    conn.nc.subscribe(subject, {
      callback: function (e, msg) {
        // A game that stopped taking its messages must not fill the memory. Each keeps the
        // moment it came (the game's clocks reckon from it, not from the frame that reads it).
        if (!e && conn.inbox.length < 4096) conn.inbox.push([msg.data.slice(), performance.now()]);
      },
    });
  },
  subscribe: function (id, subject) {
    var conn = kickRelay.conns[id];
    if (!conn) return;
    conn.subs.push(subject);
    if (conn.nc) kickRelay.listen(conn, subject);
  },
  publish: function (id, subject, bytes) {
    var conn = kickRelay.conns[id];
    if (!conn || conn.state === 3) return;
    var copy = bytes.slice();
    if (conn.nc) {
      try {
        conn.nc.publish(subject, copy);
        // The client would send at the end of the animation frame (after the frame is stepped
        // and drawn); an input leaves now. (The pinned client's own flush of what it holds.)
        if (conn.nc.protocol && conn.nc.protocol.flushPending) conn.nc.protocol.flushPending();
      } catch (e) {}
    } else if (conn.pending.length < 256) conn.pending.push([subject, copy]);
  },
  state: function (id) { var c = kickRelay.conns[id]; return c ? c.state : 3; },
  // The next message's bytes (null: none); its arrival (performance.now()) is then c.lastAt.
  next: function (id) {
    var c = kickRelay.conns[id];
    if (!c || !c.inbox.length) return null;
    var m = c.inbox.shift();
    c.lastAt = m[1];
    return m[0];
  },
  lastAt: function (id) { var c = kickRelay.conns[id]; return c && c.lastAt ? c.lastAt : 0; },
  close: function (id) {
    var conn = kickRelay.conns[id];
    if (!conn) return;
    conn.closed = true;
    conn.state = 3;
    if (conn.nc) conn.nc.close().catch(function () {});
    kickRelay.conns[id] = null;
  },
};
Module['kickRelay'] = kickRelay;
// A friend's link: the code in the query, the secret in the fragment (never sent to a server).
// Taken off the address bar at once, so a reload does not join again and the secret is not left
// in sight.
(function () {
  if (typeof location === 'undefined') return;
  var code = new URLSearchParams(location.search).get('oda');
  if (!code) return;
  kickRelay.invite = code + (location.hash ? location.hash : '');
  try { history.replaceState(null, '', location.pathname); } catch (e) {}
})();
kickRelay.readConfig().catch(function () {});
