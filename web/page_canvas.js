// The page's Canvas 2D backend: it carries out the core's drawing steps on the scene's canvas,
// measures text for the core's wrapping, and fills the mask pen's rows, as ScenePainter does with
// QPainter on the desktop. Where and what to draw is the core's; this only draws it.
'use strict';

/* exported createCanvasBackend */

// The core's drawing calls on `canvas`: `font(pixels, bold)` is the face's CSS font, `underline`
// where each weight underlines (build facts), `picture()` the decoded burst picture. The calls and
// their fields are declared in web/page_calls.txt.
function createCanvasBackend({canvas, picture, font, underline}) {
  const context = canvas.getContext('2d', {alpha: false});
  const measuring = document.createElement('canvas').getContext('2d');
  // Setting a context's font parses it, even when it is the font it has.
  let measuringFont = '';
  const measureIn = (cssFont) => {
    if (measuringFont !== cssFont) {
      measuringFont = cssFont;
      measuring.font = cssFont;
    }
  };
  // Device pixels per twip on each axis, as the core gives them for a paint.
  let scaleX = 1;
  let scaleY = 1;
  let text = null;  // the text step being drawn
  let pageColour = null;  // the colour the page around the scene was given last
  // The context's font within a paint's area, set only when it changes: setting it parses it and
  // restyles the canvas, even when it is the font it has. Outside an area it is not known: each
  // area restores the font of before it, and a canvas given its size again has lost it.
  let contextFont = null;

  const cssColour = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;

  // A font's ascent and descent in twips, by its CSS font.
  const verticalMetrics = new Map();
  function metricsOf(cssFont) {
    let m = verticalMetrics.get(cssFont);
    if (!m) {
      measureIn(cssFont);
      const probe = measuring.measureText('H');
      m = {ascent: probe.fontBoundingBoxAscent, descent: probe.fontBoundingBoxDescent};
      verticalMetrics.set(cssFont, m);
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

  return {
    // The text metrics the core wraps captions with, in twips.
    advance({text: string, size, bold}) {
      measureIn(font(size, bold));
      return measuring.measureText(string).width;
    },

    lineHeight({size, bold}) {
      const m = metricsOf(font(size, bold));
      return m.ascent + m.descent;
    },

    // A paint: the device pixels of each twip, then the areas that changed, in device pixels.
    // The steps that follow draw inside them only.
    beginPaint(scale) {
      scaleX = scale.scaleX;
      scaleY = scale.scaleY;
      contextFont = null;
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.beginPath();
    },

    clipRect({left, top, width, height}) {
      context.rect(left, top, width, height);
    },

    beginClip() {
      context.clip();
    },

    endClip() {
      context.restore();
      contextFont = null;
    },

    // The drawing steps, in twips.
    fillArea({rgb}) {
      inDevicePixels();
      context.fillStyle = cssColour(rgb);
      context.fillRect(0, 0, canvas.width, canvas.height);
      // The page around a scaled scene takes the window's colour too (a change of style only
      // when it changes, not at every paint).
      if (pageColour !== rgb) {
        pageColour = rgb;
        document.body.style.background = cssColour(rgb);
      }
    },

    fillDisc({left, top, size, rgb}) {
      inTwips();
      context.fillStyle = cssColour(rgb);
      circlePath(left, top, size);
      context.fill();
    },

    strokeLine({x1, y1, x2, y2, width, rgb, roundCap}) {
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
    beginMask({rgb}) {
      inDevicePixels();
      context.globalCompositeOperation = 'multiply';
      context.fillStyle = cssColour(rgb);
    },

    maskRow({row, left, right}) {
      context.fillRect(left, row, right - left, 1);
    },

    endMask() {
      context.globalCompositeOperation = 'source-over';
    },

    beginText({left, top, width, height, size, bold, underline: underlined, rgb, rightToLeft}) {
      inTwips();
      const cssFont = font(size, bold);
      if (contextFont !== cssFont) {
        contextFont = cssFont;
        context.font = cssFont;
      }
      context.save();
      context.beginPath();
      context.rect(left, top, width, height);
      context.clip();
      context.fillStyle = cssColour(rgb);
      context.textBaseline = 'alphabetic';
      // The line's direction orders its words and numbers; its left edge stays where the core
      // puts it, whichever way it runs.
      context.direction = rightToLeft ? 'rtl' : 'ltr';
      context.textAlign = 'left';
      // Canvas 2D draws no underline of its own: the face's own, in ems below the baseline.
      const line = underline[bold ? 'bold' : 'regular'];
      text = {
        underline: underlined ? {top: line.top * size, thickness: line.thickness * size} : null,
        ascent: metricsOf(cssFont).ascent,
      };
    },

    textLine({text: string, left, top}) {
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
    drawPicture({left, top, width, height}) {
      inDevicePixels();
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'high';
      context.drawImage(picture(), left, top, width, height);
    },
  };
}
