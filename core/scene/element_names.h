#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace u235 {

/// The name of the window or of one of its elements. Only the constants in `names` make one, so
/// a handler that misspells an element does not compile; the few places that need a name the
/// table lacks (a test of the fatal error) say so with the explicit constructor.
class ElementName {
public:
    constexpr explicit ElementName(std::string_view name) : m_name(name) {}

    constexpr operator std::string_view() const { return m_name; }
    operator std::string() const { return std::string(m_name); }

    friend constexpr bool operator==(ElementName a, std::string_view b) { return a.m_name == b; }
    friend std::ostream& operator<<(std::ostream& out, ElementName name) {
        return out << name.m_name;
    }

private:
    std::string_view m_name;
};

/// The window and its 44 elements, by the names the scene table gives them.
namespace names {
inline constexpr ElementName Form1{"Form1"};
inline constexpr ElementName Command1{"Command1"};
inline constexpr ElementName Command2{"Command2"};
inline constexpr ElementName Timer1{"Timer1"};
inline constexpr ElementName Timer2{"Timer2"};
inline constexpr ElementName Timer3{"Timer3"};
inline constexpr ElementName Label1{"Label1"};
inline constexpr ElementName Label2{"Label2"};
inline constexpr ElementName Label3{"Label3"};
inline constexpr ElementName Label4{"Label4"};
inline constexpr ElementName Label5{"Label5"};
inline constexpr ElementName Label6{"Label6"};
inline constexpr ElementName Label7{"Label7"};
inline constexpr ElementName Label8{"Label8"};
inline constexpr ElementName Label9{"Label9"};
inline constexpr ElementName Label10{"Label10"};
inline constexpr ElementName Label11{"Label11"};
inline constexpr ElementName Label12{"Label12"};
inline constexpr ElementName Label13{"Label13"};
inline constexpr ElementName Shape1{"Shape1"};
inline constexpr ElementName Shape2{"Shape2"};
inline constexpr ElementName Shape6{"Shape6"};
inline constexpr ElementName Shape7{"Shape7"};
inline constexpr ElementName Shape8{"Shape8"};
inline constexpr ElementName Shape9{"Shape9"};
inline constexpr ElementName Shape10{"Shape10"};
inline constexpr ElementName Line1{"Line1"};
inline constexpr ElementName Line2{"Line2"};
inline constexpr ElementName Line3{"Line3"};
inline constexpr ElementName Line4{"Line4"};
inline constexpr ElementName Line5{"Line5"};
inline constexpr ElementName Line6{"Line6"};
inline constexpr ElementName Line7{"Line7"};
inline constexpr ElementName Line8{"Line8"};
inline constexpr ElementName Line9{"Line9"};
inline constexpr ElementName Line10{"Line10"};
inline constexpr ElementName Line11{"Line11"};
inline constexpr ElementName Line12{"Line12"};
inline constexpr ElementName Line13{"Line13"};
inline constexpr ElementName Line14{"Line14"};
inline constexpr ElementName Line15{"Line15"};
inline constexpr ElementName Line16{"Line16"};
inline constexpr ElementName Line17{"Line17"};
inline constexpr ElementName Line18{"Line18"};
inline constexpr ElementName Image1{"Image1"};
}  // namespace names

}  // namespace u235
