// Whole runs of the browser edition, as a pupil sees them: the page loads from the file alone,
// Start plays the three phases (in real time, and frame by frame with a fake clock), Nochmal
// starts over from rest and from the pause of phase 2, Ende ends the program, and a page that
// was away resumes where it stood.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';

import {
  assertColour, pageFile, recordColours, recordNeutron, sceneColour, shown, useBrowser,
  waitFor, waitForColour, withPage,
} from './support.mjs';

useBrowser();

// Points of the scene in twips, from the scene table.
const kTwipsPerUnit = 14910 / 12500;
// The slow neutron's centre after tick n: Left 20 n scene units, a disc of 300 in a box of 735.
const neutronAt = (n) => [20 * n * kTwipsPerUnit + 735 / 2, 5040 + 300 / 2];
// Inside the nucleus, below its labels, before and after the capture.
const kNucleus = [5430, 5750];
// A corner of the window where nothing is ever drawn.
const kCorner = [200, 11000];
// The upper fragment's centre after tick 7 of phase 3 (Left 4900, Top 4600 - 255 n, a disc of
// 1095 in a box of 1455); at the end the shaft of its arrow (Line13, x 6600, 5 pixels) covers it.
const kFragmentPath = [4900 * kTwipsPerUnit + 1455 / 2, 4600 - 255 * 7 + 1095 / 2];

const kWhite = '255,255,255';
const kBlack = '0,0,0';
const kMagenta = '255,0,255';
const kOrange = '255,192,128';

const firstFrame = (seen, colour) => seen.find((s) => s.colour === colour)?.frame;

test('the page loads from its file alone and asks the network for nothing', async () => {
  await withPage(async ({ page, url, requests, errors }) => {
    const outside = requests.filter((r) => r !== url && !r.startsWith('data:'));
    assert.deepEqual(outside, []);
    assert.deepEqual(errors, []);
    assert.equal(await page.title(), 'Die Grundlagen des Zerfalls');
    assert.equal(await page.getAttribute('html', 'lang'), 'de');
  });
});

test('a plain web server serves the page, and Ende closes a window a script opened', async (t) => {
  const html = await readFile(pageFile);
  const server = createServer((request, response) => {
    const found = request.url === '/u235.html' || request.url === '/links.html';
    response.writeHead(found ? 200 : 404, { 'Content-Type': 'text/html' });
    response.end(request.url === '/u235.html' ? html : '<!DOCTYPE html><title>Links</title>');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  t.after(() => server.close());
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = `${origin}/u235.html`;
  await withPage({ url: `${origin}/links.html`, scene: false },
                 async ({ page, context, requests, errors }) => {
    // A page of links that opens the animation in a window of its own.
    const [opened] = await Promise.all([
      context.waitForEvent('page'),
      page.evaluate((href) => { window.open(href, 'u235'); }, url),
    ]);
    await opened.waitForSelector('#scene[data-painted]', { state: 'attached' });
    assert.deepEqual(requests.filter((r) => !r.startsWith('data:')), [`${origin}/links.html`, url]);
    assert.deepEqual(errors, []);
    await opened.click('#Command1');
    assert.equal((await shown(opened)).command1.caption, 'Nochmal');
    // Ende closes the window while a click through Playwright may still be waiting for the
    // page to settle, and that click then fails on the closed page. So the wait for the close
    // starts first, and the page clicks Ende itself after the evaluation has returned.
    const closed = opened.waitForEvent('close');
    await opened.evaluate(() => {
      setTimeout(() => document.getElementById('Command2').click());
    });
    await closed;
  });
});

test('Start plays the whole run in real time, and Nochmal at rest plays it again', async () => {
  await withPage(async ({ page }) => {
    assertColour(await sceneColour(page, ...kNucleus), [192, 0, 0], 'the nucleus before Start');
    const glide = await recordNeutron(page);
    await page.click('#Command1');
    let state = await shown(page);
    assert.deepEqual(state.command1, { caption: 'Nochmal', enabled: true });
    assert.deepEqual(state.command2, { caption: 'Ende', enabled: true });

    // Phase 1: the neutron glides to the nucleus and is captured.
    await waitFor(page, () => document.getElementById('Label2').textContent === '236');
    state = await shown(page);
    assert.equal(state.texts.Label4, null, 'the text of phase 1 is hidden at the capture');
    assert.match(state.texts.Label13, /^Für kurze Zeit entsteht ein U-236-Kern/);
    await waitForColour(page, ...kNucleus, [255, 0, 0], 'the nucleus after capture');
    const places = await glide.places();
    assert.ok(places.length >= 3, `the neutron was seen on its way: ${places}`);
    assert.ok(places.every((x, i) => i === 0 || x > places[i - 1]), `left to right: ${places}`);

    // Phase 2 holds the compound nucleus, then the burst; phase 3 flies the fragments apart and
    // ends in the closing scene.
    await waitFor(page, () => !document.getElementById('Label12').hidden);
    state = await shown(page);
    assert.match(state.texts.Label12, /^Die Spaltprodukte/);
    for (const [label, caption] of [['Label6', '89'], ['Label7', 'Kr'], ['Label8', '36'],
                                    ['Label9', '144'], ['Label10', '56'], ['Label11', 'Ba']]) {
      assert.equal(state.texts[label], caption);
    }
    assert.equal(state.texts.Label13, null);
    for (const label of ['Label2', 'Label3', 'Label5']) {
      assert.equal(state.texts[label], null, `${label} vanished with the nucleus`);
    }
    await waitForColour(page, ...kCorner, [255, 255, 255], 'the background');
    await waitForColour(page, ...kFragmentPath, [0, 0, 0], 'the upward arrow');

    // At rest nothing changes; Nochmal plays the run from its start again.
    await page.click('#Command1');
    state = await shown(page);
    assert.equal(state.command1.caption, 'Nochmal');
    assert.equal(state.texts.Label12, null);
    assert.equal(state.texts.Label2, '235');
    assert.match(state.texts.Label4, /^Ein langsames/);
    await waitFor(page, () => document.getElementById('Label2').textContent === '236');
  });
});

test('frame by frame, the neutron glides, the window flashes and the fragments fly', async () => {
  // The fake clock gives every frame of the run, as a fast machine shows them.
  await withPage({ clock: true }, async ({ page }) => {
    const record = await recordColours(page, {
      early: neutronAt(40), middle: neutronAt(80), late: neutronAt(120),
      corner: kCorner, fragment: kFragmentPath,
    });
    await page.click('#Command1');
    await page.clock.runFor(12000);
    const seen = await record.seen();
    const passed = ['early', 'middle', 'late'].map((p) => firstFrame(seen[p], kBlack));
    assert.ok(passed.every((f) => f !== undefined), `the neutron passes: ${JSON.stringify(seen)}`);
    assert.ok(passed[0] < passed[1] && passed[1] < passed[2], `left to right: ${passed}`);
    assert.deepEqual(seen.corner.map((s) => s.colour), [kWhite, kMagenta, kWhite],
                     'the window flashes magenta once');
    assert.deepEqual(seen.fragment.map((s) => s.colour),
                     [kWhite, kMagenta, kWhite, kOrange, kWhite, kBlack],
                     'the flash, the upper fragment passing, then its arrow');
  });
});

test('Nochmal during the pause of phase 2 starts over before the burst', async () => {
  await withPage(async ({ page }) => {
    await page.click('#Command1');
    await waitFor(page, () => document.getElementById('Label2').textContent === '236');
    const record = await recordColours(page, { corner: kCorner });
    await page.click('#Command1');
    const state = await shown(page);
    assert.equal(state.texts.Label2, '235');
    assert.equal(state.texts.Label13, null);
    await waitForColour(page, ...kNucleus, [192, 0, 0], 'the nucleus after Nochmal');
    // The new run captures again, and the old run's burst never came.
    await waitFor(page, () => document.getElementById('Label2').textContent === '236');
    const seen = await record.seen();
    assert.deepEqual(seen.corner.map((s) => s.colour), [kWhite]);
  });
});

test('Ende ends the program and offers to start it again', async () => {
  await withPage(async ({ page, url }) => {
    await page.click('#Command1');
    await page.click('#Command2');
    await waitFor(page, () => !document.getElementById('ended').hidden);
    assert.equal(await page.isVisible('#scene'), false);
    assert.match(await page.textContent('#ended'), /Das Programm ist beendet\./);
    assert.equal(await page.getAttribute('#restart', 'href'), url);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
    // Nothing runs any more: the page asks for no frame after the end.
    const frames = await page.evaluate(() => new Promise((resolve) => {
      let count = 0;
      const original = window.requestAnimationFrame;
      window.requestAnimationFrame = (f) => { ++count; return original(f); };
      setTimeout(() => resolve(count), 500);
    }));
    assert.equal(frames, 0);
    // The link starts the program anew.
    await page.click('#restart');
    await page.waitForSelector('#scene[data-painted]', { state: 'attached' });
    assert.deepEqual((await shown(page)).command1, { caption: 'Start', enabled: true });
  });
});

test('a page that was away, as a hidden tab is, resumes the run where it stood', async () => {
  await withPage({ clock: true }, async ({ page }) => {
    await page.click('#Command1');
    await page.clock.runFor(1000);
    // An hour passes with no frame and no timer, then the page runs again.
    await page.clock.fastForward(3_600_000);
    await page.clock.runFor(100);
    assert.equal((await shown(page)).texts.Label2, '235', 'phase 1 has not run on meanwhile');
    // The rest of phase 1 still takes its ticks, every one of them: the capture comes.
    await page.clock.runFor(3000);
    assert.equal((await shown(page)).texts.Label2, '236');
  });
});
