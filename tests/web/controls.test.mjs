// The browser edition's controls and what surrounds the scene: the keyboard, the accessibility
// tree that screen readers read, the scene at other sizes and pixel ratios, and the report of a
// fatal run-time error.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import {
  accessibleNodes, assertColour, faultPageFile, kHeight, kWidth, sceneColour,
  screenColour, shown, useBrowser, waitFor, withPage,
} from './support.mjs';

useBrowser();

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');
const captured = () => document.getElementById('Label2').textContent === '236';

test('the keyboard presses the focused button and Tab moves between the enabled ones', async () => {
  await withPage(async ({ page }) => {
    assert.equal(await focused(page), 'Command1', 'Start has the focus after loading');
    assert.equal(await page.evaluate(() => {
      const style = getComputedStyle(document.getElementById('Command1'));
      return `${style.outlineStyle} ${style.outlineWidth} ${style.outlineOffset}`;
    }), 'solid 2px -5px', 'a focus frame shows on Start, 3 pixels inside its edge');
    await page.keyboard.press('Tab');
    assert.notEqual(await focused(page), 'Command2', 'the disabled Ende takes no focus');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(page), 'Command1');

    await page.keyboard.press('Space');
    assert.deepEqual((await shown(page)).command2, { caption: 'Ende', enabled: true });
    assert.equal((await shown(page)).command1.caption, 'Nochmal');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'Command2');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(page), 'Command1');

    await waitFor(page, captured);
    await page.keyboard.press('Enter');
    assert.equal((await shown(page)).texts.Label2, '235', 'Enter on Nochmal starts over');

    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await waitFor(page, () => !document.getElementById('ended').hidden);
  });
});

// Enter held on a button presses it once, as on the desktop: held on Start, it must not go on to
// press the Nochmal that Start became and start the run over and over.
test('Enter held down on a button presses it once', async () => {
  await withPage({ clock: true }, async ({ page }) => {
    await page.keyboard.down('Enter');
    await page.clock.runFor(3500);
    assert.equal((await shown(page)).texts.Label2, '236', 'Start ran to the capture');
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.down('Enter');
      await page.clock.runFor(40);
    }
    await page.keyboard.up('Enter');
    await page.clock.runFor(100);
    assert.equal((await shown(page)).texts.Label2, '236', 'Nochmal was not pressed');
    await page.keyboard.press('Enter');
    assert.equal((await shown(page)).texts.Label2, '235', 'Enter pressed again is Nochmal');
  });
});

test('screen readers find the heading, the summary, the texts, the names and the buttons in order',
     async () => {
  await withPage(async ({ page }) => {
    const title = 'Der Prozess der Nuklitrese durch Neutroneneinfang von Uran-235';
    const phase1 = 'Ein langsames ("thermisches") Neutron prallt auf einen Uran-235 Kern und wird ' +
                   'dort eingefangen.';
    // The texts a screen reader reads, in order (the buttons' captions among them), and the
    // headings.
    const texts = async () => (await accessibleNodes(page))
      .filter((n) => n.role === 'StaticText' && !n.live).map((n) => n.name);
    const headings = async () => (await accessibleNodes(page))
      .filter((n) => n.role === 'heading').map((n) => n.name);
    assert.deepEqual(await headings(), [title]);
    const first = await texts();
    assert.equal(first[0], title);
    assert.match(first[1], /^Vor dem Start: .*Uran-235/, 'the summary follows the title');
    assert.deepEqual(first.slice(2),
                     ['Uran-235: Massenzahl 235, Ordnungszahl 92', phase1, 'Start', 'Ende']);
    const buttons = (await accessibleNodes(page)).filter((n) => n.role === 'button');
    assert.deepEqual(buttons.map((b) => [b.name, b.disabled, b.focused]),
                     [['Start', false, true], ['Ende', true, false]]);

    await page.click('#Command1');
    await waitFor(page, captured);
    const afterCapture = await texts();
    assert.equal(afterCapture[0], title);
    assert.match(afterCapture[1], /eingefangen.*Uran-236/, 'the summary follows the run');
    assert.match(afterCapture[2], /^Für kurze Zeit entsteht ein U-236-Kern/,
                 'the text of phase 2 is read in its place in the tab order');
    assert.deepEqual(afterCapture.slice(3),
                     ['Uran-236: Massenzahl 236, Ordnungszahl 92', 'Nochmal', 'Ende']);
  });
});

// The nucleus's centre and Start's rectangle from the scene table, in CSS pixels at scale 1.
const kNucleus = [5430 / 15, 5750 / 15];
const kStart = { x: 960 / 15, y: 9360 / 15, width: 1695 / 15, height: 855 / 15 };

for (const { name, width, height, scale } of [
  { name: 'twice the designed size', width: 2 * kWidth, height: 2 * kHeight, scale: 1 },
  { name: 'a wide window', width: 2000, height: 900, scale: 1 },
  { name: 'half the designed size', width: kWidth / 2, height: kHeight / 2, scale: 1 },
  { name: 'the designed size at a pixel ratio of 2', width: kWidth, height: kHeight, scale: 2 },
]) {
  test(`the scene is centred and scaled to fit ${name}`, async () => {
    await withPage({ width, height, scale }, async ({ page }) => {
      const fit = Math.min(width / kWidth, height / kHeight);
      const left = (width - kWidth * fit) / 2;
      const top = (height - kHeight * fit) / 2;
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('scene');
        const r = c.getBoundingClientRect();
        return { pixels: [c.width, c.height], box: [r.x, r.y, r.width, r.height] };
      });
      assert.deepEqual(canvas.pixels, [Math.round(kWidth * fit * scale),
                                       Math.round(kHeight * fit * scale)],
                       'a canvas pixel for every device pixel');
      const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 1);
      assert.ok(near(canvas.box, [left, top, kWidth * fit, kHeight * fit]),
                `the scene's place: ${canvas.box}`);
      const start = await page.locator('#Command1').boundingBox();
      assert.ok(near([start.x, start.y, start.width, start.height],
                     [left + kStart.x * fit, top + kStart.y * fit, kStart.width * fit,
                      kStart.height * fit]), `Start's place: ${JSON.stringify(start)}`);
      assertColour(await screenColour(page, left + kNucleus[0] * fit, top + kNucleus[1] * fit),
                   [192, 0, 0], 'the nucleus on the screen');
    });
  });
}

// A window resized while the scene is at rest: nothing else would paint it, yet its canvas,
// emptied by its new size, must show the scene again at once, with a pixel for every device
// pixel. (A change of the pixel ratio alone, as zooming or another screen brings, is tried in
// Firefox: Chromium's emulation of it tells the page nothing.)
test('resized at rest, the scene stands whole and sharp at its new size', async () => {
  const ratio = 2;
  await withPage({ scale: ratio }, async ({ page }) => {
    for (const { name, width, height } of [
      { name: 'half the size', width: kWidth / 2, height: kHeight / 2 },
      { name: 'a wide window', width: 2000, height: 900 },
      { name: 'the designed size', width: kWidth, height: kHeight },
    ]) {
      await page.setViewportSize({ width, height });
      const fit = Math.min(width / kWidth, height / kHeight);
      const pixels = [Math.round(kWidth * fit * ratio), Math.round(kHeight * fit * ratio)];
      await waitFor(page, ([w, h]) => {
        const canvas = document.getElementById('scene');
        return canvas.width === w && canvas.height === h;
      }, pixels);
      assertColour(await sceneColour(page, ...kNucleus.map((v) => 15 * v)), [192, 0, 0],
                   `${name}: the nucleus`);
      assertColour(await sceneColour(page, 300, 300), [255, 255, 255], `${name}: the background`);
      const left = (width - kWidth * fit) / 2;
      assertColour(await screenColour(page, left + kNucleus[0] * fit, kNucleus[1] * fit),
                   [192, 0, 0], `${name}: the nucleus on the screen`);
    }
  });
});

test('a fatal run-time error is reported in German and nothing runs after it', async () => {
  await withPage({ file: faultPageFile }, async ({ page }) => {
    const before = await sceneColour(page, 367, 5190);
    await page.click('#Command1');
    await waitFor(page, () => document.getElementById('fatal').open);
    assert.equal(await page.textContent('#fatal h1'), 'Laufzeitfehler');
    assert.match(await page.textContent('#fatal-message'), /Line2/);
    // The Start handler stopped at the missing element: its later steps never ran.
    assert.equal((await shown(page)).command1.caption, 'Start');
    await page.waitForTimeout(300);
    assert.deepEqual(await sceneColour(page, 367, 5190), before, 'the neutron stays');
    await page.click('#fatal button');
    await waitFor(page, () => !document.getElementById('ended').hidden);
  });
});
