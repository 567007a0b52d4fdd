#pragma once

#include "scene/element_names.h"

namespace u235 {

/// The elements by what a pupil sees in them. The handlers and the scene table name every
/// element by its number (`names`), as the form was drawn; everything else that reads an element
/// for what it depicts (the screen reader's words, the front ends, the tests of what is shown)
/// names it here. Each comment says what the pupil sees.
namespace roles {

/// The underlined title across the top, shown all the time.
inline constexpr ElementName kTitle = names::Label1;
/// The text above the neutron's path, from the Start until the capture.
inline constexpr ElementName kPhase1Text = names::Label4;
/// The text right of the nucleus, from the capture until the fragments have flown apart.
inline constexpr ElementName kPhase2Text = names::Label13;
/// The text at the left of the closing scene, about the fragments and the chain reaction.
inline constexpr ElementName kClosingText = names::Label12;

/// The small black slow neutron that glides in from the left edge; gone at the capture.
inline constexpr ElementName kIncomingNeutron = names::Shape6;
/// The shaft of the arrow ahead of that neutron, pointing at the nucleus; gone on the way.
inline constexpr ElementName kApproachArrow = names::Line1;
/// Nothing to see: it runs while the neutron glides towards the nucleus.
inline constexpr ElementName kApproachTimer = names::Timer1;
/// The uranium nucleus in the middle: dark red, larger and pure red once it has captured the
/// neutron; gone at the burst.
inline constexpr ElementName kNucleus = names::Shape7;
/// The nucleus's mass number, on it: "235", "236" once it has captured the neutron.
inline constexpr ElementName kNucleusMassNumber = names::Label2;
/// The nucleus's atomic number, on it: "92".
inline constexpr ElementName kNucleusAtomicNumber = names::Label5;
/// The nucleus's element symbol, on it: "U".
inline constexpr ElementName kNucleusSymbol = names::Label3;

/// The picture of an explosion cloud where the nucleus burst, until the next Start.
inline constexpr ElementName kBurstPicture = names::Image1;
/// The light orange krypton nucleus that flies upwards out of the burst.
inline constexpr ElementName kUpperFragment = names::Shape2;
/// The upper fragment's mass number, on it in the closing scene: "89".
inline constexpr ElementName kUpperFragmentMassNumber = names::Label6;
/// The upper fragment's atomic number, on it in the closing scene: "36".
inline constexpr ElementName kUpperFragmentAtomicNumber = names::Label8;
/// The upper fragment's element symbol, on it in the closing scene: "Kr".
inline constexpr ElementName kUpperFragmentSymbol = names::Label7;
/// The light red barium nucleus that flies downwards out of the burst.
inline constexpr ElementName kLowerFragment = names::Shape1;
/// The lower fragment's mass number, on it in the closing scene: "144".
inline constexpr ElementName kLowerFragmentMassNumber = names::Label9;
/// The lower fragment's atomic number, on it in the closing scene: "56".
inline constexpr ElementName kLowerFragmentAtomicNumber = names::Label10;
/// The lower fragment's element symbol, on it in the closing scene: "Ba".
inline constexpr ElementName kLowerFragmentSymbol = names::Label11;

}  // namespace roles

}  // namespace u235
