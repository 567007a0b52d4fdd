// Measures the browser edition in Debian's headless Chromium beside two floors, and prints one
// table: the file's size, the time from the start of loading to the first painted scene, and the
// browser's CPU over one whole run and at rest. The floors: a page that does the same frames by
// hand in the least way (hand_page.html: a disc gliding 175 ticks of 16 ms over its strip, a 6 s
// hold, a full flash, 15 ticks of 150 ms) and a bare page with a canvas and two buttons.
//
//   node bench/web/web_bench.mjs [--rounds N] [PAGE.html]      (bench/web/measure_web.sh builds
//                                                               the page and installs Playwright)
import { createRequire } from 'node:module';
import { statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
// Playwright comes with the browser tests' packages.
const { chromium } = createRequire(path.join(root, 'tests/web/package.json'))('playwright-core');

const args = process.argv.slice(2);
let rounds = 11;
let pageFile = path.join(root, 'build/web/u235.html');
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--rounds') {
    rounds = Number(args[++i]);
  } else {
    pageFile = path.resolve(args[i]);
  }
}
const handFile = path.join(here, 'hand_page.html');
const bareFile = path.join(here, 'bare_page.html');
const executablePath = process.env.U235_CHROMIUM ?? '/usr/bin/chromium';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function withPage(file, work) {
  const browser = await chromium.launch({ executablePath });
  try {
    const context = await browser.newContext({ viewport: { width: 994, height: 760 }, offline: true });
    const page = await context.newPage();
    const cdp = await browser.newBrowserCDPSession();
    // The CPU time of every process of the browser: the page's renderer, the GPU process (which
    // rasterises in software here) and the browser itself.
    const cpu = async () => {
      const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
      return processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
    };
    await page.goto(pathToFileURL(file).href);
    await page.waitForSelector('#scene[data-painted]', { state: 'attached' });
    return await work(page, cpu);
  } finally {
    await browser.close();
  }
}

// From the start of loading to the first painted scene, in milliseconds.
async function firstPaint(file) {
  return withPage(file, (page) => page.evaluate(
    () => performance.getEntriesByName('u235-first-paint')[0].startTime));
}

// Seconds of CPU over `seconds` of wall time after `start` ran.
async function cpuOver(page, cpu, seconds, start) {
  const before = await cpu();
  const t0 = Date.now();
  await start();
  await page.waitForTimeout(seconds * 1000);
  return { cpu: (await cpu()) - before, wall: (Date.now() - t0) / 1000 };
}

// One whole run (Start to the closing scene and a second of rest), then five seconds of rest.
async function runCpu(file, isBare) {
  return withPage(file, async (page, cpu) => {
    await page.waitForTimeout(1000);
    const run = await cpuOver(page, cpu, 12.5, () => page.click('#Command1'));
    if (!isBare) {
      const closing = await page.evaluate(() => !document.getElementById('Label12').hidden);
      if (!closing) {
        throw new Error('the run had not reached its closing scene');
      }
    }
    const rest = await cpuOver(page, cpu, 5, async () => {});
    return { run, rest };
  });
}

const percent = ({ cpu, wall }) => `${(100 * cpu / wall).toFixed(2)} % (${(cpu * 1000).toFixed(0)} ms in ${wall.toFixed(1)} s)`;

const files = [pageFile, handFile, bareFile];
const rows = [];
rows.push(['File size', ...files.map((f) => {
  const size = statSync(f).size;
  return `${(size / 1024).toFixed(1)} KiB (${size} bytes)`;
})]);

const paints = files.map(() => []);
for (let i = 0; i < rounds; ++i) {
  for (const [k, f] of files.entries()) {
    paints[k].push(await firstPaint(f));
  }
}
rows.push([`Loading to the first painted scene (median of ${rounds})`, ...paints.map((p) =>
  `${median(p).toFixed(0)} ms (best ${Math.min(...p).toFixed(0)} ms)`)]);

const cpus = [];
for (const [k, f] of files.entries()) {
  cpus.push(await runCpu(f, k > 0));
}
rows.push(['Browser CPU over one run (Start to closing scene + 1 s)',
           ...cpus.map((c) => percent(c.run))]);
rows.push(['Browser CPU at rest afterwards (5 s)', ...cpus.map((c) => percent(c.rest))]);

console.log('| Figure | u235.html | the same frames by hand | bare page |');
console.log('|---|---|---|---|');
for (const row of rows) {
  console.log(`| ${row.join(' | ')} |`);
}
console.log('\nCPU is of one core, summed over all of headless Chromium\'s processes (renderer, GPU ' +
            'process rasterising in software, browser).');
