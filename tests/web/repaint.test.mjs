// The page repaints only what changed since its last paint and leaves the rest of the canvas as
// it was. That is only right if the canvas then shows what a whole repaint would: this checks it
// at every tick of a whole run and after the Start, at pixel ratios 1 and 2, pixel for pixel.
// Playwright's fake clock holds the page's time still while the check runs.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { useBrowser, withPage } from './support.mjs';

useBrowser();

// Runs in the page. The core's clock is let on one tick at a time, and after every partial
// repaint (u235_paint()) the canvas is read, filled with a colour the scene never shows, repainted
// whole (u235_resize() to the same size forgets what was painted, then u235_paint()) and read
// again; where the two differ is kept in window.u235Repaints. The whole repaint stays on the
// canvas, so each partial one is judged on its own, from a canvas that was right. The page calls
// the core's functions through the module object at each call, so the check replaces them there.
function checkEveryRepaint() {
  const core = window.u235Core;
  const canvas = document.getElementById('scene');
  const context = canvas.getContext('2d');
  const { _u235_paint: paint, _u235_advance_to: advanceTo, _u235_wake_at: wakeAt,
          _u235_resize: resize } = core;
  const seen = { ticks: 0, checks: 0, faults: [], at: 0 };
  window.u235Repaints = seen;
  const read = () =>
    new Uint32Array(context.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
  core._u235_paint = () => {
    paint();
    const part = read();
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalCompositeOperation = 'source-over';
    context.fillStyle = 'rgb(1, 254, 2)';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.restore();
    resize(canvas.width, canvas.height);
    paint();
    const whole = read();
    ++seen.checks;
    let count = 0;
    const box = { left: canvas.width, top: canvas.height, right: 0, bottom: 0 };
    for (let i = 0; i < whole.length; ++i) {
      if (part[i] !== whole[i]) {
        const x = i % canvas.width;
        const y = Math.floor(i / canvas.width);
        ++count;
        box.left = Math.min(box.left, x);
        box.top = Math.min(box.top, y);
        box.right = Math.max(box.right, x + 1);
        box.bottom = Math.max(box.bottom, y + 1);
      }
    }
    if (count > 0) {
      seen.faults.push({ at: seen.at, count, box });
    }
  };
  core._u235_advance_to = (ms) => {
    for (let due = wakeAt(); due >= 0 && due <= ms; due = wakeAt()) {
      seen.at = due;
      advanceTo(due);
      ++seen.ticks;
      core._u235_paint();
    }
    seen.at = ms;
    advanceTo(ms);
  };
}

for (const scale of [1, 2]) {
  test(`at pixel ratio ${scale}, every partial repaint of a run equals a whole one`, async (t) => {
    await withPage({ clock: true, core: true, scale }, async ({ page }) => {
      await page.evaluate(checkEveryRepaint);
      await page.click('#Command1');
      const start = await page.evaluate(() => performance.now() - window.u235Origin);
      while (await page.evaluate(() => window.u235Core._u235_wake_at() >= 0)) {
        await page.clock.runFor(1000);
      }
      const { ticks, checks, faults } = await page.evaluate(() => window.u235Repaints);
      t.diagnostic(`${ticks} ticks, ${checks} partial repaints checked`);
      // Phase 1 alone takes 175 ticks of Timer1 and phase 3 15 of Timer3: fewer, and the check
      // did not see every tick; and each tick's repaint must have been checked.
      assert.ok(ticks >= 190, `the check saw ${ticks} ticks of the run`);
      assert.ok(checks >= ticks, `${checks} repaints checked for ${ticks} ticks`);
      const described = faults.map(({ at, count, box }) =>
        `${at - start} ms after Start: ${count} pixels in x ${box.left}..${box.right - 1}, ` +
        `y ${box.top}..${box.bottom - 1}`);
      assert.deepEqual(described, [], 'device pixels where the partial repaint differs from the ' +
                                      'whole one');
    });
  });
}
