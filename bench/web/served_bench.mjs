// The served edition on slow devices: the folder site/ from a web server on this machine (in a
// subfolder, as a school's server has it), opened in Debian's headless Chromium with its CPU
// slowed down 1, 4 and 6 times. Each round starts from a new browser context (no cache, no
// service worker, nothing stored) and loads the page three times: the first visit, whose service
// worker installs and keeps the folder; the next visit online, which the worker answers from the
// network; and one more with the server stopped, which the worker answers from what it kept. For
// each, the time from the start of loading to the first painted scene (the page's
// `u235-first-paint` mark).
//
//   node bench/web/served_bench.mjs [--runs N] [--rates 1,4,6] [SITE-FOLDER]
//        (bench/web/measure_web.sh builds the folder and installs Playwright; --served runs this)
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';

import { inTurns, launchChromium, median, spread, throttledOptions } from './figures.mjs';

const { runs, rates, target: siteFolder } = throttledOptions('build/web/site');

const kPlace = '/schule/physik/';
const kTypes = { '.html': 'text/html; charset=utf-8', '.json': 'application/json',
                 '.js': 'text/javascript', '.png': 'image/png' };

// The folder's files, read once, so that the server's own disk reads stay out of the figures.
const files = new Map();
for (const name of ['index.html', 'manifest.json', 'service_worker.js',
                    'icon_180.png', 'icon_192.png', 'icon_512.png']) {
  files.set(name, await readFile(path.join(siteFolder, name)));
}
const server = createServer((request, response) => {
  const { pathname } = new URL(request.url, 'http://localhost');
  const body = pathname.startsWith(kPlace) && files.get(pathname.slice(kPlace.length) || 'index.html');
  if (body) {
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(pathname) || '.html'] });
    response.end(body);
  } else {
    response.writeHead(404, { 'Content-Type': 'text/plain' });
    response.end('not found');
  }
});
const listen = () => new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
// A tablet without network reaches no server at all; Chromium's own offline mode holds for the
// page but not for its service worker.
const stop = () => new Promise((resolve) => {
  server.close(resolve);
  server.closeAllConnections();
});

// One load in a new tab of `context`, the CPU slowed down `rate` times: the time to the first
// painted scene.
async function load(context, url, rate) {
  const page = await context.newPage();
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(url);
    await page.waitForSelector('#scene[data-painted]', { state: 'attached', timeout: 120_000 });
    const firstPaint = await page.evaluate(
      () => performance.getEntriesByName('u235-first-paint')[0]?.startTime);
    // The page registers its worker after its load; the next visit is the worker's once it has
    // kept the folder and serves.
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration?.active?.state === 'activated' && !registration.installing &&
        !registration.waiting;
    }, null, { timeout: 120_000, polling: 100 });
    return { firstPaint, controlled };
  } finally {
    await page.close();
  }
}

// One round at `rate`: the first visit, the next online, the next with the server stopped.
async function round(browser, rate) {
  await listen();
  const url = `http://127.0.0.1:${server.address().port}${kPlace}`;
  const context = await browser.newContext({ viewport: { width: 994, height: 760 } });
  try {
    const first = await load(context, url, rate);
    const again = await load(context, url, rate);
    await stop();
    await context.setOffline(true);
    const offline = await load(context, url, rate);
    if (first.controlled || !again.controlled || !offline.controlled) {
      throw new Error('the service worker served the first visit, or not the later ones');
    }
    return { first: first.firstPaint, again: again.firstPaint, offline: offline.firstPaint };
  } finally {
    await context.close();
    if (server.listening) {
      await stop();
    }
  }
}

const browser = await launchChromium();
try {
  const results = await inTurns(runs, rates, (rate) => round(browser, rate));

  console.log(`| Loading to the first painted scene (median of ${runs} rounds, range) | ` +
              `${rates.map((r) => `CPU ${r}x slower`).join(' | ')} |`);
  console.log(`|---|${rates.map(() => '---').join('|')}|`);
  const row = (name, key) => console.log(`| ${name} | ${rates.map((r) => {
    const t = results.get(r).map((x) => x[key]);
    return `${median(t).toFixed(0)} ms (${spread(t)})`;
  }).join(' | ')} |`);
  row('First visit (from the server)', 'first');
  row('Next visit, online (the worker, from the server)', 'again');
  row('Next visit, server stopped (the worker, from what it kept)', 'offline');
} finally {
  await browser.close();
}
