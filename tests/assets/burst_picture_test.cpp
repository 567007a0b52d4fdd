// The embedded burst picture: its encoding, what can be measured of its content, and that it is
// still what tools/draw_burst draws.
#include "assets/burst_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QResource>

#include <gtest/gtest.h>

#include "assets/embedded_burst.h"
#include "tools/draw_burst/burst_art.h"

namespace u235 {
namespace {

constexpr int kWidth = 1056;
constexpr int kHeight = 1048;
constexpr int kDark = 128;  // below: ink; above: paper, dot fringes and JPEG ringing

constexpr const char* kRegenerate =
    "assets/burst.jpg no longer matches its drawing in tools/draw_burst. Regenerate it from the "
    "source tree with\n  build/<preset>/tools/draw_burst/draw_burst assets/burst.jpg\n"
    "look at it, and commit it together with the drawing.";

// ---------------------------------------------------------------------------------------------
// The file as embedded

struct JpegHeader {
    bool jfif = false;
    int jfifVersion = 0;  // major * 100 + minor
    int densityUnit = -1;
    int xDensity = 0;
    int yDensity = 0;
    std::vector<int> frameMarkers;
    int precision = 0;
    int width = 0;
    int height = 0;
    int components = 0;
    int scans = 0;
};

JpegHeader readJpegHeader(const QByteArray& data) {
    JpegHeader header;
    const auto byte = [&data](qsizetype i) { return static_cast<unsigned char>(data.at(i)); };
    const auto word = [&byte](qsizetype i) { return byte(i) << 8 | byte(i + 1); };
    if (data.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) {
        return header;
    }
    qsizetype at = 2;
    while (at + 4 <= data.size() && byte(at) == 0xFF) {
        const int marker = byte(at + 1);
        if (marker == 0xD9) {
            break;
        }
        const qsizetype body = at + 4;
        const qsizetype next = at + 2 + word(at + 2);
        if (next > data.size()) {
            break;
        }
        if (marker == 0xE0 && data.mid(body, 5) == QByteArray("JFIF\0", 5)) {
            header.jfif = true;
            header.jfifVersion = byte(body + 5) * 100 + byte(body + 6);
            header.densityUnit = byte(body + 7);
            header.xDensity = word(body + 8);
            header.yDensity = word(body + 10);
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            header.frameMarkers.push_back(marker);
            header.precision = byte(body);
            header.height = word(body + 1);
            header.width = word(body + 3);
            header.components = byte(body + 5);
        }
        at = next;
        if (marker == 0xDA) {
            ++header.scans;
            // Skip the entropy-coded data up to the next marker that is not a stuffed byte or a
            // restart marker.
            while (at + 1 < data.size() && !(byte(at) == 0xFF && byte(at + 1) != 0 &&
                                             (byte(at + 1) < 0xD0 || byte(at + 1) > 0xD7))) {
                ++at;
            }
        }
    }
    return header;
}

TEST(BurstPictureFile, IsABaselineGreyJfifJpegRecordedAt300Dpi) {
    QFile file(QString::fromLatin1(kBurstPicturePath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the picture is not embedded";
    const JpegHeader header = readJpegHeader(file.readAll());

    EXPECT_TRUE(header.jfif);
    EXPECT_EQ(header.jfifVersion, 101);
    EXPECT_EQ(header.densityUnit, 1) << "density in dots per inch";
    EXPECT_EQ(header.xDensity, 300);
    EXPECT_EQ(header.yDensity, 300);
    EXPECT_EQ(header.frameMarkers, std::vector<int>{0xC0}) << "one baseline frame (SOF0)";
    EXPECT_EQ(header.precision, 8);
    EXPECT_EQ(header.width, kWidth);
    EXPECT_EQ(header.height, kHeight);
    EXPECT_EQ(header.components, 1);
    EXPECT_EQ(header.scans, 1);
}

TEST(BurstPictureFile, DecodesToOneGreyChannelOfItsDesignSize) {
    QImageReader reader(QString::fromLatin1(kBurstPicturePath));
    EXPECT_EQ(reader.imageFormat(), QImage::Format_Grayscale8);
    const QImage decoded = reader.read();
    ASSERT_FALSE(decoded.isNull()) << qPrintable(reader.errorString());
    EXPECT_EQ(decoded.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(decoded.size(), QSize(kWidth, kHeight));
    EXPECT_NEAR(decoded.width() / static_cast<double>(decoded.height()), 1056.0 / 1048.0, 1e-9);
    EXPECT_NEAR(decoded.dotsPerMeterX() * 0.0254, 300.0, 0.5);
    EXPECT_NEAR(decoded.dotsPerMeterY() * 0.0254, 300.0, 0.5);

    const QImage loaded = loadBurstPicture();
    EXPECT_EQ(loaded.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(loaded.size(), decoded.size());

    // The program's half-size decode is the same picture: compared at an eighth, where the dot
    // screen has become a tone, the two differ by a few grey levels at most.
    const QImage half = loadBurstPicture(kBurstDecodeSize);
    EXPECT_EQ(half.format(), QImage::Format_Grayscale8);
    ASSERT_EQ(half.size(), kBurstDecodeSize);
    const QSize eighth(kWidth / 8, kHeight / 8);
    const QImage a = half.scaled(eighth, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = decoded.scaled(eighth, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int worst = 0;
    for (int y = 0; y < eighth.height(); ++y) {
        for (int x = 0; x < eighth.width(); ++x) {
            worst = std::max(worst, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
        }
    }
    EXPECT_LE(worst, 24);
}

// The program carries the half-size decode made at build time: the same pixels, row for row, shown
// from the program file's bytes rather than a copy.
TEST(BurstPictureFile, TheProgramCarriesItsHalfSizeDecodeUncopied) {
    const QImage carried = embeddedBurstPicture();
    ASSERT_FALSE(carried.isNull()) << "the decoded picture is not embedded, or not uncompressed";
    EXPECT_EQ(carried.format(), QImage::Format_Grayscale8);
    const QImage decoded = loadBurstPicture(kBurstDecodeSize);
    ASSERT_EQ(carried.size(), decoded.size());
    int rowsDiffering = 0;
    for (int y = 0; y < decoded.height(); ++y) {
        rowsDiffering += std::memcmp(carried.constScanLine(y), decoded.constScanLine(y),
                                     static_cast<std::size_t>(decoded.width())) != 0
                             ? 1
                             : 0;
    }
    EXPECT_EQ(rowsDiffering, 0);
    EXPECT_EQ(carried.constBits(), QResource(QString::fromLatin1(kEmbeddedBurstPath)).data())
        << "the picture was copied";
}

// ---------------------------------------------------------------------------------------------
// What the picture shows, measured from its pixels

class BurstPictureContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_picture = loadBurstPicture();
        ASSERT_EQ(s_picture.size(), QSize(kWidth, kHeight));
    }
    static void TearDownTestSuite() { s_picture = QImage(); }

    static int grey(int x, int y) { return s_picture.constScanLine(y)[x]; }
    static bool dark(int x, int y) { return grey(x, y) < kDark; }

    static QImage s_picture;
};

QImage BurstPictureContent::s_picture;

TEST_F(BurstPictureContent, CornersAreWhite) {
    constexpr int kPatch = 16;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(kWidth - kPatch, 0), QPoint(0, kHeight - kPatch),
          QPoint(kWidth - kPatch, kHeight - kPatch)}) {
        for (int y = corner.y(); y < corner.y() + kPatch; ++y) {
            for (int x = corner.x(); x < corner.x() + kPatch; ++x) {
                ASSERT_GE(grey(x, y), 250) << "at " << x << ", " << y;
            }
        }
    }
}

// Walks each row or column in from one edge of the picture.
struct Side {
    const char* name;
    int lines;  // rows or columns
    int depth;  // pixels from this edge to the opposite one
    QPoint (*pixel)(int line, int fromEdge);
};

const std::vector<Side>& sides() {
    static const std::vector<Side> kSides{
        {"left", kHeight, kWidth, [](int line, int in) { return QPoint(in, line); }},
        {"right", kHeight, kWidth, [](int line, int in) { return QPoint(kWidth - 1 - in, line); }},
        {"top", kWidth, kHeight, [](int line, int in) { return QPoint(line, in); }},
        {"bottom", kWidth, kHeight,
         [](int line, int in) { return QPoint(line, kHeight - 1 - in); }},
    };
    return kSides;
}

// From every edge, on every row and column, the first ink met is the outline: a run of ink as
// thick as its stroke, not a 4-pixel dot. Where the outline comes closest to each edge it is about
// 2 % of the picture away and about 16 pixels thick.
TEST_F(BurstPictureContent, OutlineIsTheFirstInkFromEveryEdgeAndRunsCloseToIt) {
    constexpr int kLongerThanADot = 8;
    for (const Side& side : sides()) {
        SCOPED_TRACE(side.name);
        int closest = side.depth;
        int thicknessThere = 0;
        int linesWithInk = 0;
        for (int line = 0; line < side.lines; ++line) {
            const auto ink = [&](int in) {
                const QPoint p = side.pixel(line, in);
                return dark(p.x(), p.y());
            };
            int first = 0;
            while (first < side.depth && !ink(first)) {
                ++first;
            }
            if (first == side.depth) {
                continue;
            }
            ++linesWithInk;
            int run = 0;
            while (first + run < side.depth && ink(first + run)) {
                ++run;
            }
            ASSERT_GE(run, kLongerThanADot)
                << "ink outside the outline on line " << line << ", " << first << " px in";
            if (first < closest) {
                closest = first;
                thicknessThere = run;
            }
        }
        EXPECT_GT(linesWithInk, side.lines * 9 / 10) << "the cloud spans the picture";
        EXPECT_GE(closest, side.depth / 100);
        EXPECT_LE(closest, side.depth * 3 / 100);
        EXPECT_GE(thicknessThere, 13);
        EXPECT_LE(thicknessThere, 20);
    }
}

// The smallest lag at which the profile repeats itself, from its autocorrelation.
int periodOf(const std::vector<double>& profile) {
    const auto n = static_cast<int>(profile.size());
    double mean = 0.0;
    for (const double v : profile) {
        mean += v / n;
    }
    const auto correlation = [&](int lag) {
        double sum = 0.0;
        for (int i = 0; i + lag < n; ++i) {
            sum += (profile[i] - mean) * (profile[i + lag] - mean);
        }
        return sum / (n - lag);
    };
    const double zero = correlation(0);
    for (int lag = 4; lag < n / 3; ++lag) {
        const double here = correlation(lag);
        if (here > 0.5 * zero && here >= correlation(lag - 1) && here >= correlation(lag + 1)) {
            return lag;
        }
    }
    return 0;
}

// In the broad lower-left puff, well away from the outline and the clearing: rows of dots 16 px
// apart, dots 32 px apart within a row, neighbouring rows shifted by half of that, dots ~4 px.
TEST_F(BurstPictureContent, DotScreenInsideHasRowsSixteenAndDotsThirtyTwoPixelsApart) {
    const int left = kWidth * 15 / 100;
    const int right = kWidth * 40 / 100;
    const int top = kHeight * 64 / 100;
    const int bottom = kHeight * 78 / 100;
    const auto darkness = [](int x, int y) { return 255.0 - grey(x, y); };

    std::vector<double> rows;
    for (int y = top; y < bottom; ++y) {
        double sum = 0.0;
        for (int x = left; x < right; ++x) {
            sum += darkness(x, y);
        }
        rows.push_back(sum);
    }
    const int rowPeriod = periodOf(rows);
    EXPECT_EQ(rowPeriod, 16);

    const auto dotRow =
        static_cast<int>(std::max_element(rows.begin(), rows.begin() + 16) - rows.begin()) + top;
    const auto rowProfile = [&](int centre) {
        std::vector<double> profile;
        for (int x = left; x < right; ++x) {
            double sum = 0.0;
            for (int y = centre - 2; y <= centre + 2; ++y) {
                sum += darkness(x, y);
            }
            profile.push_back(sum);
        }
        return profile;
    };
    const std::vector<double> first = rowProfile(dotRow);
    const std::vector<double> second = rowProfile(dotRow + 16);
    EXPECT_EQ(periodOf(first), 32);

    int bestShift = -1;
    double best = -1.0;
    for (int shift = 0; shift < 32; ++shift) {
        double sum = 0.0;
        for (std::size_t i = 0; i + shift < first.size(); ++i) {
            sum += first[i] * second[i + shift];
        }
        if (sum > best) {
            best = sum;
            bestShift = shift;
        }
    }
    EXPECT_EQ(bestShift, 16) << "every second row is shifted by half the dot spacing";

    int inked = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            inked += dark(x, y) ? 1 : 0;
        }
    }
    const double dots = (right - left) * (bottom - top) / (16.0 * 32.0);
    const double diameter = 2.0 * std::sqrt(inked / dots / std::numbers::pi);
    EXPECT_GT(diameter, 3.0);
    EXPECT_LT(diameter, 5.0);
}

// The word is told from the dots by its strokes: only letters make long horizontal runs of ink.
// Its band of rows gives the capital's height and the base line; its columns give its width, its
// centring and the four letters with wide gaps. Above it lies the clearing, free of ink.
TEST_F(BurstPictureContent, WordSitsInItsBandBelowTheClearing) {
    constexpr int kDeepInk = 64;  // the letters, not their grey shadow
    constexpr int kStroke = 10;
    const int searchTop = kHeight * 40 / 100;
    const int searchBottom = kHeight * 70 / 100;
    const int searchLeft = kWidth * 20 / 100;
    const int searchRight = kWidth * 80 / 100;

    std::vector<int> strokeInRow(kHeight, 0);
    std::vector<int> strokeInColumn(kWidth, 0);
    for (int y = searchTop; y < searchBottom; ++y) {
        int x = searchLeft;
        while (x < searchRight) {
            int run = 0;
            while (x + run < searchRight && grey(x + run, y) < kDeepInk) {
                ++run;
            }
            if (run >= kStroke) {
                strokeInRow[y] += run;
                for (int i = x; i < x + run; ++i) {
                    ++strokeInColumn[i];
                }
            }
            x += std::max(run, 1);
        }
    }
    int bandTop = -1;
    int bandBottom = -1;
    for (int y = searchTop; y < searchBottom; ++y) {
        if (strokeInRow[y] > 0) {
            bandTop = bandTop < 0 ? y : bandTop;
            bandBottom = y;
        }
    }
    ASSERT_GE(bandTop, 0) << "no lettering found";
    for (int y = bandTop; y <= bandBottom; ++y) {
        EXPECT_GT(strokeInRow[y], 0) << "the word's band is broken at row " << y;
    }
    const int capital = bandBottom - bandTop + 1;
    EXPECT_NEAR(capital, 75, 5);
    EXPECT_NEAR((bandBottom + 1) / static_cast<double>(kHeight), 0.58, 0.01);

    // Columns touched by a stroke: four letters, i.e. four groups with three wide gaps.
    std::vector<std::pair<int, int>> letters;
    for (int x = searchLeft; x < searchRight; ++x) {
        if (strokeInColumn[x] == 0) {
            continue;
        }
        if (!letters.empty() && x - letters.back().second <= 6) {
            letters.back().second = x;  // the u and m open downwards or upwards between stems
        } else {
            letters.emplace_back(x, x);
        }
    }
    ASSERT_EQ(letters.size(), 4U) << "B, u, m, m";
    const int wordLeft = letters.front().first;
    const int wordRight = letters.back().second;
    EXPECT_NEAR((wordRight - wordLeft + 1) / static_cast<double>(kWidth), 0.41, 0.02);
    EXPECT_NEAR((wordLeft + wordRight + 1) / 2.0 / kWidth, 0.5, 0.01);
    double letterWidths = 0.0;
    for (const auto& [from, to] : letters) {
        letterWidths += to - from + 1;
    }
    const double meanLetter = letterWidths / 4.0;
    for (std::size_t i = 1; i < letters.size(); ++i) {
        const double gap = letters[i].first - letters[i - 1].second - 1;
        EXPECT_GT(gap / meanLetter, 0.5) << "gap " << i;
        EXPECT_LT(gap / meanLetter, 0.9) << "gap " << i;
    }

    // The clearing: above the word's middle part, up to the middle of the picture and beyond.
    const int clearTop = kHeight * 36 / 100;
    const int clearBottom = bandTop - kHeight * 2 / 100;
    for (int y = clearTop; y < clearBottom; ++y) {
        for (int x = kWidth * 42 / 100; x < kWidth * 58 / 100; ++x) {
            ASSERT_GT(grey(x, y), 200) << "ink in the clearing at " << x << ", " << y;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The asset and its source

TEST(BurstPictureDrawing, IsGreyAt300DpiAndTheSameOnEveryCall) {
    const QImage first = drawBurstPicture();
    ASSERT_FALSE(first.isNull()) << "the embedded bold face did not load";
    EXPECT_EQ(first.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(first.size(), QSize(kWidth, kHeight));
    EXPECT_NEAR(first.dotsPerMeterX() * 0.0254, 300.0, 0.5);
    EXPECT_NEAR(first.dotsPerMeterY() * 0.0254, 300.0, 0.5);
    EXPECT_TRUE(drawBurstPicture() == first);
}

// JPEG moves single pixels by a few levels round every edge, so the files are compared by their
// mean difference and, pixel by pixel, only after shrinking both by eight with a smoothing filter.
TEST(BurstPictureDrawing, CommittedAssetIsWhatTheToolDraws) {
    const QImage drawn = drawBurstPicture();
    const QImage committed = loadBurstPicture();
    ASSERT_FALSE(drawn.isNull());
    ASSERT_EQ(committed.size(), drawn.size()) << kRegenerate;

    double total = 0.0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            total += std::abs(drawn.constScanLine(y)[x] - committed.constScanLine(y)[x]);
        }
    }
    const double meanDifference = total / (static_cast<double>(drawn.width()) * drawn.height());
    EXPECT_LT(meanDifference, 1.5) << kRegenerate;

    const QSize small = drawn.size() / 8;
    const QImage drawnSmall = drawn.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage committedSmall =
        committed.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int worst = 0;
    QPoint worstAt;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const int difference =
                std::abs(drawnSmall.constScanLine(y)[x] - committedSmall.constScanLine(y)[x]);
            if (difference > worst) {
                worst = difference;
                worstAt = QPoint(x * 8, y * 8);
            }
        }
    }
    EXPECT_LE(worst, 8) << "near " << worstAt.x() << ", " << worstAt.y() << "\n" << kRegenerate;
}

}  // namespace
}  // namespace u235
