// The page around the core: it loads the faces, the picture and the module, drives the core's
// clock by the browser's, shows the push buttons and the texts that the core publishes, and
// paints the scene with Canvas 2D. What is shown, when and how is the core's; this only carries
// it out.
'use strict';

(() => {
  // What the build read from the faces: their family and where each weight underlines.
  const build = JSON.parse(document.getElementById('u235-build').textContent);
  const kFace = `'${build.face}'`;
  // Closer than this to the next tick the page asks for frames; further off it sleeps.
  const kFrameMs = 16;
  // A print holds this many canvas pixels for each CSS pixel of the scene (about 300 dots an
  // inch), however the page scales it onto the paper.
  const kPrintPixels = 3;
  // Upright, a scene shown smaller than this share of its size asks to turn the device.
  const kTurnBelow = 0.5;
  const kPicture = 'u235:picture';

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('scene');
  const texts = document.getElementById('texts');
  const buttonBox = document.getElementById('buttons');
  const turnHint = document.getElementById('turn');
  const context = canvas.getContext('2d', {alpha: false});
  const measuring = document.createElement('canvas').getContext('2d');
  const picture = new Image();
  // A page in a frame, as a learning platform shows it, is a guest: it neither takes its host's
  // focus nor scrolls its host to itself, and it closes no window.
  const framed = window.self !== window.top;

  let core = null;
  let ended = false;
  let origin = 0;  // performance.now() when the core's wall clock read 0
  let frameRequest = 0;
  let sleep = 0;
  let painted = false;
  let printing = false;
  // The designed client area in CSS pixels, as the core gives it.
  let clientWidth = 0;
  let clientHeight = 0;
  // Device pixels per twip on each axis, as the core gives them for a paint.
  let scaleX = 1;
  let scaleY = 1;

  const px = (pixels) => `${pixels}px`;
  // Fonts of the page's controls come in CSS pixels, those of the canvas in twips.
  const fontCss = (pixels, bold) => `${bold ? 'bold ' : ''}${pixels}px ${kFace}`;
  const cssColour = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;
  const wallTime = () => performance.now() - origin;

  // A font's ascent and descent in twips, by its CSS font.
  const verticalMetrics = new Map();
  function metricsOf(font) {
    let m = verticalMetrics.get(font);
    if (!m) {
      measuring.font = font;
      const probe = measuring.measureText('H');
      m = {ascent: probe.fontBoundingBoxAscent, descent: probe.fontBoundingBoxDescent};
      verticalMetrics.set(font, m);
    }
    return m;
  }

  // Drawing in twips on a canvas of device pixels.
  function inTwips() {
    context.setTransform(scaleX, 0, 0, scaleY, 0, 0);
    context.globalCompositeOperation = 'source-over';
  }

  function inDevicePixels() {
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalCompositeOperation = 'source-over';
  }

  function circlePath(left, top, size) {
    context.beginPath();
    context.arc(left + size / 2, top + size / 2, size / 2, 0, 2 * Math.PI);
  }

  let text = null;  // the text step being drawn

  function placeByTabIndex(box, element, tabIndex) {
    element.dataset.tabIndex = String(tabIndex);
    const after = [...box.children].find((e) => Number(e.dataset.tabIndex) > tabIndex);
    box.insertBefore(element, after || null);
  }

  function place(element, rect) {
    element.style.left = px(rect.left);
    element.style.top = px(rect.top);
    element.style.width = px(rect.width);
    element.style.height = px(rect.height);
  }

  // What the core publishes (canvas_library.js calls these).
  const page = {
    form(caption, width, height) {
      document.title = caption;
      clientWidth = width;
      clientHeight = height;
      for (const element of [stage, canvas]) {
        element.style.width = px(width);
        element.style.height = px(height);
      }
    },

    button(index, name, caption, rect, enabled, tabIndex, pixels, bold) {
      let button = document.getElementById(name);
      if (!button) {
        button = document.createElement('button');
        button.type = 'button';
        button.id = name;
        button.addEventListener('click', () => click(index));
        // Holding Enter presses the button once, as on the desktop, not again and again.
        button.addEventListener('keydown', (event) => {
          if (event.key === 'Enter' && event.repeat) {
            event.preventDefault();
          }
        });
        placeByTabIndex(buttonBox, button, tabIndex);
      }
      place(button, rect);
      button.style.font = fontCss(pixels, bold);
      if (button.textContent !== caption) {
        button.textContent = caption;
      }
      button.disabled = !enabled;
    },

    label(name, caption, rect, visible, tabIndex, pixels, bold, underline) {
      let paragraph = document.getElementById(name);
      if (!paragraph) {
        paragraph = document.createElement('p');
        paragraph.id = name;
        placeByTabIndex(texts, paragraph, tabIndex);
      }
      place(paragraph, rect);
      paragraph.style.font = fontCss(pixels, bold);
      paragraph.style.textDecoration = underline ? 'underline' : 'none';
      if (paragraph.textContent !== caption) {
        paragraph.textContent = caption;
      }
      paragraph.hidden = !visible;
    },

    // The teacher's status line (pause, slow motion), painted by the core; this copy is for
    // screen readers, which hear it once when it changes. Empty while there is none.
    status(caption, rect, pixels) {
      page.label('status', caption, rect, caption !== '', Number.MAX_SAFE_INTEGER, pixels, false,
                 false);
      document.getElementById('status').setAttribute('role', 'status');
    },

    ended() {
      // A page may close only a window that a script opened; elsewhere, and always in a frame,
      // it says that it ended.
      stop();
      if (!framed) {
        window.close();
      }
      showEnded();
    },

    fatal(message) {
      stop();
      console.error(`u235: ${message}`);
      const dialog = document.getElementById('fatal');
      document.getElementById('fatal-message').textContent = message;
      dialog.addEventListener('close', showEnded, {once: true});
      dialog.showModal();
    },

    // The text metrics the core wraps captions with, in twips.
    advance(string, size, bold) {
      measuring.font = fontCss(size, bold);
      return measuring.measureText(string).width;
    },

    lineHeight(size, bold) {
      const m = metricsOf(fontCss(size, bold));
      return m.ascent + m.descent;
    },

    // A paint: the device pixels of each twip, then the areas that changed, in device pixels.
    // The steps that follow draw inside them only.
    beginPaint(x, y) {
      scaleX = x;
      scaleY = y;
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.beginPath();
    },

    clipRect(left, top, width, height) {
      context.rect(left, top, width, height);
    },

    beginClip() {
      context.clip();
    },

    endClip() {
      context.restore();
    },

    // The drawing steps, in twips.
    fillArea(rgb) {
      inDevicePixels();
      context.fillStyle = cssColour(rgb);
      context.fillRect(0, 0, canvas.width, canvas.height);
      // The page around a scaled scene takes the window's colour too.
      document.body.style.background = cssColour(rgb);
    },

    fillDisc(left, top, size, rgb) {
      inTwips();
      context.fillStyle = cssColour(rgb);
      circlePath(left, top, size);
      context.fill();
    },

    strokeCircle(left, top, size, width, rgb) {
      inTwips();
      context.strokeStyle = cssColour(rgb);
      context.lineWidth = width;
      circlePath(left, top, size);
      context.stroke();
    },

    strokeLine(x1, y1, x2, y2, width, rgb, roundCap) {
      inTwips();
      context.strokeStyle = cssColour(rgb);
      context.lineWidth = width;
      context.lineCap = roundCap ? 'round' : 'butt';
      context.beginPath();
      context.moveTo(x1, y1);
      context.lineTo(x2, y2);
      context.stroke();
    },

    // The mask pen, row by row in device pixels: each pixel the core names is multiplied by the
    // pen colour, which for a pen of black or white in each channel, as the scene's text colour
    // is, is the AND; the canvas does it without reading its pixels back.
    beginMask(rgb) {
      inDevicePixels();
      context.globalCompositeOperation = 'multiply';
      context.fillStyle = cssColour(rgb);
    },

    maskRow(row, left, right) {
      context.fillRect(left, row, right - left, 1);
    },

    endMask() {
      context.globalCompositeOperation = 'source-over';
    },

    beginText(clip, size, bold, underline, rgb) {
      inTwips();
      context.save();
      context.beginPath();
      context.rect(clip.left, clip.top, clip.width, clip.height);
      context.clip();
      const font = fontCss(size, bold);
      context.font = font;
      context.fillStyle = cssColour(rgb);
      context.textBaseline = 'alphabetic';
      context.textAlign = 'left';
      // Canvas 2D draws no underline of its own: the face's own, in ems below the baseline.
      const line = build.underline[bold ? 'bold' : 'regular'];
      text = {
        underline: underline ? {top: line.top * size, thickness: line.thickness * size} : null,
        ascent: metricsOf(font).ascent,
      };
    },

    textLine(string, left, top) {
      const baseline = top + text.ascent;
      context.fillText(string, left, baseline);
      if (text.underline) {
        context.fillRect(left, baseline + text.underline.top, context.measureText(string).width,
                         text.underline.thickness);
      }
    },

    endText() {
      context.restore();
      text = null;
    },

    // The burst picture, in whole device pixels.
    drawPicture(left, top, width, height) {
      inDevicePixels();
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'high';
      context.drawImage(picture, left, top, width, height);
    },
  };

  function stop() {
    ended = true;
    cancelAnimationFrame(frameRequest);
    clearTimeout(sleep);
    frameRequest = 0;
    sleep = 0;
  }

  function showEnded() {
    document.getElementById('form1').hidden = true;
    document.body.style.background = '';
    const restart = document.getElementById('restart');
    restart.href = location.href.split('#')[0];
    document.getElementById('ended').hidden = false;
    restart.focus({preventScroll: true});
  }

  function focusFirstButton() {
    buttonBox.querySelector('button:not(:disabled)')?.focus({preventScroll: true});
  }

  // The focus starts on the enabled button that comes first in the tab order, as in the desktop
  // window: at load in a window of its own, and in a frame as soon as a pupil clicks or taps into
  // it, so that Space and Enter work at once.
  function takeOpeningFocus() {
    if (!framed) {
      focusFirstButton();
      return;
    }
    const onFocus = () => {
      // After the click has moved the focus itself: a click on a button keeps it there.
      setTimeout(() => {
        if (!buttonBox.contains(document.activeElement)) {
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

  function click(index) {
    if (ended) {
      return;
    }
    core._u235_click(index, wallTime());
    requestFrame();
  }

  // The teacher's keys (pause, step, slow motion) wherever the focus is; the core says which
  // keys they are. With Ctrl, Alt or Meta a key is the browser's.
  function onKey(event) {
    if (ended || !core || event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    if (core.ccall('u235_key', 'number', ['string', 'number', 'number'],
                   [event.key, wallTime(), event.repeat ? 1 : 0])) {
      event.preventDefault();
      requestFrame();
    }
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
    core._u235_paint();
    if (!painted) {
      // For whoever measures or waits for the first painted scene; what the page said while it
      // loaded has done its work.
      painted = true;
      document.getElementById('notice').remove();
      canvas.dataset.painted = '';
      performance.mark('u235-first-paint');
    }
    schedule();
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
    const viewWidth = document.documentElement.clientWidth;
    const viewHeight = document.documentElement.clientHeight;
    const ratio = window.devicePixelRatio || 1;
    let scale = Math.min(viewWidth / clientWidth, viewHeight / clientHeight);
    if (!(scale > 0)) {
      scale = 1;
    }
    const left = Math.round(((viewWidth - clientWidth * scale) / 2) * ratio) / ratio;
    const top = Math.round(((viewHeight - clientHeight * scale) / 2) * ratio) / ratio;
    stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    resizeCanvas(clientWidth * scale * ratio, clientHeight * scale * ratio);
    turnHint.hidden = !(viewHeight > viewWidth && scale < kTurnBelow);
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

  // What a teacher reads when the page cannot start: what went wrong, and what to do.
  const kCannotStart = 'Die Animation kann hier nicht starten';
  const kReload = 'Abhilfe: die Datei neu herunterladen (oder neu erzeugen) und direkt im ' +
                  'Browser öffnen; hilft das nicht, einen anderen aktuellen Browser versuchen.';
  const kProblems = {
    webAssembly: [
      'Dieser Browser oder dieser Ort lässt kein WebAssembly zu, das die Animation braucht: ' +
      'Manche Lernplattformen und Webserver verbieten es mit ihren Sicherheitsregeln ' +
      '(Content-Security-Policy), manche Browser sind so eingestellt.',
      'Abhilfe: die Datei herunterladen und direkt im Browser öffnen (Doppelklick), oder die ' +
      'Verwaltung der Plattform bitten, WebAssembly für diese Seite zu erlauben (in der ' +
      'Content-Security-Policy: script-src \'wasm-unsafe-eval\').',
    ],
    module: ['Das Programm der Animation (WebAssembly) ließ sich nicht laden: Die Datei ist ' +
             'wohl beschädigt oder unvollständig.', kReload],
    faces: ['Die Schrift der Animation ließ sich nicht laden: Die Datei ist wohl beschädigt ' +
            'oder unvollständig.', kReload],
    picture: ['Das Bild der Explosion ließ sich nicht laden: Die Datei ist wohl beschädigt ' +
              'oder unvollständig.', kReload],
  };

  // A part of the start that failed, by its name in kProblems.
  class StartProblem extends Error {
    constructor(problem, cause) {
      super(problem, {cause});
      this.problem = problem;
    }
  }

  const part = (problem, promise) =>
    promise.catch((error) => Promise.reject(new StartProblem(problem, error)));

  // The notice that stood while the page loaded says instead why it cannot start.
  function cannotStart(error) {
    stop();
    console.error('u235: the animation cannot start:', error);
    const notice = document.getElementById('notice');
    if (!notice) {
      return;
    }
    const heading = document.createElement('h1');
    heading.textContent = kCannotStart;
    const says = kProblems[error.problem] ?? kProblems.module;
    notice.replaceChildren(heading, ...says.map((sentence) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = sentence;
      return paragraph;
    }));
    notice.setAttribute('role', 'alert');
  }

  // Whether the page may compile WebAssembly: a browser may be set not to, and a
  // Content-Security-Policy without 'wasm-unsafe-eval' forbids it.
  function webAssemblyAllowed() {
    try {
      // The smallest module there is: the format's magic number and version.
      const empty = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
      return new WebAssembly.Module(empty) instanceof WebAssembly.Module;
    } catch {
      return false;
    }
  }

  async function main() {
    if (!webAssemblyAllowed()) {
      throw new StartProblem('webAssembly');
    }
    picture.src = kPicture;
    // The core may come up while the faces and the picture load; it paints only after them.
    const [module] = await Promise.all([
      part('module', (async () => createU235({page}))()),
      part('faces', Promise.all([document.fonts.load(fontCss(12, false)),
                                 document.fonts.load(fontCss(12, true))])),
      part('picture', picture.decode()),
    ]);
    core = module;
    origin = performance.now();
    core._u235_start();
    layout();
    window.addEventListener('resize', layout);
    document.addEventListener('keydown', onKey);
    watchPixelRatio();
    watchPrinting();
    takeOpeningFocus();
    requestFrame();
  }

  main().catch(cannotStart);
})();
