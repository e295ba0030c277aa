// The page in Debian's Chromium, driven as a user drives it (keys, the mouse, files
// dropped and downloaded), each screen and file held against the native program's
// headless run of the same steps, or against the engine's own decoder of the dots.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const env = (name) => {
  const v = process.env[name];
  if (!v) throw new Error(name + ' is not set (the test runs from CTest)');
  return v;
};
const site = env('QMX_WEB_SITE');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qmx-web-'));
let server, browser, base;

before(async () => {
  if (!fs.existsSync(path.join(site, 'workshop.wasm'))) throw new Error('no page in ' + site + ': make web builds it');
  server = await serve({ '/fixtures/': work, '/': site });
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: env('QMX_CHROMIUM'),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// ----- the native program ---------------------------------------------------------
// A headless run of the program file in a folder of its own (drive C:) with `files`
// put there first; gives the folder.
function nativeRun(name, script, files = {}, time = null) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir);
  fs.copyFileSync(env('QMX_PROGRAM'), path.join(dir, 'QMX_DEMO.EXE'));
  fs.chmodSync(path.join(dir, 'QMX_DEMO.EXE'), 0o755);
  for (const [file, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, file), bytes);
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  // The program refuses settings it does not know: the test's own QMX_ names stay out.
  const plain = Object.fromEntries(Object.entries(process.env).filter(([k]) => !k.startsWith('QMX_')));
  const e = { ...plain, QMX_HOST: 'headless', QMX_INPUT: path.join(dir, 'script.txt'), QMX_SNAPSHOTS: dir };
  if (time) e.QMX_TIME = time;
  const r = spawnSync(path.join(dir, 'QMX_DEMO.EXE'), [], { cwd: dir, env: e, encoding: 'utf8' });
  assert.equal(r.status, 3, 'the native run ends with its script: ' + r.stderr);
  return dir;
}

function fixture(...args) {
  const r = spawnSync(env('QMX_WEB_FIXTURE'), args.slice(0, -1), { input: args[args.length - 1], encoding: 'utf8' });
  assert.equal(r.status, 0, 'web_fixture ' + args.slice(0, 3).join(' '));
  return r.stdout;
}

// ----- the page -------------------------------------------------------------------
async function openPage(context, query = '') {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(base + query);
  await page.waitForFunction(() => window.qmxPage && window.qmxPage.ready !== null, null, { timeout: 20000 });
  return page;
}

// Waits until the canvas shows the picture at `url` (a native snapshot) pixel for
// pixel; gives the number of pixels that still differ after `ms`.
async function differenceFrom(page, url, ms = 8000) {
  return page.evaluate(async ({ url, ms }) => {
    const bitmap = await createImageBitmap(await (await fetch(url)).blob(), { colorSpaceConversion: 'none' });
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const want = g.getImageData(0, 0, c.width, c.height).data;
    const screen = document.getElementById('screen');
    const end = performance.now() + ms;
    let differ = -1;
    for (;;) {
      if (screen.width === c.width && screen.height === c.height) {
        const have = screen.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        differ = 0;
        for (let i = 0; i < want.length; i += 4)
          differ += have[i] !== want[i] || have[i + 1] !== want[i + 1] || have[i + 2] !== want[i + 2];
        if (differ === 0) return 0;
      }
      if (performance.now() > end) return differ;
      await new Promise((r) => setTimeout(r, 50));
    }
  }, { url, ms });
}

const fixtureUrl = (dir, file) => '/fixtures/' + path.basename(dir) + '/' + file;

// The canvas pixel (x, y) of the mode as a place on the page.
async function clickAt(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
  await page.mouse.click(box.x + (x + 0.5) * box.width / size[0], box.y + (y + 0.5) * box.height / size[1]);
}

async function keys(page, ...names) {
  for (const k of names) {
    await page.keyboard.press(k);
    await page.waitForTimeout(120);  // the program takes each key at its next wait
  }
}

async function waitForFile(page, name) {
  await page.waitForFunction((n) => [...document.querySelectorAll('#files a')].some((a) => a.textContent === n), name,
    { timeout: 20000 });
}

async function download(page, name) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.locator('#files a', { hasText: name }).click()]);
  return fs.readFileSync(await file.path());
}

// ----- the cases --------------------------------------------------------------------
test('the page opens on the opening screen; keys reach the help text, the main menu and About', async () => {
  const native = nativeRun('menus', 'snap open.png\nkey Space\nsnap help.png\nkey Esc\nsnap menu.png\nkey Enter\nsnap about.png\n');
  const context = await browser.newContext();
  const page = await openPage(context);
  // The opening box; the dots around it are seeded from the time of day.
  const box = await page.evaluate(async (url) => {
    const screen = document.getElementById('screen');
    const bitmap = await createImageBitmap(await (await fetch(url)).blob());
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    c.getContext('2d').drawImage(bitmap, 0, 0);
    const want = c.getContext('2d').getImageData(200, 235, 240, 70).data;
    const have = screen.getContext('2d').getImageData(200, 235, 240, 70).data;
    let differ = 0;
    for (let i = 0; i < want.length; i++) differ += want[i] !== have[i];
    return { differ, width: screen.width, height: screen.height };
  }, fixtureUrl(native, 'open.png'));
  assert.deepEqual(box, { differ: 0, width: 640, height: 350 });
  await keys(page, 'Space');
  assert.equal(await differenceFrom(page, fixtureUrl(native, 'help.png')), 0, 'the help text');
  await keys(page, 'Escape');
  assert.equal(await differenceFrom(page, fixtureUrl(native, 'menu.png')), 0, 'the main menu');
  await keys(page, 'Enter');
  assert.equal(await differenceFrom(page, fixtureUrl(native, 'about.png')), 0, 'About, with its figures');
  await context.close();
});
