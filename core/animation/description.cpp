/*
 * Turns the visible state of a scene into words: what a screen reader reads, in which order, and
 * what is said once a handler has changed something. stageOf() works out the stage from which
 * elements are shown, and summaryOf() and eventText() pick their texts by it. readingsOf() gathers
 * the summary, the picture and the nuclides as Readings, and readingOrder() merges such a list
 * with the scene's labels and buttons. The functions keep no state and only read the scene, so a
 * result holds for the scene as it was at the call.
 */
#include "animation/description.h"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

#include "scene/roles.h"

namespace u235 {

namespace {

// The nuclides the scene writes with three labels each, and what a screen reader calls them.
struct NuclideSymbol {
    std::string_view id;
    NuclideLabels labels;
};
// The order of the rows counts: the three references below pick them by index, and readingsOf()
// adds them in this order, which its stable sort keeps where two have the same place.
constexpr std::array<NuclideSymbol, 3> kNuclides{{
    {"Nucleus", {roles::kNucleusMassNumber, roles::kNucleusAtomicNumber, roles::kNucleusSymbol}},
    {"UpperFragment",
     {roles::kUpperFragmentMassNumber, roles::kUpperFragmentAtomicNumber,
      roles::kUpperFragmentSymbol}},
    {"LowerFragment",
     {roles::kLowerFragmentMassNumber, roles::kLowerFragmentAtomicNumber,
      roles::kLowerFragmentSymbol}},
}};
const NuclideLabels& kNucleus = kNuclides[0].labels;
const NuclideLabels& kUpperFragment = kNuclides[1].labels;
const NuclideLabels& kLowerFragment = kNuclides[2].labels;

// The elements whose symbols the scene writes, by symbol.
struct ChemicalElement {
    std::string_view symbol;
    Text name;
};
constexpr std::array<ChemicalElement, 3> kElementNames{{
    {"U", Text::ElementU},
    {"Kr", Text::ElementKr},
    {"Ba", Text::ElementBa},
}};

// The burst's background where reduced motion is asked for: a tenth of its magenta over white.
constexpr Colour kCalmFlash = rgb(255, 230, 255);

// What the background looks like in the burst, as the summary and the burst's event say it: one
// of the three texts for the flash, its calm tint and no change.
Text burstText(const Scene& scene, bool reducedMotion, Text flash, Text calm, Text plain) {
    // The colour decides, not reducedMotion itself: magenta gives `flash`, its tint `calm`, and a
    // background that a handler has set to a third colour gives `plain`, with or without reduced
    // motion.
    const Colour shown = shownBackground(scene, reducedMotion);
    if (shown == colours::kMagenta) {
        return flash;
    }
    return shown == kCalmFlash ? calm : plain;
}

// Between the title (TabIndex 0) and the next label: the summary, then the picture.
constexpr double kSummaryOrder = 0.25;
// Labels and buttons sort by their TabIndex, so fractions slip in between without renumbering
// them: 0, 0.25, 0.5, 1.
constexpr double kPictureOrder = 0.5;

bool shown(const Scene& scene, ElementName name) {
    const Element* element = scene.find(name);
    return element && isVisible(*element);
}

// Empty where the scene finds no Label of that name, which leaves a gap in a nuclide's text and
// stops nothing.
std::string captionOf(const Scene& scene, ElementName label) {
    const auto* found = scene.find<Label>(label);
    return found ? found->caption : std::string();
}

// Where an explanatory text appears with an event, the event points to it: a screen reader does
// not read a text just because it appears.
std::string newText(const Scene& scene, ElementName label, Text where, Language language) {
    if (!shown(scene, label)) {
        return {};
    }
    // The space sets it off from the sentence it is appended to; a hidden text returns an empty
    // string above, so no stray space is left behind.
    std::string said(" ");
    return said.append(text(language, where));
}

// The smallest rectangle around both, its size taken from the outer edges: spans from 100 to 150
// and from 200 to 230 give left 100 and width 230 - 100 = 130.
Rect unite(const Rect& a, const Rect& b) {
    const double left = std::min(a.left, b.left);
    const double top = std::min(a.top, b.top);
    return Rect{left, top, std::max(a.right(), b.right()) - left,
                std::max(a.bottom(), b.bottom()) - top};
}

// Joins a nuclide's three labels into one Reading, its box drawn around those found. If none is
// found, box, order, layer and shown keep their defaults, and the Reading is returned all the
// same.
Reading nuclide(const Scene& scene, const NuclideSymbol& symbol, Language language) {
    Reading reading;
    reading.id = symbol.id;
    reading.role = ReadingRole::Nuclide;
    reading.text = nuclideReading(scene, symbol.labels, language);
    bool first = true;
    for (const ElementName name :
         {symbol.labels.mass, symbol.labels.atomic, symbol.labels.symbol}) {
        const auto* label = scene.find<Label>(name);
        if (!label) {
            continue;
        }
        reading.box = first ? label->rect : unite(reading.box, label->rect);
        // One visible label is enough for the whole nuclide to count as shown.
        reading.shown = reading.shown || label->visible;
        // Place and layer come from the first label found, tried as mass, atomic, symbol.
        if (first) {
            reading.order = label->tabIndex;
            reading.layer = label->layer;
        }
        first = false;
    }
    return reading;
}

}  // namespace

// Tests the stages from the last to the first and lets the first match decide, so what an earlier
// stage left visible does not matter. Reordering the tests would change the answer wherever two of
// them hold.
Stage stageOf(const Scene& scene) {
    if (shown(scene, roles::kClosingText)) {
        return Stage::Rest;
    }
    if (shown(scene, roles::kLowerFragment)) {
        return Stage::Flight;
    }
    if (shown(scene, roles::kBurstPicture)) {
        return Stage::Burst;
    }
    // The nucleus alone is no sign, as it may stand beside the neutron still on its way; the
    // neutron must be out of view too.
    if (shown(scene, roles::kNucleus) && !shown(scene, roles::kIncomingNeutron)) {
        return Stage::Captured;
    }
    const auto* timer = scene.find<Timer>(roles::kApproachTimer);
    return timer && timer->enabled ? Stage::Approach : Stage::BeforeStart;
}

// Looks the symbol up by exact match, so case counts; an unlisted symbol, even an empty one, comes
// back unchanged.
std::string elementName(std::string_view symbol, Language language) {
    for (const ChemicalElement& element : kElementNames) {
        if (element.symbol == symbol) {
            return text(language, element.name);
        }
    }
    return std::string(symbol);
}

std::string nuclideName(const Scene& scene, const NuclideLabels& labels, Language language) {
    return text(language, Text::NuclideName,
                {{"element", elementName(captionOf(scene, labels.symbol), language)},
                 {"mass", captionOf(scene, labels.mass)}});
}

std::string nuclideReading(const Scene& scene, const NuclideLabels& labels, Language language) {
    return text(language, Text::NuclideReading,
                {{"nuclide", nuclideName(scene, labels, language)},
                 {"mass", captionOf(scene, labels.mass)},
                 {"atomic", captionOf(scene, labels.atomic)}});
}

bool isNuclideLabel(std::string_view labelName) {
    return std::any_of(kNuclides.begin(), kNuclides.end(), [&](const NuclideSymbol& n) {
        return n.labels.mass == labelName || n.labels.atomic == labelName ||
               n.labels.symbol == labelName;
    });
}

Colour shownBackground(const Scene& scene, bool reducedMotion) {
    const Colour set = scene.form().backColor;
    return reducedMotion && set == colours::kMagenta ? kCalmFlash : set;
}

std::vector<Reading> readingsOf(const Scene& scene, bool reducedMotion, Language language) {
    const Form& form = scene.form();
    std::vector<Reading> readings;
    readings.push_back({"Summary", ReadingRole::Summary, summaryOf(scene, reducedMotion, language),
                        Rect{0, 0, form.clientWidth, form.clientHeight}, true, kSummaryOrder, 0});
    // Left out where the scene has no such Image; a hidden one stays in the list with shown false.
    if (const auto* image = scene.find<Image>(roles::kBurstPicture)) {
        // What the burst picture shows, for as long as it is shown.
        readings.push_back({"Picture", ReadingRole::Picture, text(language, Text::PictureText),
                            image->rect, image->visible, kPictureOrder, image->layer});
    }
    for (const NuclideSymbol& symbol : kNuclides) {
        readings.push_back(nuclide(scene, symbol, language));
    }
    std::stable_sort(readings.begin(), readings.end(),
                     [](const Reading& a, const Reading& b) { return a.order < b.order; });
    return readings;
}

// Labels, buttons and readings are listed whether shown or not, so hiding one does not shift the
// places of the others.
std::vector<std::string> readingOrder(const Scene& scene, const std::vector<Reading>& readings) {
    struct Place {
        double order;
        std::string name;
    };
    std::vector<Place> places;
    for (const Element& element : scene.elements()) {
        if (const auto* label = std::get_if<Label>(&element)) {
            if (!isNuclideLabel(label->name)) {
                places.push_back({static_cast<double>(label->tabIndex), label->name});
            }
        } else if (const auto* button = std::get_if<CommandButton>(&element)) {
            places.push_back({static_cast<double>(button->tabIndex), button->name});
        }
    }
    // Added after the elements, so that the stable sort below puts a label of TabIndex 3 before a
    // reading of order 3.
    for (const Reading& reading : readings) {
        places.push_back({reading.order, reading.id});
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.order < b.order; });
    std::vector<std::string> order;
    order.reserve(places.size() + 1);
    for (Place& place : places) {
        order.push_back(std::move(place.name));
    }
    // Appended after the sort, so no TabIndex, however large, can come behind it.
    order.emplace_back(kStatusLine);
    return order;
}

std::string summaryOf(const Scene& scene, bool reducedMotion, Language language) {
    const std::string nucleus = nuclideName(scene, kNucleus, language);
    switch (stageOf(scene)) {
        case Stage::BeforeStart:
            return text(language, Text::SummaryBeforeStart, {{"nucleus", nucleus}});
        case Stage::Approach:
            return text(language,
                        shown(scene, roles::kApproachArrow) ? Text::SummaryApproachArrow
                                                            : Text::SummaryApproachNear,
                        {{"nucleus", nucleus}});
        case Stage::Captured:
            return text(language, Text::SummaryCaptured, {{"nucleus", nucleus}});
        case Stage::Burst:
            return text(language, burstText(scene, reducedMotion, Text::SummaryBurstFlash,
                                            Text::SummaryBurstCalm, Text::SummaryBurst));
        case Stage::Flight:
            return text(language, Text::SummaryFlight);
        case Stage::Rest:
            return text(language, Text::SummaryRest,
                        {{"upper", nuclideName(scene, kUpperFragment, language)},
                         {"lower", nuclideName(scene, kLowerFragment, language)}});
    }
    return {};
}

std::optional<std::string> eventText(const Scene& scene, Stage before, bool started,
                                     bool reducedMotion, Language language) {
    const Stage now = stageOf(scene);
    // Tested before the comparison below: Start pressed during the approach leaves the stage at
    // Approach and would otherwise pass for a plain tick.
    if (started && now == Stage::Approach) {
        return text(language, Text::SaidStart,
                    {{"nucleus", nuclideName(scene, kNucleus, language)}});
    }
    if (now == before) {
        return std::nullopt;
    }
    switch (now) {
        case Stage::Captured:
            return text(language, Text::SaidCaptured,
                        {{"nucleus", nuclideName(scene, kNucleus, language)}}) +
                   newText(scene, roles::kPhase2Text, Text::SaidNewTextRight, language);
        case Stage::Burst:
            return text(language, burstText(scene, reducedMotion, Text::SaidBurstFlash,
                                            Text::SaidBurstCalm, Text::SaidBurst));
        case Stage::Rest:
            // Rest means that the closing text is shown, so the pointer to it is part of this each
            // time; at the capture it depends on whether kPhase2Text is visible.
            return text(language, Text::SaidRest,
                        {{"upper", nuclideName(scene, kUpperFragment, language)},
                         {"lower", nuclideName(scene, kLowerFragment, language)}}) +
                   newText(scene, roles::kClosingText, Text::SaidNewTextLeft, language) + " " +
                   text(language, Text::SaidStill);
        case Stage::BeforeStart:
        case Stage::Approach:
        case Stage::Flight:
            // The flight follows the burst within a tick: its end says what flew apart.
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace u235
