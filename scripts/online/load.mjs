// The relay's load run: one nats-server (scripts/online/nats.conf) on free ports of 127.0.0.1
// and simulated matches through it: every room's two clients send each other an input-sized
// message 60 times a second. Bounded in count and time; it stops what it started.
//   node scripts/online/load.mjs [ROOMS=500] [SECONDS=60] [WORKERS=4]
// Prints one JSON line: messages sent and delivered, relay latency p50/p99 (ms), the server's
// CPU (share of one core) and its memory (resident MB) at the end.
import { spawn } from 'node:child_process';
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';

const here = dirname(fileURLToPath(import.meta.url));

if (!isMainThread) {
  // A worker: its share of the rooms, each with two connections.
  const { connect } = await import('@nats-io/transport-node');
  const { url, rooms, first, seconds, rate } = workerData;
  const lat = [];
  let sent = 0, got = 0;
  const clients = [];
  for (let r = 0; r < rooms; r++) {
    const code = 'L' + String(first + r).padStart(5, '0');
    for (const side of ['L', 'R']) {
      const nc = await connect({ servers: url, noEcho: true, name: 'load' });
      nc.subscribe(`kick.r.${code}.${side}`, {
        callback: (e, m) => {
          if (e) return;
          got++;
          const t = new DataView(m.data.buffer, m.data.byteOffset, 8).getFloat64(0, true);
          lat.push(performance.timeOrigin + performance.now() - t);
        },
      });
      clients.push({ nc, to: `kick.r.${code}.${side === 'L' ? 'R' : 'L'}` });
    }
  }
  await Promise.all(clients.map((c) => c.nc.flush()));
  parentPort.postMessage({ ready: true });
  await new Promise((resolve) => parentPort.once('message', resolve));
  const body = new Uint8Array(80);  // an input message's size
  const view = new DataView(body.buffer);
  const end = performance.now() + seconds * 1000;
  let tick = 0;
  await new Promise((resolve) => {
    const timer = setInterval(() => {
      if (performance.now() >= end) { clearInterval(timer); resolve(); return; }
      // Each client sends its due messages, spread over the rooms' frames.
      tick++;
      for (const c of clients) {
        view.setFloat64(0, performance.timeOrigin + performance.now(), true);
        c.nc.publish(c.to, body);
        sent++;
      }
    }, 1000 / rate);
  });
  await new Promise((r) => setTimeout(r, 1000));  // the last messages arrive
  await Promise.all(clients.map((c) => c.nc.close()));
  parentPort.postMessage({ sent, got, lat });
} else {
  const rooms = Number(process.argv[2] || 500);
  const seconds = Math.min(Number(process.argv[3] || 60), 120);
  const workers = Number(process.argv[4] || 4);
  if (!(rooms > 0 && rooms <= 1000)) throw new Error('ROOMS: 1..1000');
  const dir = mkdtempSync(join(tmpdir(), 'kick-load-'));
  const log = join(dir, 'relay.log');
  const server = spawn('nats-server', ['-c', join(here, 'nats.conf'), '-l', log],
    { env: { ...process.env, KICK_RELAY_PORT: '-1', KICK_RELAY_WS_PORT: '-1' }, stdio: 'ignore' });
  let port;
  for (let i = 0; i < 500 && !port; i++) {
    await new Promise((r) => setTimeout(r, 10));
    try { port = /client connections on 127\.0\.0\.1:(\d+)/.exec(readFileSync(log, 'utf8'))?.[1]; } catch {}
  }
  if (!port) { server.kill('SIGKILL'); throw new Error('the relay did not start'); }
  const url = `nats://127.0.0.1:${port}`;
  const cpu = () => {
    const f = readFileSync(`/proc/${server.pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(f[11]) + Number(f[12])) / 100;  // utime + stime, in seconds (100 Hz ticks)
  };
  const rss = () => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${server.pid}/status`, 'utf8'))[1]) / 1024;
  try {
    const per = Math.ceil(rooms / workers);
    const ws = [];
    for (let w = 0, first = 0; first < rooms; w++, first += per) {
      const n = Math.min(per, rooms - first);
      ws.push(new Worker(fileURLToPath(import.meta.url),
        { workerData: { url, rooms: n, first, seconds, rate: 60 } }));
    }
    await Promise.all(ws.map((w) => new Promise((r) => w.once('message', r))));
    const cpu0 = cpu(), t0 = performance.now();
    const results = ws.map((w) => new Promise((r) => w.once('message', r)));
    ws.forEach((w) => w.postMessage('go'));
    const all = await Promise.all(results);
    const cpuShare = (cpu() - cpu0) / ((performance.now() - t0) / 1000);
    const lat = all.flatMap((a) => a.lat).sort((a, b) => a - b);
    const pick = (q) => lat.length ? lat[Math.min(lat.length - 1, Math.floor(q * lat.length))] : null;
    const sent = all.reduce((s, a) => s + a.sent, 0), got = all.reduce((s, a) => s + a.got, 0);
    console.log(JSON.stringify({
      rooms, clients: rooms * 2, seconds, sent, delivered: got, deliveredShare: +(got / sent).toFixed(5),
      p50ms: +pick(0.5).toFixed(2), p99ms: +pick(0.99).toFixed(2), maxMs: +lat[lat.length - 1].toFixed(1),
      serverCpu: +cpuShare.toFixed(3), serverRssMB: +rss().toFixed(1),
    }));
  } finally {
    server.kill('SIGTERM');
    rmSync(dir, { recursive: true, force: true });
  }
}
