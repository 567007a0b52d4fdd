// The page as a guest: in Chromium, Firefox and WebKit the keyboard keeps working after a click
// on the scene; in Chromium and Firefox a page that a learning platform shows in an iframe below
// its own text neither scrolls its host nor takes its focus, works with the keyboard once a pupil
// clicks into it, and ends inside its frame. (WebKit's driver focuses a frame as it looks into it,
// so that engine cannot be watched there.)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFile, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { engines, useEngines, waitForScene } from './browsers.mjs';
import { pageFile, shown } from './support.mjs';

const withTab = useEngines(engines.chromium, engines.firefox, engines.webkit);

// An empty part of the scene near its lower left corner, in CSS pixels of the designed size
// (200 and 11000 twips): nothing is ever drawn there.
const kEmpty = [200 / 15, 11000 / 15];

const focusedId = (tab) => tab.evaluate(() => document.activeElement?.id ?? '');
const runs = () => document.getElementById('Command1').textContent === 'Nochmal';
const ended = () => !document.getElementById('ended').hidden;

for (const engine of [engines.chromium, engines.firefox, engines.webkit]) {
  test(`${engine.name}: after a click on the scene, Tab reaches the buttons and Space and ` +
       'Enter press them', async () => {
    await withTab(engine, pathToFileURL(pageFile).href, async (tab) => {
      await waitForScene(tab);
      assert.equal(await focusedId(tab), 'Command1', 'a page of its own focuses Start at load');
      await tab.clickAt(...kEmpty);
      await tab.press('Tab');
      assert.equal(await focusedId(tab), 'Command1', 'Tab after a click on the scene');
      await tab.press('Space');
      await tab.waitFor(runs);
      await tab.press('Tab');
      assert.equal(await focusedId(tab), 'Command2', 'Tab on to the enabled Ende');

      await tab.clickAt(...kEmpty);
      await tab.press('Tab');
      assert.equal(await focusedId(tab), 'Command1', 'Tab after another click on the scene');
      await tab.waitFor(() => document.getElementById('Label2').textContent === '236');
      await tab.press('Enter');
      assert.equal((await shown(tab)).texts.Label2, '235', 'Enter on Nochmal starts over');
    });
  });
}

// A host page as a learning platform makes it: a long text, and the page in a smaller frame below.
const kFrame = { width: 800, height: 600 };
const kHost = `<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><title>Kurs Physik</title></head>
<body>
<h1>Kernspaltung</h1>
${Array.from({ length: 60 }, (_, i) => `<p>Absatz ${i + 1} des Kurstextes.</p>`).join('\n')}
<iframe src="u235.html" width="${kFrame.width}" height="${kFrame.height}"
        title="Animation"></iframe>
<p>Aufgaben zur Animation.</p>
</body></html>`;

// Serves the host and the page from a folder of their own, by file or from a server on this
// machine; returns the host's URL and a function that takes it all down.
async function hostAndPage(origin) {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'u235-host-'));
  await copyFile(pageFile, path.join(folder, 'u235.html'));
  await writeFile(path.join(folder, 'host.html'), kHost);
  if (origin === 'file') {
    return { url: pathToFileURL(path.join(folder, 'host.html')).href,
             done: () => rm(folder, { recursive: true }) };
  }
  const server = createServer(async (request, response) => {
    const name = request.url === '/host.html' ? 'host.html' : 'u235.html';
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(await readFile(path.join(folder, name)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/host.html`,
    done: async () => {
      server.close();
      await rm(folder, { recursive: true });
    },
  };
}

for (const engine of [engines.chromium, engines.firefox]) {
  for (const origin of ['file', 'http']) {
    test(`${engine.name}, ${origin}: in a frame the page leaves its host alone until a click, ` +
         'then the keyboard works and Ende ends it in its frame', async (t) => {
      const { url, done } = await hostAndPage(origin);
      t.after(done);
      await withTab(engine, url, async (tab) => {
        const frame = tab.frame();
        // Out of view, a frame from another origin may not paint at all, but its buttons are
        // there once the core has started. A frame that took the focus would take it then.
        await frame.waitFor(() => document.getElementById('Command1') !== null);
        await new Promise((resolve) => setTimeout(resolve, 500));
        assert.deepEqual(await tab.focusAndScroll(), { scrollY: 0, focus: 'BODY' },
                         'the host stays at its top with the focus where it was');
        assert.equal((await frame.evaluate(() => document.activeElement?.id)), '',
                     'the frame focuses nothing by itself');

        // The pupil scrolls down to the frame and clicks on an empty part of the scene.
        const box = await tab.evaluate(() => {
          const iframe = document.querySelector('iframe');
          iframe.scrollIntoView();
          const r = iframe.getBoundingClientRect();
          return { x: r.x, y: r.y, width: r.width, height: r.height };
        });
        const scrolled = (await tab.focusAndScroll()).scrollY;
        await tab.clickAt(box.x + 20, box.y + box.height - 20);
        await waitForScene(frame);
        await frame.waitFor(() => document.activeElement?.id === 'Command1');
        await tab.press('Space');
        await frame.waitFor(runs);
        await tab.press('Tab');
        assert.equal(await frame.evaluate(() => document.activeElement?.id), 'Command2',
                     'Tab moves on to Ende');
        await tab.press('Enter');
        await frame.waitFor(ended);
        assert.match(await frame.evaluate(() => document.getElementById('ended').textContent),
                     /Das Programm ist beendet\./);
        assert.equal(await tab.evaluate(() => document.title), 'Kurs Physik');
        assert.equal(await tab.evaluate(() => location.href), url, 'the host stays');
        assert.equal(await tab.evaluate(() => document.querySelectorAll('iframe').length), 1);
        assert.equal((await tab.focusAndScroll()).scrollY, scrolled, 'the host did not scroll');
      });
    });
  }
}
