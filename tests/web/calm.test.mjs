// The classroom's settings in the browser edition: asked for reduced motion (the system's
// prefers-reduced-motion, also when it changes during a run), the burst does not flash the page,
// and what a screen reader hears says what is shown; F fills the screen with the browser's full
// screen and returns, where the browser and a frame's host allow it, and does nothing elsewhere.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';

import { pageFile, recordColours, useBrowser, waitFor, withPage } from './support.mjs';

useBrowser();

// An empty part of the scene near its lower left corner (twips): the background alone.
const kCorner = [200, 11000];
const kWhite = '255,255,255';
const kMagenta = '255,0,255';

// WCAG's relative luminance of an 'r,g,b' colour.
function luminance(colour) {
  const [r, g, b] = colour.split(',').map((c) => {
    const v = Number(c) / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

const kCases = [
  { name: 'without the request the window flashes magenta', reduce: false },
  { name: 'asked for reduced motion during the run, the burst stays light', reduce: true },
];

for (const { name, reduce } of kCases) {
  test(name, async () => {
    await withPage({ clock: true }, async ({ page }) => {
      const record = await recordColours(page, { corner: kCorner });
      await page.click('#Command1');
      await page.clock.runFor(1000);
      // The system's setting changes while the neutron glides.
      await page.emulateMedia({ reducedMotion: reduce ? 'reduce' : 'no-preference' });
      // Into the burst: phase 1 takes 2.8 s, the hold 6 s.
      await page.clock.runFor(7900);
      const said = await page.evaluate(() => ({
        summary: document.getElementById('Summary').textContent,
        event: document.getElementById('events').textContent,
      }));
      await page.clock.runFor(3000);
      const corner = (await record.seen()).corner.map((s) => s.colour);
      assert.match(said.event, /Explosionswolke/, 'the burst was told');
      if (!reduce) {
        assert.deepEqual(corner, [kWhite, kMagenta, kWhite]);
        assert.match(said.summary, /magenta/);
        assert.match(said.event, /magenta/);
        return;
      }
      assert.equal(corner.length, 3, `white, a tint, white: ${corner}`);
      assert.notEqual(corner[1], kWhite, 'the burst still tints the background');
      for (const colour of corner) {
        assert.ok(luminance(colour) >= 0.8, `rgb(${colour}) is a flash`);
      }
      assert.doesNotMatch(said.summary, /magenta/);
      assert.doesNotMatch(said.event, /magenta/);
    });
  });
}

// Whether the page kept the last key from the browser, and whether it fills the screen.
async function pressAndLook(page, key) {
  await page.evaluate(() => {
    window.addEventListener('keydown', (event) => {
      window.u235Kept = event.defaultPrevented;
    }, { once: true });
  });
  await page.keyboard.press(key);
  return page.evaluate(() => ({ kept: window.u235Kept,
                                full: document.fullscreenElement !== null }));
}

test('F fills the screen with the page and returns; the browser leaving it is followed',
     async () => {
  await withPage(async ({ page }) => {
    assert.deepEqual(await pressAndLook(page, 'f'), { kept: true, full: true });
    await waitFor(page, () => document.fullscreenElement === document.documentElement);
    assert.deepEqual(await pressAndLook(page, 'F'), { kept: true, full: false });
    await waitFor(page, () => document.fullscreenElement === null);
    assert.deepEqual(await pressAndLook(page, 'f'), { kept: true, full: true });
    // The browser leaves full screen by itself (its own Escape): Escape is then the browser's.
    // The page follows at the browser's fullscreenchange, which comes a frame after the
    // element is gone: the test waits for the event, whose page's listener runs first.
    await page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('fullscreenchange', resolve, { once: true });
      document.exitFullscreen();
    }));
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    assert.deepEqual(await pressAndLook(page, 'Escape'), { kept: false, full: false });
    assert.deepEqual(await pressAndLook(page, 'f'), { kept: true, full: true });
  });
});

// A host page with the page in a frame from another origin (a learning platform's), which
// allows full screen or does not: each served from a server of its own on this machine.
async function framed(allow) {
  const page = await readFile(pageFile);
  const serve = async (body) => {
    const server = createServer((request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(body());
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return server;
  };
  const guest = await serve(() => page);
  const host = await serve(() => `<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><title>Kurs</title></head><body>
<iframe src="http://127.0.0.1:${guest.address().port}/u235.html" width="800" height="600"
        title="Animation" ${allow}></iframe>
</body></html>`);
  return { url: `http://127.0.0.1:${host.address().port}/host.html`,
           done: () => { host.close(); guest.close(); } };
}

for (const { allow, fills } of [{ allow: '', fills: false },
                                { allow: 'allow="fullscreen"', fills: true },
                                { allow: 'allowfullscreen', fills: true }]) {
  test(`in a frame ${allow || 'without allowing full screen'}, F ${fills ? 'fills the screen' :
    'does nothing'}`, async (t) => {
    const host = await framed(allow);
    t.after(host.done);
    await withPage({ url: host.url, scene: false }, async ({ page }) => {
      const frame = page.frames().find((f) => f.url().endsWith('u235.html'));
      await frame.waitForSelector('#scene[data-painted]', { state: 'attached' });
      await frame.click('#Command1');
      await frame.evaluate(() => {
        window.addEventListener('keydown', (event) => {
          window.u235Kept = event.defaultPrevented;
        }, { once: true });
      });
      await page.keyboard.press('f');
      if (fills) {
        await frame.waitForFunction(() => document.fullscreenElement !== null);
      }
      assert.deepEqual(await frame.evaluate(() => ({
        kept: window.u235Kept, full: document.fullscreenElement !== null })),
                       { kept: fills, full: fills });
    });
  });
}
