// Lighthouse's mobile audit of the served edition: the folder site/ from a web server on this
// machine (127.0.0.1, in a subfolder, as a school's server has it), once served plain and once
// compressed with gzip as nginx or Apache compress text (the page, the manifest, the service
// worker; not the icons), each audited with Lighthouse's own defaults for a phone (a slow 4G
// network and a CPU four times slower, simulated) in Debian's Chromium, the two ways in turns.
// Prints each category's score and the performance metrics as the median of the runs with their
// range, and every audit that did not pass in any run.
//
//   node bench/web/lighthouse_bench.mjs [--runs N] [SITE-FOLDER]
//        (bench/web/measure_web.sh --lighthouse builds the folder and installs Lighthouse)
import { readdir, readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { median, spread } from './figures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
let runs = 3;
let siteFolder = path.resolve(here, '../../build/web/site');
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') {
    runs = Number(args[++i]);
  } else {
    siteFolder = path.resolve(args[i]);
  }
}

const kPlace = '/schule/physik/';
const kTypes = { '.html': 'text/html; charset=utf-8', '.json': 'application/manifest+json',
                 '.js': 'text/javascript', '.png': 'image/png' };
// What such a server compresses: text, not pictures that are compressed already.
const compressible = (name) => !name.endsWith('.png');

// The folder's files, read once, and each compressed once.
const files = new Map();
for (const name of await readdir(siteFolder)) {
  const body = await readFile(path.join(siteFolder, name));
  files.set(name, { body, gzip: compressible(name) ? gzipSync(body, { level: 6 }) : null });
}

// A server of the folder; with `gzip`, it compresses what the browser accepts so.
async function serve(gzip) {
  const server = createServer((request, response) => {
    const { pathname } = new URL(request.url, 'http://localhost');
    const file = pathname.startsWith(kPlace) && files.get(pathname.slice(kPlace.length) || 'index.html');
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const headers = { 'Content-Type': kTypes[path.extname(pathname) || '.html'] };
    let { body } = file;
    if (gzip && file.gzip && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
      body = file.gzip;
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}${kPlace}`,
           close: () => new Promise((resolve) => {
             server.close(resolve);
             server.closeAllConnections();
           }) };
}

const kWays = [{ name: 'plain', gzip: false }, { name: 'gzip', gzip: true }];
const kMetrics = [
  ['first-contentful-paint', 'First Contentful Paint (ms)'],
  ['largest-contentful-paint', 'Largest Contentful Paint (ms)'],
  ['total-blocking-time', 'Total Blocking Time (ms)'],
  ['cumulative-layout-shift', 'Cumulative Layout Shift'],
  ['speed-index', 'Speed Index (ms)'],
];

// One audit of the folder served one way, in a Chromium of its own.
async function audit(way) {
  const server = await serve(way.gzip);
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.U235_CHROMIUM ?? '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox'],
  });
  try {
    const { lhr } = await lighthouse(server.url, { port: chrome.port, logLevel: 'error' });
    return lhr;
  } finally {
    await chrome.kill();
    await server.close();
  }
}

const results = new Map(kWays.map((way) => [way.name, []]));
for (let i = 0; i < runs; ++i) {
  for (const way of kWays) {
    process.stderr.write(`run ${i + 1} of ${runs}: served ${way.name}...\n`);
    results.get(way.name).push(await audit(way));
  }
}

const first = results.get(kWays[0].name)[0];
const categories = Object.keys(first.categories);
console.log(`Lighthouse ${first.lighthouseVersion}, ${first.configSettings.formFactor}, ` +
            `${first.environment.hostUserAgent.match(/Chrome\/\S+/)?.[0]}; ${runs} runs each, ` +
            'in turns; median (range).\n');
console.log(`| Figure | ${kWays.map((w) => `served ${w.name}`).join(' | ')} |`);
console.log(`|---|${kWays.map(() => '---').join('|')}|`);
const row = (name, value, digits = 0) => console.log(`| ${name} | ${kWays.map((w) => {
  const values = results.get(w.name).map(value);
  return `${median(values).toFixed(digits)} (${spread(values, digits)})`;
}).join(' | ')} |`);
for (const id of categories) {
  row(`${first.categories[id].title} score`, (lhr) => Math.round(lhr.categories[id].score * 100));
}
for (const [id, title] of kMetrics) {
  row(title, (lhr) => lhr.audits[id].numericValue, id === 'cumulative-layout-shift' ? 3 : 0);
}
row('Transfer size of the page and its files (KB)',
    (lhr) => lhr.audits['total-byte-weight'].numericValue / 1024);

// Every audit of a category that did not pass in some run, with its score.
console.log('\nAudits that did not pass in some run:\n');
let any = false;
for (const way of kWays) {
  const failed = new Map();
  for (const lhr of results.get(way.name)) {
    for (const id of categories) {
      for (const { id: auditId, weight } of lhr.categories[id].auditRefs) {
        const a = lhr.audits[auditId];
        if (a.score !== null && a.score < 1 && (weight > 0 || id !== 'performance')) {
          failed.set(auditId, `${a.title} (${id}, score ${a.score}${a.displayValue ? `, ${a.displayValue}` : ''})`);
        }
      }
    }
  }
  for (const text of failed.values()) {
    any = true;
    console.log(`- served ${way.name}: ${text}`);
  }
}
if (!any) {
  console.log('- none');
}
