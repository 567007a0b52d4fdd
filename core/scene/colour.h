#pragma once

#include <cstdint>

namespace u235 {

/// A colour as the scene stores it: explicit 0x00BBGGRR (red in the lowest byte) or a system
/// colour 0x800000nn, an index into the desktop's colour table that is looked up when painted.
struct Colour {
    std::uint32_t value = 0;

    /// True for 0x800000nn, a system colour.
    constexpr bool isSystem() const { return (value & 0xFFFFFF00u) == 0x80000000u; }
    /// True for 0x00BBGGRR, an explicit colour.
    constexpr bool isExplicit() const { return (value & 0xFF000000u) == 0; }
    /// True for either valid form; anything else cannot be set on an element.
    constexpr bool isValid() const { return isExplicit() || isSystem(); }
    /// nn of a system colour.
    constexpr unsigned systemIndex() const { return value & 0xFFu; }
    constexpr unsigned red() const { return value & 0xFFu; }
    constexpr unsigned green() const { return (value >> 8) & 0xFFu; }
    constexpr unsigned blue() const { return (value >> 16) & 0xFFu; }

    friend constexpr bool operator==(Colour, Colour) = default;
};

/// An explicit colour from its three components.
constexpr Colour rgb(unsigned r, unsigned g, unsigned b) {
    return Colour{(b & 0xFFu) << 16 | (g & 0xFFu) << 8 | (r & 0xFFu)};
}

namespace colours {
inline constexpr Colour kWindowBackground{0x80000005};  // system colour 5
inline constexpr Colour kWindowFrame{0x80000006};       // system colour 6
inline constexpr Colour kBlack{0x00000000};
inline constexpr Colour kDarkRed{0x000000C0};      // the uranium nucleus before capture
inline constexpr Colour kRed{0x000000FF};          // the compound nucleus after capture
inline constexpr Colour kLightRed{0x008080FF};     // the barium fragment
inline constexpr Colour kLightOrange{0x0080C0FF};  // the krypton fragment
inline constexpr Colour kMagenta{0x00FF00FF};      // the flash of the burst
}  // namespace colours

}  // namespace u235
