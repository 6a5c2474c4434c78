// "Загрузить файл" (LoadFileCWD) of the main window opens the open-file window.
#include "input/open_file_window.h"
#include "mainwindow/main_window.h"

namespace plometa::mainwindow {

void LoadFileCWD_Click() { input::LoadFileCWD_Click(); }

}  // namespace plometa::mainwindow
