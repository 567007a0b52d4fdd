// The teacher's keys in the browser edition: P or K pauses and resumes the run, the right arrow
// and Page Down step it by one tick while paused, - and + slow it down and speed it up; a status
// line says so, in the canvas and to screen readers, and goes at the normal pace. Playwright's
// fake clock gives every frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { accessibleNodes, openPage, recordNeutron, shown, useBrowser } from './support.mjs';

useBrowser();

const kPaused = 'Angehalten – P: weiter, →: ein Schritt';
// One tick of phase 1 moves the neutron 20 scene units, in CSS pixels.
const kTick = (20 * 14910) / 12500 / 15;

// What screen readers find of the status line: the status region and the text in it.
async function statusRead(page) {
  const nodes = await accessibleNodes(page);
  const region = nodes.filter((n) => n.role === 'status');
  const text = nodes.filter((n) => n.role === 'StaticText' &&
                                   (n.name.startsWith('Angehalten') || n.name.startsWith('Zeitlupe')));
  return { regions: region.length, texts: text.map((n) => n.name) };
}

test('P pauses, the arrow and Page Down step, - and + change the pace, K resumes', async () => {
  const { page, context } = await openPage({ clock: true });
  try {
    const neutron = await recordNeutron(page);
    await page.click('#Command1');
    await page.clock.runFor(1000);
    assert.deepEqual(await statusRead(page), { regions: 0, texts: [] },
                     'no status line at the normal pace');

    await page.keyboard.press('p');
    await page.clock.runFor(100);
    const held = await neutron.places();
    await page.clock.runFor(3000);
    assert.deepEqual(await neutron.places(), held, 'the neutron stands while paused');
    assert.deepEqual(await statusRead(page), { regions: 1, texts: [kPaused] });
    assert.equal((await shown(page)).texts.status, kPaused);

    for (const key of ['ArrowRight', 'PageDown']) {
      const before = await neutron.places();
      await page.keyboard.press(key);
      await page.clock.runFor(100);
      const after = await neutron.places();
      assert.equal(after.length, before.length + 1, `${key} moves the neutron once`);
      const moved = after[after.length - 1] - before[before.length - 1];
      assert.ok(Math.abs(moved - kTick) <= 1, `${key} moves it by one tick, not ${moved} px`);
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Command1',
                 'the keys move no focus');

    // A quarter of the pace: 640 ms bring 10 ticks instead of 40.
    await page.keyboard.press('-');
    await page.keyboard.press('-');
    await page.keyboard.press('k');
    await page.clock.runFor(100);
    assert.deepEqual(await statusRead(page),
                     { regions: 1, texts: ['Zeitlupe: 1/4 – +: schneller'] });
    const slow = (await neutron.places()).length;
    await page.clock.runFor(640);
    const ticks = (await neutron.places()).length - slow;
    assert.ok(ticks >= 9 && ticks <= 11, `${ticks} ticks in 640 ms at a quarter of the pace`);

    await page.keyboard.press('+');
    await page.keyboard.press('+');
    await page.clock.runFor(100);
    assert.deepEqual(await statusRead(page), { regions: 0, texts: [] },
                     'the status line goes at the normal pace');
    assert.equal((await shown(page)).texts.status, null);
  } finally {
    await context.close();
  }
});

test('while paused, Space still presses the focused button and the new run waits', async () => {
  const { page, context } = await openPage({ clock: true });
  try {
    await page.click('#Command1');
    await page.clock.runFor(3500);
    assert.equal((await shown(page)).texts.Label2, '236');
    await page.keyboard.press('p');
    await page.keyboard.press('Space');
    await page.clock.runFor(2000);
    const state = await shown(page);
    assert.equal(state.texts.Label2, '235', 'Nochmal set up a new run');
    assert.equal(state.texts.status, kPaused, 'which waits, paused');
    await page.keyboard.press('p');
    await page.clock.runFor(3000);
    assert.equal((await shown(page)).texts.Label2, '236', 'resumed, it comes to the capture');
  } finally {
    await context.close();
  }
});
