// The page's side of front_end.cpp: each function hands what the core decided to the page object
// that page.js gives the module (Module.page), turning C strings into JS ones on the way.
mergeInto(LibraryManager.library, {
  u235js_title: function (caption) {
    Module.page.title(UTF8ToString(caption));
  },
  u235js_button: function (index, name, caption, left, top, width, height, enabled, tabIndex,
                           points, bold) {
    Module.page.button(index, UTF8ToString(name), UTF8ToString(caption),
                       {left: left, top: top, width: width, height: height},
                       enabled !== 0, tabIndex, points, bold !== 0);
  },
  u235js_label: function (name, caption, left, top, width, height, visible, tabIndex, points, bold,
                          underline) {
    Module.page.label(UTF8ToString(name), UTF8ToString(caption),
                      {left: left, top: top, width: width, height: height},
                      visible !== 0, tabIndex, points, bold !== 0, underline !== 0);
  },
  u235js_ended: function () {
    Module.page.ended();
  },
  u235js_fatal: function (message) {
    Module.page.fatal(UTF8ToString(message));
  },
  u235js_advance: function (text, length, points, bold) {
    return Module.page.advance(UTF8ToString(text, length), points, bold !== 0);
  },
  u235js_line_height: function (points, bold) {
    return Module.page.lineHeight(points, bold !== 0);
  },
  u235js_fill_area: function (rgb) {
    Module.page.fillArea(rgb);
  },
  u235js_fill_disc: function (left, top, size, rgb) {
    Module.page.fillDisc(left, top, size, rgb);
  },
  u235js_stroke_circle: function (left, top, size, width, rgb) {
    Module.page.strokeCircle(left, top, size, width, rgb);
  },
  u235js_stroke_line: function (x1, y1, x2, y2, width, rgb, roundCap, andBlend) {
    Module.page.strokeLine(x1, y1, x2, y2, width, rgb, roundCap !== 0, andBlend !== 0);
  },
  u235js_begin_text: function (left, top, width, height, points, bold, underline, rgb) {
    Module.page.beginText({left: left, top: top, width: width, height: height}, points,
                          bold !== 0, underline !== 0, rgb);
  },
  u235js_text_line: function (text, left, top) {
    Module.page.textLine(UTF8ToString(text), left, top);
  },
  u235js_end_text: function () {
    Module.page.endText();
  },
  u235js_begin_clip: function (left, top, width, height) {
    Module.page.beginClip({left: left, top: top, width: width, height: height});
  },
  u235js_end_clip: function () {
    Module.page.endClip();
  },
  u235js_draw_picture: function (picture, left, top, width, height) {
    Module.page.drawPicture(picture, {left: left, top: top, width: width, height: height});
  },
});
