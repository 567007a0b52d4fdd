#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/language.h"
#include "scene/scene.h"

namespace u235 {

/// Where a run stands, as the scene shows it: read from what the handlers left visible, never
/// from a clock or a counter.
enum class Stage { BeforeStart, Approach, Captured, Burst, Flight, Rest };

/// The stage the scene shows now.
Stage stageOf(const Scene& scene);

/// The three labels that write one nuclide's symbol: mass number, atomic number, element symbol.
struct NuclideLabels {
    ElementName mass;
    ElementName atomic;
    ElementName symbol;
};

/// The name of a chemical element by its symbol ("U" is "Uran" in German); the symbol itself for
/// one the scene never shows.
std::string elementName(std::string_view symbol, Language language = kGerman);

/// A nuclide's short name from its labels' captions as they are now: "Uran-236".
std::string nuclideName(const Scene& scene, const NuclideLabels& labels,
                        Language language = kGerman);

/// A nuclide read as one name with its numbers: "Uran-235: Massenzahl 235, Ordnungszahl 92".
std::string nuclideReading(const Scene& scene, const NuclideLabels& labels,
                           Language language = kGerman);

/// True for a label that a screen reader hears only as part of a nuclide's name, never alone.
bool isNuclideLabel(std::string_view labelName);

/// What kind of thing a Reading stands for.
enum class ReadingRole { Summary, Picture, Nuclide };

/// Something a screen reader reads that the scene does not paint as one text: the summary of the
/// scene, the burst picture's text alternative, a nuclide's name. It stands among the labels,
/// read in the order of `order` against their TabIndex, and is there only while shown.
struct Reading {
    std::string id;
    ReadingRole role = ReadingRole::Summary;
    std::string text;
    Rect box;  // twips
    bool shown = false;
    double order = 0;
    int layer = 0;
    friend bool operator==(const Reading&, const Reading&) = default;
};

/// The colour a pupil sees behind the scene: Form1's BackColor as the handlers set it, except
/// that where reduced motion is asked for, the burst's magenta is shown as a pale tint of it,
/// light enough to be no flash (relative luminance above 0.8).
Colour shownBackground(const Scene& scene, bool reducedMotion);

/// Everything the scene offers a screen reader beyond its labels, in reading order; with
/// reducedMotion, as the scene is shown then.
std::vector<Reading> readingsOf(const Scene& scene, bool reducedMotion = false,
                                Language language = kGerman);

/// The name under which the teacher's status line stands in the reading order.
inline constexpr std::string_view kStatusLine = "Status";

/// Everything a screen reader reads in the window, by name, in the order it reads it, for every
/// front end: the labels but a nuclide's (its reading stands for them), the buttons and the
/// readings, by TabIndex (a reading by its order), the scene's order first among equals, then
/// the readings; and last the status line (kStatusLine), after everything the scene holds.
std::vector<std::string> readingOrder(const Scene& scene, const std::vector<Reading>& readings);

/// A short summary of what the scene shows now; with reducedMotion, as the scene is shown then.
std::string summaryOf(const Scene& scene, bool reducedMotion = false, Language language = kGerman);

/// What a sighted pupil just saw happen when a handler took the scene from the stage
/// `before` to the scene's stage now; `started` when it was the Start handler, which begins a run
/// even where the stage stays the same (Nochmal during the approach). Empty for a plain tick.
std::optional<std::string> eventText(const Scene& scene, Stage before, bool started,
                                     bool reducedMotion = false, Language language = kGerman);

}  // namespace u235
