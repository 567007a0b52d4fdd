// The page around the core: it loads the faces, the picture and the module, drives the core's
// clock by the browser's, shows the push buttons and the texts that the core publishes, and
// paints the scene with Canvas 2D. What is shown, when and how is the core's; this only carries
// it out.
'use strict';

(() => {
  // The designed client area in logical pixels, and twips per logical pixel.
  const kWidth = 994;
  const kHeight = 760;
  const kTwipsPerPixel = 15;
  const kPixelsPerPoint = 96 / 72;
  const kFace = "'U235 Sans'";
  // The most a frame lets the clock run on. After a longer gap (a hidden tab, a frozen page) the
  // clock is shifted instead: the animation resumes where it paused, never skipping a tick.
  const kMaxCatchUpMs = 250;
  // Closer than this to the next tick the page asks for frames; further off it sleeps.
  const kFrameMs = 16;
  const kPicture = 'u235:picture';
  // Picture numbers as the core's Picture enumeration has them.
  const kBurst = 1;
  // Where Liberation Sans underlines and how thickly, in ems (its post table: -217 and 150 in
  // 2048 units); Canvas 2D draws no underline of its own.
  const kUnderlinePosition = 217 / 2048;
  const kUnderlineThickness = 150 / 2048;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('scene');
  const texts = document.getElementById('texts');
  const buttonBox = document.getElementById('buttons');
  const context = canvas.getContext('2d', {alpha: false});
  const measuring = document.createElement('canvas').getContext('2d');
  const picture = new Image();

  let core = null;
  let ended = false;
  let offset = 0;  // performance.now() minus the clock's time
  let wakeAt = 0;  // when the page meant to run its clock again, or 0 while no timer runs
  let frameRequest = 0;
  let sleep = 0;
  let painted = false;
  // Device pixels per logical pixel on each axis, after the layout.
  let scaleX = 1;
  let scaleY = 1;

  const px = (twips) => `${twips / kTwipsPerPixel}px`;
  const fontCss = (points, bold) => `${bold ? 'bold ' : ''}${points * kPixelsPerPoint}px ${kFace}`;
  // The scene is drawn in twips: a font's size in twips is its size in points times 20.
  const fontInTwips = (points, bold) => `${bold ? 'bold ' : ''}${points * 20}px ${kFace}`;
  const cssColour = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;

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
    context.setTransform(scaleX / kTwipsPerPixel, 0, 0, scaleY / kTwipsPerPixel, 0, 0);
    context.globalCompositeOperation = 'source-over';
  }

  function circlePath(left, top, size) {
    context.beginPath();
    context.arc(left + size / 2, top + size / 2, size / 2, 0, 2 * Math.PI);
  }

  // Where a + b * x lies between lo and hi: an interval of x, everything, or nothing.
  function linearRange(a, b, lo, hi) {
    if (b === 0) {
      return a >= lo && a <= hi ? [-Infinity, Infinity] : null;
    }
    const x1 = (lo - a) / b;
    const x2 = (hi - a) / b;
    return [Math.min(x1, x2), Math.max(x1, x2)];
  }

  // The x range of the row at height y that lies within r of the segment (ax, ay)-(bx, by): a
  // stroke with round ends meets a row in one interval, the union of its two end discs and its
  // band.
  function strokeSpan(ax, ay, bx, by, r, y) {
    const parts = [];
    for (const [cx, cy] of [[ax, ay], [bx, by]]) {
      const dy = y - cy;
      if (Math.abs(dy) <= r) {
        const half = Math.sqrt(r * r - dy * dy);
        parts.push([cx - half, cx + half]);
      }
    }
    const dx = bx - ax;
    const dy = by - ay;
    const length = Math.hypot(dx, dy);
    if (length > 0) {
      // Across the segment within r, and along it between its ends.
      const across = linearRange(((y - ay) * dx) / length + (ax * dy) / length,
                                 -dy / length, -r, r);
      const along = linearRange((y - ay) * dy - ax * dx, dx, 0, length * length);
      if (across && along) {
        const lo = Math.max(across[0], along[0]);
        const hi = Math.min(across[1], along[1]);
        if (lo <= hi) {
          parts.push([lo, hi]);
        }
      }
    }
    if (parts.length === 0) {
      return null;
    }
    return [Math.min(...parts.map((p) => p[0])), Math.max(...parts.map((p) => p[1]))];
  }

  // A stroke with round ends, not anti-aliased, ANDed into the pixels beneath: every device
  // pixel whose centre lies within the stroke is multiplied by the pen colour. For a pen of
  // black or white in each channel, as the scene's text colour is, multiplying is the AND, and
  // the canvas does it without reading its pixels back.
  function andStroke(x1, y1, x2, y2, width, rgb) {
    const kx = scaleX / kTwipsPerPixel;
    const ky = scaleY / kTwipsPerPixel;
    const ax = x1 * kx;
    const ay = y1 * ky;
    const bx = x2 * kx;
    const by = y2 * ky;
    const r = (width * (kx + ky)) / 4;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalCompositeOperation = 'multiply';
    context.fillStyle = cssColour(rgb);
    const first = Math.floor(Math.min(ay, by) - r);
    const last = Math.ceil(Math.max(ay, by) + r);
    for (let row = first; row <= last; ++row) {
      const span = strokeSpan(ax, ay, bx, by, r, row + 0.5);
      if (!span) {
        continue;
      }
      const from = Math.ceil(span[0] - 0.5);
      const to = Math.floor(span[1] - 0.5);
      if (to >= from) {
        context.fillRect(from, row, to - from + 1, 1);
      }
    }
    context.globalCompositeOperation = 'source-over';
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
    title(caption) {
      document.title = caption;
    },

    button(index, name, caption, rect, enabled, tabIndex, points, bold) {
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
      button.style.font = fontCss(points, bold);
      if (button.textContent !== caption) {
        button.textContent = caption;
      }
      button.disabled = !enabled;
    },

    label(name, caption, rect, visible, tabIndex, points, bold, underline) {
      let text = document.getElementById(name);
      if (!text) {
        text = document.createElement('p');
        text.id = name;
        placeByTabIndex(texts, text, tabIndex);
      }
      place(text, rect);
      text.style.font = fontCss(points, bold);
      text.style.textDecoration = underline ? 'underline' : 'none';
      if (text.textContent !== caption) {
        text.textContent = caption;
      }
      text.hidden = !visible;
    },

    ended() {
      // A page may close only a window that a script opened; elsewhere it says that it ended.
      stop();
      window.close();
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
    advance(string, points, bold) {
      measuring.font = fontInTwips(points, bold);
      return measuring.measureText(string).width;
    },

    lineHeight(points, bold) {
      const m = metricsOf(fontInTwips(points, bold));
      return m.ascent + m.descent;
    },

    // Only what changed is painted again: the steps that follow draw inside this rectangle, with
    // a margin for the anti-aliased edges of what it holds.
    beginClip(rect) {
      const kx = scaleX / kTwipsPerPixel;
      const ky = scaleY / kTwipsPerPixel;
      const left = Math.floor(rect.left * kx) - 2;
      const top = Math.floor(rect.top * ky) - 2;
      const right = Math.ceil((rect.left + rect.width) * kx) + 2;
      const bottom = Math.ceil((rect.top + rect.height) * ky) + 2;
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.beginPath();
      context.rect(left, top, right - left, bottom - top);
      context.clip();
    },

    endClip() {
      context.restore();
    },

    // The drawing steps, in twips.
    fillArea(rgb) {
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.globalCompositeOperation = 'source-over';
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

    strokeLine(x1, y1, x2, y2, width, rgb, roundCap, and) {
      if (and) {
        andStroke(x1, y1, x2, y2, width, rgb);
        return;
      }
      inTwips();
      context.strokeStyle = cssColour(rgb);
      context.lineWidth = width;
      context.lineCap = roundCap ? 'round' : 'butt';
      context.beginPath();
      context.moveTo(x1, y1);
      context.lineTo(x2, y2);
      context.stroke();
    },

    beginText(clip, points, bold, underline, rgb) {
      inTwips();
      context.save();
      context.beginPath();
      context.rect(clip.left, clip.top, clip.width, clip.height);
      context.clip();
      const font = fontInTwips(points, bold);
      context.font = font;
      context.fillStyle = cssColour(rgb);
      context.textBaseline = 'alphabetic';
      context.textAlign = 'left';
      text = {size: points * 20, underline, ascent: metricsOf(font).ascent};
    },

    textLine(string, left, top) {
      const baseline = top + text.ascent;
      context.fillText(string, left, baseline);
      if (text.underline) {
        context.fillRect(left, baseline + kUnderlinePosition * text.size,
                         context.measureText(string).width, kUnderlineThickness * text.size);
      }
    },

    endText() {
      context.restore();
      text = null;
    },

    drawPicture(which, box) {
      if (which !== kBurst) {
        return;
      }
      // Whole device pixels, the picture scaled into them once.
      const kx = scaleX / kTwipsPerPixel;
      const ky = scaleY / kTwipsPerPixel;
      const left = Math.round(box.left * kx);
      const top = Math.round(box.top * ky);
      const right = Math.round((box.left + box.width) * kx);
      const bottom = Math.round((box.top + box.height) * ky);
      if (right <= left || bottom <= top) {
        return;
      }
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.globalCompositeOperation = 'source-over';
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'high';
      context.drawImage(picture, left, top, right - left, bottom - top);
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
    restart.focus();
  }

  // The clock follows performance.now(). A page that comes back much later than it meant to
  // (a hidden tab, a frozen page) lets its clock run on by at most kMaxCatchUpMs and shifts it by
  // the rest.
  function catchUp() {
    const now = performance.now();
    const late = now - wakeAt;
    if (wakeAt && late > kMaxCatchUpMs) {
      offset += late - kMaxCatchUpMs;
    }
    wakeAt = 0;
    core._u235_advance_to(Math.floor(now - offset));
  }

  function click(index) {
    if (ended) {
      return;
    }
    // Ticks that fell due before the click run before it.
    catchUp();
    core._u235_click(index);
    requestFrame();
  }

  function onFrame() {
    frameRequest = 0;
    if (ended) {
      return;
    }
    catchUp();
    core._u235_paint(0);
    if (!painted && !ended) {
      // For whoever measures or waits for the first painted scene.
      painted = true;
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

  // Frames while a tick is near, sleep while the next one is far off, nothing while no timer
  // runs: the page at rest costs no CPU.
  function schedule() {
    clearTimeout(sleep);
    sleep = 0;
    if (ended || frameRequest) {
      return;
    }
    const due = core._u235_next_due();
    if (due < 0) {
      return;
    }
    const wait = due - (performance.now() - offset);
    if (wait > 2 * kFrameMs) {
      wakeAt = performance.now() + wait;
      sleep = setTimeout(() => {
        sleep = 0;
        requestFrame();
      }, wait - kFrameMs);
    } else {
      wakeAt = performance.now() + kFrameMs;
      requestFrame();
    }
  }

  // The scene fills the viewport from its top-left corner at its designed size, and is centred
  // and scaled to fit any other, its canvas holding a pixel for every device pixel it covers.
  function layout() {
    const viewWidth = document.documentElement.clientWidth;
    const viewHeight = document.documentElement.clientHeight;
    const ratio = window.devicePixelRatio || 1;
    let scale = Math.min(viewWidth / kWidth, viewHeight / kHeight);
    if (!(scale > 0)) {
      scale = 1;
    }
    const left = Math.round(((viewWidth - kWidth * scale) / 2) * ratio) / ratio;
    const top = Math.round(((viewHeight - kHeight * scale) / 2) * ratio) / ratio;
    stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    canvas.width = Math.max(1, Math.round(kWidth * scale * ratio));
    canvas.height = Math.max(1, Math.round(kHeight * scale * ratio));
    scaleX = canvas.width / kWidth;
    scaleY = canvas.height / kHeight;
    if (core && !ended) {
      // A canvas that changed size is blank until painted again.
      core._u235_paint(1);
    }
  }

  function watchPixelRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      layout();
      watchPixelRatio();
    }, {once: true});
  }

  async function main() {
    picture.src = kPicture;
    // The core may come up while the faces and the picture load; it paints only after them.
    const [module] = await Promise.all([
      createU235({page}),
      document.fonts.load(fontCss(12, false)),
      document.fonts.load(fontCss(12, true)),
      picture.decode(),
    ]);
    core = module;
    offset = performance.now();
    core._u235_start();
    layout();
    window.addEventListener('resize', layout);
    watchPixelRatio();
    // The focus starts on the enabled button that comes first in the tab order.
    buttonBox.querySelector('button:not(:disabled)')?.focus();
    requestFrame();
  }

  main();
})();
