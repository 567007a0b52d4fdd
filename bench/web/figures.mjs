// What the browser benchmarks share: the median of the rounds and their range, which they print
// their figures with; and for those with Chromium's CPU slowed down, their options, the browser,
// and the rounds taken in turns.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

/// The median of the values.
export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  return n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
};

/// The range of the values, as "least to most" with that many decimals.
export const spread = (values, digits = 0) =>
  `${Math.min(...values).toFixed(digits)} to ${Math.max(...values).toFixed(digits)}`;

/// Debian's Chromium under Playwright, or the one U235_CHROMIUM names.
export const launchChromium = () =>
  createRequire(path.join(root, 'tests/web/package.json'))('playwright-core').chromium
    .launch({ executablePath: process.env.U235_CHROMIUM ?? '/usr/bin/chromium' });

/// The options `--runs N` and `--rates 1,4,6` of the command line, and what to measure: the path
/// given, or `target` below the source tree.
export function throttledOptions(target) {
  const options = { runs: 3, rates: [1, 4, 6], target: path.join(root, target) };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--runs') {
      options.runs = Number(args[++i]);
    } else if (args[i] === '--rates') {
      options.rates = args[++i].split(',').map(Number);
    } else {
      options.target = path.resolve(args[i]);
    }
  }
  return options;
}

/// `measure(rate)` `runs` times at each rate, the rates in turns, so that a machine busy with
/// other work slows each rate alike: the results by rate.
export async function inTurns(runs, rates, measure) {
  const results = new Map(rates.map((rate) => [rate, []]));
  for (let i = 0; i < runs; ++i) {
    for (const rate of rates) {
      process.stderr.write(`run ${i + 1} of ${runs} at ${rate}x...\n`);
      results.get(rate).push(await measure(rate));
    }
  }
  return results;
}
