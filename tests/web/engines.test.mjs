// The browser edition in the engines besides Chromium: the whole run in real time, the teacher's
// keys and Select All in Debian's Firefox ESR and in its WebKitGTK (the engine of the iPad's
// browsers); in Firefox also Ende and a change of zoom or pixel ratio. The keyboard and the page
// in a frame are checked by guest.test.mjs; Chromium remains the engine of the pixel and repaint
// tests.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';

import { engines, useEngines, waitForScene } from './browsers.mjs';
import {
  assertColour, kHeight, kWidth, pageFile, recordNeutron, sceneColour, shown, waitForColour,
} from './support.mjs';

const withTab = useEngines(engines.firefox, engines.webkit);
const firefox = engines.firefox;
const url = pathToFileURL(pageFile).href;

// Runs `body` with a tab on the page once it has painted its first scene.
function withScene(engine, body) {
  return withTab(engine, url, async (tab) => {
    await waitForScene(tab);
    return body(tab);
  });
}

// Points of the scene in twips, from the scene table: inside the nucleus below its labels, a
// corner where nothing is ever drawn, and the shaft of the upper fragment's arrow (Line13).
const kNucleus = [5430, 5750];
const kCorner = [200, 11000];
const kUpperArrow = [6600, 3000];
// One tick of phase 1 moves the neutron 20 scene units, in CSS pixels.
const kTick = (20 * 14910) / 12500 / 15;
const captured = () => document.getElementById('Label2').textContent === '236';

for (const engine of [engines.firefox, engines.webkit]) {
  test(`${engine.name} plays the whole run: glide, capture, burst and the closing scene`,
       async () => {
    await withScene(engine, async (tab) => {
      assertColour(await sceneColour(tab, ...kNucleus), [192, 0, 0], 'the nucleus before Start');
      const glide = await recordNeutron(tab);
      await tab.click('#Command1');
      assert.deepEqual((await shown(tab)).command2, { caption: 'Ende', enabled: true });
      await tab.waitFor(captured);
      await waitForColour(tab, ...kNucleus, [255, 0, 0], 'the nucleus after capture');
      const places = await glide.places();
      assert.ok(places.length >= 3, `the neutron was seen on its way: ${places}`);
      assert.ok(places.every((x, i) => i === 0 || x > places[i - 1]), `left to right: ${places}`);

      await tab.waitFor(() => !document.getElementById('Label12').hidden);
      const state = await shown(tab);
      assert.match(state.texts.Label12, /^Die Spaltprodukte/);
      assert.equal(state.texts.Label2, null, 'the nucleus has gone');
      await waitForColour(tab, ...kCorner, [255, 255, 255], 'the background after the flash');
      await waitForColour(tab, ...kUpperArrow, [0, 0, 0], 'the upper fragment\'s arrow');
    });
  });

  test(`${engine.name}: P pauses with a status line, the arrow steps one tick, P resumes`,
       async () => {
    await withScene(engine, async (tab) => {
      const neutron = await recordNeutron(tab);
      await tab.click('#Command1');
      // Paused once the neutron is on its way, and held where a frame after the pause shows it.
      await tab.waitFor(() => window.u235Neutron.length >= 3);
      await tab.press('p');
      await tab.waitFor(() => {
        const line = document.getElementById('status');
        return line?.getAttribute('role') === 'status' && !line.hidden &&
               line.textContent.startsWith('Angehalten');
      });
      await tab.evaluate(() => new Promise((resolve) =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const held = await neutron.places();
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.deepEqual(await neutron.places(), held, 'the neutron stands while paused');

      await tab.press('ArrowRight');
      let stepped = held;
      while (stepped.length === held.length) {
        await new Promise((resolve) => setTimeout(resolve, 20));
        stepped = await neutron.places();
      }
      assert.equal(stepped.length, held.length + 1, 'the arrow moves the neutron once');
      const moved = stepped[stepped.length - 1] - held[held.length - 1];
      assert.ok(Math.abs(moved - kTick) <= 1, `by one tick, not ${moved} px`);
      assert.equal(await tab.evaluate(() => document.activeElement.id), 'Command1',
                   'the keys move no focus');

      await tab.press('p');
      await tab.waitFor(() => document.getElementById('status').hidden);
      await tab.waitFor(captured);
    });
  });

  // Selected, the unseen copies of the texts would paint the selection's colour over the scene.
  test(`${engine.name}: Select All takes nothing of the scene`, async () => {
    await withScene(engine, async (tab) => {
      assert.equal(await tab.evaluate(() => {
        document.execCommand('selectAll');
        return getSelection().toString().trim();
      }), '');
    });
  });
}

// Firefox lets a page close a tab that holds nothing else (one entry in its history); a tab that
// came from another page stays open and says that the program ended.
for (const { name, before, closes } of [
  { name: 'a tab of its own', before: null, closes: true },
  { name: 'a tab that came from another page', before: 'about:blank', closes: false },
]) {
  test(`Firefox: Ende in ${name} ${closes ? 'closes it' : 'ends the program there'}`, async () => {
    await withTab(firefox, before ?? url, async (tab) => {
      if (before) {
        await tab.page.goto(url);
      }
      await waitForScene(tab);
      await tab.click('#Command1');
      if (closes) {
        const closed = new Promise((resolve) => tab.page.once('close', resolve));
        await tab.click('#Command2');
        await closed;
        return;
      }
      await tab.click('#Command2');
      await tab.waitFor(() => !document.getElementById('ended').hidden);
      assert.match(await tab.evaluate(() => document.getElementById('ended').textContent),
                   /Das Programm ist beendet\./);
      assert.deepEqual(await tab.evaluate(() => [document.activeElement.id,
                                                 document.getElementById('restart').href]),
                       ['restart', url]);
      await tab.click('#restart');
      await waitForScene(tab);
      assert.deepEqual((await shown(tab)).command1, { caption: 'Start', enabled: true });
    });
  });
}

// Zooming changes the pixel ratio and the viewport's CSS size at once, moving the window to
// another screen the ratio alone; the page at rest must paint its scene again with a canvas pixel
// for every device pixel, or it stays blurred (or blank). Chromium's emulation of a ratio that
// changes tells the page nothing, so this is tried here.
test('Firefox: zoomed or moved to a screen of another pixel ratio at rest, the scene is sharp',
     async () => {
  await withScene(firefox, async (tab) => {
    for (const { name, width, height, ratio } of [
      { name: 'zoomed to 200 %', width: kWidth / 2, height: kHeight / 2, ratio: 2 },
      { name: 'zoomed back to 100 %', width: kWidth, height: kHeight, ratio: 1 },
      { name: 'on a screen of pixel ratio 2', width: kWidth, height: kHeight, ratio: 2 },
      { name: 'back on a screen of pixel ratio 1', width: kWidth, height: kHeight, ratio: 1 },
    ]) {
      await tab.page.setViewport({ width, height, deviceScaleFactor: ratio });
      const fit = Math.min(width / kWidth, height / kHeight);
      const pixels = [Math.round(kWidth * fit * ratio), Math.round(kHeight * fit * ratio)];
      await tab.waitFor(([w, h]) => {
        const canvas = document.getElementById('scene');
        return canvas.width === w && canvas.height === h;
      }, pixels).catch(() => assert.fail(`${name}: the canvas never got ${pixels} pixels`));
      assertColour(await sceneColour(tab, ...kNucleus), [192, 0, 0], `${name}: the nucleus`);
      assertColour(await sceneColour(tab, ...kCorner), [255, 255, 255],
                   `${name}: the background`);
    }
  });
});
