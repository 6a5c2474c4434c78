#include "platform/colours.h"

#include <QApplication>
#include <QPalette>

namespace plometa::platform {

// The system colours the program uses, taken from the desktop's palette:
//   0 scroll bar         -> QPalette::Midlight (the light grey of tracks)
//   1 desktop            -> QPalette::Highlight (the desktop's accent colour)
//   5 window background  -> QPalette::Base (the background of text fields)
//   8 window text        -> QPalette::Text
//  15 button face        -> QPalette::Button
// Any other index falls back to the window colour.
QColor ToQColor(std::uint32_t value) {
    if ((value & 0x80000000u) == 0) {
        return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                      static_cast<int>((value >> 16) & 0xFF));
    }
    const QPalette palette = QApplication::palette();
    switch (value & 0xFF) {
        case 0:
            return palette.color(QPalette::Active, QPalette::Midlight);
        case 1:
            return palette.color(QPalette::Active, QPalette::Highlight);
        case 5:
            return palette.color(QPalette::Active, QPalette::Base);
        case 8:
            return palette.color(QPalette::Active, QPalette::Text);
        case 15:
            return palette.color(QPalette::Active, QPalette::Button);
        default:
            return palette.color(QPalette::Active, QPalette::Window);
    }
}

}  // namespace plometa::platform
