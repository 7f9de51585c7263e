// A crowd beside the screens: 1,000 idle event streams and 200 connections that send their
// request a byte at a time and read their stream slowly, while five raw screens poll. Every poll
// is answered in time, every stream keeps its events, and the server's memory stays bounded.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';

import * as h from './harness.mjs';

const IDLE = 1000;
const TRICKLING = 200;
const POLL_LIMIT_MS = 300;

function rssKiB(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(status.match(/VmRSS:\s+(\d+)/)[1]);
}

// A stream reader that only counts the seat events it gets.
function idleViewer() {
  const viewer = { events: 0, open: false, socket: net.connect(h.WEB_PORT, '127.0.0.1') };
  viewer.socket.on('connect', () => viewer.socket.write('GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n'));
  viewer.socket.on('data', (chunk) => {
    viewer.open = true;
    viewer.events += (chunk.toString('latin1').match(/data: \{/g) || []).length;
  });
  viewer.socket.on('error', () => {});
  viewer.socket.on('close', () => { viewer.open = false; viewer.closed = true; });
  return viewer;
}

// Sends its request a byte every 20 ms, then reads a little now and then.
function tricklingViewer() {
  const request = 'GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n';
  const viewer = idleViewer();
  viewer.socket.removeAllListeners('connect');
  viewer.socket.on('connect', () => {
    let sent = 0;
    const timer = setInterval(() => {
      if (sent >= request.length || viewer.closed) {
        clearInterval(timer);
        return;
      }
      viewer.socket.write(request[sent++]);
    }, 20);
  });
  const pause = setInterval(() => (viewer.socket.isPaused() ? viewer.socket.resume() : viewer.socket.pause()), 500);
  viewer.socket.on('close', () => clearInterval(pause));
  return viewer;
}

// Round trips of a screen's polls, once it is answered.
class TimedScreen extends h.RawScreen {
  constructor(seat) {
    super(seat);
    this.trips = [];
    this.socket.on('data', () => {
      if (this.sentAt) this.trips.push(Date.now() - this.sentAt);
      this.sentAt = 0;
    });
  }
  connect() {
    super.connect();
    const write = this.socket.write.bind(this.socket);
    this.socket.write = (bytes) => {
      if (bytes[0] === 15) this.sentAt = Date.now();
      return write(bytes);
    };
  }
}

async function main() {
  const folder = h.tempFolder('web-crowd');
  const display = await h.startXvfb();
  const program = h.prepareServer(folder, Buffer.from('A\tA\t1\r\nB\tB\t2\r\nC\tC\t3\r\nD\tD\t4\r\nE\tE\t5\r\n', 'latin1'));
  const server = await h.startServer(program, folder, display);
  const screens = ['1', '2', '3', '4', '5'].map((seat) => new TimedScreen(seat));
  try {
    await h.waitFor('the screens', () => screens.every((s) => s.connected));
    await h.sleep(300);
    h.pressResults(display);
    await h.waitFor('results on the screens', () => screens.every((s) => s.reply && s.reply.code === 15));
    const before = rssKiB(server.pid);

    const viewers = [];
    for (let i = 0; i < IDLE; ++i) {
      viewers.push(idleViewer());
      if (i % 100 === 99) await h.sleep(20);
    }
    const tricklers = [];
    for (let i = 0; i < TRICKLING; ++i) tricklers.push(tricklingViewer());
    await h.waitFor('every idle stream open', () => viewers.every((v) => v.events >= 5), 30000);
    for (const s of screens) s.trips = [];

    // A change reaches every stream while the screens keep polling.
    await h.sleep(3000);
    h.pressSplash(display);
    await h.waitFor('the splash at every idle viewer', () => viewers.every((v) => v.events >= 10), 15000);
    await h.waitFor('the tricklers\' streams', () => tricklers.filter((v) => v.events >= 5).length >= TRICKLING * 0.9, 15000);
    await h.sleep(3000);

    const after = rssKiB(server.pid);
    const trips = screens.flatMap((s) => s.trips);
    const worst = Math.max(...trips);
    const perStream = ((after - before) / (IDLE + TRICKLING)).toFixed(1);
    console.log(`${trips.length} polls answered, slowest ${worst} ms; server memory ${before} KiB -> ${after} KiB ` +
                `(${perStream} KiB per web connection); ${viewers.filter((v) => v.closed).length} idle streams closed`);
    assert.ok(trips.length >= 5 * 6, 'the screens kept polling');
    assert.ok(worst <= POLL_LIMIT_MS, 'every poll answered in time');
    assert.equal(viewers.filter((v) => v.closed).length, 0, 'no idle stream dropped');
    // Under the sanitizers every allocation carries redzones and freed memory waits in quarantine.
    const boundMiB = process.env.SCOREBOARD_SANITIZED === '1' ? 512 : 64;
    assert.ok(after - before < boundMiB * 1024, `the crowd costs the server less than ${boundMiB} MiB`);
    for (const v of [...viewers, ...tricklers]) v.socket.destroy();
    console.log('PASS');
  } finally {
    for (const s of screens) s.stop();
    h.stopAll();
  }
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
