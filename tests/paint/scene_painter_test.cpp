/*
 * Paints scenes into off-screen images and checks the resulting pixels: discs, outlines, captions,
 * mask lines and the burst picture. A test builds a scene, changes its properties, and then has it
 * painted into an image first filled with green, so a spot the painter leaves out stands out.
 * Positions come in twips or logical pixels and are turned into device pixels before a pixel is
 * read, which lets the same figures serve at both pixel ratios. Tests that need their own colours
 * or picture build their own painter, and the others share one. Changes to a scene must come
 * before it is rendered, because the image does not follow the scene afterwards.
 */
#include "desktop/scene_painter.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "assets/burst_picture.h"
#include "scene/scene.h"

namespace u235 {
namespace {

constexpr double kTwips = 15.0;  // per logical pixel

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kDarkRed(192, 0, 0);

// Built on the first call and kept for the rest of the run, so the picture is loaded once for the
// tests that use the standard colours.
const ScenePainter& standardPainter() {
    static const ScenePainter painter(loadBurstPicture());
    return painter;
}

// The default painter is looked up at each call that omits it, so a test with its own painter does
// not cause the shared one to be built here.
QImage render(const Scene& scene, double dpr, const ScenePainter& painter = standardPainter(),
              QImage::Format format = QImage::Format_RGB32) {
    QImage image(QSize(994, 760) * dpr, format);
    // With the ratio set, the painter works in logical pixels while pixelColor still counts device
    // pixels. At ratio 2 the image is 1988 by 1520 pixels, and logical x 362 begins at device
    // column 724.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::green);  // anything the painter misses shows
    QPainter p(&image);
    painter.paint(p, scene);
    return image;
}

// The device pixel that holds a point given in twips.
QColor at(const QImage& image, double xTwips, double yTwips) {
    const double dpr = image.devicePixelRatio();
    // Scaled before rounding down, so that at ratio 2 both halves of a logical pixel can be
    // reached: 367.5 twips are 24.5 logical pixels, which is device column 49 and not 48.
    const int x = int(std::floor(xTwips / kTwips * dpr));
    const int y = int(std::floor(yTwips / kTwips * dpr));
    return image.pixelColor(x, y);
}

// Alpha is left out, so two colours compared through this text need to agree only in red, green
// and blue.
std::string str(const QColor& c) {
    return "(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
           std::to_string(c.blue()) + ")";
}

// An ASSERT needs a function returning void, and it leaves only this function: after a failure the
// remaining elements stay as they were and the calling test goes on, already marked as failed.
void show(Scene& scene, std::initializer_list<ElementName> elements) {
    for (const ElementName name : elements) {
        ASSERT_EQ(scene.set(name, Property::Visible, Boolean::True), Status::Ok) << name;
    }
}

// The device pixels of a rectangle given in logical pixels.
QRect devicePixels(const QImage& image, const QRect& logical) {
    // Exact for whole ratios only, since a fraction is cut off; the suites here use 1 and 2. At 2
    // the rectangle (30, 313, 262 x 20) becomes (60, 626, 524 x 40).
    const int dpr = int(image.devicePixelRatio());
    return QRect(logical.topLeft() * dpr, logical.size() * dpr);
}

class ScenePixels : public ::testing::TestWithParam<double> {
protected:
    double dpr() const { return GetParam(); }
};

TEST_P(ScenePixels, DiscsLieWhereTheTableDrawsThem) {
    struct Disc {
        ElementName name;
        double cx, cy, d;  // twips, from the scene table
        QColor colour;
    };
    // A disc is as wide as the shorter side of its shape's box and sits in the box's middle.
    // Shape9's box is 735 by 300 twips, so its diameter is 300 and its centre lies 367.5 to the
    // right of the box's left edge and 150 below its top.
    const std::vector<Disc> discs = {
        {names::Shape6, 367.5, 5190, 300, kBlack},
        {names::Shape7, 5430, 5130, 1620, kDarkRed},
        {names::Shape9, 8280 + 735 / 2.0, 4995 + 150, 300, kBlack},
        {names::Shape2, 5880 + 1455 / 2.0, 1320 + 1095 / 2.0, 1095, QColor(255, 192, 128)},
    };
    Scene scene = makeScene();
    show(scene, {names::Shape9, names::Shape2});
    // The nuclide symbol covers the nucleus's middle.
    for (ElementName name : {names::Label2, names::Label3, names::Label5}) {
        ASSERT_EQ(scene.set(name, Property::Visible, Boolean::False), Status::Ok);
    }
    const QImage image = render(scene, dpr());
    for (const Disc& disc : discs) {
        const double r = disc.d / 2;
        EXPECT_EQ(at(image, disc.cx, disc.cy), disc.colour) << disc.name << " centre";
        // A pixel and a half inside the rim is all disc, a pixel and a half outside all window.
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 4;
            const double c = std::cos(a), s = std::sin(a);
            // The margin keeps the probes off the anti-aliased rim, whose pixels are blends. For
            // the nucleus the radius is 810 twips, so the probes lie at 787.5 and 832.5.
            const double in = r - 1.5 * kTwips, out = r + 1.5 * kTwips;
            EXPECT_EQ(at(image, disc.cx + in * c, disc.cy + in * s), disc.colour)
                << disc.name << " inside at " << k * 45 << " degrees";
            EXPECT_EQ(at(image, disc.cx + out * c, disc.cy + out * s), kWhite)
                << disc.name << " outside at " << k * 45 << " degrees";
        }
    }
    // The figures as pixels: the nucleus's centre and the neutron's middle.
    const int d = int(dpr());
    EXPECT_EQ(image.pixelColor(362 * d, 342 * d), kDarkRed);
    EXPECT_EQ(image.pixelColor(24 * d, 346 * d), kBlack);
    EXPECT_EQ(image.pixelColor(307 * d, 342 * d), kWhite);  // the nucleus spans x 308 to 416
    EXPECT_EQ(image.pixelColor(309 * d, 342 * d), kDarkRed);
}

TEST_P(ScenePixels, HiddenElementsLeaveNoTrace) {
    const QImage image = render(makeScene(), dpr());
    struct Probe {
        std::string_view what;
        double x, y;  // twips
    };
    // Each probe lies where its element would leave colour if it were shown. Line4's is its
    // midpoint, (7560 + 13080) / 2 = 10320 and (4560 + 2160) / 2 = 3360. The last one falls on
    // logical pixel (993, 759), the bottom right corner of the image, and would be green if the
    // background stopped short.
    for (const Probe& p :
         {Probe{names::Line4, 10320, 3360}, Probe{names::Line1, 3480, 5160},
          Probe{names::Image1, 7560 + 937, 8160 + 967}, Probe{names::Shape2, 6607.5, 1867.5},
          Probe{names::Shape1, 6667.5, 9307.5},
          Probe{"window beyond the designed area", 14900, 11390}}) {
        EXPECT_EQ(at(image, p.x, p.y), kWhite) << p.what;
    }
}

TEST_P(ScenePixels, OutlineIsInsideTheSquareInTheTextColour) {
    ColourTable colours = ColourTable::standard();
    // Blue text on a red fill tells the outline from the disc's inside, which black on black would
    // not.
    colours.table[ColourTable::kWindowText] = Rgb{0, 0, 255};
    const ScenePainter painter(QImage(), colours);
    Scene scene = makeScene();
    ASSERT_EQ(scene.set(names::Shape6, Property::FillColor, rgb(255, 0, 0)), Status::Ok);
    const QImage image = render(scene, dpr(), painter);
    // Shape6: disc x 14.5 to 34.5 px around row 346, outline 2 px wide.
    const int d = int(dpr());
    // Drawn inside the square, the outline covers x 14.5 to 16.5, so pixel 15 is pure outline.
    // Centred on the rim it would begin at 13.5 and tint pixel 13, which must stay white.
    EXPECT_EQ(image.pixelColor(15 * d, 346 * d), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(24 * d, 346 * d), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(13 * d, 346 * d), kWhite);
    EXPECT_EQ(image.pixelColor(35 * d, 346 * d), kWhite);
}

// A label together with the colour that must show between its glyphs, as labels have no background
// of their own.
struct LabelBox {
    ElementName name;
    QColor beneath;
};

TEST_P(ScenePixels, LabelsShowGlyphsOnlyInsideTheirBoxes) {
    Scene scene = makeScene();
    // Magenta and the nucleus's dark red both have no green in them, nor has any blend of either
    // with black glyphs. A pixel with much green can therefore only come from something that
    // should not be there, such as a white box behind the text.
    ASSERT_EQ(scene.set(names::Form1, Property::BackColor, colours::kMagenta), Status::Ok);
    const QImage image = render(scene, dpr());
    const std::vector<LabelBox> boxes = {
        {names::Label1, kMagenta}, {names::Label4, kMagenta},  // over the window
        {names::Label2, kDarkRed}, {names::Label3, kDarkRed},
        {names::Label5, kDarkRed},  // over the nucleus
    };
    for (const LabelBox& box : boxes) {
        const Rect& r = scene.find<Label>(box.name)->rect;
        const QRect inside =
            devicePixels(image, QRect(int(r.left / kTwips), int(r.top / kTwips),
                                      int(r.width / kTwips), int(r.height / kTwips)));
        // Edge pixels of glyphs may fall into none of the three counts; they are blends of black
        // with the colour beneath.
        int beneath = 0, dark = 0, other = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == box.beneath) {
                    ++beneath;
                } else if (c.red() < 64 && c.green() < 64 && c.blue() < 64) {
                    ++dark;
                } else if (c.green() > 128) {  // neither glyph nor what lies beneath: a box
                    ++other;
                }
            }
        }
        EXPECT_GT(beneath, inside.width() * inside.height() / 3) << box.name;
        // The minimum grows with the area of a logical pixel: 8 dark pixels at ratio 1, 32 at
        // ratio 2.
        EXPECT_GT(dark, 8 * dpr() * dpr()) << box.name << " shows no readable glyphs";
        EXPECT_EQ(other, 0) << box.name;
    }
    // Around the labels over the window nothing but the window.
    for (ElementName name : {names::Label1, names::Label4}) {
        const Rect& r = scene.find<Label>(name)->rect;
        const QRect box = devicePixels(image, QRect(int(r.left / kTwips), int(r.top / kTwips),
                                                    int(r.width / kTwips), int(r.height / kTwips)));
        const QRect ring = box.adjusted(-2, -2, 2, 2);
        for (int x = ring.left(); x <= ring.right(); ++x) {
            // These are the two device rows just above the box and the two just below it, where a
            // glyph not clipped to the box would show.
            for (int y : {ring.top(), ring.top() + 1, ring.bottom() - 1, ring.bottom()}) {
                ASSERT_EQ(image.pixelColor(x, y), kMagenta) << name << " at " << x << "," << y;
            }
        }
    }
}

TEST_P(ScenePixels, TitleIsUnderlined) {
    const QImage image = render(makeScene(), dpr());
    // Label1 spans rows 8 to 49 px; its text runs from x 152 to beyond 700 px. Only a rule
    // under the text is dark all along; words leave gaps.
    const int d = int(dpr());
    bool underlined = false;
    for (int y = 8 * d; y < 49 * d && !underlined; ++y) {
        // Each row starts as a candidate and is dropped at its first light pixel. A row that stays
        // dark to the end leaves the flag set, which also ends the outer loop; if no row does, the
        // flag is false after the last one.
        underlined = true;
        for (int x = 153 * d; x < 700 * d && underlined; ++x) {
            underlined = image.pixelColor(x, y).red() < 128;
        }
    }
    EXPECT_TRUE(underlined);
}

TEST_P(ScenePixels, AnOverflowingCaptionIsClippedToItsBox) {
    Scene scene = makeScene();
    std::string longText;
    // Twelve times 17 characters, 204 in all, far more than the box of 257 by 65 pixels is meant
    // to hold.
    for (int i = 0; i < 12; ++i) {
        longText += "Neutroneneinfang ";
    }
    ASSERT_EQ(scene.set(names::Label4, Property::Caption, longText), Status::Ok);
    const QImage image = render(scene, dpr());
    // Label4: x 32 to 289, y 248 to 313 px; the neutron below starts at row 336.
    const QRect below = devicePixels(image, QRect(30, 313, 262, 20));
    for (int y = below.top(); y <= below.bottom(); ++y) {
        for (int x = below.left(); x <= below.right(); ++x) {
            ASSERT_EQ(image.pixelColor(x, y), kWhite) << x << "," << y;
        }
    }
    // Columns 289 to 298 stop short of the nucleus, which begins at 308.
    const QRect right = devicePixels(image, QRect(289, 248, 10, 65));
    for (int y = right.top(); y <= right.bottom(); ++y) {
        for (int x = right.left(); x <= right.right(); ++x) {
            ASSERT_EQ(image.pixelColor(x, y), kWhite) << x << "," << y;
        }
    }
}

TEST_P(ScenePixels, OnlyThePartInsideTheWindowIsPainted) {
    struct Case {
        float left;           // scene units
        QPoint black, white;  // logical pixels on the disc's middle row
    };
    // Shape8 (735 x 300 twips) at Top 3000: its disc spans rows 200 to 220.
    // Left -150 puts the disc at x 2.57 to 22.57 px, Left -300 at x -9.36 to 10.64 px.
    for (const Case& c : {Case{-150, QPoint(12, 210), QPoint(0, 210)},
                          Case{-300, QPoint(0, 210), QPoint(12, 210)}}) {
        // How the places come about: a horizontal scene unit is about 1.1928 twips, so Left -150
        // is -178.9 twips. The disc starts (735 - 300) / 2 = 217.5 twips into the box, at 38.6
        // twips or 2.57 pixels. With Left -300 the same sum gives -140.3 twips, or -9.36 pixels.
        Scene scene = makeScene();
        show(scene, {names::Shape8});
        ASSERT_EQ(scene.move(names::Shape8, c.left, 3000.0f), Status::Ok);
        ASSERT_EQ(scene.set(names::Label4, Property::Left, -1000.0f), Status::Ok);
        const QImage image = render(scene, dpr());
        const int d = int(dpr());
        EXPECT_EQ(image.pixelColor(c.black * d), kBlack) << c.left;
        EXPECT_EQ(image.pixelColor(c.white * d), kWhite) << c.left;
    }
}

// The mask pen ANDs the text colour into what lies beneath; a copy line covers it.
struct MaskCase {
    QImage::Format format;
    double dpr;
};

// GoogleTest finds this by its name and parameter types and uses it to describe the case in
// failure messages, instead of dumping its bytes.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << "format " << int(c.format) << " at x" << c.dpr;
}

class MaskPen : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskPen, AndsTheTextColourWithThePixelsBeneath) {
    // The bits are chosen so that the three outcomes differ: 0F & 5A = 0A, F0 & A5 = A0 and FF &
    // 3C = 3C. Masked pixels are (10,160,60), a copied line is (15,240,255) and the untouched
    // window is (90,165,60).
    const QColor text(0x0F, 0xF0, 0xFF);
    const QColor window(0x5A, 0xA5, 0x3C);
    ColourTable colours = ColourTable::standard();
    colours.table[ColourTable::kWindowText] = Rgb{0x0F, 0xF0, 0xFF};
    const ScenePainter painter(QImage(), colours);
    Scene scene = makeScene();
    show(scene, {names::Line4, names::Line5});
    ASSERT_EQ(scene.set(names::Form1, Property::BackColor, rgb(0x5A, 0xA5, 0x3C)), Status::Ok);
    const QImage image = render(scene, GetParam().dpr, painter, GetParam().format);
    const QColor masked(0x0F & 0x5A, 0xF0 & 0xA5, 0xFF & 0x3C);
    // Points on Line4, from (7560, 4560) to (13080, 2160) twips.
    for (const double t : {0.25, 0.5, 0.75}) {
        const double x = 7560 + t * 5520, y = 4560 - t * 2400;
        EXPECT_EQ(str(at(image, x, y)), str(masked)) << "Line4 at " << t;
    }
    // No blend at the edges either: every pixel around the middle is masked or untouched.
    const double dpr = GetParam().dpr;
    // Eight logical pixels square around (688, 224), which is Line4's midpoint of (10320, 3360)
    // twips divided by 15.
    const QRect around = QRectF(QPointF(684, 220) * dpr, QSizeF(8, 8) * dpr).toRect();
    int touched = 0;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counted because a square that the line misses altogether would pass the check below
            // with nothing but window pixels.
            touched += c == masked;
            ASSERT_TRUE(c == masked || c == window) << x << "," << y << " " << str(c);
        }
    }
    EXPECT_GT(touched, 0);
    EXPECT_EQ(str(at(image, 12900, 2160)), str(text)) << "Line5 copies";
    // 360 twips, or 24 logical pixels, above the line's middle.
    EXPECT_EQ(str(at(image, 10320, 3000)), str(window)) << "beside Line4";
}

// With black text the AND gives 0 in every channel, whatever lies beneath, so the mask line cannot
// be told from a copied one.
TEST(MaskPenStandardColours, LooksLikeAPlainBlackLineOnTheStandardWindow) {
    Scene scene = makeScene();
    show(scene, {names::Line4});
    const QImage image = render(scene, 1);
    EXPECT_EQ(at(image, 10320, 3360), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    , MaskPen,
    ::testing::Values(MaskCase{QImage::Format_RGB32, 1}, MaskCase{QImage::Format_RGB32, 2},
                      MaskCase{QImage::Format_ARGB32_Premultiplied, 1},
                      MaskCase{QImage::Format_ARGB32_Premultiplied, 2},
                      // painted through a 32-bit bitmap
                      MaskCase{QImage::Format_RGB888, 1}, MaskCase{QImage::Format_RGB888, 2}),
    [](const auto& info) {
        const char* format = info.param.format == QImage::Format_RGB32    ? "RGB32"
                             : info.param.format == QImage::Format_RGB888 ? "RGB888"
                                                                          : "ARGB32PM";
        // A test name may hold only letters, digits and underscores. The ratio goes through int
        // because to_string of the double would give 1.000000, with a dot in it. A case becomes,
        // for instance, RGB32_x1.
        return std::string(format) + "_x" + std::to_string(int(info.param.dpr));
    });

TEST_P(ScenePixels, PictureFillsExactlyItsRectangleAsASmoothTone) {
    // A picture of single-pixel black and white dots: shrunk about eightfold with a smoothing
    // filter it is an even grey everywhere; dropping pixels would leave black and white.
    QImage dots(1056, 1048, QImage::Format_Grayscale8);
    for (int y = 0; y < dots.height(); ++y) {
        // Rows are addressed one at a time because an image may pad each of them; in this format a
        // pixel is one byte.
        uchar* line = dots.scanLine(y);
        for (int x = 0; x < dots.width(); ++x) {
            line[x] = (x + y) % 2 ? 255 : 0;
        }
    }
    const ScenePainter painter(dots);
    struct Case {
        // Without a value the picture stays where makeScene puts it.
        std::optional<float> left;  // scene units; the listed place is 7560 twips = 504 px
        int x;                      // the rectangle's first pixel column
    };
    // Left 4225 scene units = 5039.58 twips = 335.97 px: it still covers 125 whole pixels.
    for (const Case& c : {Case{std::nullopt, 504}, Case{4225.0f, 336}}) {
        Scene scene = makeScene();
        show(scene, {names::Image1});
        ASSERT_EQ(scene.set(names::Form1, Property::BackColor, colours::kMagenta), Status::Ok);
        if (c.left) {
            ASSERT_EQ(scene.set(names::Image1, Property::Left, *c.left), Status::Ok);
        }
        const QImage image = render(scene, dpr(), painter);
        // The exact span of the moved picture, 335.97 to 460.97, touches 126 columns, but it has
        // to be painted as the 125 columns 336 to 460, with no half-covered column at either side.
        const QRect picture = devicePixels(image, QRect(c.x, 544, 125, 129));
        // The loops go one device pixel beyond the picture on every side. That frame must be pure
        // magenta, which shows that smoothing does not spill over the edge.
        for (int y = picture.top() - 1; y <= picture.bottom() + 1; ++y) {
            for (int x = picture.left() - 1; x <= picture.right() + 1; ++x) {
                const QColor p = image.pixelColor(x, y);
                if (!picture.contains(x, y)) {
                    ASSERT_EQ(p, kMagenta) << c.x << ": " << x << "," << y;
                    continue;
                }
                // Black and white in equal shares average about 127, and the range from 97 to 159
                // leaves room for the filter's unevenness. Equal channels also rule out any
                // magenta mixed in from the window.
                ASSERT_TRUE(p.red() == p.green() && p.green() == p.blue() && p.red() > 96 &&
                            p.red() < 160)
                    << c.x << ": " << x << "," << y << " " << str(p);
            }
        }
    }
}

TEST_P(ScenePixels, BurstPictureHasWhiteCornersOverTheFlash) {
    Scene scene = makeScene();
    show(scene, {names::Image1});
    // On the usual white window, white corners could not be told from a picture that is missing or
    // transparent there.
    ASSERT_EQ(scene.set(names::Form1, Property::BackColor, colours::kMagenta), Status::Ok);
    const QImage image = render(scene, dpr());
    const QRect picture = devicePixels(image, QRect(504, 544, 125, 129));
    for (const QPoint corner :
         {picture.topLeft(), picture.topRight(), picture.bottomLeft(), picture.bottomRight()}) {
        const QColor c = image.pixelColor(corner);
        // Shrinking may mix a little of the neighbouring tones into a corner, so near white is
        // enough, but it must be a neutral grey.
        EXPECT_TRUE(c.red() >= 230 && c.red() == c.green() && c.green() == c.blue())
            << corner.x() << "," << corner.y() << " " << str(c);
    }
    EXPECT_EQ(image.pixelColor(picture.topLeft() - QPoint(1, 1)), kMagenta);
    EXPECT_EQ(image.pixelColor(picture.bottomRight() + QPoint(1, 1)), kMagenta);
}

TEST_P(ScenePixels, ARepaintOfPartOfTheWindowMatchesAWholeOneThere) {
    // Everything shown, so that elements overlap the dirty rectangles from every side.
    Scene scene = makeScene();
    for (const Element* e : scene.paintOrder()) {
        ASSERT_EQ(scene.set(nameOf(*e), Property::Visible, Boolean::True), Status::Ok);
    }
    const QImage whole = render(scene, dpr());
    // The neutron's strip, a box cutting through labels and arrows, and one in empty space.
    for (const QRect dirty :
         {QRect(0, 330, 300, 35), QRect(350, 300, 120, 60), QRect(700, 480, 40, 40)}) {
        QImage part(whole.size(), QImage::Format_RGB32);
        part.setDevicePixelRatio(dpr());
        // Green again, so an element or background wrongly left out of the partial repaint differs
        // widely from the whole image.
        part.fill(Qt::green);
        {
            QPainter p(&part);
            // The clip is given in logical pixels and the areas below in device pixels; both must
            // describe the same rectangle, or the painter would skip steps that the clip still
            // lets through.
            p.setClipRect(dirty);
            const ScenePainter& painter = standardPainter();
            const QRect pixels = devicePixels(whole, dirty);
            // QRect's right and bottom are the last pixels inside, while a PixelRect ends one past
            // them. At ratio 2 the first rectangle has right 599 and so ends at 600; without the
            // added 1, its last column and row would not count as dirty.
            const std::array areas = {
                PixelRect{pixels.left(), pixels.top(), pixels.right() + 1, pixels.bottom() + 1}};
            painter.paint(p, drawingSteps(scene, painter.metrics()), areas);
        }
        // Clipped anti-aliased strokes may round their edge pixels a few levels apart.
        const QRect pixels = devicePixels(whole, dirty);
        int differing = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor a = part.pixelColor(x, y);
                const QColor b = whole.pixelColor(x, y);
                // A pixel counts when its worst channel is off by more than 8 levels, so a
                // difference of 8 still passes and 9 does not.
                differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                       std::abs(a.blue() - b.blue())}) > 8;
            }
        }
        EXPECT_EQ(differing, 0) << "dirty " << dirty.x() << "," << dirty.y() << " " << dirty.width()
                                << "x" << dirty.height();
    }
}

TEST_P(ScenePixels, LeavesThePainterAsItFoundIt) {
    QImage image(QSize(994, 760) * dpr(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr());
    Scene scene = makeScene();
    // A mask line, a caption and a picture are all painted, so that state changed for any of these
    // and not put back would be seen below.
    show(scene, {names::Line4, names::Label13, names::Image1});
    QPainter p(&image);
    // A size set by the caller, which a font left over from a caption would replace.
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 7));
    standardPainter().paint(p, scene);
    // The image's pixel ratio is not part of this transform, so it must be the identity at ratio 2
    // as well.
    EXPECT_TRUE(p.transform().isIdentity());
    EXPECT_EQ(p.compositionMode(), QPainter::CompositionMode_SourceOver);
    EXPECT_FALSE(p.hasClipping());
    EXPECT_EQ(p.font().pointSize(), 7);
}

// Every ScenePixels test runs once at each ratio, named x1 and x2. Ratios added here must be whole
// numbers, because the tests compute device positions with an int.
INSTANTIATE_TEST_SUITE_P(Dpr, ScenePixels, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return "x" + std::to_string(int(info.param)); });

}  // namespace
}  // namespace u235
