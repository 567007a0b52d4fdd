// The calls from the core into the page, as web/page_calls.txt declares them: each reaches the
// method of its own part of the page object with one object of named fields, the page reads no
// field that the core does not send, and reads every field that it sends. A field named one way
// on one side and another way on the other, or values handed on by position, fail here.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { faultPageFile, useBrowser, waitFor, withPage } from './support.mjs';

useBrowser();

// Runs in the page before its script. The page object that the page hands the module is
// replaced by one that hands each call on to the page's own method, its fields behind a proxy
// that notes which of them the method reads. What goes wrong is noted in window.u235CallFaults
// rather than thrown, so that the run goes on and the test names every fault at once.
function watchCalls() {
  const calls = {};  // by 'part.method': {sent, read} field names
  const faults = [];
  window.u235Calls = calls;
  window.u235CallFaults = faults;
  window.u235Methods = [];  // every 'part.method' of the page object
  const watched = (page) => Object.fromEntries(Object.entries(page).map(([part, methods]) => [
    part,
    Object.fromEntries(Object.entries(methods).map(([name, method]) => {
      const key = `${part}.${name}`;
      window.u235Methods.push(key);
      return [name, (...args) => {
        const call = (calls[key] ??= { sent: new Set(), read: new Set() });
        if (args.length > 1 || (args.length === 1 && typeof args[0] !== 'object')) {
          faults.push(`${key} gets ${args.length} values by position`);
          return method(...args);
        }
        if (args.length === 0) {
          return method();
        }
        const fields = args[0];
        Object.keys(fields).forEach((field) => call.sent.add(field));
        return method(new Proxy(fields, {
          get(target, field) {
            if (typeof field === 'string') {
              if (field in target) {
                call.read.add(field);
              } else {
                faults.push(`${key} reads ${field}, which the core does not send`);
              }
            }
            return target[field];
          },
        }));
      }];
    })),
  ]));
  let factory;
  Object.defineProperty(window, 'createU235', {
    configurable: true,
    get: () => factory,
    set: (create) => {
      factory = (options) => create({ ...options, page: watched(options.page) });
    },
  });
}

// What the calls of a page did: the calls made, each with the fields sent and those read.
async function callsOf(page) {
  return page.evaluate(() => ({
    faults: window.u235CallFaults,
    methods: window.u235Methods.sort(),
    made: Object.fromEntries(Object.entries(window.u235Calls).map(
      ([key, { sent, read }]) => [key, { sent: [...sent].sort(), read: [...read].sort() }])),
  }));
}

test('every call of the core reaches its part of the page with fields by name, each read', async () => {
  // A whole run with a pause (the status line), full screen, the glossary and Ende, and a run that
  // meets the fatal error.
  await withPage({ clock: true, init: watchCalls }, ({ page }) =>
    withPage({ file: faultPageFile, init: watchCalls }, async (fault) => {
      await page.click('#Command1');
      await page.clock.runFor(3000);
      await page.keyboard.press('p');
      await page.clock.runFor(100);
      await page.keyboard.press('p');
      // F fills the screen and F again leaves it.
      await page.keyboard.press('f');
      await page.clock.runFor(100);
      await page.keyboard.press('f');
      // G shows the glossary and G again closes it.
      await page.keyboard.press('g');
      await page.clock.runFor(100);
      await page.keyboard.press('g');
      await page.clock.runFor(12000);
      await page.click('#Command2');
      await waitFor(page, () => !document.getElementById('ended').hidden);
      await fault.page.click('#Command1');
      await waitFor(fault.page, () => document.getElementById('fatal').open);

      const run = await callsOf(page);
      const failed = await callsOf(fault.page);
      assert.deepEqual([...new Set([...run.faults, ...failed.faults])], []);
      // Each method of each part was called, and read every field it was sent.
      const made = new Set([...Object.keys(run.made), ...Object.keys(failed.made)]);
      assert.deepEqual([...made].sort(), run.methods);
      for (const { made: byCall } of [run, failed]) {
        for (const [key, { sent, read }] of Object.entries(byCall)) {
          assert.deepEqual(read, sent, `${key} reads every field the core sends`);
        }
      }
    }));
});
