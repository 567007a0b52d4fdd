// The page on a tablet, in Chromium's touch emulation, held sideways and upright: a tap presses a
// button once and at once, a double tap presses twice and zooms nothing, a long press selects
// nothing and asks for no menu, and the pupil can still pinch the page larger. Chromium's
// emulation neither zooms on a double tap nor opens a menu on a long press by itself, so what
// keeps a tablet's browser from doing so is read from the page as that browser reads it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';

import { shown, useBrowser, withPage } from './support.mjs';

useBrowser();

// An iPad's screen in CSS pixels, either way round.
const kHolds = [
  { hold: 'sideways', width: 1180, height: 820 },
  { hold: 'upright', width: 820, height: 1180 },
];

// Runs `body` with the page on a tablet of that size, opened as withPage opens it, with what a test
// does there: tap(), and the clicks() and menus() the page heard.
async function withTablet({ width, height }, body) {
  return withPage({ width, height, scale: 2, touch: true }, async (opened) => {
    const cdp = await opened.context.newCDPSession(opened.page);
    // Every click, and every menu the page lets the browser open, as the page hears them.
    await opened.page.evaluate(() => {
      window.u235Clicks = [];
      window.u235Menus = [];
      window.addEventListener('click', (event) => window.u235Clicks.push(event.target.id), true);
      window.addEventListener('contextmenu', (event) => {
        if (!event.defaultPrevented) {
          window.u235Menus.push(event.pointerType);
        }
      });
    });
    const centre = (selector) => opened.page.evaluate((s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, selector);
    const touch = (type, points = []) => cdp.send('Input.dispatchTouchEvent',
                                                  { type, touchPoints: points });
    return body({
      ...opened,
      clicks: () => opened.page.evaluate(() => window.u235Clicks),
      menus: () => opened.page.evaluate(() => window.u235Menus),
      // A finger on the middle of the element, held for `holdMs`, then lifted.
      async tap(selector, holdMs = 0) {
        await touch('touchStart', [await centre(selector)]);
        await sleep(holdMs);
        await touch('touchEnd');
      },
    });
  });
}

// The touch action that holds on an element: the browser allows only what the element and every
// element around it allow, so each value other than auto along the way is named.
function touchActions(selector) {
  const values = new Set();
  for (let e = document.querySelector(selector); e; e = e.parentElement) {
    const value = getComputedStyle(e).touchAction;
    if (value !== 'auto') {
      values.add(value);
    }
  }
  return [...values];
}

for (const size of kHolds) {
  test(`held ${size.hold}, a tap presses a button once, by the time the finger is lifted`,
       async () => {
    await withTablet(size, async (tablet) => {
      await tablet.tap('#Command1');
      // A browser that waits for a second tap to zoom has not pressed the button yet.
      assert.deepEqual(await tablet.clicks(), ['Command1']);
      assert.equal((await shown(tablet.page)).command1.caption, 'Nochmal');
      await sleep(500);
      assert.deepEqual(await tablet.clicks(), ['Command1'], 'and once only');
    });
  });

  test(`held ${size.hold}, a double tap presses twice and zooms nothing; a pinch may zoom`,
       async () => {
    await withTablet(size, async (tablet) => {
      await tablet.tap('#Command1');
      await sleep(100);
      await tablet.tap('#Command1');
      assert.deepEqual(await tablet.clicks(), ['Command1', 'Command1'], 'Start, then Nochmal');
      assert.equal(await tablet.page.evaluate(() => visualViewport.scale), 1, 'not zoomed');
      // A tablet's browser zooms on a double tap where the page allows more than panning and
      // pinching; the scene and the buttons allow just those, which leaves the pinch.
      for (const selector of ['#Command1', '#Command2', '#scene']) {
        assert.deepEqual(await tablet.page.evaluate(touchActions, selector), ['manipulation'],
                         `${selector}: a tap, a pan and a pinch, no double-tap zoom`);
      }
      const viewport = await tablet.page.evaluate(
        () => document.querySelector('meta[name="viewport"]').content);
      assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)/, 'the user may zoom');
      const largest = /maximum-scale\s*=\s*([\d.]+)/.exec(viewport);
      assert.ok(!largest || Number(largest[1]) > 1, `the user may zoom in: ${viewport}`);
    });
  });

  test(`held ${size.hold}, a long press on the scene selects nothing and asks for no menu`,
       async () => {
    await withTablet(size, async (tablet) => {
      // On the title, whose unseen copy lies over the painted one.
      await tablet.tap('#Label1', 1000);
      assert.equal(await tablet.page.evaluate(() => getSelection().toString()), '');
      assert.equal(await tablet.page.evaluate(() => {
        document.execCommand('selectAll');
        return getSelection().toString();
      }), '', 'Select All takes nothing of the scene');

      // A long press brings the menu as the event of a touch; a right click still opens it.
      await tablet.page.evaluate(() => {
        for (const pointerType of ['touch', 'mouse']) {
          document.getElementById('scene').dispatchEvent(
            new PointerEvent('contextmenu', { pointerType, bubbles: true, cancelable: true }));
        }
      });
      assert.deepEqual(await tablet.menus(), ['mouse']);
      // Safari's callout on a long press has no event, and only Safari reads the property that
      // keeps it away: it is looked for in the page's style, on the scene or around it.
      assert.ok(await tablet.page.evaluate(() => {
        const style = [...document.querySelectorAll('style')].map((s) => s.textContent).join('');
        return [...style.matchAll(/([^{}]+)\{([^{}]*)\}/g)].some(([, selector, body]) =>
          /-webkit-touch-callout:\s*none/.test(body) &&
          document.getElementById('scene').closest(selector.trim()) !== null);
      }), 'no callout on the scene');
    });
  });
}
