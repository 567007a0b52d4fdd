// Measures the browser edition in Debian's headless Chromium beside two floors, and prints one
// table: the file's size, the time from the start of loading to the first painted scene, and the
// browser's CPU over one whole run and at rest, each against the hand-written page as a ratio;
// then where the time goes: the load step by step, and a run's CPU by process and by what the
// renderer ran. The floors: a page that does the same frames by hand in the least way
// (hand_page.html: a disc gliding 175 ticks of 16 ms over its strip, a 6 s hold, a full flash, 15
// ticks of 150 ms) and a bare page with a canvas and two buttons. The pages are measured in turns,
// round after round, so that a machine busy with other work slows each alike; each figure is the
// median of the rounds with their range. With --beside, other builds of the page (an earlier
// release, say) are loaded in the same turns, and their size and load are set against this one's.
//
//   node bench/web/web_bench.mjs [--rounds N] [--runs N] [--beside OTHER.html ...] [PAGE.html]
//        (bench/web/measure_web.sh builds the page and installs Playwright)
import { createRequire } from 'node:module';
import { statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { median, spread } from './figures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
// Playwright comes with the browser tests' packages.
const { chromium } = createRequire(path.join(root, 'tests/web/package.json'))('playwright-core');

const args = process.argv.slice(2);
let rounds = 11;
let runs = 3;
let pageFile = path.join(root, 'build/web/u235.html');
const beside = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--rounds') {
    rounds = Number(args[++i]);
  } else if (args[i] === '--runs') {
    runs = Number(args[++i]);
  } else if (args[i] === '--beside') {
    beside.push(path.resolve(args[++i]));
  } else {
    pageFile = path.resolve(args[i]);
  }
}
const handFile = path.join(here, 'hand_page.html');
const bareFile = path.join(here, 'bare_page.html');
const executablePath = process.env.U235_CHROMIUM ?? '/usr/bin/chromium';

// Runs before any script of the page and marks, on the page's own timeline, when each step of
// its load starts and ends, by wrapping the browser's functions that the steps call: the page
// decodes the module's base64 data URL (Uint8Array.fromBase64, or atob where that is missing),
// compiles the bytes with WebAssembly.compile and instantiates them, waits for the faces with
// document.fonts.load and for the picture with decode(), and asks for the frame of its first paint
// with requestAnimationFrame. The page itself is not changed.
function markLoadSteps() {
  const mark = (name) => performance.mark(`bench-${name}`);
  const wrap = (owner, name, step, isStep = () => true) => {
    const original = owner[name];
    owner[name] = function (...a) {
      if (!isStep(...a)) {
        return original.apply(this, a);
      }
      mark(`${step}-start`);
      const result = original.apply(this, a);
      if (result instanceof Promise) {
        result.then(() => mark(`${step}-end`), () => {});
      } else {
        mark(`${step}-end`);
      }
      return result;
    };
  };
  if (Uint8Array.fromBase64) {
    wrap(Uint8Array, 'fromBase64', 'decode', (text) => text.length > 100000);
  }
  // The module's is the only data URL this long (the texts' and the picture's are shorter).
  wrap(window, 'atob', 'decode', (text) => text.length > 100000);
  wrap(WebAssembly, 'compile', 'compile');
  wrap(WebAssembly, 'instantiate', 'instantiate');
  wrap(FontFaceSet.prototype, 'load', 'faces');
  wrap(HTMLImageElement.prototype, 'decode', 'picture');
  let asked = false;
  wrap(window, 'requestAnimationFrame', 'frame', () => !asked && (asked = true));
  // The page's own script starts with this check.
  const Module = WebAssembly.Module;
  let checked = false;
  WebAssembly.Module = function (...a) {
    if (!checked) {
      checked = true;
      mark('script-start');
    }
    return new Module(...a);
  };
  WebAssembly.Module.prototype = Module.prototype;
}

async function withBrowser(work) {
  const browser = await chromium.launch({ executablePath });
  try {
    return await work(browser);
  } finally {
    await browser.close();
  }
}

async function withPage(file, work, { instrument = false } = {}) {
  return withBrowser(async (browser) => {
    const context = await browser.newContext({ viewport: { width: 994, height: 760 }, offline: true });
    if (instrument) {
      await context.addInitScript(markLoadSteps);
    }
    const page = await context.newPage();
    const cdp = await browser.newBrowserCDPSession();
    // The CPU time of every process of the browser, by its type: the page's renderer, the GPU
    // process (which rasterises in software here) and the browser itself.
    const cpu = async () => {
      const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
      const byType = { total: 0 };
      for (const p of processInfo) {
        byType[p.type] = (byType[p.type] ?? 0) + p.cpuTime;
        byType.total += p.cpuTime;
      }
      return byType;
    };
    await page.goto(pathToFileURL(file).href);
    await page.waitForSelector('#scene[data-painted]', { state: 'attached' });
    return await work(page, cpu);
  });
}

// From the start of loading to the first painted scene, in milliseconds, and when each step of
// the load started and ended.
async function load(file) {
  return withPage(file, (page) => page.evaluate(() => {
    const at = (name) => performance.getEntriesByName(name)[0]?.startTime;
    const [nav] = performance.getEntriesByType('navigation');
    const steps = {
      'the file read': [0, nav.responseEnd],
      'the file parsed, its scripts run (DOM interactive)': [0, nav.domInteractive],
    };
    for (const step of ['script', 'decode', 'compile', 'instantiate', 'faces', 'picture', 'frame']) {
      if (at(`bench-${step}-start`) !== undefined) {
        steps[step] = [at(`bench-${step}-start`), at(`bench-${step}-end`) ?? at(`bench-${step}-start`)];
      }
    }
    return { firstPaint: at('u235-first-paint'), steps };
  }), { instrument: true });
}

const minus = (a, b) => Object.fromEntries(Object.keys(a).map((k) => [k, a[k] - (b[k] ?? 0)]));

// CPU over `seconds` of wall time after `start` ran, by process type.
async function cpuOver(page, cpu, seconds, start) {
  const before = await cpu();
  const t0 = Date.now();
  await start();
  await page.waitForTimeout(seconds * 1000);
  return { cpu: minus(await cpu(), before), wall: (Date.now() - t0) / 1000 };
}

const kRunSeconds = 12.5;

async function checkClosing(page, isFloor) {
  if (!isFloor && await page.evaluate(() => document.getElementById('Label12').hidden)) {
    throw new Error('the run had not reached its closing scene');
  }
}

// One whole run (Start to the closing scene and a second of rest), then five seconds of rest.
async function runCpu(file, isFloor) {
  return withPage(file, async (page, cpu) => {
    await page.waitForTimeout(1000);
    const run = await cpuOver(page, cpu, kRunSeconds, () => page.click('#Command1'));
    await checkClosing(page, isFloor);
    const rest = await cpuOver(page, cpu, 5, async () => {});
    return { run, rest };
  });
}

// What the renderer's main thread ran during one whole run, sampled by V8's profiler: the self
// time of each function, summed by what it belongs to, in milliseconds.
async function runProfile(file, isFloor) {
  return withPage(file, async (page) => {
    const session = await page.context().newCDPSession(page);
    await session.send('Profiler.enable');
    await session.send('Profiler.setSamplingInterval', { interval: 250 });
    await page.waitForTimeout(1000);
    await session.send('Profiler.start');
    await page.click('#Command1');
    await page.waitForTimeout(kRunSeconds * 1000);
    const { profile } = await session.send('Profiler.stop');
    await checkClosing(page, isFloor);
    const kindOf = new Map(profile.nodes.map((node) => [node.id, kind(node.callFrame, file)]));
    const ms = {};
    profile.samples.forEach((id, i) => {
      const k = kindOf.get(id);
      ms[k] = (ms[k] ?? 0) + (profile.timeDeltas[i + 1] ?? 0) / 1000;
    });
    delete ms.idle;
    return ms;
  });
}

// The page's drawing steps: each carries out one step of the core's with Canvas 2D, whose calls
// the profiler counts to the function that makes them.
const kCanvasFunctions = new Set([
  'form', 'beginPaint', 'clipRect', 'beginClip', 'endClip', 'fillArea', 'fillDisc',
  'strokeLine', 'beginMask', 'maskRow', 'endMask', 'beginText', 'textLine',
  'endText', 'drawPicture', 'inTwips', 'inDevicePixels', 'circlePath', 'cssColour', 'metricsOf',
  'advance', 'lineHeight', 'moveDisc', 'disc']);

function kind({ functionName, url }, file) {
  if (functionName === '(idle)') {
    return 'idle';
  }
  if (functionName === '(program)') {
    return 'the renderer\'s own work (style, layout, paint, compositing)';
  }
  if (functionName === '(garbage collector)') {
    return 'garbage collection';
  }
  if (url.startsWith('wasm://')) {
    return 'the core (WebAssembly)';
  }
  if (url === '') {
    // Native functions the script calls: the canvas's own drawing, DOM and timers.
    return 'the browser\'s built-in functions the script calls (Canvas 2D, DOM, timers)';
  }
  if (url !== pathToFileURL(file).href) {
    return 'the bench\'s own calls';
  }
  if (kCanvasFunctions.has(functionName)) {
    return 'the page\'s drawing steps (its script around the Canvas 2D calls)';
  }
  if (functionName.startsWith('u235js_') || /UTF8|ToString|readString/i.test(functionName)) {
    return 'the glue between the core and the page';
  }
  return 'the page\'s scheduling and the rest of its script';
}

const percent = ({ cpu, wall }) => 100 * cpu.total / wall;
const files = [pageFile, handFile, bareFile];
const rows = [];
const ratio = (a, b) => `${(a / b).toFixed(2)}x`;

const sizes = files.map((f) => statSync(f).size);
rows.push(['File size', ...sizes.map((size) => `${(size / 1024).toFixed(1)} KiB (${size} bytes)`),
           ratio(sizes[0], sizes[1])]);

process.stderr.write(`loading, ${rounds} rounds...\n`);
const loaded = [...files, ...beside];
const loads = loaded.map(() => []);
for (let i = 0; i < rounds; ++i) {
  for (const [k, f] of loaded.entries()) {
    loads[k].push(await load(f));
  }
}
const paints = loads.map((l) => l.map((x) => x.firstPaint));
rows.push([`Loading to the first painted scene (median of ${rounds}, range)`,
           ...paints.slice(0, files.length).map((p) => `${median(p).toFixed(0)} ms (${spread(p)})`),
           ratio(median(paints[0]), median(paints[1]))]);

process.stderr.write(`CPU over a run, ${runs} runs...\n`);
const cpus = files.map(() => []);
for (let i = 0; i < runs; ++i) {
  for (const [k, f] of files.entries()) {
    cpus[k].push(await runCpu(f, k > 0));
  }
}
const runPercents = cpus.map((c) => c.map((x) => percent(x.run)));
const restPercents = cpus.map((c) => c.map((x) => percent(x.rest)));
rows.push([`Browser CPU over one run, Start to closing scene + 1 s (median of ${runs}, range)`,
           ...runPercents.map((p, k) => `${median(p).toFixed(2)} % of a core, ` +
             `${(median(cpus[k].map((x) => x.run.cpu.total)) * 1000).toFixed(0)} ms (${spread(p, 2)} %)`),
           ratio(median(runPercents[0]), median(runPercents[1]))]);
rows.push(['Browser CPU at rest afterwards (5 s)', ...restPercents.map((p) =>
  `${median(p).toFixed(2)} % (${spread(p, 2)} %)`), '-']);

console.log('| Figure | u235.html | the same frames by hand | bare page | u235.html : by hand |');
console.log('|---|---|---|---|---|');
for (const row of rows) {
  console.log(`| ${row.join(' | ')} |`);
}
console.log('\nCPU is of one core, summed over all of headless Chromium\'s processes (renderer, GPU ' +
            'process rasterising in software, browser).');

if (beside.length > 0) {
  console.log(`\nBeside other builds of the page, loaded in the same turns (median of ${rounds}, ` +
              'range):\n');
  console.log('| Page | File size | Loading to the first painted scene | : this build |');
  console.log('|---|---|---|---|');
  for (const [k, f] of [[0, pageFile], ...beside.map((other, i) => [files.length + i, other])]) {
    const p = loads[k].map((x) => x.firstPaint);
    console.log(`| ${f} | ${statSync(f).size} bytes | ${median(p).toFixed(0)} ms (${spread(p)}) | ` +
                `${ratio(median(p), median(paints[0]))} |`);
  }
}

// Where the load's time goes: each step of the load, from the same rounds.

const kStepNames = {
  script: 'the page\'s script starts',
  decode: 'the module decoded from its base64 data URL',
  compile: 'the module compiled (on the browser\'s own threads)',
  instantiate: 'the module instantiated',
  faces: 'the faces loaded',
  picture: 'the burst picture decoded',
  frame: 'all ready: the first frame asked for',
};
const stepCell = (list, name) => {
  const present = list.filter((x) => x.steps[name]);
  if (present.length === 0) {
    return '-';
  }
  const starts = present.map((x) => x.steps[name][0]);
  const ends = present.map((x) => x.steps[name][1]);
  return `${median(starts).toFixed(0)} to ${median(ends).toFixed(0)} ms ` +
         `(${median(ends.map((e, i) => e - starts[i])).toFixed(0)} ms)`;
};
console.log(`\nThe load step by step (medians of ${rounds} rounds in turns, from the start of ` +
            'loading; each step where it starts and ends, and how long it takes):\n');
console.log('| Step | u235.html | the same frames by hand |');
console.log('|---|---|---|');
const stepNames = new Set([...loads[0], ...loads[1]].flatMap((x) => Object.keys(x.steps)));
for (const name of stepNames) {
  console.log(`| ${kStepNames[name] ?? name} | ${stepCell(loads[0], name)} | ${stepCell(loads[1], name)} |`);
}
const firstPaints = loads.map((m) => median(m.map((x) => x.firstPaint)).toFixed(0));
console.log(`| the first scene painted | ${firstPaints[0]} ms | ${firstPaints[1]} ms |`);

// Where a run's CPU goes: by process (from the CPU runs above) and, in the renderer, by what ran.
const types = [...new Set(cpus.flat().flatMap((c) => Object.keys(c.run.cpu)))]
  .filter((t) => t !== 'total');
console.log(`\nA run's CPU by process (ms, median of ${runs}):\n`);
console.log('| Process | u235.html | the same frames by hand | bare page |');
console.log('|---|---|---|---|');
for (const t of types) {
  console.log(`| ${t} | ${cpus.map((c) => (median(c.map((x) => x.run.cpu[t] ?? 0)) * 1000).toFixed(0)).join(' | ')} |`);
}
process.stderr.write('a run profiled...\n');
const profiles = [await runProfile(files[0], false), await runProfile(files[1], true)];
const kinds = [...new Set(profiles.flatMap((p) => Object.keys(p)))].sort();
console.log('\nWhat the renderer\'s main thread ran over one run (ms of V8 profiler samples, one ' +
            'profiled run each; the profiler adds its own cost):\n');
console.log('| Work | u235.html | the same frames by hand |');
console.log('|---|---|---|');
for (const k of kinds) {
  console.log(`| ${k} | ${profiles.map((p) => (p[k] ?? 0).toFixed(0)).join(' | ')} |`);
}
