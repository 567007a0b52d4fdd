// The page in the engines a school is likely to have: Debian's Chromium, driven by Playwright,
// Debian's Firefox ESR, driven by puppeteer-core over WebDriver BiDi (Playwright's own Firefox
// and WebKit are patched builds of their own that cannot be had here), and Debian's WebKitGTK,
// the engine of the iPad's browsers, over classic WebDriver (webkit.mjs). All stand behind one
// small Tab, so that a test that must hold in every browser is written once and run in each. The helpers of
// support.mjs that only evaluate in the page (shown, sceneColour, waitFor, recordNeutron) take a
// Tab as they take a Playwright page.
import { after, before } from 'node:test';

import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

import { closingAfter, kHeight, kPatience, kWidth } from './support.mjs';
import { launchWebKit } from './webkit.mjs';

// Polls `predicate` (run in the page or frame) until it holds.
async function poll(evaluate, predicate, arg) {
  const deadline = Date.now() + kPatience;
  for (;;) {
    const value = await evaluate(predicate, arg);
    if (value) {
      return value;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${predicate}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// What a test does with a page, the same in either engine. Keys are named as Playwright names
// them ('Space', 'Tab', 'Enter', 'ArrowRight', 'p').
class Tab {
  constructor(page, { keyName = (key) => key, close }) {
    this.page = page;
    this.keyName = keyName;
    this.close = close;
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  waitFor(predicate, arg) {
    return poll((f, a) => this.evaluate(f, a), predicate, arg);
  }

  /// The page's first frame (an iframe's document), to evaluate in and wait for. The frame is
  /// looked up at each call: an engine may replace its object as the iframe navigates.
  frame() {
    const evaluate = (f, a) => this.page.mainFrame().childFrames()[0].evaluate(f, a);
    return { evaluate, waitFor: (predicate, arg) => poll(evaluate, predicate, arg) };
  }

  click(selector) {
    return this.page.click(selector);
  }

  /// A click at a point of the viewport, in CSS pixels, on whatever is there.
  clickAt(x, y) {
    return this.page.mouse.click(x, y);
  }

  press(key) {
    return this.page.keyboard.press(this.keyName(key));
  }

  /// The page's vertical scroll, and the element that has the focus (its id, or its tag).
  focusAndScroll() {
    return this.evaluate(() => ({
      scrollY: window.scrollY,
      focus: document.activeElement?.id || document.activeElement?.tagName || '',
    }));
  }
}

// A window of WebKit's one WebDriver session: each command goes to this window. Its `page` is
// the session. It has no frame(): WebKit's driver focuses a frame when it switches into it, and
// frames from file:// are closed to the page around them, so what a frame does by itself cannot
// be watched from here.
class WebKitTab extends Tab {
  constructor(session, handle) {
    super(session, { close: () => session.closeWindow(handle) });
    this.handle = handle;
  }

  // Runs the session's `command` in this tab's window.
  async inWindow(command, ...args) {
    await this.page.switchTo(this.handle);
    return this.page[command](...args);
  }

  evaluate(fn, arg) {
    return this.inWindow('evaluate', fn, arg);
  }

  click(selector) {
    return this.inWindow('click', selector);
  }

  clickAt(x, y) {
    return this.inWindow('clickAt', x, y);
  }

  /// A finger's tap on the element.
  tap(selector) {
    return this.inWindow('tap', selector);
  }

  press(key) {
    return this.inWindow('press', key);
  }
}

export const engines = {
  chromium: {
    name: 'Chromium',
    async launch() {
      return chromium.launch({ executablePath: process.env.U235_CHROMIUM ?? '/usr/bin/chromium' });
    },
    async open(browser, url, { width, height }) {
      // A German browser: the page speaks the browser's language.
      const context = await browser.newContext({ viewport: { width, height }, locale: 'de-DE' });
      const page = await context.newPage();
      await page.goto(url);
      return new Tab(page, { close: () => context.close() });
    },
  },
  firefox: {
    name: 'Firefox',
    async launch() {
      return puppeteer.launch({
        browser: 'firefox',
        executablePath: process.env.U235_FIREFOX ?? '/usr/bin/firefox-esr',
        headless: true,
        // A German browser: the page speaks the browser's language.
        extraPrefsFirefox: { 'intl.accept_languages': 'de-DE, de' },
      });
    },
    async open(browser, url, { width, height }) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width, height });
      await page.goto(url);
      // WebDriver BiDi knows Space by its character only.
      return new Tab(page, {
        keyName: (key) => (key === 'Space' ? ' ' : key),
        close: () => context.close(),
      });
    },
  },
  webkit: {
    name: 'WebKit',
    launch: launchWebKit,
    async open(webkit, url, { width, height }) {
      const { session } = webkit;
      const handle = await session.newWindow();
      await session.setViewport(width, height);
      await session.send('POST', '/url', { url });
      return new WebKitTab(session, handle);
    },
  },
};

/// Starts one browser of each engine the program names before its tests, and closes them after.
/// Returns withTab(engine, url, [options,] body): runs `body` with a Tab on `url` in a context of
/// its own, at the designed size unless told otherwise, and closes the tab after it, whether
/// `body` passed or failed.
export function useEngines(...used) {
  const browsers = new Map();
  before(async () => {
    for (const engine of used) {
      browsers.set(engine, await engine.launch());
    }
  });
  after(async () => {
    for (const browser of browsers.values()) {
      await browser.close();
    }
  });
  return async (engine, url, ...rest) => {
    const body = rest.pop();
    const { width = kWidth, height = kHeight } = rest[0] ?? {};
    const tab = await engine.open(browsers.get(engine), url, { width, height });
    return closingAfter(tab, () => tab.close(), body);
  };
}

/// Waits until the page in `tab` has painted its first scene.
export function waitForScene(tab) {
  return tab.waitFor(() => document.getElementById('scene')?.hasAttribute('data-painted'));
}
