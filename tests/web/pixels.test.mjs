// The browser edition paints the same picture as the desktop: at every moment of
// docs/pictures/moments.json, a screenshot of the page at the designed size against the desktop
// painter's frame of the same moment (made by tools/render_frames from the same list), tile by
// tile, so that one missing line or misplaced disc fails however small it is next to the whole
// frame. Playwright's fake clock drives the page's requestAnimationFrame, timers and
// performance.now(), so each moment is reached exactly, at the same virtual milliseconds after
// Start as the desktop frame, with every tick due by then painted.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

import {
  picturesDir, referenceMoments, tileDifferences, useBrowser, withPage,
} from './support.mjs';

useBrowser();

// The pictures are compared in tiles of 16 x 16 pixels. In each tile, few pixels may differ by
// more than 64 levels in a channel (missing, extra or misplaced things), and the tile's mean
// colour may differ only a little in each channel (a wrong colour, which a nucleus of 192 red
// instead of 255 is, 63 levels off). What each kind of tile holds was measured, Debian's Chromium
// 156 against Qt 6.4 at every moment, and given room to spare:
//  - shapes, the burst picture and the background: Chromium and Qt fill and stroke them alike,
//    at most 2 differing pixels in a tile, pixel against pixel, and means within 3.6 levels (the
//    picture, scaled by each its own way). A 3-pixel line that is missing leaves about 50 in each
//    tile it crosses; a disc a pixel aside, 15 or more.
//  - text (the labels' rectangles, and the buttons: their faces differ by 3 pixels a tile at most,
//    but their captions are glyphs too): each toolkit rasterises glyphs its own way, up to 49
//    differing pixels in a tile pixel against pixel, but 36 against the pixels within one pixel
//    of the same place, which is how text is judged; means within 7 levels. A line of text that
//    is missing puts 19 tiles over these, the worst 98 pixels and a mean 69 levels off.
//  - the underlined title: the page draws the underline where the face's own tables put it, with
//    their thickness, not quite where Qt does; with the glyphs' own differences up to 33 pixels in
//    a tile, within one pixel, and means within 3 levels. Without its underline the means are 28
//    to 33 off, so the title is judged as text is.
const kTile = 16;
// A frame of the page's, time enough for the paint that follows a key.
const kFrameMs = 16;
const kKinds = {
  shape: { count: 'exact', pixels: 8, mean: 8 },
  text: { count: 'nearby', pixels: 48, mean: 12 },
  underlined: { count: 'nearby', pixels: 48, mean: 12 },
};

// Where the page shows text, in CSS pixels: each shown label's rectangle (the page keeps an
// invisible copy of it at its place for screen readers) and the buttons.
async function textAreas(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const shown = [...document.querySelectorAll('.label:not([hidden])')];
    const underlined = (p) => getComputedStyle(p).textDecorationLine === 'underline';
    return {
      underlined: shown.filter(underlined).map(box),
      text: [...shown.filter((p) => !underlined(p)),
             ...document.querySelectorAll('#controls button')].map(box),
    };
  });
}

// Every tile with what it holds against its budget, the worst first: { x, y, kind, pixels, mean,
// over }, `over` the larger share of its two budgets.
function judgeTiles(tiles, areas) {
  const overlaps = (list, x, y) =>
    list.some((a) => a.left < x + kTile && x < a.right && a.top < y + kTile && y < a.bottom);
  const judged = [];
  for (let i = 0; i < tiles.columns * tiles.rows; ++i) {
    const x = (i % tiles.columns) * kTile;
    const y = Math.floor(i / tiles.columns) * kTile;
    const kind = overlaps(areas.underlined, x, y) ? 'underlined'
               : overlaps(areas.text, x, y) ? 'text' : 'shape';
    const budget = kKinds[kind];
    const pixels = tiles[budget.count][i];
    const mean = tiles.mean[i];
    const over = Math.max(pixels / budget.pixels, mean / budget.mean);
    judged.push({ x, y, kind, pixels, mean, over });
  }
  return judged.sort((a, b) => b.over - a.over);
}

const describe = (tiles) => tiles.map((t) => `(${t.x}, ${t.y}) ${t.kind}: ${t.pixels} pixels ` +
  `of ${kKinds[t.kind].pixels}, mean ${t.mean.toFixed(1)} of ${kKinds[t.kind].mean}`).join('; ');

// Runs the fake clock on to `afterStartMs` after the Start, and on to the frame that paints the
// last tick due by then: the page paints at its animation frames, which may come up to a frame
// after a tick fell due. `start` is the Start's time on the fake clock and on the core's.
async function runTo(page, start, afterStartMs) {
  const behind =
    await page.evaluate(([s, t]) => s.page + t - performance.now(), [start, afterStartMs]);
  if (behind > 0) {
    await page.clock.runFor(behind);
  }
  const pending = () => page.evaluate(([s, t]) => {
    const due = window.u235Core._u235_wake_at();
    return due >= 0 && due - s.core <= t;
  }, [start, afterStartMs]);
  while (await pending()) {
    await page.clock.runFor(1);
  }
}

test('the page paints the desktop frames of the reference moments, tile by tile', async (t) => {
  const moments = await referenceMoments();
  assert.ok(moments.length > 0, 'moments.json lists the reference moments');
  await withPage({ clock: true, core: true }, async ({ page, context }) => {
    const faults = [];
    let start = null;
    for (const { picture, afterStartMs, paused } of moments) {
      if (afterStartMs !== null) {
        if (start === null) {
          await page.click('#Command1');
          start = await page.evaluate(() => ({
            page: performance.now(), core: performance.now() - window.u235Origin,
          }));
        }
        await runTo(page, start, afterStartMs);
      }
      // A paused moment is taken with the run paused by the teacher's key, which then resumes
      // it; the page's time that passed meanwhile is not the run's.
      const pausedAt = await page.evaluate(() => performance.now());
      if (paused) {
        await page.keyboard.press('p');
        await page.clock.runFor(kFrameMs);
      }
      const shot = await page.screenshot();
      const areas = await textAreas(page);
      if (paused) {
        await page.keyboard.press('p');
        const pausedFor = await page.evaluate((at) => performance.now() - at, pausedAt);
        start.page += pausedFor;
        start.core += pausedFor;
      }
      const desktop = await readFile(path.join(picturesDir, `${picture}.png`));
      const tiles = await tileDifferences(context, shot, desktop, { tile: kTile });
      assert.equal(tiles.sizes, undefined, `${picture}: the page and the frame differ in size`);
      const judged = judgeTiles(tiles, areas);
      const worst = Object.keys(kKinds).map((kind) => judged.find((j) => j.kind === kind))
        .filter((tile) => tile !== undefined);
      t.diagnostic(`${picture}: the worst tile of each kind ${describe(worst)}`);
      const over = judged.filter((tile) => tile.over > 1);
      if (over.length > 0) {
        faults.push(`${picture}: ${over.length} tiles over budget, ${describe(over.slice(0, 6))}`);
      }
    }
    assert.deepEqual(faults, [], 'tiles of 16 x 16 pixels (x, y from the top left) differ ' +
                                 'from the desktop frames by more than their budgets');
  });
});
