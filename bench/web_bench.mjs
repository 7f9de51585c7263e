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

// Says where the bench is, so that a run that stops somewhere shows where.
const begun = performance.now();
function note(stage) {
  console.error(`web bench: ${((performance.now() - begun) / 1000).toFixed(1)} s ${stage}`);
}

const REPLY_SIGNATURE = Buffer.from(Array.from({ length: 16 }, (_, i) => (i % 2 === 0 ? 15 : 10)));

// Five screens polling back to back; the round trip of each poll, in microseconds. A poll left
// unanswered for 5 s, or a connection lost, fails the bench instead of holding it up.
async function pollTrips(count) {
  const trips = [];
  await Promise.all(['1', '2', '3', '4', '5'].map((seat) => new Promise((done, fail) => {
    const socket = net.connect(h.SCREEN_PORT, '127.0.0.1');
    const poll = h.RawScreen.message(15, 10, seat);
    let sent = 0n;
    let left = count;
    let overdue = null;
    const finish = (error) => {
      clearTimeout(overdue);
      socket.destroy();
      if (error) fail(error); else done();
    };
    const send = () => {
      sent = process.hrtime.bigint();
      socket.write(poll);
      overdue = setTimeout(() => finish(new Error(`seat ${seat}: a poll unanswered for 5 s, ${left} to go`)), 5000);
    };
    socket.on('connect', () => {
      socket.write(h.RawScreen.message(14, 10, seat));
      setTimeout(send, 100);
    });
    socket.on('data', (bytes) => {
      // A reply may share its read with a roster the server pushes as the other seats leave.
      if (!sent || bytes.indexOf(REPLY_SIGNATURE) < 0) return;
      clearTimeout(overdue);
      trips.push(Number(process.hrtime.bigint() - sent) / 1000);
      sent = 0n;
      if (--left === 0) { finish(); return; }
      setTimeout(send, 2);
    });
    socket.on('error', (error) => finish(new Error(`seat ${seat}: ${error.message}`)));
    socket.on('close', () => left > 0 && finish(new Error(`seat ${seat}: the server closed the connection, ${left} polls to go`)));
  })));
  return trips;
}

// Opens seat 1's screen page at 1920x1080 and notes the time of the first frame drawn after each
// change of its view; pixelsAfter(n) resolves with the (n+1)-th such frame, without polling the
// page meanwhile (a poll through the DevTools protocol would compete with the page for the CPU).
async function openSeatPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1920, height: 1080 });
  await page.goto('http://127.0.0.1:' + h.WEB_PORT + '/screen/1');
  await page.evaluate(() => {
    window.painted = [];
    window.waiting = [];
    window.pixelsAfter = (n) => new Promise((done) => {
      if (window.painted.length > n) done(window.painted[n]);
      else window.waiting.push({ n, done });
    });
    new MutationObserver(() => requestAnimationFrame(() => {
      window.painted.push({ view: document.querySelector('.screen').dataset.view, at: performance.timeOrigin + performance.now() });
      const due = window.waiting.filter((w) => window.painted.length > w.n);
      window.waiting = window.waiting.filter((w) => window.painted.length <= w.n);
      for (const w of due) w.done(window.painted[w.n]);
    })).observe(document.querySelector('.screen'), { attributes: true, attributeFilter: ['data-view'] });
  });
  const view = () => page.evaluate(() => document.querySelector('.screen').dataset.view);
  await h.waitFor('the page', async () => (await view()) === 'unit-and-score');
  // A display is up long before the first change it shows: its pictures loaded and drawn.
  await h.sleep(1000);
  return page;
}

// Presses the splash and results hotkeys in turn; per press, the time from the key going out to
// the page's next frame, and with viewers, to the event at the last of them.
async function timePresses(press, page, viewers = []) {
  const toPixels = [];
  const toEveryViewer = [];
  const exitToEvent = [];
  for (let i = 0; i < presses; ++i) {
    const keys = i % 2 === 0 ? 'ctrl+shift+alt+s' : 'ctrl+shift+alt+r';
    const counts = viewers.map((v) => v.arrivals.length);
    const paintedBefore = await page.evaluate(() => window.painted.length);
    const frame = page.evaluate((n) => window.pixelsAfter(n), paintedBefore);
    const pressedAt = performance.now();
    const pressedWall = performance.timeOrigin + pressedAt;
    const pressed = press(keys);
    if (viewers.length) {
      await h.waitFor('every viewer', () => viewers.every((v, k) => v.arrivals.length > counts[k]), 10000, 5);
      const last = Math.max(...viewers.map((v, k) => v.arrivals[counts[k]].at));
      toEveryViewer.push(last - pressedAt);
      exitToEvent.push(last - (await pressed));
    }
    toPixels.push((await frame).at - pressedWall);
    await pressed;
    await h.sleep(150);
  }
  return { toPixels, toEveryViewer, exitToEvent };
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

    // A hall's browser display beside its five polling screens.
    note('opening the page');
    const page = await openSeatPage(browser);
    note('key press to pixels, the page beside five screens');
    const alone = await timePresses(press, page);
    for (const s of screens) s.stop();
    await h.sleep(500);

    note('polls with no viewers');
    const tripsAlone = await pollTrips(200);
    note('opening the viewers');
    const before = rssKiB(server.pid);
    const viewers = [];
    for (let i = 0; i < VIEWERS; ++i) {
      viewers.push(viewer());
      if (i % 100 === 99) await h.sleep(20);
    }
    await h.waitFor('every stream open', () => viewers.every((v) => v.arrivals.length >= 1), 30000);
    await h.sleep(1500);
    const perStream = (rssKiB(server.pid) - before) / VIEWERS;
    note('polls with the viewers open');
    const tripsCrowd = await pollTrips(200);

    // A screen holds seat 1 again, so that the page and the viewers have something to show.
    const seat1 = new h.RawScreen('1');
    screens.push(seat1);
    await h.waitFor('seat 1', () => seat1.connected);
    await h.sleep(200);
    h.pressResults(display);
    await h.waitFor('the page', async () => (await page.evaluate(() => document.querySelector('.screen').dataset.view)) === 'unit-and-score');
    note('key press to every viewer');
    const crowd = await timePresses(press, page, viewers);
    note('done');

    const p99Viewers = percentile(crowd.toEveryViewer, 99);
    row(`Key press to the event at every one of ${VIEWERS} web viewers, median (${presses} presses)`,
        median(crowd.toEveryViewer).toFixed(1) + ' ms', '-', '-', 'report');
    row(`Key press to the event at every one of ${VIEWERS} web viewers, p99`, p99Viewers.toFixed(1) + ' ms', '-', '-',
        'p99 < 100 ms', p99Viewers < 100);
    row('Key events with the X server to the event at every web viewer, median', median(crowd.exitToEvent).toFixed(1) + ' ms', '-', '-',
        'report');
    const p99Pixels = percentile(alone.toPixels, 99);
    row(`Key press to pixels in a browser page at 1920x1080, median (${presses} presses)`,
        median(alone.toPixels).toFixed(1) + ' ms', '-', '-', 'report');
    row('Key press to pixels in a browser page at 1920x1080, p99', p99Pixels.toFixed(1) + ' ms', '-', '-',
        'p99 < 50 ms', p99Pixels < 50);
    row(`Key press to pixels in a browser page at 1920x1080 while the bench reads ${VIEWERS} viewers, p99`,
        percentile(crowd.toPixels, 99).toFixed(1) + ' ms', '-', '-', 'report');
    row(`Server memory per open event stream (${VIEWERS} streams)`, perStream.toFixed(1) + ' KiB', '-', '-',
        '< 20 KiB', perStream < 20);
    const tripAlone = median(tripsAlone);
    const tripCrowd = median(tripsCrowd);
    row(`Poll round trip, median (5 screens), ${VIEWERS} web viewers open`, tripCrowd.toFixed(1) + ' us',
        tripAlone.toFixed(1) + ' us (none)', (tripCrowd / tripAlone).toFixed(2) + 'x', '<= 1.5x none', tripCrowd <= 1.5 * tripAlone);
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
