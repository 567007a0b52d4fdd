// How long one full repaint of the window takes: the whole scene into a 994 x 760 bitmap; what
// the core does for each tick of phase 1 before anything is painted, such a tick painted, and a
// whole run painted tick by tick.
#include <functional>
#include <optional>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <benchmark/benchmark.h>

#include "animation/session.h"
#include "assets/burst_picture.h"
#include "desktop/scene_painter.h"
#include "scene/scene.h"

namespace u235 {
namespace {

Scene everythingShown() {
    Scene scene = makeScene();
    for (const Element* e : scene.paintOrder()) {
        scene.set(nameOf(*e), Property::Visible, Boolean::True);
    }
    return scene;
}

void paintFrames(benchmark::State& state, const Scene& scene) {
    const double dpr = double(state.range(0));
    const ScenePainter painter(loadBurstPicture());
    QImage image(QSize(994, 760) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        QPainter p(&image);
        painter.paint(p, scene);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void initialScene(benchmark::State& state) {
    paintFrames(state, makeScene());
}
void everythingVisible(benchmark::State& state) {
    paintFrames(state, everythingShown());
}

// Phase 1 tick after tick as the window hands it over: the handler, the drawing steps and the
// areas to repaint, in device pixels, which `take` gets with the session. After the 175th tick
// the run starts again.
template <typename Take>
void phaseOneTicks(benchmark::State& state, const ScenePainter& painter, Take take) {
    const double dpr = double(state.range(0));
    const DeviceScale scale = DeviceScale::ofPixelRatio(dpr);
    const PixelRect device{0, 0, static_cast<int>(994 * dpr), static_cast<int>(760 * dpr)};
    std::optional<Session> session;
    int ticks = 0;
    const auto start = [&] {
        session.emplace(makeScene(), painter.metrics(), kGerman);
        take(*session, session->takeDamage(scale, device));
        session->click(ButtonId::Command1, 0);
        take(*session, session->takeDamage(scale, device));
        ticks = 0;
    };
    start();
    for (auto _ : state) {
        if (ticks == 175) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        session->advanceTo(*session->wakeAt());
        take(*session, session->takeDamage(scale, device));
        ++ticks;
    }
}

// The areas a tick names repainted into the window's bitmap, clipped to them as the window's
// paint event is.
void paintAreas(QPainter& p, const ScenePainter& painter, const Session& session,
                const std::vector<PixelRect>& areas, double dpr) {
    QRegion clip;
    for (const PixelRect& a : areas) {
        clip += QRect(a.left, a.top, a.width(), a.height());
    }
    // The areas are device pixels; the painter's clip is in logical ones.
    p.setClipRegion(QTransform::fromScale(1 / dpr, 1 / dpr).map(clip));
    painter.paint(p, session.steps(), areas);
}

// The core's part of a tick alone.
void sessionTick(benchmark::State& state) {
    const ScenePainter painter(loadBurstPicture());
    phaseOneTicks(state, painter, [](const Session&, const std::vector<PixelRect>& areas) {
        benchmark::DoNotOptimize(areas.data());
    });
}

// A tick as a pupil sees it: the core's part, then the areas it names repainted into a bitmap of
// the window's size, clipped to them as the window's paint event is.
void phaseOneFrame(benchmark::State& state) {
    const double dpr = double(state.range(0));
    const ScenePainter painter(loadBurstPicture());
    QImage image(QSize(994, 760) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    phaseOneTicks(state, painter, [&](const Session& session, const std::vector<PixelRect>& areas) {
        QPainter p(&image);
        paintAreas(p, painter, session, areas, dpr);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    });
}

// A run from Start to the closing scene at rest, every tick handed over on time and each followed
// by `paintDamage`; returns the ticks. A function of its own, so that a profiler can count it
// apart from what comes before the run (valgrind --toggle-collect='*playRun*').
[[gnu::noinline]] int playRun(Session& session, const std::function<void()>& paintDamage) {
    session.click(ButtonId::Command1, 0);
    paintDamage();
    int ticks = 0;
    while (const std::optional<std::int64_t> due = session.wakeAt()) {
        session.advanceTo(*due);
        paintDamage();
        ++ticks;
    }
    return ticks;
}

// A whole run as the window shows it: the core's work and the areas it names repainted, tick by
// tick. The share of a run that the core takes, beside the painting, comes from here.
void wholeRun(benchmark::State& state) {
    const double dpr = double(state.range(0));
    const DeviceScale scale = DeviceScale::ofPixelRatio(dpr);
    const PixelRect device{0, 0, static_cast<int>(994 * dpr), static_cast<int>(760 * dpr)};
    const ScenePainter painter(loadBurstPicture());
    QImage image(QSize(994, 760) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    int ticks = 0;
    for (auto _ : state) {
        // The window has shown the opening scene before the run starts.
        state.PauseTiming();
        Session session(makeScene(), painter.metrics(), kGerman);
        const auto paintDamage = [&] {
            QPainter p(&image);
            paintAreas(p, painter, session, session.takeDamage(scale, device), dpr);
        };
        paintDamage();
        state.ResumeTiming();
        ticks = playRun(session, paintDamage);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["ticks"] = ticks;
}

BENCHMARK(sessionTick)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(phaseOneFrame)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(wholeRun)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(initialScene)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(everythingVisible)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace u235

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    u235::registerSceneFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
