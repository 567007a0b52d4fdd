// Draws the burst picture and writes it as the JPEG that the program embeds:
//   draw_burst assets/burst.jpg [--preview DIR]
// With --preview it also writes DIR/burst_full.png and DIR/burst_shown.png, the latter at the
// size the window shows it, to look at.
#include <cstdio>

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include "tools/draw_burst/burst_art.h"

namespace {

// High enough that the dots and the outline keep clean edges, low enough for a modest file.
constexpr int kJpegQuality = 90;
constexpr QSize kShownSize{125, 129};

bool writeJpeg(const QImage& picture, const QString& path) {
    QImageWriter writer(path, "jpeg");
    writer.setQuality(kJpegQuality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(picture)) {
        std::fprintf(stderr, "draw_burst: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

bool writePreviews(const QImage& picture, const QString& folder) {
    const QDir dir(folder);
    const QImage shown =
        picture.scaled(kShownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString full = dir.filePath(QStringLiteral("burst_full.png"));
    const QString small = dir.filePath(QStringLiteral("burst_shown.png"));
    if (!picture.save(full) || !shown.save(small)) {
        std::fprintf(stderr, "draw_burst: cannot write the previews into %s\n", qPrintable(folder));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The tool opens no window; it must also run where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the burst picture as a grey JPEG."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("the JPEG to write"));
    const QCommandLineOption preview(QStringLiteral("preview"),
                                     QStringLiteral("also write PNG previews into <dir>"),
                                     QStringLiteral("dir"));
    parser.addOption(preview);
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }

    const QImage picture = u235::drawBurstPicture();
    if (picture.isNull()) {
        std::fprintf(stderr, "draw_burst: the embedded bold face could not be loaded\n");
        return 1;
    }
    if (!writeJpeg(picture, parser.positionalArguments().front())) {
        return 1;
    }
    if (parser.isSet(preview) && !writePreviews(picture, parser.value(preview))) {
        return 1;
    }
    return 0;
}
