// The browser edition on slow devices: Debian's headless Chromium with its CPU slowed down 1, 4
// and 6 times (what a cheap tablet has), and for each the time from the start of loading to the
// first painted scene, the three phases of a run as the screen shows them against the times the
// core's timers give them, and the longest gaps between frames while something moves (the glide
// and the flight). Where the time of the longest gaps goes is shown frame by frame: the core's
// step (advance_to), the painting (paint: the core's drawing steps and the canvas's calls), and
// the rest of the gap, which the browser spends outside the page's frame callback (style,
// layout, rasterising, compositing, and waiting for its next frame).
//
//   node bench/web/slow_bench.mjs [--runs N] [--rates 1,4,6] [PAGE.html]
//        (bench/web/measure_web.sh builds the page and installs Playwright; --slow runs this)
import { pathToFileURL } from 'node:url';

import { inTurns, launchChromium, median, spread, throttledOptions } from './figures.mjs';

const { runs, rates, target } = throttledOptions('build/web/u235.html');
const url = pathToFileURL(target).href;

// Runs before the page's script: takes the core as the page creates it (createU235, the module's
// factory) and times each of the page's frames: when it began, how long the core's step and the
// painting took, and which phase the screen shows after it. The page itself is not changed.
function timeFrames() {
  window.benchFrames = [];
  let factory;
  const phaseShown = () => {
    if (!document.getElementById('Label12')?.hidden) {
      return 'closing';
    }
    // The burst turns the page around the scene the window's colour, magenta, until phase 3's
    // first tick.
    if (document.body.style.background.replace(/\s/g, '') === 'rgb(255,0,255)') {
      return 'burst';
    }
    if (document.getElementById('Label2')?.textContent === '236') {
      return 'capture';
    }
    return 'before';
  };
  Object.defineProperty(window, 'createU235', {
    configurable: true,
    get: () => factory,
    set: (create) => {
      factory = async (...a) => {
        const core = await create(...a);
        // emscripten's export replaces itself by the WebAssembly function at its first call: the
        // wrapper stays, and takes the replacement as what it calls.
        const wrap = (name, make) => {
          let inner = core[name];
          const wrapped = make((...b) => inner(...b));
          Object.defineProperty(core, name, {
            configurable: true,
            get: () => wrapped,
            set: (replacement) => {
              inner = replacement;
            },
          });
        };
        let frame = null;
        // The core's wall clock reads 0 as the page starts it; the page asks it, after each
        // frame, when its next tick falls due.
        let origin = 0;
        let due = -1;
        wrap('_u235_start', (start) => () => {
          origin = performance.now();
          start();
        });
        wrap('_u235_wake_at', (wakeAt) => () => {
          due = wakeAt();
          return due;
        });
        // What a frame showed is read from the page's copies of the texts, which the page brings
        // up to date after the frame: at the next frame, or once the run has ended.
        let last = null;
        window.benchSettle = () => {
          if (last && !last.phase) {
            last.phase = phaseShown();
          }
        };
        wrap('_u235_advance_to', (advance) => (t) => {
          window.benchSettle();
          const begin = performance.now();
          // How long after its tick fell due this frame came (negative: a frame asked for ahead
          // of the tick).
          const late = due < 0 ? null : begin - (origin + due);
          advance(t);
          frame = { begin, late, advance: performance.now() - begin, paint: 0, phase: null };
          last = frame;
          window.benchFrames.push(frame);
        });
        wrap('_u235_paint', (paint) => () => {
          const begin = performance.now();
          paint();
          if (frame) {
            frame.paint = performance.now() - begin;
            frame = null;
          }
        });
        return core;
      };
    },
  });
}

// Where each phase begins on the screen, from the frames: the click, and the first frame that
// shows the capture, the burst and the closing scene.
function phasesOf(frames, clickedAt) {
  const first = (phase) => frames.find((f) => f.begin > clickedAt && f.phase === phase)?.begin;
  const capture = first('capture');
  const burst = first('burst');
  const closing = first('closing');
  const between = (from, to) => frames.filter((f) => f.begin > from && f.begin <= to);
  return {
    times: [capture - clickedAt, burst - capture, closing - burst],
    // Something moves from the click to the capture (the glide, a tick at every frame) and from
    // the burst to the closing scene (the flight, a tick every 150 ms, with the page asleep in
    // between).
    glide: between(clickedAt, capture),
    flight: between(burst, closing),
  };
}

// One run at `rate`: the load to the first painted scene, the phases, and each frame.
async function measure(browser, rate, { fakeClock = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 994, height: 760 }, offline: true });
  try {
    await context.addInitScript(timeFrames);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    if (fakeClock) {
      await page.clock.install({ time: 0 });
      await page.clock.pauseAt(1000);
    }
    await page.goto(url);
    if (fakeClock) {
      while (!(await page.evaluate(() => document.getElementById('scene')
        .hasAttribute('data-painted')))) {
        await page.clock.runFor(16);
      }
    } else {
      await page.waitForSelector('#scene[data-painted]', { state: 'attached', timeout: 120_000 });
      await page.waitForTimeout(1000);
    }
    // The fake clock keeps no marks.
    const firstPaint = await page.evaluate(
      () => performance.getEntriesByName('u235-first-paint')[0]?.startTime);
    const clickedAt = await page.evaluate(() => {
      const at = performance.now();
      document.getElementById('Command1').click();
      return at;
    });
    if (fakeClock) {
      await page.clock.runFor(12_000);
    } else {
      await page.waitForFunction(() => !document.getElementById('Label12').hidden, null,
                                 { timeout: 120_000, polling: 100 });
      await page.waitForTimeout(200);
    }
    const frames = await page.evaluate(() => {
      window.benchSettle();
      return window.benchFrames;
    });
    return { firstPaint, ...phasesOf(frames, clickedAt) };
  } finally {
    await context.close();
  }
}

const kPhaseNames = ['phase 1, the glide to the capture', 'phase 2, the compound nucleus to the burst',
                     'phase 3, the flight to the closing scene'];

const browser = await launchChromium();
try {
  // The phases as the core's timers give them, every frame delivered on time: the page under
  // Playwright's fake clock, whose frames come every 16 ms as a 60 Hz screen gives them.
  const nominal = (await measure(browser, 1, { fakeClock: true })).times;
  console.log('The phases as the core\'s timers give them (fake clock, every frame on time): ' +
              `${nominal.map((t) => `${t.toFixed(0)} ms`).join(', ')}.\n`);

  const results = await inTurns(runs, rates, (rate) => measure(browser, rate));

  console.log(`| Figure (median of ${runs} runs, range) | ${rates.map((r) => `CPU ${r}x slower`).join(' | ')} |`);
  console.log(`|---|${rates.map(() => '---').join('|')}|`);
  const row = (name, cell) => console.log(`| ${name} | ${rates.map((r) => cell(results.get(r))).join(' | ')} |`);
  row('Loading to the first painted scene', (list) => {
    const t = list.map((x) => x.firstPaint);
    return `${median(t).toFixed(0)} ms (${spread(t)})`;
  });
  for (const [k, name] of kPhaseNames.entries()) {
    row(`${name} (${nominal[k].toFixed(0)} ms): off by`, (list) => {
      const off = list.map((x) => (100 * (x.times[k] - nominal[k])) / nominal[k]);
      return `${median(off).toFixed(2)} % (${spread(off, 2)} %)`;
    });
  }
  // What a pupil sees as a jump: in the glide, the time from one frame to the next; in the
  // flight, how long after its tick a frame came.
  const waits = (x) => [
    ...x.glide.slice(1).map((f, j) => ({ wait: f.begin - x.glide[j].begin, frame: x.glide[j],
                                         shown: 'glide: after the frame' })),
    ...x.flight.filter((f) => f.late > 0).map((f) => ({ wait: f.late, frame: f,
                                                       shown: 'flight: late tick' })),
  ];
  row('Longest gap between frames in the glide, or lateness of a tick in the flight', (list) => {
    const longest = list.map((x) => Math.max(...waits(x).map((w) => w.wait)));
    return `${median(longest).toFixed(0)} ms (${spread(longest)})`;
  });
  row('Of those over 50 ms (per run)', (list) => {
    const over = list.map((x) => waits(x).filter((w) => w.wait > 50).length);
    return `${median(over)} (${spread(over)})`;
  });
  row('Frames in the glide and the flight (per run)', (list) => {
    const n = list.map((x) => x.glide.length + x.flight.length);
    return `${median(n)} (${spread(n)})`;
  });
  const moving = (x) => [...x.glide, ...x.flight];
  row('Core\'s step per frame, median / longest', (list) => {
    const all = list.flatMap((x) => moving(x).map((f) => f.advance));
    return `${median(all).toFixed(2)} / ${Math.max(...all).toFixed(1)} ms`;
  });
  row('Painting per frame, median / longest', (list) => {
    const all = list.flatMap((x) => moving(x).map((f) => f.paint));
    return `${median(all).toFixed(2)} / ${Math.max(...all).toFixed(1)} ms`;
  });

  // The longest waits, frame by frame: what the page did in its frame, and what the wait held
  // besides, which the browser spent outside the page's frame callback.
  for (const rate of rates) {
    const all = results.get(rate).flatMap(waits).sort((a, b) => b.wait - a.wait);
    console.log(`\nThe five longest at ${rate}x, over all runs (ms):\n`);
    console.log('| Wait | Core\'s step | Painting | Rest (the browser) | Where |');
    console.log('|---|---|---|---|---|');
    for (const { wait, frame, shown } of all.slice(0, 5)) {
      const rest = wait - frame.advance - frame.paint;
      console.log(`| ${wait.toFixed(0)} | ${frame.advance.toFixed(1)} | ${frame.paint.toFixed(1)} | ` +
                  `${rest.toFixed(0)} | ${shown} |`);
    }
    // The longest paints, and which frame of the run each was.
    const paints = results.get(rate).flatMap((x) => [
      ...x.glide.map((f, j) => ({ f, at: `glide, frame ${j + 1} of ${x.glide.length}` })),
      ...x.flight.map((f, j) => ({ f, at: `flight, frame ${j + 1} of ${x.flight.length}` })),
    ]).sort((a, b) => b.f.paint - a.f.paint).slice(0, 5);
    console.log(`\nThe five longest paints at ${rate}x: ` +
                `${paints.map(({ f, at }) => `${f.paint.toFixed(0)} ms (${at})`).join(', ')}.`);
  }
} finally {
  await browser.close();
}
