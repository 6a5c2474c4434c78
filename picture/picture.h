// The picture window (Form2) as the rest of the program sees it: the redraw,
// the main-window commands that act on the picture, and the hint label.
// Everything runs on the user-interface thread.
#pragma once

#include <qwindowdefs.h>

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace plometa::picture {

// Redraws the whole picture from Cells; nothing while ShowWindowOfPicture is
// unchecked.  The Qt window system's DrawPicture() lands here.
void DrawPicture();

// Main-window menu commands that belong to the picture window.
void ShowWindowOfPicture_Click();  // F4: show or hide the window
void ClearPicture_Click();
void DrawKresty_Click();  // F5
void DrawGrid_Click();    // F6
void UsualColor_Click();  // F7
void BlackColor_Click();  // F8
void UsuallBack_Click();
void WhiteBack_Click();
void ShowLabel_Click();  // show or hide the hint label

// F9 in the picture window runs this command of the main window ("Досчитать
// перебором"), as F4 to F8, F11 and F12 there do what they do in the main
// window.  Without it F9 does nothing.
void SetSearchCommand(std::function<void()> command);

// The keys of these main-window commands work in the picture window too (the
// window made afresh after a close included), as the window's own keys do
// what the main window's do.
void AddWindowActions(const std::vector<QAction*>& actions);

// Hides the hint label and unchecks ShowLabel (the Start command, loading a
// puzzle); moveToCorner also moves it to top 10, left 10.
void HideHintLabel(bool moveToCorner);

// The open-file window hides the picture window while it is shown and brings
// it back on cancel, without touching ShowWindowOfPicture or the saved size.
void HideForOpenFile();
void ShowAfterOpenFile();

// The window itself, created afresh when it was closed (for tests).
QWidget* Form2();

// Under X another client may destroy the window outright (`xdotool
// windowclose`), which Qt does not notice.  Told that id was destroyed (the
// main window hears it from the X server): when it is the window's own, the
// window is taken as closed by its close box (its size kept for the next
// show, ShowWindowOfPicture unchecked, the cells untouched) and made afresh
// when shown again, and the result is true.
bool DestroyedOutside(WId id);

}  // namespace plometa::picture
