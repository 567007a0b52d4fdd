/*
 * Plays a whole run on a scene of its own, without a front end, and samples the elements after
 * each event, so captions that handlers set are found without a list to maintain.
 */
#include "animation/caption_places.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "animation/animation.h"
#include "animation/clock.h"
#include "scene/roles.h"
#include "scene/scene.h"
#include "scene/units.h"

namespace u235 {

namespace {

class NoPlatform : public Platform {
public:
    void endProgram() override {}
};

// Does not look at Visible: hidden labels and buttons are taken too.
CaptionPlace placeOf(const Element& element) {
    if (const auto* l = std::get_if<Label>(&element)) {
        return {l->name,       l->caption,     l->font,
                l->rect.width, l->rect.height, l->name == roles::kTitle,
                false};
    }
    if (const auto* b = std::get_if<CommandButton>(&element)) {
        return {b->name,
                b->caption,
                b->font,
                b->rect.width - 2 * kButtonCaptionInset * kTwipsPerPixel,
                b->rect.height,
                true,
                true};
    }
    // An empty element name marks any other kind of element; captionPlaces() skips it.
    return {};
}

}  // namespace

std::vector<CaptionPlace> captionPlaces() {
    Scene scene = makeScene();
    NoPlatform platform;
    Animation animation(scene, platform);
    Clock clock(animation);
    std::vector<CaptionPlace> places;
    const auto take = [&] {
        for (const Element& e : scene.elements()) {
            CaptionPlace place = placeOf(e);
            // The comparison covers font and size too, so Label2 yields separate entries for "235"
            // and "236".
            if (!place.element.empty() &&
                std::find(places.begin(), places.end(), place) == places.end()) {
                places.push_back(std::move(place));
            }
        }
    };
    take();
    clock.click(ButtonId::Command1);
    take();
    // Ends when phase 3 has disabled the last running timer.
    while (clock.advanceToNextTick()) {
        take();
    }
    clock.click(ButtonId::Command1);
    take();
    return places;
}

}  // namespace u235
