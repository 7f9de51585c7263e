// The web side's figures: key press to an event at every one of 1,000 viewers, key press to
// pixels in a browser page, the server's memory per open stream, and the screens' poll round trip
// with 1,000 viewers against without. Prints bench rows (results_row.h's form).
//   node bench/web_bench.mjs [--presses N]   (SCOREBOARD_SERVER_BINARY names the server)
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import net from 'node:net';

import * as h from '../tests/web/harness.mjs';

// puppeteer-core is installed beside the web tests (npm ci in tests/web).
const puppeteer = createRequire(new URL('../tests/web/package.json', import.meta.url))('puppeteer-core');

const VIEWERS = 1000;
const presses = Number(process.argv[process.argv.indexOf('--presses') + 1]) || 40;

function row(figure, ours, reference, ratio, bar, pass) {
  const result = pass === undefined ? '-' : pass ? 'PASS' : 'FAIL';
  console.log(['row', figure, ours, reference, ratio, bar, result].join('\t'));
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const percentile = (v, p) => [...v].sort((a, b) => a - b)[Math.max(0, Math.ceil((p / 100) * v.length) - 1)];
// Presses hotkeys without blocking this process, which keeps reading its viewers meanwhile:
// through one presser that stays up (bench_press_keys, as scoring software keeps its process),
// else through a program started per press, whose start then counts in the figures.
function keyPresser(display) {
  const program = process.env.SCOREBOARD_KEY_PRESSER;
  if (!program) {
    return (keys) => new Promise((done) => {
      spawn('xdotool', ['key', '--delay', '0', keys], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' })
        .on('exit', () => done(performance.now()));
    });
  }
  const child = spawn(program, [], { env: { ...process.env, DISPLAY: display }, stdio: ['pipe', 'pipe', 'inherit'] });
  const waiting = [];
  let text = '';
  child.stdout.on('data', (chunk) => {
    text += chunk.toString();
    let at;
    while ((at = text.indexOf('\n')) >= 0) {
      text = text.slice(at + 1);
      waiting.shift()?.(performance.now());
    }
  });
  const press = (keys) => new Promise((done) => { waiting.push(done); child.stdin.write(keys + '\n'); });
  press.stop = () => child.stdin.end();
  return press;
}
const rssKiB = (pid) => Number(fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]);

// A stream reader that notes when each seat-1 view arrives.
function viewer() {
  const v = { arrivals: [], text: '', socket: net.connect(h.WEB_PORT, '127.0.0.1') };
  v.socket.on('connect', () => v.socket.write('GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n'));
  v.socket.on('data', (chunk) => {
    v.text += chunk.toString('latin1');
    let at;
    while ((at = v.text.indexOf('\n\n')) >= 0) {
      const block = v.text.slice(0, at);
      v.text = v.text.slice(at + 2);
      const m = block.match(/^data: \{"seat":1,"view":"([a-z-]+)"/m);
      if (m) v.arrivals.push({ view: m[1], at: performance.now() });
    }
  });
  v.socket.on('error', () => {});
  return v;
}

// Five screens polling back to back; the round trip of each poll, in microseconds.
async function pollTrips(count) {
  const trips = [];
  await Promise.all(['1', '2', '3', '4', '5'].map((seat) => new Promise((done) => {
    const socket = net.connect(h.SCREEN_PORT, '127.0.0.1');
    const poll = h.RawScreen.message(15, 10, seat);
    let sent = 0n;
    let left = count;
    socket.on('connect', () => {
      socket.write(h.RawScreen.message(14, 10, seat));
      setTimeout(() => { sent = process.hrtime.bigint(); socket.write(poll); }, 100);
    });
    socket.on('data', (bytes) => {
      if (!sent || bytes[0] !== 15) return;
      trips.push(Number(process.hrtime.bigint() - sent) / 1000);
      sent = 0n;
      if (--left === 0) { socket.destroy(); done(); return; }
      setTimeout(() => { sent = process.hrtime.bigint(); socket.write(poll); }, 2);
    });
    socket.on('error', done);
  })));
  return trips;
}

async function main() {
  const folder = h.tempFolder('web-bench');
  const display = await h.startXvfb();
  const program = h.prepareServer(folder, Buffer.from('A\tA\t1\r\nB\tB\t2\r\nC\tC\t3\r\nD\tD\t4\r\nE\tE\t5\r\n', 'latin1'));
  const server = await h.startServer(program, folder, display);
  const press = keyPresser(display);
  const screens = ['1', '2', '3', '4', '5'].map((seat) => new h.RawScreen(seat));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'],
  });
  try {
    await h.waitFor('the screens', () => screens.every((s) => s.connected));
    await h.sleep(300);
    h.pressResults(display);
    await h.waitFor('results', () => screens.every((s) => s.reply && s.reply.code === 15));
    for (const s of screens) s.stop();
    await h.sleep(500);

    const tripsAlone = await pollTrips(200);
    const before = rssKiB(server.pid);
    const viewers = [];
    for (let i = 0; i < VIEWERS; ++i) {
      viewers.push(viewer());
      if (i % 100 === 99) await h.sleep(20);
    }
    await h.waitFor('every stream open', () => viewers.every((v) => v.arrivals.length >= 1), 30000);
    await h.sleep(1500);
    const perStream = (rssKiB(server.pid) - before) / VIEWERS;
    const tripsCrowd = await pollTrips(200);

    // A screen holds seat 1 again, so that its page and its viewers have something to show.
    const seat1 = new h.RawScreen('1');
    screens.push(seat1);
    await h.waitFor('seat 1', () => seat1.connected);
    await h.sleep(200);
    h.pressResults(display);
    const page = await browser.newPage();
    await page.setViewport({ width: 1920, height: 1080 });
    await page.goto('http://127.0.0.1:' + h.WEB_PORT + '/screen/1');
    await page.evaluate(() => {
      // The time of the first frame drawn after the page's view changes.
      window.painted = [];
      new MutationObserver(() => requestAnimationFrame(() => window.painted.push({
        view: document.querySelector('.screen').dataset.view, at: performance.timeOrigin + performance.now() }))
      ).observe(document.querySelector('.screen'), { attributes: true, attributeFilter: ['data-view'] });
    });
    await h.waitFor('the page', async () => (await page.evaluate(() => document.querySelector('.screen').dataset.view)) === 'unit-and-score');

    const toEveryViewer = [];
    const toPixels = [];
    const exitToEvent = [];
    for (let i = 0; i < presses; ++i) {
      const view = i % 2 === 0 ? 'splash' : 'unit-and-score';
      const counts = viewers.map((v) => v.arrivals.length);
      const paintedBefore = await page.evaluate(() => window.painted.length);
      const pressedAt = performance.now();
      const pressedWall = performance.timeOrigin + pressedAt;
      const pressed = press(view === 'splash' ? 'ctrl+shift+alt+s' : 'ctrl+shift+alt+r');
      await h.waitFor('every viewer', () => viewers.every((v, k) => v.arrivals.length > counts[k]), 10000, 5);
      toEveryViewer.push(Math.max(...viewers.map((v, k) => v.arrivals[counts[k]].at)) - pressedAt);
      const frame = await h.waitFor('the page\'s pixels', () => page.evaluate((n) => window.painted[n], paintedBefore), 10000, 5);
      toPixels.push(frame.at - pressedWall);
      exitToEvent.push(Math.max(...viewers.map((v, k) => v.arrivals[counts[k]].at)) - (await pressed));
      await h.sleep(150);
    }

    const p99Viewers = percentile(toEveryViewer, 99);
    row(`Key press to the event at every one of ${VIEWERS} web viewers, median (${presses} presses)`,
        median(toEveryViewer).toFixed(1) + ' ms', '-', '-', 'report');
    row(`Key press to the event at every one of ${VIEWERS} web viewers, p99`, p99Viewers.toFixed(1) + ' ms', '-', '-',
        'p99 < 100 ms', p99Viewers < 100);
    row('Key events with the X server to the event at every web viewer, median', median(exitToEvent).toFixed(1) + ' ms', '-', '-',
        'report');
    const p99Pixels = percentile(toPixels, 99);
    row(`Key press to pixels in a browser page at 1920x1080, median (${presses} presses)`,
        median(toPixels).toFixed(1) + ' ms', '-', '-', 'report');
    row('Key press to pixels in a browser page at 1920x1080, p99', p99Pixels.toFixed(1) + ' ms', '-', '-',
        'p99 < 50 ms', p99Pixels < 50);
    row(`Server memory per open event stream (${VIEWERS} streams)`, perStream.toFixed(1) + ' KiB', '-', '-',
        '< 20 KiB', perStream < 20);
    const alone = median(tripsAlone);
    const crowd = median(tripsCrowd);
    row(`Poll round trip, median (5 screens), ${VIEWERS} web viewers open`, crowd.toFixed(1) + ' us',
        alone.toFixed(1) + ' us (none)', (crowd / alone).toFixed(2) + 'x', '<= 1.5x none', crowd <= 1.5 * alone);
    for (const v of viewers) v.socket.destroy();
  } finally {
    press.stop?.();
    for (const s of screens) s.stop();
    await browser.close();
    h.stopAll();
  }
}

// A bench that hangs must not hold up bench/run's other programs: five minutes is ample.
setTimeout(() => {
  console.error('web bench: no end after 5 minutes');
  h.stopAll();
  process.exit(1);
}, 5 * 60 * 1000).unref();

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
