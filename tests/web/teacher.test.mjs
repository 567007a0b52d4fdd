// The teacher's keys in the browser edition: P or K pauses and resumes the run, the right arrow
// and Page Down step it by one tick while paused, - and + slow it down and speed it up; a status
// line says so, in the canvas and to screen readers, and goes at the normal pace. Playwright's
// fake clock gives every frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { accessibleNodes, recordNeutron, shown, useBrowser, withPage } from './support.mjs';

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

// Keeps, for every key pressed from now on, what the page made of it: its name, whether it was a
// repeat of a key held down, and whether the page kept it from the browser. The window hears a
// key after the document, where the page listens.
async function watchKeys(page) {
  await page.evaluate(() => {
    window.u235Keys = [];
    window.addEventListener('keydown', (event) => {
      window.u235Keys.push({ key: event.key, repeat: event.repeat,
                             kept: event.defaultPrevented });
    });
  });
  return { take: () => page.evaluate(() => window.u235Keys.splice(0)) };
}

// Holds a key down while the keyboard repeats it three times, as a key held for a moment does.
async function hold(page, key) {
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.down(key);
    await page.clock.runFor(40);
  }
  await page.keyboard.up(key);
  await page.clock.runFor(100);
}

test('P pauses, the arrow and Page Down step, - and + change the pace, K resumes', async () => {
  await withPage({ clock: true }, async ({ page }) => {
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
  });
});

test('while paused, Space still presses the focused button and the new run waits', async () => {
  await withPage({ clock: true }, async ({ page }) => {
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
  });
});

test('a teacher\'s key held down acts once, however often the keyboard repeats it', async () => {
  await withPage({ clock: true }, async ({ page }) => {
    const keys = await watchKeys(page);
    const neutron = await recordNeutron(page);
    await page.click('#Command1');
    await page.clock.runFor(1000);

    await hold(page, 'p');
    assert.equal((await shown(page)).texts.status, kPaused, 'held P pauses, and stays paused');
    const before = (await neutron.places()).length;
    await hold(page, 'ArrowRight');
    assert.equal((await neutron.places()).length, before + 1, 'held →, one step');
    await hold(page, '-');
    assert.equal((await shown(page)).texts.status,
                 'Angehalten (Zeitlupe: 1/2) – P: weiter, →: ein Schritt',
                 'held -, half the pace, not an eighth');

    const seen = await keys.take();
    assert.equal(seen.filter((k) => k.repeat).length, 9, 'the keyboard repeated each key');
    assert.deepEqual(seen.filter((k) => !k.kept), [],
                     'every press of a teacher\'s key, repeats too, is kept from the browser');
  });
});

test('with Ctrl, Alt or Meta a teacher\'s key is the browser\'s: Ctrl+P prints, Ctrl+- zooms',
     async () => {
  await withPage({ clock: true }, async ({ page }) => {
    const neutron = await recordNeutron(page);
    await page.click('#Command1');
    await page.clock.runFor(1000);
    const keys = await watchKeys(page);
    const press = async (combination) => {
      await page.keyboard.press(combination);
      await page.clock.runFor(100);
    };
    const kHalf = 'Zeitlupe: 1/2 – +: schneller';

    // At half the pace, so that a + would show too: none of these pauses the run or changes it.
    await press('-');
    assert.equal((await shown(page)).texts.status, kHalf);
    const browsers = ['Control+p', 'Alt+p', 'Meta+p', 'Control+k', 'Control+Minus', 'Alt+Minus',
                      'Meta+Minus', 'Control+Shift+Equal', 'Alt+Shift+Equal'];
    for (const combination of browsers) {
      await press(combination);
      assert.equal((await shown(page)).texts.status, kHalf,
                   `${combination} leaves the run as it is`);
    }
    // With Shift the key stays the teacher's: the + above = on many keyboards, a capital P.
    await press('Shift+Equal');
    assert.equal((await shown(page)).texts.status, null, 'Shift and = is the + back to the pace');
    await press('Shift+KeyP');
    assert.equal((await shown(page)).texts.status, kPaused, 'Shift+P pauses');
    // Paused, with Ctrl, Alt or Meta the step keys step nothing.
    const held = await neutron.places();
    const steps = ['Control+ArrowRight', 'Alt+ArrowRight', 'Meta+ArrowRight', 'Control+PageDown',
                   'Alt+PageDown'];
    for (const combination of steps) {
      await press(combination);
    }
    assert.deepEqual(await neutron.places(), held, 'no step with Ctrl, Alt or Meta');
    assert.equal((await shown(page)).texts.status, kPaused, 'still paused');

    // What the page kept from the browser, key by key (the modifiers' own presses aside).
    const modifiers = ['Control', 'Alt', 'Meta', 'Shift'];
    const seen = (await keys.take()).filter((k) => !modifiers.includes(k.key));
    assert.deepEqual(seen.map((k) => k.kept),
                     [true, ...browsers.map(() => false), true, true, ...steps.map(() => false)],
                     `kept: ${JSON.stringify(seen)}`);
  });
});
