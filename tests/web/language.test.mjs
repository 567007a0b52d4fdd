// The page's language: the browser's first one that the page has, German when it has none, ?lang=
// in the address over both, and L turning it while the run goes on, with the page's lang, its
// title and what a screen reader hears following.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';

import { pageFile, recordNeutron, shown, useBrowser, withPage } from './support.mjs';

useBrowser();

const kEnglishTitle = 'The Basics of Nuclear Fission';
const kGermanTitle = 'Die Grundlagen des Zerfalls';

// What the page shows of its language: its lang, title, buttons and title label.
async function language(page) {
  const now = await shown(page);
  return {
    lang: await page.evaluate(() => document.documentElement.lang),
    title: await page.title(),
    command1: now.command1.caption,
    command2: now.command2.caption,
    label1: now.texts.Label1,
  };
}

const kEnglish = {
  lang: 'en', title: kEnglishTitle, command1: 'Start', command2: 'Quit',
  label1: 'The process of Nuklitrese by neutron capture in uranium-235',
};
const kGerman = {
  lang: 'de', title: kGermanTitle, command1: 'Start', command2: 'Ende',
  label1: 'Der Prozess der Nuklitrese durch Neutroneneinfang von Uran-235',
};

// The codes of the languages the page has, German first, in the order L turns through them, and
// each one's title, as the build wrote them into the page.
const languagesOf = (page) => page.evaluate(() => Object.entries(
  JSON.parse(document.getElementById('u235-build').textContent).languages)
  .map(([code, texts]) => ({ code, title: texts.caption })));

test('the page speaks the browser\'s first language it has, unless the address says', async () => {
  const address = (query) => `${pathToFileURL(pageFile).href}${query}`;
  // A code instead of the whole expectation: the page speaks that language, its title as the
  // build has it and its buttons not German.
  const cases = [
    { locale: 'en-GB', url: address(''), expected: kEnglish },
    { locale: 'de-AT', url: address(''), expected: kGerman },
    { locale: 'fr-FR', url: address(''), expected: kGerman },
    { locale: 'pt-BR', url: address(''), expected: kGerman },
    { locale: 'de-DE', url: address('?lang=en'), expected: kEnglish },
    { locale: 'en-US', url: address('?lang=de'), expected: kGerman },
    { locale: 'en-US', url: address('?lang=xx'), expected: kEnglish },
    { locale: 'uk-UA', url: address(''), expected: 'uk' },
    { locale: 'tr-TR', url: address(''), expected: 'tr' },
    { locale: 'de-DE', url: address('?lang=ru-RU'), expected: 'ru' },
    { locale: 'en-US', url: address('?lang=pl_PL'), expected: 'pl' },
  ];
  for (const { locale, url, expected } of cases) {
    await withPage({ url, locale }, async ({ page }) => {
      const shownNow = await language(page);
      if (typeof expected === 'string') {
        const { title } = (await languagesOf(page)).find(({ code }) => code === expected);
        assert.deepEqual({ lang: shownNow.lang, title: shownNow.title }, { lang: expected, title },
                         `${locale} ${url}`);
        assert.notEqual(shownNow.command2, kGerman.command2, `${locale} ${url}`);
      } else {
        assert.deepEqual(shownNow, expected, `${locale} ${url}`);
      }
    });
  }
});

// Keeps every note the live region receives in window.heardNotes.
function listen() {
  window.heardNotes = [];
  new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.addedNodes) {
        window.heardNotes.push(node.textContent);
      }
    }
  }).observe(document.getElementById('events'), { childList: true });
}

// A text that reads the same in every language: a number or an element's symbol.
const sameInEveryLanguage = (text) => text === null || !/\p{L}{3}/u.test(text);

test('an English page shows and says every text of a whole run in English', async () => {
  await withPage({ clock: true, locale: 'de-DE' }, async ({ page: german }) => {
    await german.evaluate(listen);
    await withPage({ clock: true, locale: 'en-US' }, async ({ page: english }) => {
      await english.evaluate(listen);
      // The run's moments: the start, the capture, the burst, the flight, its end and long after.
      let elapsed = 0;
      for (const at of [0, 2900, 8900, 9500, 11200, 20000]) {
        for (const page of [german, english]) {
          if (at === 0) {
            await page.click('#Command1');
          }
          await page.clock.runFor(at + 100 - elapsed);
        }
        elapsed = at + 100;
        const [de, en] = [await shown(german), await shown(english)];
        assert.deepEqual(Object.keys(en.texts), Object.keys(de.texts));
        for (const [id, text] of Object.entries(de.texts)) {
          if (sameInEveryLanguage(text)) {
            assert.equal(en.texts[id], text, `${id} at ${at} ms`);
          } else {
            assert.ok(en.texts[id] && en.texts[id] !== text, `${id} at ${at} ms: ${en.texts[id]}`);
          }
        }
        assert.equal(en.command1.caption === de.command1.caption, de.command1.caption === 'Start');
        assert.notEqual(en.command2.caption, de.command2.caption);
        const [deNotes, enNotes] = [german, english].map((page) =>
          page.evaluate(() => window.heardNotes.splice(0)));
        const [heardDe, heardEn] = [await deNotes, await enNotes];
        assert.equal(heardEn.length, heardDe.length, `notes at ${at} ms`);
        heardEn.forEach((note, i) => assert.notEqual(note, heardDe[i], `note at ${at} ms`));
      }
      assert.equal((await shown(english)).command1.caption, 'Again');
      assert.match((await shown(english)).texts.Label12, /Nuklitresen?/);
    });
  });
});

test('L turns every text to English, through every other language and back to German while ' +
     'the run goes on', async () => {
  await withPage({ clock: true, locale: 'de-DE' }, async ({ page }) => {
    await page.evaluate(listen);
    const neutron = await recordNeutron(page);
    await page.click('#Command1');
    await page.clock.runFor(500);
    await page.evaluate(() => window.heardNotes.splice(0));

    await page.keyboard.press('l');
    await page.clock.runFor(100);
    assert.deepEqual(await language(page), { ...kEnglish, command1: 'Again' });
    const summary = await page.evaluate(() => document.getElementById('Summary').textContent);
    assert.match(summary, /^A slow neutron, a small black dot, glides/);
    assert.deepEqual(await page.evaluate(() => window.heardNotes.splice(0)), [summary],
                     'a screen reader hears the new summary once');
    assert.equal((await shown(page)).texts.Label4,
                 'A slow ("thermal") neutron strikes a uranium-235 nucleus and is captured by it.');

    const before = (await neutron.places()).length;
    await page.clock.runFor(500);
    assert.ok((await neutron.places()).length > before, 'the run goes on');

    const languages = await languagesOf(page);
    assert.deepEqual(languages.slice(0, 2).map(({ code }) => code), ['de', 'en']);
    for (const { code, title } of [...languages.slice(2), languages[0]]) {
      await page.keyboard.press('L');
      await page.clock.runFor(100);
      const now = await language(page);
      assert.deepEqual({ lang: now.lang, title: now.title }, { lang: code, title });
    }
    assert.deepEqual(await language(page), { ...kGerman, command1: 'Nochmal' });

    await page.keyboard.press('l');
    await page.clock.runFor(100);
    await page.click('#Command2');
    await page.waitForSelector('#ended:not([hidden])');
    assert.equal(await page.evaluate(() => document.querySelector('#ended p').textContent),
                 'The program has ended.');
  });
});
