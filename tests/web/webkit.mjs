// Debian's WebKitGTK, the engine of every browser on an iPad, driven over classic W3C WebDriver:
// its WebKitWebDriver starts MiniBrowser in an X server of our own (Xvfb), and this small client
// speaks to the driver over HTTP on this machine. Nothing else is needed of npm for it.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createServer } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';

const kDriver = process.env.U235_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
const kBrowser = process.env.U235_MINIBROWSER ??
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// Starting MiniBrowser takes seconds on a busy machine.
const kStartPatience = 120_000;

// WebDriver's codes for the keys the tests press, by Playwright's names for them.
const kKeys = {
  Space: ' ', Tab: '\uE004', Enter: '\uE007', ArrowRight: '\uE014', PageDown: '\uE00F',
};

// A port free right now on this machine, for the driver to listen on.
async function freePort() {
  const server = createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  await once(server, 'close');
  return port;
}

// Starts Xvfb on a display number it picks itself; returns the process and the display's name.
async function startXvfb() {
  const options = ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-dpi', '96',
                   '-nolisten', 'tcp', '-noreset'];
  const xvfb = spawn(process.env.U235_XVFB ?? 'Xvfb', options,
                     { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
  const [number] = await Promise.race([
    once(xvfb.stdio[3], 'data'),
    once(xvfb, 'exit').then(() => {
      throw new Error('Xvfb did not start (is the Debian package xvfb installed?)');
    }),
  ]);
  return { xvfb, display: `:${String(number).trim()}` };
}

/// One WebDriver session of WebKitWebDriver: a MiniBrowser and its windows, its commands by
/// HTTP. Commands go to the window switched to last.
export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
    this.window = null;
    this.home = null;
  }

  static async create(base) {
    const options = { binary: kBrowser, args: ['--automation'] };
    const { sessionId } = await command(base, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': options } },
    });
    const session = new Session(base, sessionId);
    // The first window stays open for the session's life: new windows are opened from it.
    session.home = await session.send('GET', '/window');
    session.window = session.home;
    return session;
  }

  send(method, path, body) {
    return command(this.base, method, `/session/${this.id}${path}`, body);
  }

  /// Runs `fn(arg)` in the page (or the frame switched to) and returns what it returns,
  /// awaited if it is a promise.
  evaluate(fn, arg) {
    return this.send('POST', '/execute/sync', {
      script: `return (${fn}).apply(null, arguments);`,
      args: arg === undefined ? [] : [arg],
    });
  }

  async find(selector) {
    const found = await this.send('POST', '/element', { using: 'css selector', value: selector });
    return Object.values(found)[0];
  }

  async click(selector) {
    await this.send('POST', `/element/${await this.find(selector)}/click`, {});
  }

  /// A click of the mouse at a point of the viewport, in CSS pixels.
  async clickAt(x, y) {
    await this.send('POST', '/actions', {
      actions: [{
        type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y) },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
        ],
      }],
    });
  }

  /// A finger's tap on the middle of the element: a touch pointer put down and lifted.
  async tap(selector) {
    const element = await this.find(selector);
    await this.send('POST', '/actions', {
      actions: [{
        type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
        actions: [
          { type: 'pointerMove', origin: { 'element-6066-11e4-a52e-4f735466cecf': element },
            x: 0, y: 0 },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
        ],
      }],
    });
  }

  async press(key) {
    const value = kKeys[key] ?? key;
    await this.send('POST', '/actions', {
      actions: [{
        type: 'key', id: 'keyboard',
        actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }],
      }],
    });
  }

  /// Gives the window a viewport of `width` x `height` CSS pixels: the window's own frame is
  /// what its outer size has beyond the viewport.
  async setViewport(width, height) {
    for (let attempt = 0; attempt < 3; ++attempt) {
      const inner = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
      if (inner[0] === width && inner[1] === height) {
        return;
      }
      const outer = await this.send('GET', '/window/rect');
      await this.send('POST', '/window/rect', {
        x: 0, y: 0,
        width: width + outer.width - inner[0],
        height: height + outer.height - inner[1],
      });
    }
    throw new Error(`the window never got a viewport of ${width} x ${height}`);
  }

  /// Opens a window of its own and switches to it; returns its handle.
  async newWindow() {
    const { handle } = await this.send('POST', '/window/new', { type: 'window' });
    await this.switchTo(handle);
    return handle;
  }

  async switchTo(handle) {
    if (this.window !== handle) {
      await this.send('POST', '/window', { handle });
      this.window = handle;
    }
  }

  async closeWindow(handle) {
    await this.switchTo(handle);
    await this.send('DELETE', '/window');
    this.window = null;
    await this.switchTo(this.home);
  }

  async close() {
    await this.send('DELETE', '');
  }
}

async function command(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await response.json();
  if (!response.ok) {
    throw new Error(`${method} ${path}: ${value?.error}: ${value?.message}`);
  }
  return value;
}

/// Starts Xvfb, WebKitWebDriver on it and a session of MiniBrowser; returns { session, close() }.
export async function launchWebKit() {
  const { xvfb, display } = await startXvfb();
  const port = await freePort();
  const driver = spawn(kDriver, [`--port=${port}`], {
    // A German browser (WebKitGTK takes its languages from LANGUAGE): the page speaks its
    // browser's language.
    env: { ...process.env, DISPLAY: display, LANGUAGE: 'de' },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const stop = async (child) => {
    if (child.exitCode === null && child.signalCode === null) {
      child.kill();
      await once(child, 'exit');
    }
  };
  const base = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + kStartPatience;
  for (;;) {
    const ready = await command(base, 'GET', '/status').then((s) => s.ready, () => false);
    if (ready) {
      break;
    }
    if (Date.now() > deadline || driver.exitCode !== null) {
      await stop(driver);
      await stop(xvfb);
      throw new Error(`WebKitWebDriver did not start (${kDriver})`);
    }
    await sleep(100);
  }
  try {
    const session = await Session.create(base);
    return {
      session,
      async close() {
        await session.close().catch(() => {});
        await stop(driver);
        await stop(xvfb);
      },
    };
  } catch (error) {
    await stop(driver);
    await stop(xvfb);
    throw error;
  }
}
