// The browser edition paints the same picture as the desktop: at the four states of the README,
// a screenshot of the page at the designed size against the desktop painter's frame of the same
// moment (docs/pictures, made by tools/render_frames). Playwright's fake clock drives the page's
// requestAnimationFrame, timers and performance.now(), so each state is reached exactly, at the
// same virtual milliseconds after Start as the desktop frames.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

import { countDifferentPixels, openPage, picturesDir, useBrowser } from './support.mjs';

useBrowser();

// At most this share of pixels may differ by more than 64 levels in a channel: text edges and
// the buttons' faces are each toolkit's own.
const kMostDifferent = 0.01;

test('the page paints the desktop frames of the four README states', async (t) => {
  const { page, context } = await openPage({ clock: true });
  try {
    const states = [
      { name: 'initial', after: null },
      { name: 'capture', after: 3000 },
      { name: 'burst', after: 8850 },
      { name: 'closing', after: 11500 },
    ];
    let started = false;
    let now = 0;
    for (const { name, after } of states) {
      if (after !== null) {
        if (!started) {
          await page.click('#Command1');
          started = true;
        }
        await page.clock.runFor(after - now);
        now = after;
      }
      const shot = await page.screenshot();
      const desktop = await readFile(path.join(picturesDir, `${name}.png`));
      const { different, total } = await countDifferentPixels(context, shot, desktop);
      const share = different / total;
      t.diagnostic(`${name}: ${different} of ${total} pixels differ by more than 64 ` +
                   `(${(100 * share).toFixed(2)} %)`);
      assert.ok(different >= 0, `${name}: the page and the frame differ in size`);
      assert.ok(share <= kMostDifferent, `${name}: ${(100 * share).toFixed(2)} % of pixels differ`);
    }
  } finally {
    await context.close();
  }
});
