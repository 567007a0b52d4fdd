// German with a second language in the page: ?second=uk, T turning every text to it and back
// while the run goes on, a tap showing one caption in it until the next tap, and G holding the
// run under the glossary, which a print then carries after the scene as a worksheet.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';

import { pageFile, pageTexts, recordNeutron, shown, useBrowser, withPage } from './support.mjs';

useBrowser();

const address = (query) => `${pathToFileURL(pageFile).href}${query}`;
const kGermanEnd = 'Ende';
const kGermanTitle = 'Der Prozess der Nuklitrese durch Neutroneneinfang von Uran-235';

// The page's texts in a language, as the build wrote them into it.
const textsOf = async (page, code) => (await pageTexts(page))[code];

async function words(page) {
  const now = await shown(page);
  return {
    lang: await page.evaluate(() => document.documentElement.lang),
    title: await page.title(),
    command2: now.command2.caption,
    label1: now.texts.Label1,
  };
}

test('T turns every text to the second language and back while the run goes on', async () => {
  // Without a second language T turns to the one L would.
  const cases = [
    { query: '?second=uk', first: 'de', second: 'uk' },
    { query: '?second=uk-UA', first: 'de', second: 'uk' },
    { query: '', first: 'de', second: 'en' },
    { query: '?second=xx', first: 'de', second: 'en' },
    { query: '?lang=en&second=tr', first: 'en', second: 'tr' },
  ];
  for (const { query, first, second } of cases) {
    await withPage({ url: address(query), clock: true, locale: 'de-DE' }, async ({ page }) => {
      const neutron = await recordNeutron(page);
      await page.click('#Command1');
      await page.clock.runFor(500);
      const before = await words(page);
      assert.equal(before.lang, first, query);
      await page.keyboard.press('t');
      await page.clock.runFor(100);
      const turned = await words(page);
      assert.equal(turned.lang, second, query);
      assert.equal(turned.title, (await textsOf(page, second)).caption, query);
      assert.notEqual(turned.command2, before.command2, query);
      assert.notEqual(turned.label1, before.label1, query);
      const places = (await neutron.places()).length;
      await page.clock.runFor(500);
      assert.ok((await neutron.places()).length > places, `${query}: the run goes on`);
      await page.keyboard.press('T');
      await page.clock.runFor(100);
      assert.deepEqual(await words(page), before, `${query}: T again turns back`);
    });
  }
});

// Where a label's copy stands on the screen: its middle, in CSS pixels of the viewport.
const middleOf = (page, id) => page.evaluate((i) => {
  const box = document.getElementById(i).getBoundingClientRect();
  return [box.left + box.width / 2, box.top + box.height / 2];
}, id);

test('a tap on a caption shows it in the second language until the next tap', async () => {
  for (const query of ['?second=uk', '']) {
    await withPage({ url: address(query), clock: true, locale: 'de-DE' }, async ({ page }) => {
      await page.clock.runFor(100);
      const german = (await shown(page)).texts;
      assert.equal(german.Label1, kGermanTitle);
      const [x, y] = await middleOf(page, 'Label1');
      await page.mouse.click(x, y);
      await page.clock.runFor(100);
      const tapped = (await shown(page)).texts;
      if (!query) {
        assert.deepEqual(tapped, german, 'no second language: a tap changes nothing');
        return;
      }
      assert.notEqual(tapped.Label1, german.Label1);
      assert.match(tapped.Label1, /Nuklitrese/, 'Nuklitrese stays in Latin letters');
      assert.deepEqual({ ...tapped, Label1: german.Label1 }, german, 'one caption only');
      assert.equal((await shown(page)).command2.caption, kGermanEnd);
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
      await page.mouse.click(x, y);
      await page.clock.runFor(100);
      assert.deepEqual((await shown(page)).texts, german, 'the next tap returns it');
    });
  }
});

// The glossary as the page shows it: hidden or not, its headings' and cells' texts and languages.
const glossaryOf = (page) => page.evaluate(() => {
  const section = document.getElementById('glossary');
  if (section.hidden || !(section.getBoundingClientRect().width > 0)) {
    return { shown: false };
  }
  const cells = (row) => [...row.cells].map((c) => ({ lang: c.lang, text: c.textContent }));
  const table = document.getElementById('glossary-terms');
  return {
    shown: true,
    title: document.getElementById('glossary-title').textContent,
    note: document.getElementById('glossary-note').textContent,
    heads: cells(table.tHead.rows[0]),
    rows: [...table.tBodies[0].rows].map(cells),
  };
});

test('G shows the glossary over the scene and holds the run; G or Escape closes it', async () => {
  await withPage({ url: address('?second=uk'), clock: true, locale: 'de-DE' }, async ({ page }) => {
    const neutron = await recordNeutron(page);
    await page.click('#Command1');
    await page.clock.runFor(500);
    assert.equal((await glossaryOf(page)).shown, false);
    for (const closing of ['g', 'Escape']) {
      await page.keyboard.press('g');
      await page.clock.runFor(100);
      const glossary = await glossaryOf(page);
      assert.equal(glossary.shown, true);
      assert.equal(glossary.title, 'Wörterliste');
      assert.match(glossary.note, /^„Nuklitrese“/);
      assert.deepEqual(glossary.heads.map((h) => h.lang), ['de', 'uk']);
      assert.ok(glossary.rows.length >= 15, `${glossary.rows.length} terms`);
      assert.deepEqual(glossary.rows[0], [{ lang: 'de', text: 'das Neutron, die Neutronen' },
                                          { lang: 'uk', text: 'нейтрон, нейтрони' }]);
      const held = (await neutron.places()).length;
      await page.clock.runFor(1000);
      assert.equal((await neutron.places()).length, held, 'the run holds');
      // T turns its words too.
      await page.keyboard.press('t');
      await page.clock.runFor(100);
      assert.equal((await glossaryOf(page)).title, 'Словничок');
      await page.keyboard.press('t');
      await page.keyboard.press(closing);
      await page.clock.runFor(500);
      assert.equal((await glossaryOf(page)).shown, false, closing);
      assert.ok((await neutron.places()).length > held, `${closing}: the run goes on`);
    }
  });
});

test('printed while it is open, the glossary follows the scene on a page of its own', async () => {
  await withPage({ url: address('?second=uk'), clock: true }, async ({ page }) => {
    await page.click('#Command1');
    await page.clock.runFor(12000);
    const pages = async () => {
      const pdf = Buffer.from(await page.pdf({ format: 'A4' })).toString('latin1');
      return pdf.match(/\/Type\s*\/Page(?![a-z])/g).length;
    };
    assert.equal(await pages(), 1, 'closed, the print is the scene alone');
    await page.keyboard.press('g');
    await page.clock.runFor(100);
    assert.equal(await pages(), 2, 'the scene, then the glossary');
    await page.emulateMedia({ media: 'print' });
    const printed = await page.evaluate(() => {
      const glossary = document.getElementById('glossary');
      const scene = document.getElementById('scene');
      return {
        after: glossary.getBoundingClientRect().top >= scene.getBoundingClientRect().bottom,
        rows: glossary.querySelectorAll('tbody tr').length,
        hint: getComputedStyle(document.getElementById('glossary-hint')).display,
      };
    });
    assert.deepEqual(printed, { after: true, rows: printed.rows, hint: 'none' });
    assert.ok(printed.rows >= 15);
  });
});
