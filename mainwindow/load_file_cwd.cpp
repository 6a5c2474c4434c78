// "Загрузить файл" (LoadFileCWD) of the main window opens the open-file
// window.  That window is not part of the program yet: until it is, the
// command does nothing.  The open-file window replaces this file with its own
// LoadFileCWD_Click.
#include "mainwindow/main_window.h"

namespace plometa::mainwindow {

void LoadFileCWD_Click() {}

}  // namespace plometa::mainwindow
