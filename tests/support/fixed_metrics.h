#pragma once

#include <string_view>

#include "scene/drawing.h"

namespace u235::testing_support {

/// Text measured without a font: every character 100 twips wide (a UTF-8 sequence counts once),
/// every line 200 twips high.
class FixedMetrics : public TextMetrics {
public:
    double advance(const Font&, std::string_view text) const override {
        double width = 0;
        for (const char c : text) {
            width += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 100;
        }
        return width;
    }
    double lineHeight(const Font&) const override { return 200; }
};

}  // namespace u235::testing_support
