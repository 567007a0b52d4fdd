// What the browser edition's tests share: one headless Chromium per test program, pages opened
// from file:// with the network off, polling for states, and reading the scene's pixels.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));

/// The page under test and the test page that lacks Line2.
export const pageFile = process.env.U235_HTML ?? path.resolve(here, '../../build/web/u235.html');
export const faultPageFile =
  process.env.U235_FAULT_HTML ?? path.resolve(here, '../../build/web/u235_fault.html');
/// The desktop's reference pictures and the list of their moments.
export const picturesDir = process.env.U235_PICTURES ?? path.resolve(here, '../../docs/pictures');

/// The moments of the reference pictures, as the desktop renderer takes them: { picture,
/// afterStartMs } in order, afterStartMs null before the Start.
export async function referenceMoments() {
  return JSON.parse(await readFile(path.join(picturesDir, 'moments.json'), 'utf8'));
}

/// The designed client area in CSS pixels, and twips per CSS pixel.
export const kWidth = 994;
export const kHeight = 760;
export const kTwipsPerPixel = 15;

// The machines these run on are shared and slow: states are polled for generously.
export const kPatience = 60_000;

let browser = null;

/// Starts the program's one browser before its tests and closes it after them.
export function useBrowser() {
  before(async () => {
    browser = await chromium.launch({
      executablePath: process.env.U235_CHROMIUM ?? '/usr/bin/chromium',
    });
  });
  after(async () => {
    await browser?.close();
  });
}

/// Opens a page of the browser edition in its own context, from its file with the network off or
/// from `url`, and waits for its first painted scene (unless `scene` is false: another page).
/// With `touch`, the browser is a tablet's: a touch screen and a mobile viewport.
/// Every request the context makes is kept in `requests`, every uncaught error in `errors`, what the
/// page writes to its console in `messages` ({ type, text }). With `core`, the page's module is
/// kept as window.u235Core (see keepCore); `init` is a function that runs in the page before its
/// own script.
async function openPage({
  file = pageFile,
  url = pathToFileURL(file).href,
  width = kWidth,
  height = kHeight,
  scale = 1,
  clock = false,
  core = false,
  init = null,
  scene = true,
  locale = 'de-DE',
  touch = false,
} = {}) {
  const context = await browser.newContext({
    viewport: { width, height },
    // The browser's language, which the page follows: German unless a test says otherwise.
    locale,
    deviceScaleFactor: scale,
    hasTouch: touch,
    isMobile: touch,
    // A page from a server on this machine needs the network to reach it.
    offline: url.startsWith('file:'),
  });
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  const messages = [];
  context.on('request', (request) => requests.push(request.url()));
  context.on('weberror', (error) => errors.push(error.error().message));
  context.on('console', (message) => messages.push({ type: message.type(), text: message.text() }));
  if (core) {
    await page.addInitScript(keepCore);
  }
  if (init) {
    await page.addInitScript(init);
  }
  if (clock) {
    // Time stands still but for runFor().
    await page.clock.install({ time: 0 });
    await page.clock.pauseAt(1000);
  }
  await page.goto(url);
  if (!scene) {
    return { page, context, url, requests, errors, messages };
  }
  if (clock) {
    // With a faked clock, frames come only as it runs.
    while (!(await hasPainted(page))) {
      await page.clock.runFor(16);
    }
  } else {
    await page.waitForSelector('#scene[data-painted]', { state: 'attached', timeout: kPatience });
  }
  return { page, context, url, requests, errors, messages };
}

/// Runs `body` with `opened` and then `close(opened)`, whether `body` passed or failed; returns
/// what `body` returns.
export async function closingAfter(opened, close, body) {
  try {
    return await body(opened);
  } finally {
    await close(opened);
  }
}

/// Opens a page as openPage does (with `options`, when given), runs `body` with what openPage
/// returns and closes the page's context after it, whether `body` passed or failed. A server or
/// folder that a test sets up besides is taken down by the test's own t.after(), which runs once
/// the page is closed.
export async function withPage(...args) {
  const body = args.pop();
  return closingAfter(await openPage(...args), ({ context }) => context.close(), body);
}

// The page keeps its core to itself. A test that must read the core's clock or repaint the scene
// takes the module as the page creates it: the module's factory, createU235 (emscripten's
// MODULARIZE export, named in web/CMakeLists.txt), is a global that the page calls once, and the
// module it resolves to is kept as window.u235Core, and the core's wall time is
// performance.now() - window.u235Origin.
function keepCore() {
  let factory;
  Object.defineProperty(window, 'createU235', {
    configurable: true,
    get: () => factory,
    set: (create) => {
      factory = async (...args) => {
        const core = await create(...args);
        // The page starts the core's wall clock at 0 as it starts the core: what
        // performance.now() read then is kept as window.u235Origin.
        const start = core._u235_start;
        core._u235_start = (...startArgs) => {
          window.u235Origin = performance.now();
          start(...startArgs);
        };
        window.u235Core = core;
        return core;
      };
    },
  });
}

async function hasPainted(page) {
  return page.evaluate(() => document.getElementById('scene').hasAttribute('data-painted'));
}

/// Waits until `predicate` (run in the page) holds.
export async function waitFor(page, predicate, arg) {
  await page.waitForFunction(predicate, arg, { timeout: kPatience, polling: 20 });
}

/// The page's texts by language, as the build wrote them into it (a data URL of JSON in UTF-8).
export async function pageTexts(page) {
  return page.evaluate(() => {
    const url = document.getElementById('u235-build').textContent;
    const bytes = Uint8Array.from(atob(url.slice(url.indexOf(',') + 1)), (c) => c.charCodeAt(0));
    return JSON.parse(new TextDecoder().decode(bytes)).languages;
  });
}

/// The state the page shows: its buttons and which texts are shown (the labels' copies, what the
/// core adds for screen readers, and the status line), by id.
export async function shown(page) {
  return page.evaluate(() => {
    const button = (id) => {
      const b = document.getElementById(id);
      return { caption: b.textContent, enabled: !b.disabled };
    };
    const texts = {};
    for (const p of document.querySelectorAll('#controls > [id]:not(button)')) {
      texts[p.id] = p.hidden ? null : p.textContent;
    }
    return { command1: button('Command1'), command2: button('Command2'), texts };
  });
}

/// The colour of the scene's canvas at a point of the client area given in twips, as [r, g, b].
export async function sceneColour(page, xTwips, yTwips) {
  return page.evaluate(([x, y]) => {
    const canvas = document.getElementById('scene');
    const px = Math.floor((x / 15) * (canvas.width / 994));
    const py = Math.floor((y / 15) * (canvas.height / 760));
    const d = canvas.getContext('2d').getImageData(px, py, 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [xTwips, yTwips]);
}

/// Asserts that a colour is within 8 levels of the expected one in every channel.
export function assertColour(actual, expected, what) {
  const close = actual.every((c, i) => Math.abs(c - expected[i]) <= 8);
  assert.ok(close, `${what}: expected rgb(${expected}), got rgb(${actual})`);
}

/// Waits until the scene shows that colour (within 8 levels) at a point given in twips. A click
/// runs its handler at once, but the canvas shows the result only at the next animation frame,
/// which a busy machine may deliver late. It only evaluates in the page, so it takes a Tab of
/// browsers.mjs too.
export async function waitForColour(page, xTwips, yTwips, expected, what) {
  const deadline = Date.now() + kPatience;
  let actual = await sceneColour(page, xTwips, yTwips);
  while (!actual.every((c, i) => Math.abs(c - expected[i]) <= 8) && Date.now() < deadline) {
    await sleep(20);
    actual = await sceneColour(page, xTwips, yTwips);
  }
  assertColour(actual, expected, what);
}

/// Starts recording, every frame, the colour at each of the named points (twips) of the scene;
/// `seen()` later returns for each point the colours it showed, in order, each as
/// { colour: 'r,g,b', frame } with the number of the frame it was first seen in.
export async function recordColours(page, points) {
  await page.evaluate((named) => {
    const canvas = document.getElementById('scene');
    const context = canvas.getContext('2d');
    window.u235Seen = Object.fromEntries(Object.keys(named).map((k) => [k, []]));
    let frame = 0;
    const sample = () => {
      for (const [name, [x, y]] of Object.entries(named)) {
        const px = Math.floor((x / 15) * (canvas.width / 994));
        const py = Math.floor((y / 15) * (canvas.height / 760));
        const d = context.getImageData(px, py, 1, 1).data;
        const colour = `${d[0]},${d[1]},${d[2]}`;
        const list = window.u235Seen[name];
        if (list.length === 0 || list[list.length - 1].colour !== colour) {
          list.push({ colour, frame });
        }
      }
      ++frame;
      requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
  }, points);
  return {
    seen: () => page.evaluate(() => window.u235Seen),
  };
}

/// Starts recording, every frame, where on its row (y 5190 twips) the slow neutron is shown left
/// of the nucleus; `places()` later returns the distinct x (CSS pixels) of its left edge, in order.
export async function recordNeutron(page) {
  await page.evaluate(() => {
    const canvas = document.getElementById('scene');
    const context = canvas.getContext('2d');
    window.u235Neutron = [];
    const sample = () => {
      const k = canvas.width / 994;
      const row = context.getImageData(0, Math.floor((5190 / 15) * k), Math.floor(300 * k), 1).data;
      for (let x = 0; x < row.length / 4; ++x) {
        if (row[4 * x] < 64 && row[4 * x + 1] < 64 && row[4 * x + 2] < 64) {
          const place = Math.round(x / k);
          if (window.u235Neutron[window.u235Neutron.length - 1] !== place) {
            window.u235Neutron.push(place);
          }
          break;
        }
      }
      requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
  });
  return { places: () => page.evaluate(() => window.u235Neutron) };
}

/// The accessibility tree as Chromium gives it to screen readers: the nodes it does not ignore,
/// with their roles, names, live-region properties and parents.
export async function accessibleNodes(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const property = (n, name) => n.properties?.find((p) => p.name === name)?.value.value;
  return nodes
    .filter((n) => !n.ignored)
    .map((n) => ({
      role: n.role?.value,
      name: n.name?.value ?? '',
      disabled: property(n, 'disabled') === true,
      focused: property(n, 'focused') === true,
      // The live region a node lies in, from its own properties or its nearest ancestor's.
      live: (() => {
        for (let m = n; m; m = byId.get(m.parentId)) {
          const live = property(m, 'live');
          if (live) {
            return live;
          }
        }
        return undefined;
      })(),
    }));
}

/// Evaluates `fn` with `arg` in a blank page of the browser context, which is closed after.
export async function inBlankPage(context, fn, arg) {
  return closingAfter(await context.newPage(), (page) => page.close(),
                      (page) => page.evaluate(fn, arg));
}

/// Compares two PNG pictures of the same size tile by tile, in a blank page of the same browser.
/// For each `tile` x `tile` square, in rows from the top left, `exact` counts the pixels that
/// differ from the same pixel of the other picture by more than `threshold` in a channel, and
/// `nearby` those (of either picture) that differ so from every pixel within one pixel of the same
/// place in the other: an edge drawn a pixel aside counts in `exact` but not in `nearby`, a thing
/// that is missing or far off in colour counts in both. `mean` is how far apart the tile's mean
/// colours are, in levels of the channel where they are furthest apart: a colour a little off
/// shows there. Pictures of different sizes give { sizes }.
export async function tileDifferences(context, pngA, pngB, { tile = 16, threshold = 64 } = {}) {
  return inBlankPage(context, async ([a, b, size, limit]) => {
    const pixels = async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const c = canvas.getContext('2d');
      c.drawImage(image, 0, 0);
      return { width: image.width, height: image.height,
               data: c.getImageData(0, 0, image.width, image.height).data };
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.width !== q.width || p.height !== q.height) {
      return { sizes: [[p.width, p.height], [q.width, q.height]] };
    }
    const { width, height } = p;
    const columns = Math.ceil(width / size);
    const rows = Math.ceil(height / size);
    const exact = new Array(columns * rows).fill(0);
    const nearby = new Array(columns * rows).fill(0);
    // Per tile, its pixels, and per channel the sum of the first picture's levels less the
    // second's.
    const covered = new Array(columns * rows).fill(0);
    const sums = new Array(3 * columns * rows).fill(0);
    const far = (d, i, e, j) => Math.abs(d[i] - e[j]) > limit ||
        Math.abs(d[i + 1] - e[j + 1]) > limit || Math.abs(d[i + 2] - e[j + 2]) > limit;
    const farFromAll = (d, e, x, y) => {
      for (let v = Math.max(0, y - 1); v <= Math.min(height - 1, y + 1); ++v) {
        for (let u = Math.max(0, x - 1); u <= Math.min(width - 1, x + 1); ++u) {
          if (!far(d, 4 * (y * width + x), e, 4 * (v * width + u))) {
            return false;
          }
        }
      }
      return true;
    };
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = 4 * (y * width + x);
        const t = Math.floor(y / size) * columns + Math.floor(x / size);
        ++covered[t];
        for (let c = 0; c < 3; ++c) {
          sums[3 * t + c] += p.data[i + c] - q.data[i + c];
        }
        if (!far(p.data, i, q.data, i)) {
          continue;
        }
        ++exact[t];
        nearby[t] += farFromAll(p.data, q.data, x, y) + farFromAll(q.data, p.data, x, y);
      }
    }
    const mean = covered.map((n, t) =>
      Math.max(...[0, 1, 2].map((c) => Math.abs(sums[3 * t + c]) / n)));
    return { columns, rows, exact, nearby, mean };
  }, [pngA.toString('base64'), pngB.toString('base64'), tile, threshold]);
}

/// The colour at a point of the page as the screen shows it (CSS pixels), as [r, g, b].
export async function screenColour(page, x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 }, scale: 'css' });
  return inBlankPage(page.context(), async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = 1;
    canvas.height = 1;
    const c = canvas.getContext('2d');
    c.drawImage(image, 0, 0, 1, 1);
    const d = c.getImageData(0, 0, 1, 1).data;
    return [d[0], d[1], d[2]];
  }, png.toString('base64'));
}
