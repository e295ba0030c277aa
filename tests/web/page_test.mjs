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
function nativeRun(name, script, files = {}, time = null, settings = {}) {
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
  Object.assign(e, settings);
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

// The canvas pixel (x, y) of the mode as a place on the page: the first whole CSS pixel
// inside it, since the browser gives the mouse's place in whole CSS pixels.
async function placeOf(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const size = await page.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
  const at = (start, length, count, p) => Math.ceil(start + p * length / count + 1e-6);
  return [at(box.x, box.width, size[0], x), at(box.y, box.height, size[1], y)];
}

async function clickAt(page, x, y, button = 'left') {
  const [px, py] = await placeOf(page, x, y);
  await page.mouse.click(px, py, { button });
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

const toEditor = ['Space', 'Escape', ...Array(8).fill('ArrowDown'), 'Enter'];

// From the opening screen into the editor, and an ellipse drawn there by mouse (its tool,
// then two corners), as the native script's "click 62 14", "click 200 150", "click 400 300".
async function drawAnEllipse(page) {
  await keys(page, ...toEditor);
  for (const [x, y] of [[62, 14], [200, 150], [400, 300]]) {
    await clickAt(page, x, y);
    await page.waitForTimeout(150);
  }
}

test('the editor draws an ellipse by mouse, and F10 shows it in depth in the dots', async () => {
  const native = nativeRun('ellipse', 'key Space\nkey Esc\nkey Down x8\nkey Enter\nclick 62 14\nclick 200 150\nclick 400 300\nsnap drawn.png\n');
  const context = await browser.newContext();
  const page = await openPage(context);
  await drawAnEllipse(page);
  assert.equal(await differenceFrom(page, fixtureUrl(native, 'drawn.png')), 0, 'the ellipse in colour 1');
  await keys(page, 'F10');
  const dots = await page.evaluate(async () => {
    const screen = document.getElementById('screen');
    const read = () => screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    // The stereogram is drawn strip by strip: it is finished when nothing has changed
    // for two seconds.
    let before = read(), still = 0;
    for (let i = 0; i < 200 && still < 8; i++) {
      await new Promise((r) => setTimeout(r, 250));
      const now = read();
      still = now.every((v, k) => v === before[k]) ? still + 1 : 0;
      before = now;
    }
    // Each colour as a number of its own: the decoder compares dots only.
    const numbers = new Map();
    const out = new Uint8Array(screen.width * screen.height);
    for (let i = 0; i < out.length; i++) {
      const rgb = (before[4 * i] << 16) | (before[4 * i + 1] << 8) | before[4 * i + 2];
      if (!numbers.has(rgb)) numbers.set(rgb, numbers.size);
      out[i] = numbers.get(rgb);
    }
    return { width: screen.width, height: screen.height, colours: numbers.size, numbers: [...out] };
  });
  assert.equal(dots.width, 640);
  assert.ok(dots.colours > 2 && dots.colours <= 16, 'random dots of the palette');
  // Inside the ellipse (centre 300, 225, radii 100 and 75) level 1, the empty drawing
  // around it level 0. A run of dots may match at no distance or at two by chance
  // ("none"), but never at a wrong one.
  const points = [];
  for (let x = 260; x <= 330; x += 2) for (const y of [200, 225, 250]) points.push([x, y, '1']);
  for (let x = 130; x <= 600; x += 10) for (const y of [40, 420]) points.push([x, y, '0']);
  const found = fixture('levels', '640', '480', '64', ...points.map(([x, y]) => x + ',' + y), Buffer.from(dots.numbers))
    .trim().split('\n');
  const wrong = points.map((p, i) => [...p, found[i]]).filter((p) => p[3] !== p[2] && p[3] !== 'none');
  assert.deepEqual(wrong, [], 'no run of dots gives another level');
  for (const level of ['0', '1']) {
    const at = points.map((p, i) => [p, found[i]]).filter(([p]) => p[2] === level);
    assert.ok(at.filter(([, f]) => f === level).length >= at.length * 0.8, 'most runs give level ' + level);
  }
  await context.close();
});

test('Shift moves the keyboard\'s cursor three times as far, and the right button moves the selected object', async () => {
  const native = nativeRun('shift', 'key Space\nkey Esc\nkey Down x8\nkey Enter\nclick 62 14\nclick 200 150\nclick 400 300\n' +
    'key shift+Left\nkey shift+Left\nkey shift+Left\nkey Enter\nkey shift+Down\nkey shift+Down\nkey shift+Right\nkey Enter\n' +
    'snap shift.png\nclick 62 182\nclick 300 180\nrclick\nmouse 450 250\nwait 5\nclick\nsnap moved.png\n');
  const context = await browser.newContext();
  const page = await openPage(context);
  await drawAnEllipse(page);
  // A second, small ellipse from the keyboard: its corners three steps of Shift apart.
  const shifted = async (...names) => {
    await page.keyboard.down('Shift');
    await keys(page, ...names);
    await page.keyboard.up('Shift');
  };
  await shifted('ArrowLeft', 'ArrowLeft', 'ArrowLeft');
  await keys(page, 'Enter');
  await shifted('ArrowDown', 'ArrowDown', 'ArrowRight');
  await keys(page, 'Enter');
  assert.equal(await differenceFrom(page, fixtureUrl(native, 'shift.png')), 0, 'the ellipse given with Shift and the arrows');
  // The select tool, the large ellipse, then the right button's move to where the pointer goes.
  await clickAt(page, 62, 182);
  await page.waitForTimeout(150);
  await clickAt(page, 300, 180);
  await page.waitForTimeout(150);
  await clickAt(page, 300, 180, 'right');
  await page.waitForTimeout(150);
  const [x, y] = await placeOf(page, 450, 250);
  await page.mouse.move(x, y);
  await page.waitForTimeout(300);
  await page.mouse.click(x, y);
  assert.equal(await differenceFrom(page, fixtureUrl(native, 'moved.png')), 0, 'the ellipse moved by the right button');
  await context.close();
});

test('a stereogram printed to LPT1 can be downloaded from C: while the program runs on', async () => {
  const native = nativeRun('printer', 'key Space\nkey Esc\nkey Down x8\nkey Enter\nclick 62 14\nclick 200 150\nclick 400 300\n' +
    'key Esc\nkey Home\nkey Down x6\nkey Enter\nwait 50\n', {}, null, { QMX_LPT1: 'PRINTER.PRN' });
  const want = fs.readFileSync(path.join(native, 'PRINTER.PRN'));
  const context = await browser.newContext();
  const page = await openPage(context);
  await drawAnEllipse(page);
  await keys(page, 'Escape', 'Home', ...Array(6).fill('ArrowDown'), 'Enter');
  await waitForFile(page, 'PRINTER.PRN');
  // Printed in full: the LaserJet's raster has the same length whatever the dots; the
  // set-up commands before the first row are the same bytes.
  await page.waitForFunction((n) => window.qmxPage.workshop.FS.stat('/c/PRINTER.PRN').size === n, want.length, { timeout: 30000 });
  const got = await download(page, 'PRINTER.PRN');
  assert.equal(got.length, want.length);
  assert.deepEqual(got.subarray(0, 34), want.subarray(0, 34));
  assert.equal(await page.evaluate(() => window.qmxPage.exitCode), null, 'the program runs on');
  await context.close();
});

test('a drawing saved and a TIFF made in the page are kept over a reload and have the native run\'s bytes', async () => {
  const settings = path.join(work, 'QMX_DEMO.CFG');
  fixture('settings', settings, '24', '');  // TIFF to a disk file
  const script = 'key Space\nkey Esc\nkey Down x8\nkey Enter\nclick 62 14\nclick 200 150\nclick 400 300\n' +
    'key Esc\nkey Down\nkey Enter\ntype "PROG"\nkey Enter\n' +
    'key Esc\nkey Home\nkey Down x6\nkey Enter\ntype "C:\\\\OUT"\nkey Enter\nkey Enter\n';
  const time = '1994-03-04T10:20:30';
  const native = nativeRun('tiff', script, { 'QMX_DEMO.CFG': fs.readFileSync(settings) }, time);
  fs.writeFileSync(path.join(work, 'tiff.txt'), script);

  const context = await browser.newContext();
  let page = await openPage(context);
  await page.setInputFiles('#open-files', settings);
  await waitForFile(page, 'QMX_DEMO.CFG');
  await page.waitForFunction(() => window.qmxPage.synced > 0);
  await page.close();

  page = await openPage(context, '?script=/fixtures/tiff.txt&time=' + time);
  await page.waitForFunction(() => window.qmxPage.exitCode !== null, null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.qmxPage.exitCode), 3, 'the script ran to its end');
  await waitForFile(page, 'OUT.TIF');
  assert.deepEqual(await download(page, 'OUT.TIF'), fs.readFileSync(path.join(native, 'OUT.TIF')));
  await page.close();

  page = await openPage(context);
  await waitForFile(page, 'PROG.QMX');
  assert.deepEqual(await download(page, 'PROG.QMX'), fs.readFileSync(path.join(native, 'PROG.QMX')));
  assert.deepEqual(await download(page, 'OUT.TIF'), fs.readFileSync(path.join(native, 'OUT.TIF')));
  await context.close();
});

// Drops files on the page as a user's drag from the desktop does.
async function drop(page, files) {
  await page.evaluate(async (files) => {
    const t = new DataTransfer();
    for (const f of files) t.items.add(new File([new Uint8Array(f.bytes)], f.name));
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: t, bubbles: true, cancelable: true }));
  }, files.map((f) => ({ name: f.name, bytes: [...f.bytes] })));
}

test('a PCX dropped on the page imports; a file that is no picture is refused with a message', async () => {
  const pcx = fs.readFileSync(path.join(env('QMX_RESOURCES'), 'opening_ega.pcx'));
  const native = nativeRun('pcx', 'key Space\nkey Esc\nkey Down x9\nkey Enter\nkey Esc\ntype "pic"\nkey Enter\nkey Enter\nsnap imported.png\n',
    { 'PIC.PCX': pcx });
  const context = await browser.newContext();
  const page = await openPage(context);
  await drop(page, [{ name: 'notes.txt', bytes: Buffer.from('not a picture') }]);
  await page.waitForFunction(() => !document.getElementById('message').hidden);
  assert.match(await page.locator('#message').textContent(), /notes\.txt is not a PCX picture/);
  await drop(page, [{ name: 'PIC.PCX', bytes: pcx }]);
  await waitForFile(page, 'PIC.PCX');
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#files a')].map((a) => a.textContent)), ['PIC.PCX']);
  await page.locator('#screen').focus();
  await keys(page, 'Space', 'Escape', ...Array(9).fill('ArrowDown'), 'Enter', 'Escape');
  await page.keyboard.type('pic', { delay: 100 });
  await keys(page, 'Enter', 'Enter');
  assert.equal(await differenceFrom(page, fixtureUrl(native, 'imported.png'), 15000), 0, 'the PCX Menu over the picture');
  await context.close();
});

test('the converter gives the pixels of tessarix for the same depth map and seed', async () => {
  const dir = path.join(work, 'convert');
  fs.mkdirSync(dir);
  const map = path.join(dir, 'map.png');
  // A grey depth map: a dome in the middle, and a step.
  const im = spawnSync('convert', ['-size', '640x480', 'radial-gradient:white-black', '-fill', 'gray(40%)',
    '-draw', 'rectangle 40,40 160,440', '-colorspace', 'Gray', '-depth', '8', map]);
  assert.equal(im.status, 0, 'ImageMagick makes the map');
  const args = ['--seed', '4242', '--strip', '80', '--fusion-dots'];
  const t = spawnSync(env('QMX_TESSARIX'), [map, '-o', path.join(dir, 'native.png'), '--reveal', path.join(dir, 'reveal.png'), ...args]);
  assert.equal(t.status, 0, 'native tessarix: ' + t.stderr);

  const context = await browser.newContext();
  const page = await openPage(context);
  await page.click('#show-converter');
  await page.setInputFiles('#map-file', map);
  await page.fill('#seed', '4242');
  await page.fill('#strip', '80');
  await page.check('#fusion-dots');
  await page.click('#convert');
  await page.waitForFunction(() => document.getElementById('download-png').hidden === false, null, { timeout: 30000 });
  const same = await page.evaluate(async (urls) => {
    const pixels = async (src) => {
      const bitmap = await createImageBitmap(await (await fetch(src)).blob(), { colorSpaceConversion: 'none' });
      const c = document.createElement('canvas');
      c.width = bitmap.width;
      c.height = bitmap.height;
      c.getContext('2d').drawImage(bitmap, 0, 0);
      return [c.width, c.height, ...c.getContext('2d').getImageData(0, 0, c.width, c.height).data];
    };
    const differ = async (a, b) => {
      const [p, q] = [await pixels(a), await pixels(b)];
      if (p.length !== q.length) return -1;
      let n = 0;
      for (let i = 0; i < p.length; i++) n += p[i] !== q[i];
      return n;
    };
    return [await differ(document.getElementById('stereogram').src, urls[0]),
      await differ(document.getElementById('reveal').src, urls[1])];
  }, [fixtureUrl(dir, 'native.png'), fixtureUrl(dir, 'reveal.png')]);
  assert.deepEqual(same, [0, 0], 'stereogram and reveal view');
  await page.fill('#strip', '12');
  await page.click('#convert');
  await page.waitForFunction(() => !document.getElementById('message').hidden);
  assert.match(await page.locator('#message').textContent(), /--strip must be a multiple of 8/);
  await context.close();
});

test('storage the browser refuses, and a file larger than the storage left, are named in the page; the program goes on', async () => {
  const pcx = fs.readFileSync(path.join(env('QMX_RESOURCES'), 'opening_ega.pcx'));
  const native = nativeRun('refused', 'key Space\nsnap help.png\n');
  const context = await browser.newContext();
  // As in a private window that gives no IndexedDB, with a few bytes of quota left.
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get: () => undefined });
    navigator.storage.estimate = async () => ({ quota: 1000, usage: 900 });
  });
  const page = await openPage(context);
  await page.waitForFunction(() => !document.getElementById('message').hidden);
  assert.match(await page.locator('#message').textContent(), /refuses this page its storage/);
  await drop(page, [{ name: 'BIG.PCX', bytes: pcx }]);
  await page.waitForFunction(() => /too large/.test(document.getElementById('message').textContent));
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#files a')].map((a) => a.textContent)), []);
  await page.locator('#screen').focus();
  await keys(page, 'Space');
  assert.equal(await differenceFrom(page, fixtureUrl(native, 'help.png')), 0, 'the program still answers');
  await context.close();
});
