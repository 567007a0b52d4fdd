#include "desktop/key_names.h"

#include <array>
#include <string_view>
#include <utility>

#include <QKeyEvent>

namespace u235 {

namespace {

// Every key the web names by a word rather than by its text: so whichever of them becomes a
// teacher's key, the window hands it on as the page does. Enter, Tab, Backspace, Escape and
// Delete write a control character, which is no name.
constexpr std::array<std::pair<Qt::Key, std::string_view>, 44> kNamedKeys{{
    {Qt::Key_Left, "ArrowLeft"},
    {Qt::Key_Right, "ArrowRight"},
    {Qt::Key_Up, "ArrowUp"},
    {Qt::Key_Down, "ArrowDown"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "PageUp"},
    {Qt::Key_PageDown, "PageDown"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Backspace, "Backspace"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backtab, "Tab"},
    {Qt::Key_Return, "Enter"},
    {Qt::Key_Enter, "Enter"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_Print, "PrintScreen"},
    {Qt::Key_Menu, "ContextMenu"},
    {Qt::Key_Clear, "Clear"},
    {Qt::Key_MediaPlay, "MediaPlay"},
    {Qt::Key_MediaPause, "MediaPause"},
    {Qt::Key_MediaTogglePlayPause, "MediaPlayPause"},
    {Qt::Key_MediaStop, "MediaStop"},
    {Qt::Key_MediaNext, "MediaTrackNext"},
    {Qt::Key_MediaPrevious, "MediaTrackPrevious"},
    {Qt::Key_F1, "F1"},
    {Qt::Key_F2, "F2"},
    {Qt::Key_F3, "F3"},
    {Qt::Key_F4, "F4"},
    {Qt::Key_F5, "F5"},
    {Qt::Key_F6, "F6"},
    {Qt::Key_F7, "F7"},
    {Qt::Key_F8, "F8"},
    {Qt::Key_F9, "F9"},
    {Qt::Key_F10, "F10"},
    {Qt::Key_F11, "F11"},
    {Qt::Key_F12, "F12"},
    {Qt::Key_Shift, "Shift"},
    {Qt::Key_Control, "Control"},
    {Qt::Key_Alt, "Alt"},
    {Qt::Key_Meta, "Meta"},
    {Qt::Key_CapsLock, "CapsLock"},
    {Qt::Key_NumLock, "NumLock"},
}};

}  // namespace

std::string webKeyName(const QKeyEvent& key) {
    for (const auto& [qtKey, name] : kNamedKeys) {
        if (key.key() == qtKey) {
            return std::string(name);
        }
    }
    const QString text = key.text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f) {
        return {};
    }
    return text.toStdString();
}

}  // namespace u235
