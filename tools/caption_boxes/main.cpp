// Prints, as JSON, what a translator's check (po/check.py) needs to tell whether a caption fits
// its box without building the program: every box a run shows a caption in (the scene table's
// rectangles and fonts as the handlers set them), how many lines it holds in the window's faces,
// and the faces' advances in their own units. The build writes it to po/boxes.json and the
// template's comments from it; the Qt test of the captions stays the exact measure.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QRawFont>

#include "animation/caption_places.h"
#include "desktop/scene_painter.h"

namespace u235 {
namespace {

// The characters a catalogue is likely to hold: Latin with its extensions, Greek, Cyrillic,
// general punctuation and the arrows. The faces' own characters among them are written.
constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x20, 0x7e},     {0xa0, 0x24f},    {0x370, 0x3ff},  {0x400, 0x52f},
    {0x2010, 0x2044}, {0x20ac, 0x20ac}, {0x2190, 0x2193}};

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The face's advances in its own units, as runs of consecutive characters: [first, [advance...]].
std::string advances(const QString& path) {
    QRawFont probe(path, 12);
    const QRawFont face(path, probe.unitsPerEm(), QFont::PreferNoHinting);
    std::vector<std::string> runs;
    std::string run;
    char32_t start = 0;
    const auto close = [&] {
        if (!run.empty()) {
            std::string entry = "[";
            entry += std::to_string(start);
            entry += ", [";
            entry += run;
            entry += "]]";
            runs.push_back(std::move(entry));
            run.clear();
        }
    };
    for (const auto& [first, last] : kRanges) {
        for (char32_t c = first; c <= last; ++c) {
            if (!face.supportsCharacter(c)) {
                close();
                continue;
            }
            const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromUcs4(&c, 1));
            const QList<QPointF> advance = face.advancesForGlyphIndexes(glyphs);
            if (run.empty()) {
                start = c;
            } else {
                run += ",";
            }
            run += std::to_string(std::lround(advance.value(0).x()));
        }
        close();
    }
    std::string joined;
    for (const std::string& r : runs) {
        joined += (joined.empty() ? "" : ",\n    ") + r;
    }
    return "{\"unitsPerEm\": " + number(face.unitsPerEm()) + ", \"advances\": [\n    " + joined +
           "]}";
}

int run(const QString& fontDir) {
    if (!registerSceneFonts()) {
        std::cerr << "caption_boxes: the embedded faces did not load\n";
        return 1;
    }
    const SceneTextMetrics metrics;
    std::string boxes;
    for (const CaptionPlace& place : captionPlaces()) {
        const double lineHeight = metrics.lineHeight(place.font);
        const int lines =
            place.oneLine ? 1 : static_cast<int>(std::floor(place.height / lineHeight));
        boxes +=
            std::string(boxes.empty() ? "" : ",\n  ") + "{\"element\": " + quoted(place.element) +
            ", \"caption\": " + quoted(place.caption) + ", \"size\": " + number(place.font.size) +
            ", \"bold\": " + (place.font.bold ? "true" : "false") +
            ", \"width\": " + number(place.width) + ", \"lines\": " + std::to_string(lines) + "}";
    }
    std::cout << "{\"about\": \"Written by the build (tools/caption_boxes) from the scene table "
                 "and the faces: do not edit.\",\n"
              << "\"boxes\": [\n  " << boxes << "],\n"
              << "\"regular\": " << advances(fontDir + "/LiberationSans-Regular.ttf") << ",\n"
              << "\"bold\": " << advances(fontDir + "/LiberationSans-Bold.ttf") << "}\n";
    return 0;
}

}  // namespace
}  // namespace u235

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    return u235::run(QString::fromUtf8(U235_FONT_DIR));
}
