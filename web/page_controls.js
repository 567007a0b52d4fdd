// The page's controls, input and frame schedule: the push buttons and the texts the core
// publishes, the clicks and the teacher's keys handed to the core, the focus at start, the
// scene's layout in the viewport (resize, pixel ratio, print), and the frames and sleeps that
// drive the core's clock by the browser's, as FormWindow does on the desktop. What is shown, and
// when, is the core's; this only carries it out.
'use strict';

/* exported createControls */

// The controls of the scene's page; `font(pixels, bold)` is the face's CSS font, `onFirstPaint`
// is called once the first scene stands on the canvas.
function createControls({font, onFirstPaint}) {
  // Closer than this to the next tick the page asks for frames; further off it sleeps.
  const kFrameMs = 16;
  // A print holds this many canvas pixels for each CSS pixel of the scene (about 300 dots an
  // inch), however the page scales it onto the paper.
  const kPrintPixels = 3;
  // Upright, a scene shown smaller than this share of its size asks to turn the device.
  const kTurnBelow = 0.5;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('scene');
  // The texts' copies, the buttons and the status line, in the core's reading order.
  const controls = document.getElementById('controls');
  const events = document.getElementById('events');
  const turnHint = document.getElementById('turn');
  const glossary = document.getElementById('glossary');
  // The teacher's buttons for a screen without keys, beside or below the scene (?bar=0: none),
  // and ?ruhig, the burst without its flash, as the system's reduced motion asks for it.
  const bar = document.getElementById('bar');
  const address = new URLSearchParams(location.search);
  const barWanted = address.get('bar') !== '0';
  const calm = address.has('ruhig');
  // A page in a frame, as a learning platform shows it, is a guest: it neither takes its host's
  // focus nor scrolls its host to itself.
  const framed = window.self !== window.top;

  let core = null;
  const buttons = [];  // by the core's number for each
  const barButtons = [];  // by their place in the core's list
  let languageChoice = null;
  // The bar's names changed with the language: it is laid out anew after the core's call.
  let barRenamed = false;
  let ended = false;
  let origin = 0;  // performance.now() when the core's wall clock read 0
  let frameRequest = 0;
  let sleep = 0;
  let painted = false;
  let printing = false;
  let awaitedFaces = null;  // the faces being loaded for the language shown, which it waits for
  // The designed client area in CSS pixels, as the core gives it.
  let clientWidth = 0;
  let clientHeight = 0;

  const px = (pixels) => `${pixels}px`;
  const wallTime = () => performance.now() - origin;

  // Where each control and text stands in the core's reading order, kept here rather than read
  // back from the document (a data attribute is a string to parse at every look).
  const readingOrder = new WeakMap();

  function placeInOrder(element, order) {
    readingOrder.set(element, order);
    const after = [...controls.children].find((e) => readingOrder.get(e) > order);
    controls.insertBefore(element, after || null);
  }

  // Where a call of the core places it.
  function place(element, call) {
    element.style.left = px(call.left);
    element.style.top = px(call.top);
    element.style.width = px(call.width);
    element.style.height = px(call.height);
  }

  // The copies of the texts and the words for screen readers follow a click or a key at once. What
  // the ticks change is brought up to date after the frame that shows it has been painted, so
  // that restyling and laying the copies out never holds up a frame of the scene: right after
  // that frame when something is said (the events' notes), before it is said; otherwise once the
  // page sleeps or rests. While the scene moves at every frame, a change nobody is told of waits
  // for one of those. Each element keeps only its latest state; the notes are said in order.
  const pendingTexts = new Map();
  const pendingNotes = [];
  let spoken = false;
  let bringUpToDate = 0;

  function later(id, write) {
    pendingTexts.set(id, write);
  }

  function upToDate() {
    clearTimeout(bringUpToDate);
    bringUpToDate = 0;
    spoken = false;
    for (const write of pendingTexts.values()) {
      write();
    }
    pendingTexts.clear();
    for (const text of pendingNotes.splice(0)) {
      const note = document.createElement('p');
      note.textContent = text;
      events.replaceChildren(note);
    }
  }

  // After a frame: whether, and so when, the copies are brought up to date.
  function afterFrame() {
    if ((spoken || !frameRequest) && (pendingTexts.size || pendingNotes.length) &&
        !bringUpToDate && !ended) {
      bringUpToDate = setTimeout(upToDate);
    }
  }

  // An attribute set again, even to the value it has, restyles the element.
  function showIf(element, shown) {
    if (element.hidden === shown) {
      element.hidden = !shown;
    }
  }

  function showLabel(call) {
    const {name, caption, visible, order, pixels, bold, underline, reading} = call;
    let paragraph = document.getElementById(name);
    if (!paragraph) {
      paragraph = document.createElement(reading === 'heading' ? 'h1' : 'p');
      paragraph.id = name;
      // A copy of a text the canvas paints, beside the words only screen readers get.
      paragraph.className = 'label';
      if (reading === 'nuclide') {
        paragraph.setAttribute('aria-hidden', 'true');
      }
      placeInOrder(paragraph, order);
    }
    place(paragraph, call);
    paragraph.style.font = font(pixels, bold);
    paragraph.style.textDecoration = underline ? 'underline' : 'none';
    if (paragraph.textContent !== caption) {
      paragraph.textContent = caption;
    }
    showIf(paragraph, visible);
  }

  function showReading(call) {
    const {id, role, text, shown, order} = call;
    let element = document.getElementById(id);
    if (!element) {
      element = document.createElement('p');
      element.id = id;
      if (role === 'picture') {
        element.setAttribute('role', 'img');
      }
      // A name read line by line must not break into loose numbers: "92" alone on a line
      // is what the name is there to avoid.
      if (role === 'nuclide') {
        element.style.whiteSpace = 'nowrap';
      }
      placeInOrder(element, order);
    }
    place(element, call);
    if (role === 'picture') {
      if (element.getAttribute('aria-label') !== text) {
        element.setAttribute('aria-label', text);
      }
    } else if (element.textContent !== text) {
      element.textContent = text;
    }
    showIf(element, shown);
  }

  // What the core publishes about the window and its controls (web/page_calls.txt).
  const calls = {
    form({width, height}) {
      clientWidth = width;
      clientHeight = height;
      for (const element of [stage, canvas]) {
        element.style.width = px(width);
        element.style.height = px(height);
      }
    },

    button(call) {
      const {index, name, caption, enabled, order, pixels, bold} = call;
      let button = document.getElementById(name);
      if (!button) {
        button = document.createElement('button');
        button.type = 'button';
        button.id = name;
        button.addEventListener('click', () => click(index));
        buttons[index] = button;
        // Holding Enter presses the button once, as on the desktop, not again and again.
        button.addEventListener('keydown', (event) => {
          if (event.key === 'Enter' && event.repeat) {
            event.preventDefault();
          }
        });
        placeInOrder(button, order);
      }
      place(button, call);
      button.style.font = font(pixels, bold);
      if (button.textContent !== caption) {
        button.textContent = caption;
      }
      button.disabled = !enabled;
    },

    // `reading` says how a screen reader reads the label: 'text', 'heading' (the title) or
    // 'nuclide' (only as part of the nuclide's name, which reading() gives).
    label(call) {
      later(call.name, () => showLabel(call));
    },

    // What the core reads of the scene beyond its labels: the summary ('summary'), the burst
    // picture's text alternative ('picture'), a nuclide's name ('nuclide'); read where `order`
    // places it, and there only while shown.
    reading(call) {
      later(call.id, () => showReading(call));
    },

    // What just happened: a screen reader says it once, politely, and the focus stays. The same
    // words again (Nochmal twice) are a new note, and said again.
    announce({text}) {
      pendingNotes.push(text);
      spoken = true;
    },

    // The teacher's status line (pause, slow motion), painted by the core; this copy is for
    // screen readers, which hear it once when it changes. Empty while there is none.
    status({text, left, top, width, height, pixels, order}) {
      later('status', () => {
        showLabel({
          name: 'status', caption: text, left, top, width, height, visible: text !== '', order,
          pixels, bold: false, underline: false, reading: 'text',
        });
        document.getElementById('status').setAttribute('role', 'status');
      });
      spoken = true;
    },
  };

  // The glossary over the scene, as G shows it: a heading, a note, a table of two columns (one
  // where German stands alone) and a hint, made anew each time from the core's words. The scene's
  // controls beneath it are out of reach (inert) while it stands, and the focus they lost comes
  // back after it. Printed, it follows the scene as a worksheet.
  let focusBeforeGlossary = null;
  let glossaryBody = null;
  let glossaryCodes = [];

  function glossaryPart(tag, id, text) {
    const element = document.createElement(tag);
    element.id = id;
    element.textContent = text;
    return element;
  }

  calls.glossary = ({shown, title, note, hint, germanCode, germanHeading, besideCode,
                     besideHeading}) => {
    if (shown && glossary.hidden) {
      focusBeforeGlossary = document.activeElement;
    }
    glossary.hidden = !shown;
    controls.inert = shown;
    if (!shown) {
      focusBeforeGlossary?.focus({preventScroll: true});
      focusBeforeGlossary = null;
      return;
    }
    const headings = [[germanCode, germanHeading]];
    if (besideCode) {
      headings.push([besideCode, besideHeading]);
    }
    glossaryCodes = headings.map(([code]) => code);
    const table = document.createElement('table');
    table.id = 'glossary-terms';
    const headingRow = table.createTHead().insertRow();
    for (const [code, text] of headings) {
      const heading = document.createElement('th');
      heading.lang = code;
      heading.textContent = text;
      headingRow.append(heading);
    }
    glossaryBody = table.createTBody();
    glossary.replaceChildren(glossaryPart('h2', 'glossary-title', title),
                             glossaryPart('p', 'glossary-note', note), table,
                             glossaryPart('p', 'glossary-hint', hint));
  };

  calls.glossaryTerm = ({row, german, beside}) => {
    const line = glossaryBody.insertRow(row);
    [german, beside].slice(0, glossaryCodes.length).forEach((text, i) => {
      const cell = line.insertCell();
      cell.lang = glossaryCodes[i];
      cell.textContent = text;
    });
  };

  // The bar: its names, its buttons and its choice of the language. A button that can do nothing
  // now (a step while the run goes) says so, and keeps the focus.
  calls.bar = ({name, language}) => {
    if (!languageChoice) {
      languageChoice = document.createElement('select');
      languageChoice.id = 'bar-language';
      languageChoice.addEventListener('change', () => act(() => core.ccall(
        'u235_choose_language', null, ['string'], [languageChoice.value])));
      bar.append(languageChoice);
    }
    barRenamed ||= bar.getAttribute('aria-label') !== name;
    bar.setAttribute('aria-label', name);
    languageChoice.setAttribute('aria-label', language);
  };

  calls.barButton = ({index, id, name, enabled, toggles, pressed}) => {
    let button = barButtons[index];
    if (!button) {
      button = document.createElement('button');
      button.type = 'button';
      button.id = `bar-${id}`;
      button.addEventListener('click', () => act(() => core._u235_bar(index, wallTime())));
      bar.insertBefore(button, languageChoice);
      barButtons[index] = button;
    }
    if (button.textContent !== name) {
      button.textContent = name;
    }
    button.setAttribute('aria-disabled', String(!enabled));
    if (toggles) {
      button.setAttribute('aria-pressed', String(pressed));
    }
  };

  calls.language = ({code, name, chosen}) => {
    let option = [...languageChoice.options].find((o) => o.value === code);
    if (!option) {
      option = new Option(name, code);
      option.lang = code;
      languageChoice.add(option);
    }
    if (chosen) {
      languageChoice.value = code;
    }
  };

  // F asked the page to fill the screen or to leave it; the browser may refuse (no key press
  // behind it, say) and then reports nothing, and the page stays as it is.
  calls.fullScreen = ({ on }) => {
    const asked = on ? document.documentElement.requestFullscreen() :
      document.exitFullscreen();
    asked.catch(() => tellFullScreen());
  };

  // What the browser shows: full screen or not (it leaves it on Escape by itself), and whether
  // it can at all, which a frame's host decides.
  function tellFullScreen() {
    if (core && !ended) {
      core._u235_full_screen(document.fullscreenElement ? 1 : 0,
                             document.fullscreenEnabled ? 1 : 0);
    }
  }

  // The system's "reduce motion", also when it changes during a run, or ?ruhig.
  function watchReducedMotion() {
    const query = matchMedia('(prefers-reduced-motion: reduce)');
    const tell = () => {
      if (core && !ended) {
        core._u235_reduced_motion(query.matches || calm ? 1 : 0);
        upToDate();
        requestFrame();
      }
    };
    tell();
    query.addEventListener('change', tell);
  }

  // No more frames, sleeps, clicks or keys: the program ended, or could not start.
  function stop() {
    ended = true;
    cancelAnimationFrame(frameRequest);
    clearTimeout(sleep);
    clearTimeout(bringUpToDate);
    frameRequest = 0;
    sleep = 0;
    bringUpToDate = 0;
  }

  function focusFirstButton() {
    buttons[core._u235_opening_focus()]?.focus({preventScroll: true});
  }

  // The focus starts on the button the core names, as in the desktop window: at load in a window
  // of its own, and in a frame as soon as a pupil clicks or taps into it, so that Space and Enter
  // work at once.
  function takeOpeningFocus() {
    if (!framed) {
      focusFirstButton();
      return;
    }
    const onFocus = () => {
      // After the click has moved the focus itself: a click on a button keeps it there.
      setTimeout(() => {
        if (!buttons.includes(document.activeElement) && !bar.contains(document.activeElement)) {
          focusFirstButton();
        }
      });
    };
    if (document.hasFocus()) {
      onFocus();
    } else {
      window.addEventListener('focus', onFocus, {once: true});
    }
  }

  // What a click, a tap on the bar or a teacher's key changed, shown at once.
  function showOutcome() {
    upToDate();
    if (barRenamed && !bar.hidden) {
      layout();
    }
    barRenamed = false;
    requestFrame();
  }

  // Hands the core a click or a tap on the bar.
  function act(call) {
    if (!ended && core) {
      call();
      showOutcome();
    }
  }

  function click(index) {
    act(() => core._u235_click(index, wallTime()));
  }

  // The teacher's keys (pause, step, slower and faster, full screen and back, the languages)
  // wherever the focus is; the core says which keys they are, what Ctrl, Alt or Meta do to them
  // and what a key held down does.
  function onKey(event) {
    if (ended || !core) {
      return;
    }
    const command = event.ctrlKey || event.altKey || event.metaKey;
    if (core.ccall('u235_key', 'number', ['string', 'number', 'number', 'number', 'number'],
                   [event.key, wallTime(), command ? 1 : 0, event.repeat ? 1 : 0,
                    event.shiftKey ? 1 : 0])) {
      event.preventDefault();
      showOutcome();
    }
  }

  // A tap or click on the scene, where the core decides what it does (a caption shown in the
  // second language): at its place in CSS pixels of the scene at its designed size.
  function onTap(event) {
    if (ended || !core) {
      return;
    }
    const box = canvas.getBoundingClientRect();
    core._u235_tap((event.clientX - box.left) * clientWidth / box.width,
                   (event.clientY - box.top) * clientHeight / box.height);
    upToDate();
    requestFrame();
  }

  function onFrame() {
    frameRequest = 0;
    if (ended) {
      return;
    }
    core._u235_advance_to(wallTime());
    if (ended) {
      return;
    }
    if (awaitedFaces) {
      schedule();
      return;
    }
    core._u235_paint();
    if (!painted) {
      // For whoever measures or waits for the first painted scene.
      painted = true;
      onFirstPaint();
      canvas.dataset.painted = '';
      performance.mark('u235-first-paint');
    }
    schedule();
    afterFrame();
  }

  function requestFrame() {
    if (!frameRequest && !ended) {
      frameRequest = requestAnimationFrame(onFrame);
    }
  }

  // Frames while a tick is near, sleep while the next one is far off, nothing while the core
  // names no time: the page at rest costs no CPU. How late a wake-up may be is the core's rule.
  function schedule() {
    clearTimeout(sleep);
    sleep = 0;
    if (ended || frameRequest) {
      return;
    }
    const due = core._u235_wake_at();
    if (due < 0) {
      return;
    }
    const wait = due - wallTime();
    if (wait > 2 * kFrameMs) {
      sleep = setTimeout(() => {
        sleep = 0;
        requestFrame();
      }, wait - kFrameMs);
    } else {
      requestFrame();
    }
  }

  // A canvas that changed size is blank until painted whole again.
  function resizeCanvas(width, height) {
    canvas.width = Math.max(1, Math.round(width));
    canvas.height = Math.max(1, Math.round(height));
    if (core && !ended) {
      core._u235_resize(canvas.width, canvas.height);
      core._u235_paint();
    }
  }

  // The scene fills the viewport from its top-left corner at its designed size, and is centred
  // and scaled to fit any other, its canvas holding a pixel for every device pixel it covers.
  // Printed, the style scales it to the paper, and the canvas holds it at a print's resolution.
  function layout() {
    if (printing) {
      if (canvas.width !== Math.round(clientWidth * kPrintPixels)) {
        resizeCanvas(clientWidth * kPrintPixels, clientHeight * kPrintPixels);
      }
      return;
    }
    const view = document.documentElement;
    const {width: viewWidth, height: viewHeight} = roomForScene(view.clientWidth, view.clientHeight);
    const ratio = window.devicePixelRatio || 1;
    let scale = Math.min(viewWidth / clientWidth, viewHeight / clientHeight);
    if (!(scale > 0)) {
      scale = 1;
    }
    const left = Math.round(((viewWidth - clientWidth * scale) / 2) * ratio) / ratio;
    const top = Math.round(((viewHeight - clientHeight * scale) / 2) * ratio) / ratio;
    stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    resizeCanvas(clientWidth * scale * ratio, clientHeight * scale * ratio);
    turnHint.hidden = !(view.clientHeight > view.clientWidth && scale < kTurnBelow);
    turnHint.style.bottom = px(view.clientHeight - viewHeight);
  }

  // The room the scene is centred in beside the bar, which stands to its right where the viewport
  // is wider than the scene and below it where taller, never over it. Where the margin beside
  // the scene holds the bar, the scene stays where it was; where the bar needs more, the scene
  // moves aside, at its size. Where the bar would make the scene smaller, it stands only where a
  // finger is the main pointer (a tablet), which has no keys for what it does.
  function roomForScene(width, height) {
    const whole = {width, height};
    const fit = (room) => Math.min(room.width / clientWidth, room.height / clientHeight);
    bar.hidden = !barWanted || !barButtons.length;
    if (bar.hidden) {
      return whole;
    }
    let best = null;
    for (const side of ['beside', 'below']) {
      bar.className = side;
      const thick = side === 'beside' ? bar.offsetWidth : bar.offsetHeight;
      const room = side === 'beside' ? {width: width - thick, height} :
        {width, height: height - thick};
      if (!best || fit(room) > fit(best)) {
        best = {...room, side, thick};
      }
    }
    bar.className = best.side;
    const plain = fit(whole);
    if (fit(best) < plain) {
      bar.hidden = !matchMedia('(pointer: coarse)').matches;
      return bar.hidden ? whole : best;
    }
    const margin = best.side === 'beside' ? (width - clientWidth * plain) / 2 :
      (height - clientHeight * plain) / 2;
    return margin >= best.thick ? whole : best;
  }

  // Printing, or saving as PDF: the scene as it stands, painted whole for paper (the core draws
  // every line solid there), and for the screen again afterwards. Browsers announce a print by
  // events, by the print media query, or both.
  function setPrinting(on) {
    if (!core || ended || printing === on) {
      return;
    }
    printing = on;
    core._u235_print(on ? 1 : 0);
    layout();
    // Whole, even where the canvas kept its size.
    core._u235_paint();
  }

  function watchPrinting() {
    window.addEventListener('beforeprint', () => setPrinting(true));
    window.addEventListener('afterprint', () => setPrinting(false));
    matchMedia('print').addEventListener('change', (query) => setPrinting(query.matches));
  }

  function watchPixelRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      layout();
      watchPixelRatio();
    }, {once: true});
  }

  // The language shown needs faces that are loading: the scene waits for them (drawn and
  // measured with another face, its captions would wrap otherwise), and is measured and painted
  // anew once they are there, or failed to come.
  function awaitFaces(loading) {
    awaitedFaces = loading;
    const done = () => {
      if (awaitedFaces !== loading) {
        return;
      }
      awaitedFaces = null;
      if (core && !ended) {
        core._u235_faces_loaded();
        requestFrame();
      }
    };
    loading.then(done, done);
  }

  // Drives the module: starts its core in that language, with that second language (a code, or
  // empty), and its wall clock, lays the scene out, and from then on hands it the clicks, taps,
  // keys, frames and sizes.
  function run(module, language, second) {
    core = module;
    origin = performance.now();
    core.ccall('u235_start', null, ['string', 'string'], [language, second]);
    // The copies stand in the page from its first frame on.
    upToDate();
    layout();
    barRenamed = false;
    window.addEventListener('resize', layout);
    document.addEventListener('keydown', onKey);
    canvas.addEventListener('click', onTap);
    // A long press on the scene asks for no menu; a right click still gets the browser's.
    document.getElementById('form1').addEventListener('contextmenu', (event) => {
      if (event.pointerType === 'touch') {
        event.preventDefault();
      }
    });
    watchPixelRatio();
    watchPrinting();
    watchReducedMotion();
    tellFullScreen();
    document.addEventListener('fullscreenchange', tellFullScreen);
    takeOpeningFocus();
    requestFrame();
  }

  return {calls, run, stop, framed, awaitFaces};
}
