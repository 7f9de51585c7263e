// The web side in a real browser (Debian's chromium, headless, through puppeteer-core): seat 1's
// page against the screens' own drawing, the overlay, the board, a server restart, and the feed
// against what the raw TCP screens get.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import * as h from './harness.mjs';

const BASE = 'http://127.0.0.1:' + h.WEB_PORT;
const checker = process.env.SCOREBOARD_WEB_SCREEN_CHECK;
const checkRuntime = h.tempFolder('web-check');
// GBK bytes, written out: 中文 and 丂 (beyond GB2312), ＆ and & among them.
const gbk = (...parts) => Buffer.concat(parts.map((p) => (typeof p === 'string' ? Buffer.from(p, 'latin1') : Buffer.from(p))));
const LONG_SCORE = '1234567890.123456789';
const RESULTS = gbk('Team One\tTeam A\t95\r\n', 'x\tR&D\t1&2\r\n', `y\tLong\t${LONG_SCORE}\r\n`);

function step(name) { console.log('--- ' + name); }

async function viewOf(page) {
  return page.evaluate(() => document.querySelector('.screen').dataset.view);
}

async function shoot(page, file, { texts = true, logo = false, omitBackground = false } = {}) {
  await page.evaluate((texts, logo) => {
    for (const label of document.querySelectorAll('.label')) label.style.visibility = texts ? '' : 'hidden';
    for (const image of document.querySelectorAll('img.logo')) image.style.visibility = logo ? '' : 'hidden';
  }, texts, logo);
  await page.screenshot({ path: file, omitBackground });
}

function check(...args) {
  const run = spawnSync(checker, args, { encoding: 'utf8', env: { ...process.env, XDG_RUNTIME_DIR: checkRuntime } });
  console.log(run.stdout.trim());
  if (run.stderr) console.log(run.stderr.trim());
  return run.status;
}

async function main() {
  const folder = h.tempFolder('web-browser');
  const display = await h.startXvfb();
  const program = h.prepareServer(folder, RESULTS);
  let server = await h.startServer(program, folder, display);
  const screens = [new h.RawScreen('1'), new h.RawScreen('2'), new h.RawScreen('3')];
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'],
  });
  try {
    const page = await browser.newPage();

    for (const [width, height] of [[1920, 1080], [1024, 768]]) {
      step(`seat 1 at ${width}x${height}`);
      await page.setViewport({ width, height });
      await page.goto(BASE + '/screen/1');
      await h.waitFor('the page\'s layout', () => page.evaluate(() => document.querySelector('.label.unit').style.top !== ''));
      h.pressResults(display);
      await h.waitFor('the results on the page', async () => (await viewOf(page)) === 'unit-and-score');
      assert.equal(await page.evaluate(() => document.querySelector('.label.unit').textContent), 'Team A');
      assert.equal(await page.evaluate(() => document.querySelector('.label.score').textContent), '95');
      const withText = path.join(folder, `with-${width}.png`);
      const withoutText = path.join(folder, `without-${width}.png`);
      await shoot(page, withText);
      await shoot(page, withoutText, { texts: false });
      assert.equal(check('compare', String(width), String(height), 'Team A', '95', withText, withoutText), 0,
                   'the page draws seat 1 as the screen does');
      await shoot(page, path.join(folder, `page-${width}.png`), { logo: true });

      step(`seat 3's long score at ${width}x${height}: moved clear of the logo as on the screen`);
      // A page of its own, closed after: the browser keeps few connections to one server.
      const longPage = await browser.newPage();
      await longPage.setViewport({ width, height });
      await longPage.goto(BASE + '/screen/3');
      await h.waitFor('the long score on the page', async () => (await viewOf(longPage)) === 'unit-and-score');
      const longWith = path.join(folder, `long-with-${width}.png`);
      const longWithout = path.join(folder, `long-without-${width}.png`);
      await shoot(longPage, longWith);
      await shoot(longPage, longWithout, { texts: false });
      await longPage.close();
      assert.equal(check('compare', String(width), String(height), 'Long', LONG_SCORE, longWith, longWithout), 0,
                   'the page places the long score as the screen does');
    }

    step('the overlay');
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(BASE + '/screen/1?overlay=1');
    await h.waitFor('the results in the overlay', async () => (await viewOf(page)) === 'unit-and-score');
    const overlay = path.join(folder, 'overlay.png');
    await shoot(page, overlay, { logo: true, omitBackground: true });
    assert.equal(check('transparent', overlay), 0, 'the overlay shows the texts only');

    step('the board');
    await page.setViewport({ width: 1600, height: 400 });
    await page.goto(BASE + '/board');
    await h.waitFor('every seat on the board', () => page.evaluate(() => {
      const views = [...document.querySelectorAll('.screen')].map((s) => s.dataset.view);
      return views.length === 5 && views[0] === 'unit-and-score' && views[1] === 'unit-and-score' &&
        views[2] === 'unit-and-score';
    }));
    const seat2 = await page.evaluate(() => [...document.querySelectorAll('.screen')][1].querySelector('.label.score').textContent);
    assert.equal(seat2, '1&2');
    await page.screenshot({ path: path.join(folder, 'board.png') });

    step('the feed against the raw screens');
    const seats = await h.feed();
    assert.equal(seats.length, 5);
    assert.deepEqual(seats.map((s) => s.view), ['unit-and-score', 'unit-and-score', 'unit-and-score', 'none', 'none']);
    await h.waitFor('both raw screens\' replies', () => screens.every((s) => s.reply && s.reply.code === 15));
    for (const [i, s] of screens.entries()) {
      const [unit, score] = new TextDecoder('gbk').decode(s.reply.text).split(',');
      assert.equal(seats[i].unit, unit);
      assert.equal(seats[i].score, score);
    }

    step('a server restart: the splash, then the results again without a reload');
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(BASE + '/screen/1');
    await h.waitFor('the results', async () => (await viewOf(page)) === 'unit-and-score');
    await page.evaluate(() => { window.sameLoad = true; });
    await h.stopServer(server);
    const down = Date.now();
    await h.waitFor('the splash', async () => (await viewOf(page)) === 'splash', 6000);
    const shown = Date.now() - down;
    console.log(`splash ${shown} ms after the server ended`);
    assert.ok(shown >= 2500, 'the page keeps the results until the stream has been down for 3 s');
    server = await h.startServer(program, folder, display);
    await h.waitFor('the screens back', () => screens.every((s) => s.connected));
    await h.sleep(200);
    h.pressResults(display);
    await h.waitFor('the results again', async () => (await viewOf(page)) === 'unit-and-score', 15000);
    assert.equal(await page.evaluate(() => window.sameLoad), true, 'no reload');
    console.log('PASS');
  } finally {
    for (const s of screens) s.stop();
    await browser.close();
    h.stopAll();
  }
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
