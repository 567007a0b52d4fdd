// The served edition, the folder site/ that a school puts on its web server for tablets: after one
// visit the page runs without network; a new version put in the folder's place is the page shown
// at the next load, and what is kept without network from then on; Chromium finds nothing missing
// to install it; and where no service worker may run (the page opened as a file, a server that
// forbids workers, a sandboxed frame) the page runs all the same, while the single file on a
// server registers none.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { kPatience, pageFile, shown, useBrowser, waitFor, withPage } from './support.mjs';

useBrowser();

const here = path.dirname(fileURLToPath(import.meta.url));
const siteFolder = process.env.U235_SITE ?? path.resolve(here, '../../build/web/site');
const sourceDir = process.env.U235_SOURCE ?? path.resolve(here, '../..');

// Where on the server the folder lies: deep in a school's tree, not at its root.
const kPlace = '/schule/physik/kernspaltung/';

const kTypes = { '.html': 'text/html; charset=utf-8', '.json': 'application/json',
                 '.js': 'text/javascript', '.png': 'image/png' };

// A plain web server on this machine, serving a copy of the folder (and the single file beside
// it) at kPlace, a folder's address by its index.html; `headers` go with every answer.
async function serveSite({ headers = {} } = {}) {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'u235-site-'));
  await cp(siteFolder, folder, { recursive: true });
  const server = createServer(async (request, response) => {
    const { pathname } = new URL(request.url, 'http://localhost');
    const name = pathname === kPlace ? 'index.html' : pathname.slice(kPlace.length);
    try {
      if (!pathname.startsWith(kPlace) || name.includes('/')) {
        throw new Error('not in the folder');
      }
      const body = await readFile(name === 'u235.html' ? pageFile : path.join(folder, name));
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(name)], ...headers });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  const listen = (port) => new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const stop = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  await listen(0);
  const { port } = server.address();
  const base = `http://127.0.0.1:${port}${kPlace}`;
  return {
    folder, base, url: `${base}index.html`,
    // Chromium's offline mode holds for the page but not for its service worker, nor for the
    // browser's look for a new worker: a tablet without network reaches no server at all.
    offline: async (context, off) => {
      await context.setOffline(off);
      await (off ? stop() : listen(port));
    },
    close: async () => {
      if (server.listening) {
        await stop();
      }
      await rm(folder, { recursive: true });
    },
  };
}

// serveSite() for the test `t`, which takes the server down after it.
async function servedForTest(t, settings) {
  const site = await serveSite(settings);
  t.after(site.close);
  return site;
}

// A new version in the folder's place, as a rebuilt page would be: the page with a mark of its
// own (read by shownVersion), and the service worker the build writes for the folder as it is now.
const kRoot = '<html lang="de">';
async function replaceWithNewVersion(folder) {
  const page = path.join(folder, 'index.html');
  const html = await readFile(page, 'ascii');
  assert.ok(html.includes(kRoot));
  await writeFile(page, html.replace(kRoot, '<html lang="de" data-version="neu">'));
  await promisify(execFile)('python3', [path.join(sourceDir, 'web/served.py'),
                                        '--refresh', folder,
                                        '--worker', path.join(sourceDir, 'web/service_worker.js')]);
  const worker = await readFile(path.join(folder, 'service_worker.js'), 'utf8');
  return worker.match(/"version": "(\w+)"/)[1];
}

const shownVersion = (page) =>
  page.evaluate(() => document.documentElement.dataset.version ?? 'alt');
const painted = () => document.getElementById('scene')?.hasAttribute('data-painted');

// Start, and the closing scene of a whole run: the labels of phase 3.
async function wholeRun(target) {
  await target.click('#Command1');
  await waitFor(target, () => !document.getElementById('Label12').hidden);
  assert.equal((await shown(target)).texts.Label7, 'Kr');
}

// The names of the caches the page's origin holds, once the worker of `version` is the one that
// serves and none other is on its way (the browser looks for a new worker in the background after
// a page has loaded).
async function cachesOnceActive(page, version) {
  const deadline = Date.now() + kPatience;
  for (;;) {
    const keys = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const settled = registration && !registration.installing && !registration.waiting &&
        registration.active?.state === 'activated';
      return settled ? caches.keys() : [];
    });
    if (keys.some((k) => k.endsWith(` ${version}`))) {
      return keys;
    }
    assert.ok(Date.now() < deadline, `no worker of version ${version} serves: ${keys}`);
    await sleep(50);
  }
}

test('one visit keeps the page for use without network; a new version in the folder is shown ' +
     'at the next load and kept from then on', async (t) => {
  const site = await servedForTest(t);
  await withPage({ url: site.url }, async ({ page, context, errors }) => {
    const worker = await readFile(path.join(site.folder, 'service_worker.js'), 'utf8');
    const first = worker.match(/"version": "(\w+)"/)[1];
    assert.equal((await cachesOnceActive(page, first)).length, 1);

    await site.offline(context, true);
    await page.reload();
    await waitFor(page, painted);
    await wholeRun(page);
    // Both languages are kept: the address's ?lang= needs nothing more from the network.
    await page.goto(`${site.url}?lang=en`);
    await waitFor(page, painted);
    assert.equal(await page.title(), 'The Basics of Nuclear Fission');
    assert.equal((await shown(page)).command2.caption, 'Quit');
    await page.goto(site.url);
    await waitFor(page, painted);

    const next = await replaceWithNewVersion(site.folder);
    assert.notEqual(next, first, 'a new version has a new worker');
    await site.offline(context, false);
    await page.reload();
    await waitFor(page, painted);
    assert.equal(await shownVersion(page), 'neu', 'the first load online shows the new version');

    // The browser takes the new worker at that load; it keeps the new version alone.
    const kept = await cachesOnceActive(page, next);
    assert.equal(kept.length, 1, `the old version is dropped: ${kept}`);
    await site.offline(context, true);
    await page.reload();
    await waitFor(page, painted);
    assert.equal(await shownVersion(page), 'neu', 'without network, the new version');
    await wholeRun(page);
    assert.deepEqual(errors, []);
  });
});

test('a folder replaced file by file is kept as its new version only once it is whole',
     async (t) => {
  const site = await servedForTest(t);
  await withPage({ url: site.url }, async ({ page }) => {
    // The worker the browser installs now, whether it became the one that serves or was dropped.
    const installed = () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      const worker = registration.installing;
      if (worker) {
        await new Promise((resolve) => worker.addEventListener('statechange', () => {
          if (['activated', 'redundant'].includes(worker.state)) {
            resolve();
          }
        }));
      }
      return (await caches.keys()).map((k) => k.split(' ').pop());
    });
    const worker = await readFile(path.join(site.folder, 'service_worker.js'), 'utf8');
    const first = worker.match(/"version": "(\w+)"/)[1];
    await cachesOnceActive(page, first);
    // The new worker is on the server, the new page not yet.
    const page1 = path.join(site.folder, 'index.html');
    const old = await readFile(page1);
    const next = await replaceWithNewVersion(site.folder);
    const fresh = await readFile(page1);
    await writeFile(page1, old);
    assert.deepEqual(await installed(), [first], 'the old version stays kept');
    await writeFile(page1, fresh);
    assert.deepEqual(await installed(), [next], 'the whole new version is kept');
  });
});

test('Chromium finds nothing missing to install the page, and its icons load', async () => {
  const site = await serveSite();
  // Chromium installs nothing from a private window, which every new context of a browser is: a
  // profile of its own.
  const profile = await mkdtemp(path.join(os.tmpdir(), 'u235-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.U235_CHROMIUM ?? '/usr/bin/chromium',
    locale: 'de-DE',
  });
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const page = context.pages()[0] ?? await context.newPage();
  try {
    await page.goto(site.base);
    await waitFor(page, painted);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, errors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, await page.title());
    assert.ok(manifest.short_name.length > 0 && manifest.short_name.length <= 12,
              `a short name fits under an icon: ${manifest.short_name}`);
    assert.equal(manifest.lang, 'de');
    assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
    assert.equal(new URL(manifest.scope, url).href, site.base, 'the scope is the folder');
    assert.equal(new URL(manifest.start_url, url).href, site.url);

    // The folder needs nothing from anywhere else.
    const outside = requests.filter((r) => !r.startsWith(site.base) && !r.startsWith('data:'));
    assert.deepEqual(outside, []);

    // Every icon loads as a PNG of the size it is named with; Safari's stands on an opaque ground,
    // since it shows a transparent one black.
    const touch = await page.getAttribute('link[rel="apple-touch-icon"]', 'href');
    const icons = [
      ...manifest.icons.map((i) => ({ src: new URL(i.src, url).href, sizes: i.sizes })),
      { src: new URL(touch, site.base).href, sizes: '180x180', opaque: true },
    ];
    assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
    for (const icon of icons) {
      const seen = await page.evaluate(async (src) => {
        const response = await fetch(src);
        const bitmap = await createImageBitmap(await response.blob());
        const drawn = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        drawn.drawImage(bitmap, 0, 0);
        return { type: response.headers.get('content-type'),
                 sizes: `${bitmap.width}x${bitmap.height}`,
                 cornerAlpha: drawn.getImageData(0, 0, 1, 1).data[3] };
      }, icon.src);
      assert.equal(seen.type, 'image/png', icon.src);
      assert.equal(seen.sizes, icon.sizes, icon.src);
      if (icon.opaque) {
        assert.equal(seen.cornerAlpha, 255, `${icon.src} is opaque`);
      }
    }
  } finally {
    await context.close();
    await site.close();
    await rm(profile, { recursive: true });
  }
});

// A host page of a learning platform that shows the page in a sandboxed frame, which gives the
// page an origin of its own where no service worker can be registered.
const kSandboxHost = `<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><title>Kurs Physik</title></head>
<body><iframe src="index.html" sandbox="allow-scripts" width="994" height="760"
              title="Animation"></iframe></body></html>`;

// Where the served page finds no worker, or the page is the single file: how it is opened (the
// options for withPage), where it runs (the page, or the frame it is in), and whether it may log
// that it is not kept.
const inThePage = async ({ page }) => page;
const kWithoutWorker = [
  {
    name: 'the served page opened as a file registers nothing',
    options: async () => ({ file: path.join(siteFolder, 'index.html') }),
    target: inThePage,
    warns: false,
  },
  {
    name: 'the single file on a server registers nothing',
    options: async (t) => ({ url: `${(await servedForTest(t)).base}u235.html` }),
    target: inThePage,
    warns: false,
  },
  {
    name: 'the served page on a server that forbids workers runs without one',
    options: async (t) => ({
      url: (await servedForTest(t, {
        headers: { 'Content-Security-Policy': "worker-src 'none'" },
      })).url,
    }),
    target: inThePage,
    warns: true,
  },
  {
    name: 'the served page in a sandboxed frame runs without a worker',
    options: async (t) => {
      const site = await servedForTest(t);
      await writeFile(path.join(site.folder, 'host.html'), kSandboxHost);
      return { url: `${site.base}host.html`, scene: false };
    },
    target: async ({ page }) => {
      const frame = page.frameLocator('iframe');
      await frame.locator('#scene[data-painted]').waitFor({ state: 'attached' });
      return page.frames()[1];
    },
    warns: true,
  },
];

for (const { name, options, target: where, warns } of kWithoutWorker) {
  test(name, async (t) => {
    await withPage(await options(t), async (opened) => {
      const { page, errors, messages } = opened;
      const target = await where(opened);
      await waitFor(target, painted);
      await target.click('#Command1');
      await waitFor(target, () => document.getElementById('Label2').textContent === '236');
      assert.deepEqual(errors, []);
      const origin = await page.evaluate(() => location.protocol);
      if (origin === 'http:') {
        assert.deepEqual(await page.evaluate(async () =>
          (await navigator.serviceWorker.getRegistrations()).length), 0);
      }
      const notKept = messages.filter((m) => m.text.includes('not kept'));
      assert.equal(notKept.length, warns ? 1 : 0, JSON.stringify(messages));
    });
  });
}
