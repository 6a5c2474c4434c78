// Start-up of the main window: idle run flags and the first puzzle, from the
// command line or built in.
#include <QDir>
#include <QFile>
#include <string>

#include "input/builtin_puzzle.h"
#include "input/cwd_reader.h"
#include "mainwindow/main_window.h"
#include "mainwindow/qt_window_system.h"
#include "model/model.h"
#include "picture/picture.h"

namespace plometa::mainwindow {

namespace {

// The platform's own path separator ('/' here, '\' on Windows): the
// character that may not stand just before the extension and after whose
// last occurrence the puzzle's name begins.
const char32_t Separator = QDir::separator().unicode();

}  // namespace

bool MainWindow::Form_Load(const QStringList& arguments) {
    QtWindowSystem& ws = *windowSystem_;
    Model.StopRequested = True;  // no run is active
    Model.IdlePasses = 0;
    picture::HideHintLabel(false);
    ws.SetChecked(MenuItem::ShowLabel, false);

    // Arguments that name no usable file get the reader's start-up message.
    const auto fail = [&ws] {
        ws.ShowMessage(MessageIcon::Error, "Ошибка", CatchAllMessage(ReaderWording::StartUp));
        return false;
    };

    // The argument text: every argument after the program's name, joined by
    // single spaces, so that a path with spaces that reached the program as
    // several words is one string again.  It is counted in characters.
    const std::u32string text = arguments.join(u' ').toStdU32String();

    try {  // any error from here on is a start-up failure
        if (text.size() < 5) {
            if (!text.empty()) return fail();
            LoadBuiltInPuzzle();  // Label2 keeps "Встроенный"
            return true;
        }

        // A quoted argument loses its first and its last character; nothing
        // else is trimmed.
        const std::u32string path = text.front() == U'"' ? text.substr(1, text.size() - 2) : text;
        if (path.size() < 5) return fail();

        // The name must end in ".cwd" in any letter case, with a name before it.
        const QString extension = QString::fromStdU32String(path.substr(path.size() - 4));
        if (path[path.size() - 5] == Separator || extension.toLower() != QLatin1String(".cwd")) return fail();

        const QString fullPath = QString::fromStdU32String(path);
        if (!ReadCwdFile(QFile::encodeName(fullPath).toStdString(), ReaderWording::StartUp)) {
            return false;  // the reader has shown its message
        }

        const std::size_t cut = path.rfind(Separator);
        const std::u32string name = cut == std::u32string::npos ? path : path.substr(cut + 1);
        SetPuzzleName(QString::fromStdU32String(name), fullPath);
        return true;
    } catch (...) {
        return fail();
    }
}

}  // namespace plometa::mainwindow
