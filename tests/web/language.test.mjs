// The page's language: the browser's first one that the page has, German when it has none, ?lang=
// in the address over both, and L turning it while the run goes on, with the page's lang, its
// title and what a screen reader hears following.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';

import { pageFile, pageTexts, recordNeutron, shown, useBrowser, waitFor, withPage } from './support.mjs';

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
const languagesOf = async (page) => Object.entries(await pageTexts(page))
  .map(([code, texts]) => ({ code, title: texts.caption }));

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
    // Shift+L turns back: from German to the last language, and L on to German again.
    await page.keyboard.press('Shift+KeyL');
    await page.clock.runFor(100);
    assert.equal((await language(page)).lang, languages[languages.length - 1].code);
    await page.keyboard.press('l');
    await page.clock.runFor(100);
    assert.equal((await language(page)).lang, 'de');

    await page.keyboard.press('l');
    await page.clock.runFor(100);
    await page.click('#Command2');
    await page.waitForSelector('#ended:not([hidden])');
    assert.equal(await page.evaluate(() => document.querySelector('#ended p').textContent),
                 'The program has ended.');
  });
});

// How a language's captions stand on the canvas: for each shown label whose text holds Arabic
// letters, the columns of its box where the canvas has ink, from the left and from the right
// edge; and the page's and its controls' direction.
async function rightToLeftView(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('scene');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const dark = (x, y) => {
      const i = (y * canvas.width + x) * 4;
      return pixels[i] < 96 && pixels[i + 1] < 96 && pixels[i + 2] < 96;
    };
    const captions = [];
    for (const label of document.querySelectorAll('.label:not([hidden])')) {
      if (!/\p{Script=Arabic}/u.test(label.textContent)) {
        continue;
      }
      const r = label.getBoundingClientRect();
      const [left, right] = [Math.round(r.left), Math.round(r.right)];
      // The rightmost ink of the caption, and the most room a row of ink leaves at the left
      // (a line that fills its box leaves none; a shorter one, set from the right, does).
      let last = null;
      let roomiest = null;
      for (let y = Math.round(r.top); y < Math.round(r.bottom); ++y) {
        let first = null;
        for (let x = left; x < right; ++x) {
          if (dark(x, y)) {
            first = first === null ? x : first;
            last = last === null ? x : Math.max(last, x);
          }
        }
        if (first !== null) {
          roomiest = roomiest === null ? first : Math.max(roomiest, first);
        }
      }
      captions.push({ id: label.id, fromLeft: roomiest - left, fromRight: right - 1 - last });
    }
    const direction = (selector) => {
      const element = document.querySelector(selector);
      return element && getComputedStyle(element).direction;
    };
    return {
      dir: document.dir,
      lang: document.documentElement.lang,
      buttons: [direction('#Command1'), direction('#Command2')],
      statusLine: direction('#status'),
      captions,
    };
  });
}

// Each caption flush right in its box (its ink within 4 pixels of the right edge: the last
// letter's side bearing), not at its left edge, and the page running right to left.
function assertRightToLeft(view, code, at) {
  assert.deepEqual([view.dir, view.lang, ...view.buttons], ['rtl', code, 'rtl', 'rtl'],
                   `${code} ${at}`);
  // The status line's copy stands once there was one.
  assert.ok(view.statusLine === null || view.statusLine === 'rtl', `${code} ${at}: status line`);
  assert.ok(view.captions.length > 0, `${code} ${at}: no caption in Arabic letters`);
  for (const { id, fromLeft, fromRight } of view.captions) {
    assert.ok(fromRight >= 0 && fromRight <= 4,
              `${code} ${at}: ${id} ends ${fromRight} px from the right`);
    assert.ok(fromLeft > 4, `${code} ${at}: ${id}: every row begins ${fromLeft} px from the left`);
  }
}

test('Arabic and Persian run right to left, captions flush right, at the start, after each ' +
     'event and at rest', async () => {
  for (const code of ['ar', 'fa']) {
    const url = `${pathToFileURL(pageFile).href}?lang=${code}`;
    await withPage({ url, clock: true }, async ({ page }) => {
      assertRightToLeft(await rightToLeftView(page), code, 'at the start');
      let elapsed = 0;
      for (const at of [0, 2900, 8900, 9500, 11200, 20000]) {
        if (at === 0) {
          await page.click('#Command1');
        }
        await page.clock.runFor(at + 100 - elapsed);
        elapsed = at + 100;
        assertRightToLeft(await rightToLeftView(page), code, `at ${at} ms`);
      }
      // The teacher's status line, too.
      await page.keyboard.press('p');
      await page.clock.runFor(100);
      assert.ok((await shown(page)).texts.status, `${code}: paused, a status line`);
      const paused = await rightToLeftView(page);
      assert.equal(paused.statusLine, 'rtl');
      assert.ok(paused.captions.some(({ id }) => id === 'status'), `${code}: the status line drawn`);
      assertRightToLeft(paused, code, 'paused');
    });
  }
});

// Whether the page decoded each face it holds, by the characters it is offered for: the faces
// offered for every character, and the Arabic ones.
const facesLoaded = (page) => page.evaluate(() => {
  const faces = [...document.fonts];
  const loaded = (arabic) => faces.filter((f) => (f.unicodeRange !== 'U+0-10FFFF') === arabic)
    .map((f) => f.status);
  return { latin: loaded(false), arabic: loaded(true) };
});

test('a page in Turkish never decodes the Arabic face; L to Arabic loads it and sets the ' +
     'captions from the right', async () => {
  const url = `${pathToFileURL(pageFile).href}?lang=tr`;
  await withPage({ url, clock: true }, async ({ page }) => {
    assert.deepEqual(await facesLoaded(page),
                     { latin: ['loaded', 'loaded'], arabic: ['unloaded', 'unloaded'] });
    assert.equal(await page.evaluate(() => document.dir), 'ltr');
    await page.click('#Command1');
    await page.clock.runFor(500);
    assert.deepEqual((await facesLoaded(page)).arabic, ['unloaded', 'unloaded']);
    // Turkish, then Ukrainian, German, English and Arabic.
    const languages = (await languagesOf(page)).map(({ code }) => code);
    const turns = (languages.indexOf('ar') - languages.indexOf('tr') + languages.length) %
      languages.length;
    for (let i = 0; i < turns; ++i) {
      await page.keyboard.press('l');
      await page.clock.runFor(100);
    }
    await waitFor(page, () => [...document.fonts].every((f) => f.unicodeRange === 'U+0-10FFFF' ||
                                                             f.status === 'loaded'));
    await page.clock.runFor(100);
    assertRightToLeft(await rightToLeftView(page), 'ar', 'after L');
    // Persian, and then a language that runs left to right again.
    for (const [code, dir] of [['fa', 'rtl'], [languages[languages.indexOf('fa') + 1], 'ltr']]) {
      await page.keyboard.press('l');
      await page.clock.runFor(100);
      assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.dir]),
                       [code, dir]);
    }
  });
});
