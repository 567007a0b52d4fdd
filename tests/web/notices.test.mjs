// What the page says around its scene, in Chromium and in Firefox: before its script runs, what
// it is and what it needs; when it cannot start (a strict Content-Security-Policy that blocks
// its script or WebAssembly, a broken part of the file), what went wrong and what a teacher can
// do; the program's own icon, so that the page asks a server for nothing more; and on a device
// held upright, the hint to turn it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { pathToFileURL } from 'node:url';

import { engines, useEngines, waitForScene } from './browsers.mjs';
import { pageFile } from './support.mjs';

const both = [engines.chromium, engines.firefox];
const withTab = useEngines(...both);

// Serves the page, or a changed copy, from a server on this machine with the given headers;
// every path it was asked for is kept in `asked`.
async function serve(html, headers = {}) {
  const asked = [];
  const server = createServer((request, response) => {
    asked.push(request.url);
    const found = request.url === '/u235.html';
    response.writeHead(found ? 200 : 404, { 'Content-Type': 'text/html; charset=utf-8',
                                            ...(found ? headers : {}) });
    response.end(found ? html : 'Not found');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/u235.html`, asked,
           close: () => server.close() };
}

// The page's text as a person sees it (not what is hidden).
const seenText = (tab) => tab.evaluate(() => document.body.innerText);

// One part of the file broken: the changed text must be found, or the case checks nothing.
function broken(html, from, to) {
  assert.ok(html.includes(from), `the page holds ${from}`);
  return html.replaceAll(from, to);
}

const kStill = 'Die Animation kann hier nicht starten';
const kCases = [
  {
    name: 'a policy that blocks its scripts',
    headers: { 'Content-Security-Policy': "script-src 'none'" },
    says: [/Lernanimation zur Spaltung/, /braucht einen Browser mit JavaScript und WebAssembly/,
           /Datei herunterladen und\s+direkt im Browser öffnen/,
           /JavaScript und WebAssembly zu erlauben/],
  },
  {
    name: 'a policy that allows its scripts but not WebAssembly',
    headers: { 'Content-Security-Policy': "script-src 'unsafe-inline'" },
    says: [new RegExp(kStill), /kein WebAssembly/, /direkt im Browser öffnen/,
           /'wasm-unsafe-eval'/],
  },
  {
    name: 'a broken picture',
    change: (html) => broken(html, 'data:image/jpeg;base64,', 'data:image/jpeg;base64,AAAA'),
    says: [new RegExp(kStill), /Das Bild der Explosion ließ sich nicht laden/,
           /neu herunterladen/],
  },
  {
    name: 'broken faces',
    change: (html) => broken(html, 'data:font/woff2;base64,', 'data:font/woff2;base64,AAAA'),
    says: [new RegExp(kStill), /Die Schrift der Animation ließ sich nicht laden/],
  },
  {
    name: 'a broken module',
    // The WebAssembly inlined in the module's loader starts with its magic number.
    change: (html) => broken(html, 'data:application/octet-stream;base64,AGFzbQ',
                             'data:application/octet-stream;base64,AAAAAA'),
    says: [new RegExp(kStill), /Das Programm der Animation \(WebAssembly\) ließ sich nicht laden/],
  },
];

for (const engine of both) {
  for (const { name, headers, change = (html) => html, says } of kCases) {
    test(`${engine.name}: with ${name} the page says in German what went wrong and what helps`,
         async (t) => {
      const server = await serve(change(await readFile(pageFile, 'utf8')), headers);
      t.after(server.close);
      await withTab(engine, server.url, async (tab) => {
        if (says[0].source === kStill) {
          await tab.waitFor((heading) => document.body.innerText.includes(heading), kStill);
        }
        // Time for a scene that would come, though none may.
        await new Promise((resolve) => setTimeout(resolve, 500));
        const text = await seenText(tab);
        for (const expected of says) {
          assert.match(text, expected);
        }
        assert.equal(await tab.evaluate(() => document.getElementById('scene')
          .hasAttribute('data-painted')), false, 'no scene');
      });
    });
  }

  test(`${engine.name}: served over http the page asks for nothing but itself, shows the ` +
       'program\'s icon, and its loading notice goes with the first scene', async (t) => {
    const server = await serve(await readFile(pageFile));
    t.after(server.close);
    await withTab(engine, server.url, async (tab) => {
      await waitForScene(tab);
      // A browser asks for the icon after the page has loaded, if it asks at all.
      await new Promise((resolve) => setTimeout(resolve, 1500));
      assert.deepEqual(server.asked, ['/u235.html']);
      assert.match(await tab.evaluate(() => document.querySelector('link[rel=icon]')?.href ?? ''),
                   /^data:image\/png;base64,/);
      assert.doesNotMatch(await seenText(tab), /erscheint gleich hier/);
    });
  });

  // A phone upright shrinks the scene to 39 % of its size; a tablet upright, to 77 %.
  for (const { name, width, height, hint } of [
    { name: 'a phone held upright', width: 390, height: 844, hint: true },
    { name: 'a phone held across', width: 844, height: 390, hint: false },
    { name: 'a tablet held upright', width: 768, height: 1024, hint: false },
  ]) {
    test(`${engine.name}: on ${name} the page ${hint ? 'asks' : 'does not ask'} to turn it`,
         async () => {
      await withTab(engine, pathToFileURL(pageFile).href, { width, height }, async (tab) => {
        await waitForScene(tab);
        const shown = await tab.evaluate(() => {
          const box = (e) => {
            const r = e.getBoundingClientRect();
            return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
          };
          const turn = [...document.querySelectorAll('p')]
            .find((p) => p.getClientRects().length > 0 && p.innerText.includes('quer halten'));
          return turn ? { scene: box(document.getElementById('scene')), hint: box(turn) } : null;
        });
        assert.equal(shown !== null, hint, 'the hint to hold the device across');
        if (hint) {
          const { scene, hint: box } = shown;
          assert.ok(box.top >= scene.bottom || box.bottom <= scene.top,
                    `the hint ${JSON.stringify(box)} stands clear of the scene ` +
                    `${JSON.stringify(scene)}`);
          assert.ok(box.bottom <= height, 'within the view');
        }
      });
    });
  }
}
