// What the web tests start and drive: a private X display, the server program in a folder of its
// own with its result files, its hotkeys, and raw TCP screens that poll it as the client does.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

export const SCREEN_PORT = 6688;
export const WEB_PORT = 6689;
export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function waitFor(what, test, limitMs = 15000, everyMs = 50) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(everyMs);
  }
}

const children = [];
export function started(child) {
  children.push(child);
  return child;
}
export function stopAll() {
  for (const child of children.reverse()) {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
  }
}
process.on('exit', stopAll);

export async function startXvfb() {
  const xvfb = started(spawn('Xvfb', ['-displayfd', '3', '-noreset', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                             { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] }));
  const number = await new Promise((done, fail) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(text.trim());
    });
    xvfb.on('exit', () => fail(new Error('Xvfb ended')));
  });
  return ':' + number;
}

// Removed when the run passes; a failed run leaves its folders (logs, screenshots) to look at.
const folders = [];
export function tempFolder(name) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), name + '-'));
  folders.push(folder);
  return folder;
}
process.on('exit', (code) => {
  if (code !== 0) return;
  for (const folder of folders) {
    try {
      fs.rmSync(folder, { recursive: true, force: true, maxRetries: 3 });
    } catch {
      // A program just killed may still hold it: a leftover folder is no failure of the run.
    }
  }
});

// The Windows server under Wine when SCOREBOARD_SERVER_EXE names it (run through with_wine, which
// sets up the prefix; SCOREBOARD_WINE is its wine), else the Linux one.
const windowsProgram = process.env.SCOREBOARD_SERVER_EXE;

// The server program copied into `folder`, with `resultFile` (GBK bytes) as both result files.
export function prepareServer(folder, resultFile) {
  const binary = windowsProgram || process.env.SCOREBOARD_SERVER_BINARY;
  if (!binary) throw new Error('SCOREBOARD_SERVER_BINARY is not set');
  const copy = path.join(folder, path.basename(binary));
  fs.copyFileSync(binary, copy);
  fs.chmodSync(copy, 0o755);
  writeResultFile(folder, resultFile);
  return copy;
}

export function writeResultFile(folder, bytes) {
  fs.writeFileSync(path.join(folder, 'scoreboard-result1.txt'), bytes);
  fs.writeFileSync(path.join(folder, 'scoreboard-result2.txt'), bytes);
}

export function portOpen(port) {
  return new Promise((done) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.on('connect', () => { socket.destroy(); done(true); });
    socket.on('error', () => done(false));
  });
}

export async function startServer(program, folder, display, args = []) {
  const log = fs.openSync(path.join(folder, 'server.log'), 'a');
  const command = windowsProgram ? [process.env.SCOREBOARD_WINE, [program, ...args]] : [program, args];
  const server = started(spawn(command[0], command[1], {
    cwd: folder,
    env: { ...process.env, DISPLAY: display, QT_QPA_PLATFORM: 'xcb', XDG_RUNTIME_DIR: folder },
    stdio: ['ignore', log, log],
  }));
  await waitFor('the server\'s ports', async () => (await portOpen(SCREEN_PORT)) && (await portOpen(WEB_PORT)), 60000);
  return server;
}

export async function stopServer(server) {
  if (server.exitCode === null && server.signalCode === null) {
    const ended = new Promise((done) => server.on('exit', done));
    server.kill('SIGKILL');
    await ended;
  }
  // Under Wine the program may outlive its launcher for a moment: wait until its ports are free.
  await waitFor('the server gone', async () => !(await portOpen(SCREEN_PORT)) && !(await portOpen(WEB_PORT)), 30000);
}

function pressKeys(display, keys) {
  const run = spawnSync('xdotool', ['key', '--clearmodifiers', keys], { env: { ...process.env, DISPLAY: display } });
  if (run.status !== 0) throw new Error('xdotool failed: ' + run.stderr);
}
export const pressResults = (display) => pressKeys(display, 'ctrl+shift+alt+r');
export const pressSplash = (display) => pressKeys(display, 'ctrl+shift+alt+s');

// A screen as the client is on the wire: it registers under its seat, polls every 900 ms, keeps
// the last reply and connects again when the server goes.
export class RawScreen {
  constructor(seat) {
    this.seat = seat;
    this.reply = null;  // { code, text: Buffer }
    this.stopped = false;
    this.connect();
  }
  static message(even, odd, seat) {
    const bytes = Buffer.alloc(18);
    for (let i = 0; i < 16; ++i) bytes[i] = i % 2 === 0 ? even : odd;
    bytes[16] = seat.charCodeAt(0);
    return bytes;
  }
  connect() {
    if (this.stopped) return;
    this.socket = net.connect(SCREEN_PORT, '127.0.0.1');
    this.socket.on('connect', () => {
      this.connected = true;
      this.socket.write(RawScreen.message(14, 10, this.seat));
      this.timer = setInterval(() => this.socket.write(RawScreen.message(15, 10, this.seat)), 900);
    });
    this.socket.on('data', (bytes) => {
      if (bytes.length < 18 || bytes[0] !== 15 || bytes[1] !== 10) return;
      const code = bytes[17];
      let text = bytes.subarray(18);
      const zero = text.indexOf(0);
      if (zero >= 0) text = text.subarray(0, zero);
      this.reply = { code, text: Buffer.from(text) };
    });
    const again = () => {
      clearInterval(this.timer);
      this.connected = false;
      this.reply = null;
      if (!this.stopped) setTimeout(() => this.connect(), 300);
    };
    this.socket.on('close', again);
    this.socket.on('error', () => {});
  }
  stop() {
    this.stopped = true;
    clearInterval(this.timer);
    this.socket.destroy();
  }
}

export async function feed(base = 'http://127.0.0.1:' + WEB_PORT) {
  const response = await fetch(base + '/api/screens');
  return response.json();
}
