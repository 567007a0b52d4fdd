// The page's side of front_end.cpp: each function hands what the core decided to the page object
// that page_start.js gives the module (Module.page), turning C strings into JS ones on the way.
mergeInto(LibraryManager.library, {
  u235js_form: function (caption, width, height) {
    Module.page.form(UTF8ToString(caption), width, height);
  },
  u235js_button: function (index, name, caption, left, top, width, height, enabled, order,
                           pixels, bold) {
    Module.page.button(index, UTF8ToString(name), UTF8ToString(caption),
                       {left: left, top: top, width: width, height: height},
                       enabled !== 0, order, pixels, bold !== 0);
  },
  u235js_label: function (name, caption, left, top, width, height, visible, order, pixels, bold,
                          underline, reading) {
    Module.page.label(UTF8ToString(name), UTF8ToString(caption),
                      {left: left, top: top, width: width, height: height},
                      visible !== 0, order, pixels, bold !== 0, underline !== 0,
                      UTF8ToString(reading));
  },
  u235js_reading: function (id, role, text, left, top, width, height, shown, order) {
    Module.page.reading(UTF8ToString(id), UTF8ToString(role), UTF8ToString(text),
                        {left: left, top: top, width: width, height: height}, shown !== 0,
                        order);
  },
  u235js_announce: function (text) {
    Module.page.announce(UTF8ToString(text));
  },
  u235js_status: function (text, left, top, width, height, pixels, order) {
    Module.page.status(UTF8ToString(text), {left: left, top: top, width: width, height: height},
                       pixels, order);
  },
  u235js_ended: function () {
    Module.page.ended();
  },
  u235js_fatal: function (message) {
    Module.page.fatal(UTF8ToString(message));
  },
  u235js_advance: function (text, length, size, bold) {
    return Module.page.advance(UTF8ToString(text, length), size, bold !== 0);
  },
  u235js_line_height: function (size, bold) {
    return Module.page.lineHeight(size, bold !== 0);
  },
  u235js_begin_paint: function (scaleX, scaleY) {
    Module.page.beginPaint(scaleX, scaleY);
  },
  u235js_clip_rect: function (left, top, width, height) {
    Module.page.clipRect(left, top, width, height);
  },
  u235js_begin_clip: function () {
    Module.page.beginClip();
  },
  u235js_end_clip: function () {
    Module.page.endClip();
  },
  u235js_fill_area: function (rgb) {
    Module.page.fillArea(rgb);
  },
  u235js_fill_disc: function (left, top, size, rgb) {
    Module.page.fillDisc(left, top, size, rgb);
  },
  u235js_stroke_line: function (x1, y1, x2, y2, width, rgb, roundCap) {
    Module.page.strokeLine(x1, y1, x2, y2, width, rgb, roundCap !== 0);
  },
  u235js_begin_mask: function (rgb) {
    Module.page.beginMask(rgb);
  },
  u235js_mask_row: function (row, left, right) {
    Module.page.maskRow(row, left, right);
  },
  u235js_end_mask: function () {
    Module.page.endMask();
  },
  u235js_begin_text: function (left, top, width, height, size, bold, underline, rgb) {
    Module.page.beginText({left: left, top: top, width: width, height: height}, size,
                          bold !== 0, underline !== 0, rgb);
  },
  u235js_text_line: function (text, left, top) {
    Module.page.textLine(UTF8ToString(text), left, top);
  },
  u235js_end_text: function () {
    Module.page.endText();
  },
  u235js_draw_picture: function (left, top, width, height) {
    Module.page.drawPicture(left, top, width, height);
  },
});
