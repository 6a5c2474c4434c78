// Showing a window of the program on this desktop.
#pragma once

class QWidget;

namespace plometa::platform {

// Shows a top-level window, brings it out of the minimised state (a window
// manager lets the user minimise any window from its title bar or its
// menu, whatever boxes the window asks for) and raises it above the others.
// A window left minimised would stay out of sight while shown, and show()
// alone does not bring it back.
void ShowRestored(QWidget& window);

// True when the window is shown but minimised: the program counts it as
// shown, the user cannot see it.
bool ShownMinimised(const QWidget& window);

}  // namespace plometa::platform
