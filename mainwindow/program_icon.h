#pragma once

#include <QIcon>

namespace plometa::mainwindow {

// The window icon: the same picture as the desktop icon (a letter solved in a
// small grid on the window's grey), painted here so that no image plug-in is
// needed.
QIcon ProgramIcon();

}  // namespace plometa::mainwindow
