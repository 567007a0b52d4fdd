// The window and its 44 elements as they are when the window is first shown. Every position and
// size is in twips; the handlers change the scene from here.
#include "scene/scene.h"

namespace u235 {

namespace {

// Size is in points: 13.5 points come to 18 logical pixels at 96 dpi. What is not set here keeps
// the default of Font.
Font font(float size, bool bold, bool underline = false) {
    Font f;
    f.size = size;
    f.bold = bold;
    f.underline = underline;
    return f;
}

// The values go into Label by position, so their order must follow the order of its fields.
// Underlining cannot be asked for here; a caller sets it on the result.
Label label(int layer, ElementName name, double left, double top, double width, double height,
            bool visible, std::int16_t tabIndex, float size, bool bold, const char* caption) {
    return Label{name,    layer,    caption,         Rect{left, top, width, height},
                 visible, tabIndex, font(size, bold)};
}

// A shape with the defaults of the kind; the table sets what differs.
Shape circle(int layer, ElementName name, double left, double top, double width, double height,
             bool visible) {
    Shape s;
    s.name = name;
    s.layer = layer;
    s.rect = Rect{left, top, width, height};
    s.visible = visible;
    return s;
}

// The nucleus and the fragments: a coloured disc without an outline.
Shape nucleusDisc(int layer, ElementName name, double left, double top, double width, double height,
                  bool visible, Colour fill) {
    Shape s = circle(layer, name, left, top, width, height, visible);
    s.fillColor = fill;
    s.borderStyle = BorderStyle::None;
    s.backStyle = BackStyle::Opaque;
    return s;
}

// Every line starts hidden, whatever the caller passes. The end points are in twips, but the
// border width is in pixels.
Line line(int layer, ElementName name, double x1, double y1, double x2, double y2, int borderWidth,
          DrawMode mode = DrawMode::CopyPen) {
    return Line{name, layer, x1, y1, x2, y2, false, borderWidth, mode};
}

}  // namespace

// The layer numbers run from 1 to 39, each used once, and they alone decide what covers what; the
// order of the calls below does not. A new windowless element needs a layer of its own, since the
// sort leaves ties unspecified.
Scene makeScene() {
    Form form;
    // Scene::set and Scene::move compare a name with this one before they look among the elements,
    // so an element of the same name could not be reached through them.
    form.name = names::Form1;
    form.caption = "Die Grundlagen des Zerfalls";
    form.backColor = colours::kWindowBackground;
    // 14910 by 11400 twips are 994 by 760 logical pixels.
    form.clientWidth = kClientWidthTwips;
    form.clientHeight = kClientHeightTwips;

    std::vector<Element> e;
    e.reserve(44);

    // The buttons take the tab indices 13 and 14, after the labels, which use 0 to 12 once each.
    e.push_back(CommandButton{names::Command1, "Start", Rect{960, 9360, 1695, 855}, true, 13,
                              font(13.5f, true)});
    e.push_back(CommandButton{names::Command2, "Ende", Rect{2760, 9360, 1815, 855}, false, 14,
                              font(13.5f, true)});

    e.push_back(Timer{names::Timer1, 1, false});
    e.push_back(Timer{names::Timer2, 1200, false});
    e.push_back(Timer{names::Timer3, 150, false});

    // Held in a variable first because the underline has to be set before the label is copied into
    // the vector.
    Label title = label(18, names::Label1, 2280, 120, 9855, 615, true, 0, 13.5f, true,
                        "Der Prozess der Nuklitrese durch Neutroneneinfang von Uran-235");
    title.font.underline = true;
    e.push_back(title);
    // This label, Label3 and Label5 lie within the box of Shape7, and their layers 19, 20 and 22
    // keep them above its layer 2.
    e.push_back(label(19, names::Label2, 5040, 4800, 855, 495, true, 2, 9.75f, true, "235"));
    e.push_back(label(20, names::Label3, 5400, 4920, 495, 495, true, 3, 18, true, "U"));
    e.push_back(label(21, names::Label4, 480, 3720, 3855, 975, true, 4, 12, false,
                      "Ein langsames (\"thermisches\") Neutron prallt auf einen Uran-235 Kern "
                      "und wird dort eingefangen."));
    e.push_back(label(22, names::Label5, 5160, 5160, 255, 255, true, 5, 9.75f, true, "92"));
    // The six labels of the fragments are hidden at first. Their layers 25 to 30 lie directly
    // above the two discs on 23 and 24, so a disc never covers its figures.
    e.push_back(label(25, names::Label6, 6360, 1080, 375, 255, false, 6, 9.75f, true, "89"));
    e.push_back(label(26, names::Label7, 6600, 1200, 495, 375, false, 7, 13.5f, true, "Kr"));
    e.push_back(label(27, names::Label8, 6360, 1440, 375, 255, false, 8, 9.75f, true, "36"));
    e.push_back(label(28, names::Label9, 6240, 9120, 495, 255, false, 9, 9.75f, true, "144"));
    e.push_back(label(29, names::Label10, 6360, 9480, 375, 255, false, 10, 9.75f, true, "56"));
    e.push_back(label(30, names::Label11, 6600, 9240, 495, 375, false, 11, 13.5f, true, "Ba"));
    // The fragment is barium-144 (its own label reads 144, and 89 + 144 + 3 = 236 nucleons).
    e.push_back(label(37, names::Label12, 120, 1920, 5175, 1815, false, 12, 12, false,
                      "Die Spaltprodukte (hier: Krypton-89 und Barium-144) sowie 3 schnelle "
                      "Neutronen fliegen auseinander. Die Neutronen können weitere Nuklitresen "
                      "auslösen (s. Kettenreaktion)."));
    // Last of the labels in the table, yet second in tab order with index 1.
    e.push_back(label(38, names::Label13, 8280, 4440, 4935, 1575, false, 1, 12, false,
                      "Für kurze Zeit entsteht ein U-236-Kern, welcher fast sofort wieder in 2 "
                      "leichtere Spaltprodukte (hier: Krypton und Barium) und 3 Neutronen "
                      "zerfällt. Dabei wird sehr viel Energie (=Wärme) freigesetzt."));

    // On layer 1, the lowest, so the nucleus on layer 2 covers it wherever the two overlap. Its
    // box begins at the window's left edge, but the circle drawn in it begins 217.5 twips further
    // in.
    Shape neutron = circle(1, names::Shape6, 0, 5040, 735, 300, true);
    neutron.borderWidth = 2;
    neutron.backStyle = BackStyle::Opaque;
    neutron.backColor = colours::kWindowFrame;
    e.push_back(neutron);

    // The box is wider than it is high, so the disc measures 1620 twips and spans 4620 to 6240
    // across.
    e.push_back(nucleusDisc(2, names::Shape7, 4560, 4320, 1740, 1620, true, colours::kDarkRed));

    e.push_back(circle(3, names::Shape8, 6600, 2280, 735, 300, false));
    e.push_back(circle(4, names::Shape9, 8280, 4995, 735, 300, false));
    // The box is 855 wide instead of 735, yet the circle is as large as the two before it, because
    // the height of 300 is the smaller side.
    e.push_back(circle(5, names::Shape10, 6960, 7680, 855, 300, false));

    e.push_back(nucleusDisc(23, names::Shape1, 6120, 8880, 1095, 855, false, colours::kLightRed));

    e.push_back(
        nucleusDisc(24, names::Shape2, 5880, 1320, 1455, 1095, false, colours::kLightOrange));

    // The lines come in threes that form an arrow: a shaft, then two short strokes that end at the
    // shaft's tip, here (3960, 5160). Whoever moves a tip must change all three lines.
    e.push_back(line(6, names::Line1, 3000, 5160, 3960, 5160, 2));
    e.push_back(line(7, names::Line2, 3720, 5040, 3960, 5160, 2));
    e.push_back(line(8, names::Line3, 3720, 5280, 3960, 5160, 2));
    // The one line in the table that does not use the default draw mode.
    e.push_back(line(9, names::Line4, 7560, 4560, 13080, 2160, 3, DrawMode::MaskPen));
    e.push_back(line(10, names::Line5, 12720, 2160, 13080, 2160, 3));
    e.push_back(line(11, names::Line6, 12840, 2400, 13080, 2160, 3));
    e.push_back(line(12, names::Line7, 5880, 5760, 720, 8640, 3));
    e.push_back(line(13, names::Line8, 720, 8400, 720, 8640, 3));
    e.push_back(line(14, names::Line9, 960, 8760, 720, 8640, 3));
    e.push_back(line(15, names::Line10, 7200, 5520, 14160, 9360, 3));
    e.push_back(line(16, names::Line11, 14040, 9120, 14160, 9360, 3));
    e.push_back(line(17, names::Line12, 13920, 9360, 14160, 9360, 3));
    // The last two arrows are vertical, at 6600 across, and point up and down. Their layers 31 to
    // 36 put them above the fragments and the fragments' labels. Each head stroke starts 120 twips
    // to the side of the tip and 120 behind it.
    e.push_back(line(31, names::Line13, 6600, 1920, 6600, 4200, 5));
    e.push_back(line(32, names::Line14, 6480, 2040, 6600, 1920, 5));
    e.push_back(line(33, names::Line15, 6720, 2040, 6600, 1920, 5));
    e.push_back(line(34, names::Line16, 6600, 6000, 6600, 8880, 5));
    e.push_back(line(35, names::Line17, 6480, 8760, 6600, 8880, 5));
    e.push_back(line(36, names::Line18, 6720, 8760, 6600, 8880, 5));

    // The highest layer: once visible, the picture covers whatever it overlaps.
    e.push_back(Image{names::Image1, 39, Rect{7560, 8160, 1875, 1935}, false, Picture::Burst});

    // The constructor derives the paint order and the name index from the finished list, so
    // nothing may be added to the list after this.
    return Scene(std::move(form), std::move(e));
}

}  // namespace u235
