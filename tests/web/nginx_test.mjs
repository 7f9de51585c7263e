// The web side behind a real nginx (Debian's nginx-light) configured as the guide shows: a page
// opens through it in chromium and follows the results, and the stream's events pass at once.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import * as h from './harness.mjs';

const PROXY_PORT = 8080;
const PROXY = 'http://127.0.0.1:' + PROXY_PORT;

async function startNginx(folder) {
  const prefix = path.join(folder, 'nginx');
  fs.mkdirSync(prefix);
  const config = fs.readFileSync(new URL('./nginx.conf', import.meta.url), 'utf8')
    .replaceAll('@PREFIX@', prefix).replaceAll('@WEB_PORT@', String(h.WEB_PORT))
    .replaceAll('@PROXY_PORT@', String(PROXY_PORT));
  fs.writeFileSync(path.join(prefix, 'nginx.conf'), config);
  const nginx = spawn('nginx', ['-p', prefix, '-c', path.join(prefix, 'nginx.conf'), '-g', 'daemon off;'],
                     { stdio: 'ignore' });
  await h.waitFor('nginx', () => h.portOpen(PROXY_PORT));
  return nginx;
}

// The master ends its workers on SIGTERM; killed outright, it would leave them behind.
async function stopNginx(nginx) {
  if (nginx.exitCode !== null || nginx.signalCode !== null) return;
  const ended = new Promise((done) => nginx.on('exit', done));
  nginx.kill('SIGTERM');
  await ended;
}

// Reads the event stream through the proxy and keeps every seat event in arrival order.
async function follow(url, events) {
  const response = await fetch(url);
  assert.equal(response.status, 200);
  assert.match(response.headers.get('content-type'), /^text\/event-stream/);
  const decoder = new TextDecoder();
  let text = '';
  (async () => {
    for await (const chunk of response.body) {
      text += decoder.decode(chunk, { stream: true });
      let end;
      while ((end = text.indexOf('\n\n')) >= 0) {
        const block = text.slice(0, end);
        text = text.slice(end + 2);
        const data = block.split('\n').find((line) => line.startsWith('data: {'));
        if (data && !block.includes('event: beat')) events.push({ at: Date.now(), seat: JSON.parse(data.slice(6)) });
      }
    }
  })().catch(() => {});
}

async function main() {
  const folder = h.tempFolder('web-nginx');
  const display = await h.startXvfb();
  const program = h.prepareServer(folder, Buffer.from('Team One\tTeam A\t95\r\n', 'latin1'));
  await h.startServer(program, folder, display);
  const nginx = await startNginx(folder);
  const screen = new h.RawScreen('1');
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'],
  });
  try {
    const index = await fetch(PROXY + '/');
    assert.equal(index.status, 200);
    assert.match(await index.text(), /\/api\/events/);

    const events = [];
    await follow(PROXY + '/api/events', events);
    await h.waitFor('the whole state through the proxy', () => events.length >= 5);
    assert.deepEqual(events.slice(0, 5).map((e) => e.seat.seat), [1, 2, 3, 4, 5]);

    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(PROXY + '/screen/1');
    await h.waitFor('the screen registered', () => screen.connected);
    await h.sleep(200);
    const pressed = Date.now();
    h.pressResults(display);
    const change = await h.waitFor('seat 1\'s results through the proxy',
      () => events.find((e) => e.seat.seat === 1 && e.seat.view === 'unit-and-score'));
    console.log(`event through nginx ${change.at - pressed} ms after the key press`);
    assert.equal(change.seat.unit, 'Team A');
    assert.equal(change.seat.score, '95');
    await h.waitFor('the page through the proxy', () =>
      page.evaluate(() => document.querySelector('.screen').dataset.view === 'unit-and-score'));
    assert.equal(await page.evaluate(() => document.querySelector('.label.score').textContent), '95');
    console.log('PASS');
  } finally {
    screen.stop();
    await browser.close();
    await stopNginx(nginx);
    h.stopAll();
  }
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
