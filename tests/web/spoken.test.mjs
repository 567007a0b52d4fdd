// What a pupil who cannot see the page hears: over a whole run in real time, in Chromium, Firefox
// and WebKit, the structure a screen reader reads (the heading, the summary, the nuclides' names,
// the burst picture's alternative) at each phase, and the events the polite live region says,
// once each and in order. In Chromium also the accessibility tree the screen reader gets, and
// axe-core's rules at each phase.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

import { engines, useEngines, waitForScene } from './browsers.mjs';
import { accessibleNodes, pageFile } from './support.mjs';

const withTab = useEngines(engines.chromium, engines.firefox, engines.webkit);
const url = pathToFileURL(pageFile).href;
const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const kTitle = 'Der Prozess der Nuklitrese durch Neutroneneinfang von Uran-235';
const kUranium235 = 'Uran-235: Massenzahl 235, Ordnungszahl 92';
const kUranium236 = 'Uran-236: Massenzahl 236, Ordnungszahl 92';
const kKrypton = 'Krypton-89: Massenzahl 89, Ordnungszahl 36';
const kBarium = 'Barium-144: Massenzahl 144, Ordnungszahl 56';
// The loose numbers and symbols that the nuclides' names stand for: never read on their own.
const kLoose = ['235', '236', 'U', '92', '89', 'Kr', '36', '144', '56', 'Ba'];

// The events of a run by the words each says; every note the live region gets says one.
const kEvents = [
  ['start', ['Start', 'Uran-235']],
  ['capture', ['eingefangen', 'Uran-236']],
  ['burst', ['zerplatzt', 'Explosionswolke']],
  ['rest', ['Krypton-89', 'Barium-144', 'drei schnelle Neutronen', 'steht still']],
];
const eventOf = (text) => {
  const found = kEvents.filter(([, words]) => words.every((w) => text.includes(w)));
  return found.length === 1 ? found[0][0] : `? ${text}`;
};

// The phases of the run: how to know the page has reached one, and what the structure a screen
// reader reads holds then, in reading order (the summary by words it must say).
const kPhases = [
  {
    name: 'the first scene',
    reached: () => true,
    summary: ['Vor dem Start', 'Uran-235'],
    nuclides: [kUranium235],
    picture: false,
  },
  {
    name: 'the capture',
    reached: () => document.getElementById('Label2').textContent === '236',
    summary: ['eingefangen', 'Uran-236'],
    nuclides: [kUranium236],
    picture: false,
  },
  {
    name: 'the closing scene',
    reached: () => !document.getElementById('Label12').hidden,
    summary: ['Krypton-89', 'Barium-144', 'steht still'],
    nuclides: [kKrypton, kBarium],
    picture: true,
  },
];

// What a screen reader finds in the scene's part of the page's DOM: the shown elements that are
// not hidden from it, in document order, as [kind, text, id]. The status line and the events
// are followed on their own.
function readable() {
  const hidden = (e) => e.closest('[hidden], [aria-hidden="true"], [role="status"], #events') !== null;
  const items = [];
  for (const e of document.querySelectorAll('#stage h1, #stage p, #stage button')) {
    if (hidden(e)) {
      continue;
    }
    const kind = e.getAttribute('role') === 'img' ? 'img' : e.tagName.toLowerCase();
    items.push([kind, e.getAttribute('aria-label') ?? e.textContent, e.id]);
  }
  return items;
}

// Keeps every note the live region of events gets, as the page adds it.
function listen() {
  window.heardNotes = [];
  const region = document.querySelector('[aria-live="polite"]');
  new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.addedNodes) {
        window.heardNotes.push(node.textContent);
      }
    }
  }).observe(region, { childList: true, subtree: true, characterData: true });
  return region.id;
}

async function axeViolations(tab) {
  await tab.page.addScriptTag({ path: axeScript });
  return tab.evaluate(async () => {
    // eslint-disable-next-line no-undef
    const result = await axe.run(document);
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
  });
}

function checkStructure(items, phase, engine) {
  const what = `${engine}, ${phase.name}`;
  const texts = items.map(([, text]) => text);
  assert.deepEqual(items[0].slice(0, 2), ['h1', kTitle], `${what}: the title is the heading`);
  assert.equal(items[1][2], 'Summary', `${what}: the summary follows the title`);
  for (const word of phase.summary) {
    assert.ok(items[1][1].includes(word), `${what}: the summary says ${word}: ${items[1][1]}`);
  }
  for (const name of phase.nuclides) {
    assert.ok(texts.includes(name), `${what}: reads ${name}`);
  }
  for (const loose of kLoose) {
    assert.ok(!texts.includes(loose), `${what}: ${loose} is not read on its own`);
  }
  const picture = items.filter(([kind]) => kind === 'img');
  assert.equal(picture.length, phase.picture ? 1 : 0, `${what}: the picture's alternative`);
  if (phase.picture) {
    assert.match(picture[0][1], /Bumm/);
  }
  // The title, the summary (and the picture), the captions and names, then the buttons.
  const firstButton = items.findIndex(([kind]) => kind === 'button');
  assert.ok(firstButton > 1 && items.slice(firstButton).every(([kind]) => kind === 'button'),
            `${what}: the buttons come after every text: ${JSON.stringify(items)}`);
}

for (const engine of [engines.chromium, engines.firefox, engines.webkit]) {
  test(`${engine.name}: a whole run reads each phase and says each event once`, async () => {
    await withTab(engine, url, async (tab) => {
      await waitForScene(tab);
      assert.equal(await tab.evaluate(listen), 'events', 'the one polite live region');
      assert.equal(await tab.evaluate(() => document.getElementById('controls').getAttribute('aria-live')),
                   null, 'the texts do not speak up when they change');
      for (const [index, phase] of kPhases.entries()) {
        await tab.waitFor(phase.reached);
        const items = await tab.evaluate(readable);
        checkStructure(items, phase, engine.name);
        if (engine === engines.chromium) {
          const nodes = await accessibleNodes(tab.page);
          const names = nodes.filter((n) => n.name).map((n) => [n.role, n.name]);
          assert.ok(names.some(([r, n]) => r === 'heading' && n === kTitle), phase.name);
          for (const name of phase.nuclides) {
            assert.ok(names.some(([, n]) => n === name), `${phase.name}: ${name} in the tree`);
          }
          assert.deepEqual(names.filter(([, n]) => kLoose.includes(n)), [],
                           `${phase.name}: no loose number or symbol in the tree`);
          assert.equal(names.some(([r]) => r === 'image'), phase.picture,
                       `${phase.name}: the picture in the tree`);
          assert.ok(nodes.filter((n) => n.live === 'polite')
            .every((n) => n.role !== 'StaticText' || kEvents.some(([e]) => eventOf(n.name) === e)),
          `${phase.name}: only events in the live region`);
          assert.deepEqual(await axeViolations(tab), [], `${phase.name}: axe-core's rules`);
        }
        if (index === 0) {
          await tab.click('#Command1');
        }
      }
      const heard = await tab.waitFor(() => window.heardNotes.length >= 4 && window.heardNotes);
      assert.deepEqual(heard.map(eventOf), ['start', 'capture', 'burst', 'rest']);
      assert.equal(await tab.evaluate(() => document.activeElement.id), 'Command1',
                   'the focus stays where it was');

      // Nochmal says the start again, though in the same words as before.
      await tab.click('#Command1');
      const again = await tab.waitFor(() => window.heardNotes.length >= 5 && window.heardNotes);
      assert.equal(eventOf(again[4]), 'start');
      const first = await tab.evaluate(readable);
      checkStructure(first, { ...kPhases[0], summary: ['Neutron', 'gleitet', 'Uran-235'] },
                     engine.name);
    });
  });
}
