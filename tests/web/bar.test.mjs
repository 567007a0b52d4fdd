// The teacher's bar for a screen without keys: on a tablet, a tap on its buttons does what the
// teacher's keys do (pause and step, slower and faster, full screen, the second language, the
// glossary), turns the burst calm and chooses the language, each named in its own; it stands beside the scene, never over it, and
// leaves the scene's pixels as they are. It follows Start and Ende for the keyboard, and screen
// readers find its buttons by their names. ?bar=0 leaves it out, and ?ruhig starts calm. In
// WebKitGTK, the engine of the iPad's browsers, the same buttons work from its WebDriver.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';

import { engines, useEngines, waitForScene } from './browsers.mjs';
import {
  kHeight, kWidth, pageFile, recordColours, recordNeutron, shown, useBrowser, waitFor, withPage,
} from './support.mjs';

useBrowser();
const withTab = useEngines(engines.webkit);

// An iPad's screen held sideways, in CSS pixels: wider than the scene, so the bar stands beside it.
const kTablet = { width: 1180, height: 820, scale: 2, touch: true };
const kPaused = 'Angehalten – P: weiter, →: ein Schritt';
// One tick of phase 1 moves the neutron 20 scene units, in CSS pixels.
const kTick = (20 * 14910) / 12500 / 15;
// An empty part of the scene near its lower left corner (twips): the background alone.
const kCorner = [200, 11000];
const kNames = {
  'bar-pause': 'Anhalten', 'bar-step': 'Ein Schritt', 'bar-slower': 'Langsamer',
  'bar-faster': 'Schneller', 'bar-full-screen': 'Vollbild', 'bar-calm': 'Ruhig',
  'bar-second': '2. Sprache', 'bar-glossary': 'Wörterliste',
};
const kToggles = ['bar-pause', 'bar-full-screen', 'bar-calm', 'bar-second', 'bar-glossary'];

// The bar's controls as a screen reader and a finger find them: in order, each with its name,
// whether it can act and whether it is on; and whether the bar lies clear of the scene.
function barState() {
  const bar = document.getElementById('bar');
  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom &&
    b.top < a.bottom;
  return {
    // Laid out at all: a style that shows it in spite of `hidden` counts.
    shown: bar.getClientRects().length > 0,
    name: bar.getAttribute('aria-label'),
    clear: !overlap(bar.getBoundingClientRect(), document.getElementById('scene')
      .getBoundingClientRect()),
    controls: [...bar.querySelectorAll('button, select')].map((e) => ({
      id: e.id,
      name: e.getAttribute('aria-label') ?? e.textContent,
      disabled: e.getAttribute('aria-disabled') === 'true',
      pressed: e.getAttribute('aria-pressed'),
    })),
    languages: [...document.querySelectorAll('#bar-language option')]
      .map((o) => `${o.lang}:${o.textContent}`),
  };
}

const control = (state, id) => state.controls.find((c) => c.id === id);

// Held upright, the room is below the scene.
test('held upright, the bar stands below the scene, clear of it', async () => {
  await withPage({ ...kTablet, width: kTablet.height, height: kTablet.width }, async ({ page }) => {
    const state = await page.evaluate(barState);
    assert.ok(state.shown && state.clear);
    const [bar, scene] = await page.evaluate(() => ['bar', 'scene'].map((id) =>
      document.getElementById(id).getBoundingClientRect().toJSON()));
    assert.ok(bar.top >= scene.bottom, `below: ${bar.top} >= ${scene.bottom}`);
  });
});

test('on a tablet the bar stands beside the scene, named, in order, after Start and Ende',
     async () => {
  await withPage(kTablet, async ({ page }) => {
    const state = await page.evaluate(barState);
    assert.ok(state.shown, 'the bar is shown');
    assert.ok(state.clear, 'and stands clear of the scene');
    const [bar, scene] = await page.evaluate(() => ['bar', 'scene'].map((id) =>
      document.getElementById(id).getBoundingClientRect().toJSON()));
    assert.ok(bar.left >= scene.right, `beside: ${bar.left} >= ${scene.right}`);
    assert.equal(state.name, 'Steuerung für die Lehrkraft');
    assert.deepEqual(state.controls.map((c) => c.id),
                     [...Object.keys(kNames), 'bar-language']);
    for (const [id, name] of Object.entries(kNames)) {
      assert.equal(control(state, id).name, name);
    }
    assert.equal(control(state, 'bar-language').name, 'Sprache');
    assert.deepEqual(state.languages, ['de:Deutsch', 'en:English', 'ar:العربية', 'fa:فارسی',
                                       'pl:Polski', 'ru:Русский', 'tr:Türkçe', 'uk:Українська']);
    // Toggles say whether they are on; a step can do nothing while the run goes.
    assert.deepEqual(kToggles.map((id) => control(state, id).pressed),
                     kToggles.map(() => 'false'));
    assert.equal(control(state, 'bar-step').disabled, true);
    assert.equal(control(state, 'bar-faster').disabled, true, 'at the normal pace');
    // Screen readers find each button by its name.
    await page.getByRole('button', { name: 'Anhalten', pressed: false }).waitFor();
    await page.getByRole('combobox', { name: 'Sprache' }).waitFor();

    // After Start and Ende, for the keyboard.
    await page.tap('#Command1');
    await page.focus('#Command1');
    const order = [];
    for (let i = 0; i < Object.keys(kNames).length + 2; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, ['Command2', ...Object.keys(kNames), 'bar-language']);
  });
});

test('a tap pauses, steps, slows, speeds up and resumes, as the teacher\'s keys do', async () => {
  await withPage({ ...kTablet, clock: true }, async ({ page }) => {
    const neutron = await recordNeutron(page);
    await page.tap('#Command1');
    await page.clock.runFor(1000);
    await page.tap('#bar-pause');
    await page.clock.runFor(100);
    assert.equal((await shown(page)).texts.status, kPaused);
    let state = await page.evaluate(barState);
    assert.equal(control(state, 'bar-pause').pressed, 'true');
    assert.equal(control(state, 'bar-step').disabled, false);
    const held = await neutron.places();
    await page.clock.runFor(2000);
    assert.deepEqual(await neutron.places(), held, 'the neutron stands while paused');

    await page.tap('#bar-step');
    await page.clock.runFor(100);
    const stepped = await neutron.places();
    assert.equal(stepped.length, held.length + 1, 'a step moves the neutron once');
    const moved = stepped[stepped.length - 1] - held[held.length - 1];
    assert.ok(Math.abs(moved - kTick) <= 1, `by one tick, not ${moved} px`);

    for (let i = 0; i < 3; ++i) {
      await page.tap('#bar-slower');
    }
    await page.tap('#bar-faster');
    await page.clock.runFor(100);
    assert.equal((await shown(page)).texts.status, 'Angehalten (Zeitlupe: 1/4) – P: weiter, →: ein Schritt');
    state = await page.evaluate(barState);
    assert.equal(control(state, 'bar-slower').disabled, false);
    assert.equal(control(state, 'bar-faster').disabled, false);

    await page.tap('#bar-pause');
    await page.clock.runFor(100);
    assert.equal((await shown(page)).texts.status, 'Zeitlupe: 1/4 – +: schneller');
    assert.equal(control(await page.evaluate(barState), 'bar-pause').pressed, 'false');
    await page.clock.runFor(1000);
    assert.ok((await neutron.places()).length > stepped.length, 'and it goes on');
  });
});

test('a tap fills the screen and returns', async () => {
  await withPage(kTablet, async ({ page }) => {
    await page.tap('#bar-full-screen');
    await waitFor(page, () => document.fullscreenElement === document.documentElement);
    await waitFor(page, () =>
      document.getElementById('bar-full-screen').getAttribute('aria-pressed') === 'true');
    await page.tap('#bar-full-screen');
    await waitFor(page, () => document.fullscreenElement === null);
    await waitFor(page, () =>
      document.getElementById('bar-full-screen').getAttribute('aria-pressed') === 'false');
  });
});

test('the language chosen in the bar shows every text in it, the bar\'s own names too',
     async () => {
  await withPage(kTablet, async ({ page }) => {
    await page.tap('#bar-language');
    await page.selectOption('#bar-language', 'uk');
    await waitFor(page, () => document.documentElement.lang === 'uk');
    const state = await page.evaluate(barState);
    assert.equal((await shown(page)).command1.caption, 'Старт');
    assert.equal(control(state, 'bar-pause').name, 'Пауза');
    assert.equal(control(state, 'bar-language').name, 'Мова');
    assert.ok(state.clear, 'the bar, laid out anew, stays clear of the scene');
    // The names of the languages stay each in its own.
    assert.ok(state.languages.includes('de:Deutsch'));
    assert.equal(await page.evaluate(() => document.getElementById('bar-language').value), 'uk');
  });
});

test('a tap shows every text in the second language and back, and the glossary, holding the run',
     async () => {
  const url = `${pathToFileURL(pageFile).href}?second=uk`;
  await withPage({ ...kTablet, url, clock: true }, async ({ page }) => {
    const neutron = await recordNeutron(page);
    await page.tap('#Command1');
    await page.clock.runFor(1000);
    await page.tap('#bar-second');
    await page.clock.runFor(100);
    assert.equal((await shown(page)).command1.caption, 'Ще раз');
    assert.equal(control(await page.evaluate(barState), 'bar-second').pressed, 'true');
    await page.tap('#bar-second');
    await page.clock.runFor(100);
    assert.equal((await shown(page)).command1.caption, 'Nochmal');
    assert.equal(control(await page.evaluate(barState), 'bar-second').pressed, 'false');

    await page.tap('#bar-glossary');
    await page.clock.runFor(100);
    let state = await page.evaluate(barState);
    assert.equal(await page.evaluate(() => document.getElementById('glossary').hidden), false);
    assert.equal(control(state, 'bar-glossary').pressed, 'true');
    assert.equal(control(state, 'bar-pause').disabled, true, 'the run holds for the glossary');
    const held = await neutron.places();
    await page.clock.runFor(1000);
    assert.deepEqual(await neutron.places(), held, 'the neutron stands while it is shown');
    await page.tap('#bar-glossary');
    await page.clock.runFor(100);
    state = await page.evaluate(barState);
    assert.equal(await page.evaluate(() => document.getElementById('glossary').hidden), true);
    assert.equal(control(state, 'bar-glossary').pressed, 'false');
    await page.clock.runFor(1000);
    assert.ok((await neutron.places()).length > held.length, 'and the run goes on');
  });
});

// Calm by a tap, or asked for in the address: the burst tints the background but does not flash.
for (const { how, query, tap } of [
  { how: 'a tap on Ruhig', query: '', tap: true },
  { how: '?ruhig', query: '?ruhig', tap: false },
]) {
  test(`with ${how} the burst does not flash, and the bar says calm is on`, async () => {
    const url = pathToFileURL(pageFile).href + query;
    await withPage({ ...kTablet, url, clock: true }, async ({ page }) => {
      const record = await recordColours(page, { corner: kCorner });
      if (tap) {
        await page.tap('#bar-calm');
      }
      assert.equal(control(await page.evaluate(barState), 'bar-calm').pressed, 'true');
      await page.tap('#Command1');
      await page.clock.runFor(12000);
      const corner = (await record.seen()).corner.map((s) => s.colour);
      assert.equal(corner.length, 3, `white, a tint, white: ${corner}`);
      assert.notEqual(corner[1], '255,0,255', 'no magenta flash');
    });
  });
}

// The scene's canvas: its size and its pixels.
const canvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('scene');
  return { width: canvas.width, height: canvas.height, pixels: canvas.toDataURL() };
});

test('the bar leaves the scene its size and its pixels; ?bar=0 leaves the bar out', async () => {
  const plain = `${pathToFileURL(pageFile).href}?bar=0`;
  const without = await withPage({ ...kTablet, url: plain }, async ({ page }) => {
    const state = await page.evaluate(barState);
    assert.equal(state.shown, false, '?bar=0 shows no bar');
    await page.focus('#Command1');
    await page.keyboard.press('Tab');
    assert.ok(!(await page.evaluate(() => document.activeElement.id)).startsWith('bar-'),
              'and none of its buttons takes the focus');
    return canvasPixels(page);
  });
  const withBar = await withPage(kTablet, async ({ page }) => {
    assert.ok((await page.evaluate(barState)).shown);
    return canvasPixels(page);
  });
  assert.equal(withBar.width, without.width);
  assert.equal(withBar.height, without.height);
  assert.ok(withBar.pixels === without.pixels, 'the same pixels with the bar and without');
});

test('with a mouse at the scene\'s own size the bar gives way: the scene keeps every pixel',
     async () => {
  await withPage({ width: kWidth, height: kHeight }, async ({ page }) => {
    assert.equal((await page.evaluate(barState)).shown, false);
  });
  // Where there is room beside the scene, it stands there with a mouse too.
  await withPage({ width: kWidth + 200, height: kHeight }, async ({ page }) => {
    const state = await page.evaluate(barState);
    assert.ok(state.shown && state.clear);
  });
});

test('WebKit: the bar pauses, steps, slows, speeds up and resumes the run, turns calm, the ' +
     'second language and the glossary on and off, and chooses the language',
     async () => {
  const url = pathToFileURL(pageFile).href;
  await withTab(engines.webkit, url, { width: kWidth + 200, height: kHeight }, async (tab) => {
    await waitForScene(tab);
    assert.ok((await tab.evaluate(barState)).shown, 'the bar beside the scene');
    const neutron = await recordNeutron(tab);
    await tab.tap('#Command1');
    await tab.waitFor(() => window.u235Neutron.length >= 3);
    await tab.tap('#bar-pause');
    await tab.waitFor(() => document.getElementById('status')?.textContent.startsWith('Angehalten'));
    await tab.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const held = await neutron.places();
    await tab.tap('#bar-step');
    await tab.waitFor((count) => window.u235Neutron.length > count, held.length);
    await tab.tap('#bar-slower');
    await tab.waitFor(() => document.getElementById('status').textContent.includes('1/2'));
    await tab.tap('#bar-pause');
    await tab.waitFor(() => document.getElementById('status').textContent.startsWith('Zeitlupe'));
    await tab.tap('#bar-faster');
    await tab.waitFor(() => !document.getElementById('status').textContent.includes('1/2'));
    // Calm, the second language (English, with none asked for) and the glossary, on and off.
    const calm = (on) => document.getElementById('bar-calm').getAttribute('aria-pressed') === on;
    await tab.tap('#bar-calm');
    await tab.waitFor(calm, 'true');
    await tab.tap('#bar-calm');
    await tab.waitFor(calm, 'false');
    await tab.tap('#bar-second');
    await tab.waitFor(() => document.getElementById('Command1').textContent === 'Again');
    await tab.tap('#bar-second');
    await tab.waitFor(() => document.getElementById('Command1').textContent === 'Nochmal');
    await tab.tap('#bar-glossary');
    await tab.waitFor(() => !document.getElementById('glossary').hidden);
    await tab.tap('#bar-glossary');
    await tab.waitFor(() => document.getElementById('glossary').hidden);
    await tab.evaluate(() => {
      const choice = document.getElementById('bar-language');
      choice.value = 'en';
      choice.dispatchEvent(new Event('change'));
    });
    await tab.waitFor(() => document.getElementById('Command1').textContent === 'Again');
    assert.equal(control(await tab.evaluate(barState), 'bar-pause').name, 'Pause');
  });
});
