// tessarix's moving stereograms as a browser plays them: the animated PNG and the GIF of a
// ball over a flat background, decoded by Chromium's own image decoder (WebCodecs), must
// hold 30 frames each, and their first and last frames must match ImageMagick's reading.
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
const w = 320, h = 240, frames = 30;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qmx-movie-'));
const imagemagick = fs.existsSync('/usr/bin/convert-im6.q16') ? '/usr/bin/convert-im6.q16' : '/usr/bin/convert';
let server, browser, page;

function run(program, args) {
  const r = spawnSync(program, args, { cwd: work, maxBuffer: 64 << 20 });
  assert.equal(r.status, 0, program + ' ' + args.join(' ') + ': ' + r.stderr);
  return r.stdout;
}

// A ball of radius 32 crossing a flat far background, one PGM a frame.
function writeFrames() {
  const names = [];
  for (let i = 0; i < frames; ++i) {
    const bx = 80 + 5 * i, by = 110 + i;
    const head = Buffer.from(`P5\n${w} ${h}\n255\n`);
    const body = Buffer.alloc(w * h);
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x) body[y * w + x] = Math.hypot(x - bx, y - by) < 32 ? 255 : 0;
    const name = `frame${String(i).padStart(2, '0')}.pgm`;
    fs.writeFileSync(path.join(work, name), Buffer.concat([head, body]));
    names.push(name);
  }
  return names;
}

before(async () => {
  const names = writeFrames();
  const common = ['--strip', '40', '--depth', '8', '--seed', '4'];
  run(env('QMX_TESSARIX'), [...names, '--animate', '-o', 'movie.png', ...common, '--fps', '15']);
  run(env('QMX_TESSARIX'), [...names, '-o', 'movie.gif', ...common, '--fps', '20']);
  fs.writeFileSync(path.join(work, 'index.html'), '<!doctype html><title>movie</title>');
  server = await serve({ '/': work });
  browser = await chromium.launch({ executablePath: env('QMX_CHROMIUM'), args: ['--disable-gpu', '--no-first-run'] });
  page = await browser.newPage();
  // ImageDecoder is given to secure contexts only: 127.0.0.1 is one, about:blank is not.
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// The browser's reading of `file`: its frame count, the frames' durations (µs) and the
// RGB bytes of the frames `wanted`, as composited for display.
async function browserReading(file, type, wanted) {
  return page.evaluate(async ({ file, type, wanted }) => {
    if (typeof ImageDecoder === 'undefined') throw new Error('no ImageDecoder in this browser');
    const data = await (await fetch(file)).arrayBuffer();
    const decoder = new ImageDecoder({ data, type, colorSpaceConversion: 'none' });
    await decoder.tracks.ready;
    await decoder.completed;
    const track = decoder.tracks.selectedTrack;
    const out = { frameCount: track.frameCount, animated: track.animated, durations: [], frames: {} };
    for (let i = 0; i < track.frameCount; ++i) {
      const { image } = await decoder.decode({ frameIndex: i });
      out.durations.push(image.duration);
      if (wanted.includes(i)) {
        const c = new OffscreenCanvas(image.displayWidth, image.displayHeight);
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        const rgba = g.getImageData(0, 0, c.width, c.height).data;
        const rgb = new Array(c.width * c.height * 3);
        for (let p = 0, q = 0; p < rgba.length; p += 4) {
          rgb[q++] = rgba[p]; rgb[q++] = rgba[p + 1]; rgb[q++] = rgba[p + 2];
        }
        out.frames[i] = { width: c.width, height: c.height, rgb };
      }
      image.close();
    }
    decoder.close();
    return out;
  }, { file, type, wanted });
}

function differing(a, b) {
  assert.equal(a.length, b.length, 'picture sizes');
  let n = 0;
  for (let i = 0; i < a.length; ++i) n += a[i] !== b[i];
  return n;
}

// ImageMagick's RGB bytes of frame `i` of `file` (GIF frames put together first).
function magickFrame(file, i) {
  const bytes = run(imagemagick, [`${file}[${i}]`, '-depth', '8', 'rgb:-']);
  assert.equal(bytes.length, w * h * 3);
  return bytes;
}

test('the GIF plays 30 frames in the browser, each as ImageMagick composites it', async () => {
  const r = await browserReading('/movie.gif', 'image/gif', [0, 29]);
  assert.equal(r.frameCount, frames);
  assert.equal(r.animated, true);
  assert.deepEqual(r.durations, Array(frames).fill(50000));  // 20 frames a second
  const all = run(imagemagick, ['movie.gif', '-coalesce', '-depth', '8', 'rgb:-']);
  assert.equal(all.length, frames * w * h * 3);
  for (const i of [0, 29]) {
    assert.equal(r.frames[i].width, w);
    assert.equal(r.frames[i].height, h);
    const im = all.subarray(i * w * h * 3, (i + 1) * w * h * 3);
    assert.equal(differing(r.frames[i].rgb, im), 0, 'frame ' + i);
  }
  // The ball moves: the last frame is not the first.
  assert.ok(differing(r.frames[0].rgb, r.frames[29].rgb) > 1000);
});

test('the animated PNG plays 30 frames in the browser, the same pictures as the GIF', async () => {
  const r = await browserReading('/movie.png', 'image/png', [0, 29]);
  assert.equal(r.frameCount, frames);
  assert.equal(r.animated, true);
  assert.ok(r.durations.every((d) => Math.abs(d - 1e6 / 15) < 1000), 'durations (the decoder keeps whole ms) ' + r.durations);
  // A viewer without animation (ImageMagick here) shows the first frame.
  assert.equal(differing(r.frames[0].rgb, magickFrame('movie.png', 0)), 0);
  // Both files hold the same dots: the GIF's frames as ImageMagick reads them.
  const gif = run(imagemagick, ['movie.gif', '-coalesce', '-depth', '8', 'rgb:-']);
  for (const i of [0, 29])
    assert.equal(differing(r.frames[i].rgb, gif.subarray(i * w * h * 3, (i + 1) * w * h * 3)), 0, 'frame ' + i);
});
