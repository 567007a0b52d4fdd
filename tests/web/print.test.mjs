// Printing the page (or saving it as PDF) gives the scene as it stands, scaled to the page, every
// line solid and no focus frame: a print of the closing scene is a worksheet's picture. Chromium
// prints to PDF, poppler's pdftoppm rasterises the page, and a zoom into the middle of each arrow
// where the scene table puts it, and the pictures are read there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import {
  inBlankPage, kTwipsPerPixel, kWidth, picturesDir, useBrowser, withPage,
} from './support.mjs';

useBrowser();

// Dots an inch of the rasterised page, and of the zoom into the arrows: fine enough that a line
// made of pixel rows, as the canvas may hold them for a print at a few times the screen's
// resolution, shows steps several dots high.
const kPageDpi = 300;
const kZoomDpi = 2400;
// A4 with margins of 1 cm, in CSS pixels (96 an inch).
const kCm = 96 / 2.54;
const kContentWidth = 19 * kCm;

// The scene's long arrows, end to end in twips, from the scene table, each with a pen 3 pixels
// wide: Line4 is drawn with the mask pen (AND), the others with an ordinary one.
const kArrows = [
  { name: 'the upper right arrow (Line4, the mask pen)', from: [7560, 4560], to: [13080, 2160] },
  { name: 'the lower right arrow (Line10)', from: [7200, 5520], to: [14160, 9360] },
  { name: 'the lower left arrow (Line7)', from: [5880, 5760], to: [720, 8640] },
];
const kPen = 3;
// The buttons' rectangles in twips, which the paper need not show; a focus frame runs 3 to 5
// pixels inside Nochmal's left edge, beside no caption.
const kNochmal = { left: 960, top: 9360, width: 1695, height: 855 };
const kEnde = { left: 2760, top: 9360, width: 1815, height: 855 };

const isInk = (r, g, b) => Math.min(r, g, b) < 200;

// The pages of a PDF file, rasterised at `dpi`, or a part of the first, `crop` (in dots):
// { width, height, rgb(x, y), darkness(x, y) } with darkness 0 (white) to 255 (black), at whole
// dots from the crop's corner.
async function rasterise(file, dpi, crop = null) {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'u235-print-'));
  try {
    const part = crop ? ['-f', '1', '-l', '1', '-x', crop.x, '-y', crop.y, '-W', crop.width,
                         '-H', crop.height].map(String) : [];
    await promisify(execFile)(process.env.U235_PDFTOPPM ?? 'pdftoppm',
                              ['-r', String(dpi), ...part, file, path.join(folder, 'page')]);
    const names = (await readdir(folder)).filter((n) => n.endsWith('.ppm')).sort();
    return await Promise.all(names.map(async (name) => {
      const data = await readFile(path.join(folder, name));
      // P6, width, height, maximum value, each followed by one white space, then the pixels.
      const fields = data.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/);
      const [width, height] = [Number(fields[1]), Number(fields[2])];
      const start = fields[0].length;
      const rgb = (x, y) => {
        const i = start + 3 * (y * width + x);
        return [data[i], data[i + 1], data[i + 2]];
      };
      return {
        width,
        height,
        rgb,
        darkness: (x, y) => 255 - rgb(x, y).reduce((a, b) => a + b) / 3,
      };
    }));
  } finally {
    await rm(folder, { recursive: true });
  }
}

// The ink's bounding box (left, top, right) in a picture: in the print, in dots; in the
// desktop's frame of the closing scene, in pixels and but for the buttons, read in a blank page
// of the browser.
function inkBox({ width, height, rgb }) {
  let [left, top, right] = [width, height, -1];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (isInk(...rgb(x, y))) {
        left = Math.min(left, x);
        top = Math.min(top, y);
        right = Math.max(right, x);
      }
    }
  }
  return { left, top, right };
}

async function desktopInkBox(context) {
  const buttons = [kNochmal, kEnde].map((r) => Object.fromEntries(
    Object.entries(r).map(([k, v]) => [k, v / kTwipsPerPixel])));
  const png = await readFile(path.join(picturesDir, 'closing.png'));
  return inBlankPage(context, async ([base64, besides]) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    [canvas.width, canvas.height] = [image.width, image.height];
    const c = canvas.getContext('2d');
    c.drawImage(image, 0, 0);
    const d = c.getImageData(0, 0, image.width, image.height).data;
    const onButton = (x, y) => besides.some((r) => x >= r.left && x < r.left + r.width &&
                                                   y >= r.top && y < r.top + r.height);
    let [left, top, right] = [image.width, image.height, -1];
    for (let i = 0; i < d.length; i += 4) {
      const [x, y] = [(i / 4) % image.width, Math.floor(i / 4 / image.width)];
      if (Math.min(d[i], d[i + 1], d[i + 2]) < 200 && !onButton(x, y)) {
        left = Math.min(left, x);
        top = Math.min(top, y);
        right = Math.max(right, x);
      }
    }
    return { left, top, right };
  }, [png.toString('base64'), buttons]);
}

// Along a shallow line (less steep than 45 degrees) from a to b, in dots of the picture, dot
// column by dot column: the ink across it (its thickness, in dots, measured upright) and where
// its centre lies. A line stroked as a line has an even thickness and a straight centre; a stack
// of pixel rows has neither.
function profile(picture, [x0, y0], [x1, y1], reach) {
  const columns = [];
  const [lo, hi] = [Math.max(0, Math.min(x0, x1)), Math.min(picture.width - 1, Math.max(x0, x1))];
  for (let x = Math.ceil(lo); x <= hi; ++x) {
    const y = y0 + ((x - x0) * (y1 - y0)) / (x1 - x0);
    let ink = 0;
    let moment = 0;
    for (let v = Math.round(y) - reach; v <= Math.round(y) + reach; ++v) {
      const d = picture.darkness(x, v);
      ink += d;
      moment += d * v;
    }
    columns.push({ x, thickness: ink / 255, centre: ink > 0 ? moment / ink - y : 0 });
  }
  // How far the centre strays from the straight line that fits it best.
  const n = columns.length;
  const mean = (f) => columns.reduce((sum, c) => sum + f(c), 0) / n;
  const [mx, mc] = [mean((c) => c.x), mean((c) => c.centre)];
  const slope = mean((c) => (c.x - mx) * (c.centre - mc)) / mean((c) => (c.x - mx) ** 2);
  const strays = columns.map((c) => Math.abs(c.centre - mc - slope * (c.x - mx)));
  return {
    thinnest: Math.min(...columns.map((c) => c.thickness)),
    thickest: Math.max(...columns.map((c) => c.thickness)),
    stray: Math.max(...strays),
  };
}

test('a print of the closing scene fills the page\'s width with every arrow solid and no ' +
     'focus frame', async () => {
  await withPage({ clock: true }, async ({ page, context }) => {
    // Started from the keyboard, so that Nochmal shows its focus frame on the screen.
    await page.keyboard.press('Space');
    await page.clock.runFor(12000);
    assert.equal(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle),
                 'solid', 'Nochmal shows its focus frame on the screen');
    const folder = await mkdtemp(path.join(os.tmpdir(), 'u235-print-'));
    const file = path.join(folder, 'print.pdf');
    await writeFile(file, await page.pdf({
      format: 'A4',
      margin: { top: '1cm', right: '1cm', bottom: '1cm', left: '1cm' },
    }));
    assert.equal(await page.evaluate(() => document.getElementById('scene').width), kWidth,
                 'after the print the canvas has the screen\'s pixels again');
    try {
      const pages = await rasterise(file, kPageDpi);
      assert.equal(pages.length, 1, 'one page');
      const [picture] = pages;

      // Where the scene lies on the paper, in CSS pixels: its ink against the ink of the
      // desktop's frame.
      const printed = inkBox(picture);
      const desktop = await desktopInkBox(context);
      const dots = kPageDpi / 96;
      const scale = (printed.right - printed.left) / (desktop.right - desktop.left) / dots;
      const at = ([x, y]) => [printed.left / dots + (x / kTwipsPerPixel - desktop.left) * scale,
                              printed.top / dots + (y / kTwipsPerPixel - desktop.top) * scale];
      const problems = [];
      if (!(scale * kWidth > 0.9 * kContentWidth && scale * kWidth <= kContentWidth + 1)) {
        problems.push(`the scene is ${(scale * kWidth).toFixed(0)} CSS pixels wide, the page ` +
                      `${kContentWidth.toFixed(0)}`);
      }

      for (let y = kNochmal.top + 180; y < kNochmal.top + kNochmal.height - 180; y += 30) {
        const [x, v] = at([kNochmal.left + 4 * kTwipsPerPixel, y]).map((c) => Math.round(c * dots));
        if (picture.darkness(x, v) > 128) {
          problems.push(`a focus frame on Nochmal at dot ${x},${v}`);
        }
      }

      // The middle fifth of each arrow, zoomed.
      const zoom = kZoomDpi / 96;
      const pen = kPen * scale * zoom;
      for (const { name, from, to } of kArrows) {
        const point = (t) => at([0, 1].map((i) => from[i] + t * (to[i] - from[i])))
          .map((c) => c * zoom);
        const [a, b] = [point(0.4), point(0.6)];
        // Where the page's dots put the scene, the arrow lies within a pen's width of this.
        const crop = { x: Math.floor(Math.min(a[0], b[0])),
                       y: Math.floor(Math.min(a[1], b[1]) - 2 * pen),
                       width: Math.ceil(Math.abs(b[0] - a[0])),
                       height: Math.ceil(Math.abs(b[1] - a[1]) + 4 * pen) };
        const [part] = await rasterise(file, kZoomDpi, crop);
        const shift = ([x, y]) => [x - crop.x, y - crop.y];
        // A line's thickness measured upright is its width over the cosine of its slope.
        const upright = pen * Math.hypot(b[0] - a[0], b[1] - a[1]) / Math.abs(b[0] - a[0]);
        const { thinnest, thickest, stray } = profile(part, shift(a), shift(b),
                                                      Math.ceil(1.5 * pen));
        if (thinnest < 0.8 * upright || thickest > 1.2 * upright || stray > 1.5) {
          problems.push(`${name}: ${thinnest.toFixed(1)} to ${thickest.toFixed(1)} dots thick ` +
                        `(a line ${upright.toFixed(1)}), its centre ${stray.toFixed(1)} dots ` +
                        `off straight at ${kZoomDpi} dots an inch`);
        }
      }
      assert.deepEqual(problems, []);
    } finally {
      await rm(folder, { recursive: true });
    }
  });
});
