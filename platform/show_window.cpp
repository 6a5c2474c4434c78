/*
 * Brings a window out of the minimised state and raises it, and tells a shown but minimised window
 * apart.
 */
#include "platform/show_window.h"

#include <QWidget>

namespace plometa::platform {

void ShowRestored(QWidget& window) {
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
}

bool ShownMinimised(const QWidget& window) { return window.isVisible() && window.isMinimized(); }

}  // namespace plometa::platform
