// Where the long frames of a slowed-down run go, from Chromium's own trace: the browser edition
// and the hand-written page that shows the same frames in the least code (hand_page.html), in
// turns, each run with Chromium's CPU slowed down (Emulation.setCPUThrottlingRate, 6 times by
// default) and recorded with CDP's Tracing. From each trace: the frames the page's compositor drew
// after the click, and among them the long waits (in the glide, a frame more than 50 ms after the
// one before; in the flight, a frame more than 50 ms after its tick was due, the ticks 150 ms
// apart from the burst's frame on); and what each thread did in each long wait: the renderer's
// main thread by kind (compiling script and WebAssembly, running it, style, layout, paint, commit,
// GC, parsing the document, other tasks, idle), and the busy time of its compositor thread, its
// raster workers and the GPU process. The same for the load, from the start of the navigation to
// the first painted scene (the page's `u235-first-paint` mark), which each round also measures
// once untraced.
//
//   node bench/web/trace_bench.mjs [--runs N] [--rate R] [--keep FOLDER] [--traces FOLDER]
//        [--also OTHER.html ...] [PAGE.html]
//        (bench/web/measure_web.sh --trace builds the page and installs Playwright)
//
// --keep writes each trace as JSON into FOLDER, which DevTools' Performance panel loads and
// --traces analyses again without running anything; --also measures another build of the page
// (one from before a change, say) in the same turns.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launchChromium, median, spread } from './figures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

const options = { runs: 5, rate: 6, keep: null, traces: null, also: [],
                  target: path.join(root, 'build/web/u235.html') };
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') {
    options.runs = Number(args[++i]);
  } else if (args[i] === '--rate') {
    options.rate = Number(args[++i]);
  } else if (args[i] === '--keep') {
    options.keep = path.resolve(args[++i]);
  } else if (args[i] === '--also') {
    options.also.push(path.resolve(args[++i]));
  } else if (args[i] === '--traces') {
    options.traces = path.resolve(args[++i]);
  } else {
    options.target = path.resolve(args[i]);
  }
}
// The closing scene shows its last label.
const closed = () => !document.getElementById('Label12').hidden;
const pages = [
  { name: 'u235.html', file: options.target, ended: closed },
  // Other builds of the page, such as one from before a change, measured in the same turns.
  ...options.also.map((file, i) => ({ name: `also${i + 1}_${path.basename(file)}`, file, ended: closed })),
  { name: 'hand_page.html', file: path.join(here, 'hand_page.html'),
    // It stops its ticks twice: after the glide and after the flight.
    ended: () => window.benchStopped === 2,
    watch: () => {
      window.benchStopped = 0;
      const clear = window.clearInterval;
      window.clearInterval = (timer) => {
        ++window.benchStopped;
        clear(timer);
      };
    } },
];

// What is recorded: the tasks of every thread and what the renderer's main thread ran in them
// (devtools.timeline), the compositor's frames (devtools.timeline.frame), V8's compiling of
// script and WebAssembly and its collecting, the page's marks.
const kCategories = [
  'devtools.timeline', 'disabled-by-default-devtools.timeline',
  'disabled-by-default-devtools.timeline.frame', 'v8', 'v8.execute', 'v8.wasm',
  'blink.user_timing', 'loading', '__metadata',
];

// A long frame: a wait over this.
const kLongMs = 50;
// The glide (2.8 s) ends where the frames stop for this long after its first 2 s (the hold, or
// phase 2 with its ticks 1200 ms apart); the flight starts with the frame after the last pause
// this long (the burst), and has 15 ticks of 150 ms.
const kGlideEndMs = 500;
const kGlideAtLeastMs = 2000;
const kBurstPauseMs = 1000;
const kFlightTickMs = 150;
const kFlightTicks = 15;

// What the renderer's main thread did, by the name of the innermost event; a name not listed
// takes its parent's kind, and a task of no known kind is "other".
const kKinds = [
  ['compile', /^(v8\.compile|V8\.(Compile|Parse|PreParse)|wasm\.(Compile|SyncCompile|AsyncCompile)|CompileScript|CompileCode|FlushInstructionCache)/],
  ['script', /^(FunctionCall|EvaluateScript|TimerFire|FireAnimationFrame|EventDispatch|RunMicrotasks|v8\.|V8\.(?!GC)|BlinkScheduler_PerformMicrotaskCheckpoint|FireIdleCallback|wasm)/],
  ['GC', /^(MinorGC|MajorGC|V8\.GC|BlinkGC|CppGC|ThreadState::)/],
  ['style', /^(UpdateLayoutTree|RecalculateStyles|ParseAuthorStyleSheet|Document::updateStyle|StyleRecalc)/],
  ['layout', /^(Layout|UpdateLayout|LocalFrameView::layout)$/],
  ['paint', /^(Paint|PrePaint|PaintImage|Layerize|UpdateLayer|UpdateLayerTree|CompositeLayers|PaintSetup|Decode Image|ImageDecodeTask|Decode LazyPixelRef)$/],
  ['commit', /^(Commit|ProxyMain::BeginMainFrame::commit|LayerTreeHost::WaitForCommitCompletion)$/],
  ['parse', /^(ParseHTML|HTMLDocumentParser)/],
];
const kMainKinds = [...kKinds.map(([k]) => k), 'other', 'idle'];

function kindOf(name, parent) {
  for (const [kind, pattern] of kKinds) {
    if (pattern.test(name)) {
      return kind;
    }
  }
  return parent ?? 'other';
}

// The events of one thread as segments [start, end, kind] of its innermost event, in µs.
function segmentsOf(events) {
  const spans = [];
  const open = [];
  for (const e of events) {
    if (e.ph === 'X' && e.dur > 0) {
      spans.push({ start: e.ts, end: e.ts + e.dur, name: e.name });
    } else if (e.ph === 'B') {
      open.push(e);
    } else if (e.ph === 'E') {
      const b = open.pop();
      if (b) {
        spans.push({ start: b.ts, end: e.ts, name: b.name });
      }
    }
  }
  spans.sort((a, b) => a.start - b.start || b.end - a.end);
  const segments = [];
  const stack = [];
  let at = -Infinity;
  const emitTo = (t) => {
    if (stack.length && t > at) {
      segments.push([at, t, stack[stack.length - 1].kind]);
    }
    at = Math.max(at, t);
  };
  for (const span of spans) {
    while (stack.length && stack[stack.length - 1].end <= span.start) {
      emitTo(stack[stack.length - 1].end);
      stack.pop();
    }
    emitTo(span.start);
    const parent = stack.length ? stack[stack.length - 1].kind : null;
    stack.push({ end: span.end, kind: kindOf(span.name, parent) });
  }
  while (stack.length) {
    emitTo(stack[stack.length - 1].end);
    stack.pop();
  }
  return segments;
}

// The time of each kind in [from, to] (µs), and the rest of it as idle, in ms.
function split(segments, from, to) {
  const ms = Object.fromEntries(kMainKinds.map((k) => [k, 0]));
  let busy = 0;
  for (const [start, end, kind] of segments) {
    const t = Math.min(end, to) - Math.max(start, from);
    if (t > 0) {
      ms[kind] += t / 1000;
      busy += t / 1000;
    }
  }
  ms.idle = (to - from) / 1000 - busy;
  return ms;
}

const busyIn = (segments, from, to) => {
  const { idle } = split(segments, from, to);
  return (to - from) / 1000 - idle;
};

// The trace's threads of interest: the page's renderer (the process that holds the click's
// mark), its compositor thread and its other threads, and the GPU process's threads.
function threadsOf(events, click) {
  const names = new Map();
  for (const e of events) {
    if (e.ph === 'M' && e.name === 'thread_name') {
      names.set(`${e.pid}:${e.tid}`, e.args.name);
    }
  }
  const renderer = click.pid;
  const gpuPids = new Set([...names].filter(([, n]) => n === 'CrGpuMain')
    .map(([key]) => Number(key.split(':')[0])));
  const byThread = { main: [], compositor: [], workers: [], gpu: [] };
  for (const e of events) {
    const name = names.get(`${e.pid}:${e.tid}`) ?? '';
    if (e.pid === renderer) {
      if (e.tid === click.tid) {
        byThread.main.push(e);
      } else if (name === 'Compositor') {
        byThread.compositor.push(e);
      } else if (/Worker|ThreadPool/.test(name)) {
        byThread.workers.push(e);
      }
    } else if (gpuPids.has(e.pid) && /CrGpuMain|VizCompositorThread/.test(name)) {
      byThread.gpu.push(e);
    }
  }
  // Threads of a kind overlap: their busy time is summed thread by thread.
  const perThread = (list) => {
    const groups = new Map();
    for (const e of list) {
      groups.set(e.tid, [...(groups.get(e.tid) ?? []), e]);
    }
    return [...groups.values()].map(segmentsOf);
  };
  return {
    main: segmentsOf(byThread.main),
    compositor: perThread(byThread.compositor),
    workers: perThread(byThread.workers),
    gpu: perThread(byThread.gpu),
  };
}

// The frames the page's compositor drew (µs): its DrawFrame events, each a new frame on its way to
// the screen.
const drawnFrames = (events, renderer) =>
  events.filter((e) => e.name === 'DrawFrame' && e.pid === renderer).map((e) => e.ts)
    .sort((a, b) => a - b);

// The waits of a run: in the glide, from each frame (or the click) to the next; in the flight,
// from each tick's due time to the first frame after it (a frame up to half a tick early counts
// as that tick's). Each with the part of the run it lies in. A frame that only brings the page's
// hidden copies up to date, right after a tick's, is no tick's frame.
function waitsOf(frames, clickAt) {
  const after = frames.filter((t) => t > clickAt);
  const waits = [];
  let from = clickAt;
  let i = 0;
  for (; i < after.length; ++i) {
    if (after[i] - from >= kGlideEndMs * 1000 && from - clickAt >= kGlideAtLeastMs * 1000) {
      break;
    }
    waits.push({ where: 'glide', from, to: after[i] });
    from = after[i];
  }
  let burst = -1;
  for (let j = Math.max(i, 1); j < after.length; ++j) {
    if (after[j] - after[j - 1] >= kBurstPauseMs * 1000) {
      burst = j;
    }
  }
  const flight = burst < 0 ? [] : after.slice(burst);
  let flightFrames = flight.length ? 1 : 0;
  for (let k = 1; k <= kFlightTicks && flight.length; ++k) {
    const due = flight[0] + k * kFlightTickMs * 1000;
    const frame = flight.find((t) => t >= due - (kFlightTickMs / 2) * 1000);
    if (frame === undefined) {
      break;
    }
    ++flightFrames;
    waits.push({ where: 'flight', from: Math.min(due, frame), to: frame, due });
  }
  return { waits, glide: i, flight: flightFrames };
}

// The load alone, not traced (a trace slows a page with much script down more than one without):
// the time from the start of loading to the first painted scene, with the CPU slowed down alike.
async function untracedLoad(browser, page) {
  const context = await browser.newContext({ viewport: { width: 994, height: 760 }, offline: true });
  try {
    const tab = await context.newPage();
    const cdp = await context.newCDPSession(tab);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: options.rate });
    await tab.goto(pathToFileURL(page.file).href);
    await tab.waitForSelector('#scene[data-painted]', { state: 'attached', timeout: 120_000 });
    return await tab.evaluate(() => performance.getEntriesByName('u235-first-paint')[0]?.startTime);
  } finally {
    await context.close();
  }
}

const traceFile = (folder, page, round) =>
  path.join(folder, `${path.basename(page.name, '.html')}_${round}.json`);

// One run: the page loaded and run with the CPU slowed down, its trace recorded.
async function traceRun(browser, page, round) {
  const context = await browser.newContext({ viewport: { width: 994, height: 760 }, offline: true });
  try {
    if (page.watch) {
      await context.addInitScript(page.watch);
    }
    const tab = await context.newPage();
    const cdp = await context.newCDPSession(tab);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: options.rate });
    const events = [];
    cdp.on('Tracing.dataCollected', ({ value }) => {
      for (const e of value) {
        events.push(e);
      }
    });
    const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.start', {
      transferMode: 'ReportEvents',
      traceConfig: { includedCategories: kCategories, recordMode: 'recordContinuously' },
    });
    await tab.goto(pathToFileURL(page.file).href);
    await tab.waitForSelector('#scene[data-painted]', { state: 'attached', timeout: 120_000 });
    const firstPaint = await tab.evaluate(
      () => performance.getEntriesByName('u235-first-paint')[0]?.startTime);
    await tab.waitForTimeout(1000);
    await tab.evaluate(() => {
      performance.mark('bench-click');
      document.getElementById('Command1').click();
    });
    await tab.waitForFunction(page.ended, null, { timeout: 120_000, polling: 250 });
    await tab.waitForTimeout(300);
    await cdp.send('Tracing.end');
    await complete;
    if (options.keep) {
      mkdirSync(options.keep, { recursive: true });
      writeFileSync(traceFile(options.keep, page, round),
                    JSON.stringify({ traceEvents: events, firstPaint }));
    }
    return analyse(events, firstPaint);
  } finally {
    await context.close();
  }
}

function analyse(events, firstPaint) {
  const click = events.find((e) => e.name === 'bench-click');
  const threads = threadsOf(events, click);
  const frames = drawnFrames(events, click.pid);
  const { waits, glide, flight } = waitsOf(frames, click.ts);
  const sum = (list, from, to) => list.reduce((s, segments) => s + busyIn(segments, from, to), 0);
  const breakdown = ({ from, to }) => ({
    ...split(threads.main, from, to),
    compositor: sum(threads.compositor, from, to),
    raster: sum(threads.workers, from, to),
    gpu: sum(threads.gpu, from, to),
  });
  const long = waits.filter((w) => (w.to - w.from) / 1000 > kLongMs)
    .map((w) => ({ ...w, ms: (w.to - w.from) / 1000, at: (w.to - click.ts) / 1000, ...breakdown(w) }));
  // The whole run from the click to its last frame, for what a run costs besides its waits.
  const whole = breakdown({ from: click.ts, to: frames[frames.length - 1] });
  // The load: from the start of the page's navigation to its first painted scene.
  const painted = events.find((e) => e.name === 'u235-first-paint' && e.pid === click.pid);
  const started = events.filter((e) => e.name === 'navigationStart' && e.pid === click.pid &&
                                  e.args?.data?.documentLoaderURL && e.ts < painted.ts).pop();
  const load = breakdown({ from: started.ts, to: painted.ts });
  return { firstPaint, waits: waits.map((w) => (w.to - w.from) / 1000), long, whole, load,
           glideFrames: glide, flightFrames: flight };
}

const kColumns = [...kMainKinds, 'compositor', 'raster', 'gpu'];

const results = new Map(pages.map((p) => [p.name, []]));
if (options.traces) {
  // The traces a run with --keep wrote, analysed again.
  for (let round = 1; existsSync(traceFile(options.traces, pages[0], round)); ++round) {
    for (const page of pages) {
      const { traceEvents, firstPaint } = JSON.parse(readFileSync(traceFile(options.traces, page, round)));
      results.get(page.name).push(analyse(traceEvents, firstPaint));
    }
    options.runs = round;
  }
} else {
  const browser = await launchChromium();
  try {
    for (let round = 1; round <= options.runs; ++round) {
      for (const page of pages) {
        process.stderr.write(`run ${round} of ${options.runs}: ${page.name} at ${options.rate}x...\n`);
        const untraced = await untracedLoad(browser, page);
        results.get(page.name).push({ ...(await traceRun(browser, page, round)), untraced });
      }
    }
  } finally {
    await browser.close();
  }
}

const cell = (values, digits = 0) => `${median(values).toFixed(digits)} (${spread(values, digits)})`;
console.log(`CPU ${options.rate}x slower, ${options.runs} runs of each page in turns, traced; ` +
            'median (range) of the runs.\n');
console.log(`| Figure | ${pages.map((p) => p.name).join(' | ')} |`);
console.log(`|---|${pages.map(() => '---').join('|')}|`);
const row = (name, value) => console.log(`| ${name} | ${pages.map((p) => value(results.get(p.name))).join(' | ')} |`);
if (results.get(pages[0].name).every((r) => r.untraced !== undefined)) {
  row('Loading to the first painted scene, not traced (ms)', (list) => cell(list.map((r) => r.untraced)));
}
row('Loading to the first painted scene, traced (ms)', (list) => cell(list.map((r) => r.firstPaint)));
row('Frames presented in the glide / the flight', (list) =>
  `${median(list.map((r) => r.glideFrames))} / ${median(list.map((r) => r.flightFrames))}`);
row(`Waits over ${kLongMs} ms (per run)`, (list) => cell(list.map((r) => r.long.length)));
row('Longest wait (ms)', (list) => cell(list.map((r) => Math.max(...r.waits))));
row('Median wait in the glide and the flight (ms)', (list) => cell(list.map((r) => median(r.waits)), 1));
row('Renderer main thread busy, click to last frame (ms)', (list) =>
  cell(list.map((r) => kMainKinds.filter((k) => k !== 'idle').reduce((s, k) => s + r.whole[k], 0))));

// What each thread did over a part of every run (its field of the results), median of the runs.
function medianTable(title, part) {
  console.log(`\n${title}, median of the runs (ms): the renderer's main thread by kind, then the ` +
              'busy time of its compositor thread, its raster workers and the GPU process.\n');
  console.log(`| Page | ${kColumns.join(' | ')} |`);
  console.log(`|---|${kColumns.map(() => '---').join('|')}|`);
  for (const p of pages) {
    const list = results.get(p.name);
    console.log(`| ${p.name} | ${kColumns.map((k) => median(list.map((r) => r[part][k])).toFixed(0)).join(' | ')} |`);
  }
}
medianTable('What each thread did from the click to the run\'s last frame', 'whole');
medianTable('What each thread did while the page loaded, from the start of its navigation to its ' +
            'first painted scene', 'load');

console.log(`\nThe waits over ${kLongMs} ms of every run, and what each thread did in them, summed ` +
            '(ms):\n');
console.log(`| Page | waits | total | ${kColumns.join(' | ')} |`);
console.log(`|---|---|---|${kColumns.map(() => '---').join('|')}|`);
for (const p of pages) {
  const long = results.get(p.name).flatMap((r) => r.long);
  const total = (k) => long.reduce((s, w) => s + w[k], 0).toFixed(0);
  console.log(`| ${p.name} | ${long.length} | ${long.reduce((s, w) => s + w.ms, 0).toFixed(0)} | ` +
              `${kColumns.map(total).join(' | ')} |`);
}
for (const p of pages) {
  const long = results.get(p.name).flatMap((r, i) => r.long.map((w) => ({ ...w, run: i + 1 })))
    .sort((a, b) => b.ms - a.ms).slice(0, 12);
  console.log(`\nThe longest waits of ${p.name} (ms):\n`);
  console.log(`| Wait | run | where (its frame, ms after the click) | ${kColumns.join(' | ')} |`);
  console.log(`|---|---|---|${kColumns.map(() => '---').join('|')}|`);
  for (const w of long) {
    console.log(`| ${w.ms.toFixed(0)} | ${w.run} | ${w.where}, ${w.at.toFixed(0)} | ` +
                `${kColumns.map((k) => w[k].toFixed(0)).join(' | ')} |`);
  }
}
