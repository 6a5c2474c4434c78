#include "mainwindow/puzzle_commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTranslator>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "cluewindow/clue_window.h"
#include "drawwindow/draw_window.h"
#include "mainwindow/collection_commands.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/main_window.h"
#include "mainwindow/qt_window_system.h"
#include "model/window_system.h"
#include "platform/file_names.h"

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace plometa::mainwindow {

std::function<std::optional<QString>(QWidget* parent)> openDialogHook;
std::function<std::optional<SaveChoice>(QWidget* parent)> saveDialogHook;
std::function<bool(QWidget* parent, const QString& text)> questionHook;

namespace {

// The names a puzzle typed or drawn in a window shows in the main window
// until it is saved ("Встроенный" is the built-in one's).
const QString TypedName = QStringLiteral("Введённый");
const QString DrawnName = QStringLiteral("Нарисованный");

const QString AllPuzzlesFilter = QStringLiteral("Все кроссворды (*.cwd *.non *.xml *.pbn *.nin)");
const QString CwdFilter = QStringLiteral("Кроссворды CWD (*.cwd)");
const QString NonFilter = QStringLiteral("Кроссворды NON (*.non)");
const QString XmlFilter = QStringLiteral("Кроссворды XML (*.xml *.pbn)");
const QString NinFilter = QStringLiteral("Кроссворды NIN (*.nin)");

QPointer<cluewindow::ClueWindow> clueWindow;
QPointer<drawwindow::DrawWindow> drawWindow;

// A file to open: its path as the file system knows it (bytes), and its
// name and path as the main window shows them.
struct ChosenFile {
    std::string path;
    QString name;
    QString shown;
};

ChosenFile Chosen(const QString& path) {
    return {QFile::encodeName(path).toStdString(), QFileInfo(path).fileName(),
            QDir::toNativeSeparators(path)};
}

// The regular files of folder whose names end in one of extensions (".cwd",
// any letter case) and are not valid UTF-8, by their bytes: Qt's own
// listings leave such names out, so the file dialog never shows them.
QList<QByteArray> OtherEncodingNames(const QString& folder, const QStringList& extensions) {
    QList<QByteArray> names;
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.')) continue;
        const QString ending = QString::fromLatin1(name.right(4)).toLower();
        if (name.size() < 5 || !extensions.contains(ending)) continue;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(name);
        if (!utf8.hasError()) continue;  // Qt lists it itself
        struct stat info {};
        if (::lstat((path + '/' + name).constData(), &info) == 0 && S_ISREG(info.st_mode)) names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
#else
    Q_UNUSED(folder);
    Q_UNUSED(extensions);
#endif
    return names;
}

// The extensions a name filter of the dialog accepts: ".cwd" for "(*.cwd)".
QStringList FilterExtensions(const QString& filter) {
    QStringList extensions;
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.\\w+)"));
    for (const QRegularExpressionMatch& match : pattern.globalMatch(filter)) {
        extensions.append(match.captured(1).toLower());
    }
    return extensions;
}

std::optional<ChosenFile> OpenDialog(QWidget* parent) {
    const DialogTranslation translation;
    QFileDialog dialog(parent, QStringLiteral("Открыть файл другого формата"));
    // The list below is added to the dialog's own layout.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({AllPuzzlesFilter, CwdFilter, NonFilter, XmlFilter, NinFilter});
    RussianLabels(dialog, QStringLiteral("Открыть"));

    // Files named in another encoding (CP1251, KOI8-R, ...) are listed below
    // the dialog's own list, their names read as a file manager would, and
    // opened by their bytes.
    auto* title = new QLabel(QStringLiteral("Файлы с именами в другой кодировке:"), &dialog);
    auto* others = new QListWidget(&dialog);
    others->setObjectName(QStringLiteral("OtherEncodingFiles"));
    others->setMaximumHeight(others->fontMetrics().height() * 6);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(title, row, 0, 1, grid->columnCount());
        grid->addWidget(others, row + 1, 0, 1, grid->columnCount());
    }
    QString folder;
    const auto refill = [&] {
        folder = dialog.directory().absolutePath();
        others->clear();
        for (const QByteArray& name :
             OtherEncodingNames(folder, FilterExtensions(dialog.selectedNameFilter()))) {
            auto* item = new QListWidgetItem(platform::DisplayFileName(name), others);
            item->setData(Qt::UserRole, name);
        }
        title->setVisible(others->count() > 0);
        others->setVisible(others->count() > 0);
    };
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, refill);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, refill);
    // Also when the folder changes without the dialog's signal (setDirectory,
    // a folder typed into the name field).
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        QObject::connect(model, &QFileSystemModel::rootPathChanged, &dialog, refill);
    }
    refill();

    std::optional<ChosenFile> other;
    QObject::connect(others, &QListWidget::itemActivated, &dialog, [&](QListWidgetItem* item) {
        const QByteArray name = item->data(Qt::UserRole).toByteArray();
        const QString shown = QDir(folder).filePath(item->text());
        other = ChosenFile{(QFile::encodeName(folder) + '/' + name).toStdString(), item->text(),
                           QDir::toNativeSeparators(shown)};
        static_cast<QDialog&>(dialog).done(QDialog::Accepted);  // not accept(): it reads the name field
    });

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    if (other) return other;
    if (dialog.selectedFiles().isEmpty()) return std::nullopt;
    return Chosen(dialog.selectedFiles().constFirst());
}

// The save dialog, opened again on suggested (with its format's filter) when
// the user would not replace the file chosen before.
std::optional<SaveChoice> SaveDialog(QWidget* parent, const std::optional<SaveChoice>& suggested,
                                     bool colour) {
    const DialogTranslation translation;
    QFileDialog dialog(parent, QStringLiteral("Сохранить кроссворд как"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question comes after the extension has been added (SaveCluesAs).
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // CWD holds black and white only.
    if (colour) {
        dialog.setNameFilters({NonFilter, XmlFilter});
    } else {
        dialog.setNameFilters({CwdFilter, NonFilter, XmlFilter});
    }
    RussianLabels(dialog, QStringLiteral("Сохранить"));
    if (suggested) {
        dialog.selectNameFilter(suggested->format == PuzzleFormat::Non   ? NonFilter
                                : suggested->format == PuzzleFormat::Xml ? XmlFilter
                                                                         : CwdFilter);
        dialog.selectFile(suggested->path);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString filter = dialog.selectedNameFilter();
    return SaveChoice{dialog.selectedFiles().constFirst(), filter == NonFilter   ? PuzzleFormat::Non
                                                           : filter == XmlFilter ? PuzzleFormat::Xml
                                                                                 : PuzzleFormat::Cwd};
}

// Yes or no.  The buttons are the box's own, not the standard Yes and No:
// those take Qt's translation again whenever the language changes, and the
// file dialog's Russian translation is removed just before the question,
// which would turn them into "Yes" and "No" while the box is open.
bool Ask(QWidget* parent, const QString& text) {
    if (questionHook) return questionHook(parent, text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Сохранение кроссворда"), text,
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// The commands are offered exactly while "Загрузить файл" is (no run is
// going on), and each handler asks again, since a key may come at any time.
bool CommandAllowed() {
    const MainWindow* form1 = Form1();
    return form1 != nullptr && !form1->Ending() && !RunInProgress();
}

// A window that hands clue lists over ("Решить", "Сохранить как..."): its
// solve installs them through the one way in, its save goes through the save
// dialog over the window.  A puzzle saved and then solved unchanged keeps
// the file's name in the main window.  Clues the same as the puzzle's
// install nothing: the puzzle stays as it is, with its marks, its undo and
// its picture window.  onSaved follows a save that wrote its file.
// The same colour puzzle: sizes, clues, their colours and the palette
// (title and marks aside, which a window does not type).
bool SameColourClues(const PuzzleClues& a, const PuzzleClues& b) {
    return a.rows == b.rows && a.cols == b.cols && a.rowClues == b.rowClues && a.colClues == b.colClues &&
           a.rowColours == b.rowColours && a.colColours == b.colColours && a.palette == b.palette &&
           a.background == b.background;
}

template <class Window>
void ConnectCluesWindow(Window* window, MainWindow* form1, const QString& name,
                        std::function<void()> onSaved = {}) {
    struct Saved {
        PuzzleClues clues;
        QString path;
    };
    auto saved = std::make_shared<std::optional<Saved>>();
    QObject::connect(window, &Window::SaveRequested, window,
                     [window, saved, onSaved](const PuzzleClues& clues) {
                         const std::optional<QString> path = SaveCluesAs(window, clues);
                         if (!path) return;
                         *saved = Saved{clues, *path};
                         if constexpr (requires { window->Saved(); }) window->Saved();
                         if (onSaved) onSaved();
                     });
    QObject::connect(window, &Window::SolveRequested, form1, [form1, saved, name](const PuzzleClues& clues) {
        if (form1->Ending() || RunInProgress()) return;
        const bool savedAs = saved->has_value() && (*saved)->clues == clues;
        const QString shown = savedAs ? QDir::toNativeSeparators((*saved)->path) : QString();
        const QString shownName = savedAs ? QFileInfo((*saved)->path).fileName() : name;
        if (clues.IsColour()) {
            // The colour puzzle loaded, unchanged: it stays as it is.
            const ColourSession* loaded = ColourPuzzle();
            if (loaded != nullptr && SameColourClues(loaded->Clues(), clues)) {
                if (savedAs) form1->SetPuzzleName(shownName, shown);
                return;
            }
            ColourPuzzleInstalled(*form1, clues, shownName, shown);
            return;
        }
        if (const PuzzleClues loaded = ModelClues();
            ColourPuzzle() == nullptr && clues.rows == loaded.rows && clues.cols == loaded.cols &&
            clues.rowClues == loaded.rowClues && clues.colClues == loaded.colClues) {
            if (savedAs) {
                form1->SetPuzzleName(QFileInfo((*saved)->path).fileName(),
                                     QDir::toNativeSeparators((*saved)->path));
            }
            return;
        }
        if (const std::optional<std::string> failure = InstallClues(clues)) {
            Ui().ShowMessage(MessageIcon::Error, "Ошибка", *failure);
            return;
        }
        if (savedAs) {
            PuzzleInstalled(*form1, QFileInfo((*saved)->path).fileName(),
                            QDir::toNativeSeparators((*saved)->path));
        } else {
            PuzzleInstalled(*form1, name, QString());
        }
    });
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
}

// Shows a window that works on the puzzle beside the main window: modal, so
// that nothing starts a run or loads a puzzle meanwhile.
void ShowBeside(QDialog* window) {
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
}

// What the last clue-entry window held when it went without its clues
// solved, saved or discarded on purpose: "Новый кроссворд..." of the same
// main window brings it back.
struct Draft {
    QPointer<MainWindow> form1;
    cluewindow::ClueTexts texts;
};
std::optional<Draft> draft;

void OpenClueWindow(const std::optional<PuzzleClues>& clues) {
    if (!CommandAllowed()) return;
    MainWindow* form1 = Form1();
    if (clueWindow != nullptr) return;  // one at a time (it is modal)
    clueWindow = new cluewindow::ClueWindow(form1);
    const bool fromDraft = !clues && draft.has_value() && draft->form1 == form1;
    if (clues) {
        clueWindow->SetClues(*clues);
        clueWindow->setWindowTitle(QStringLiteral("Изменить цифры кроссворда"));
    } else if (fromDraft) {
        clueWindow->SetTexts(draft->texts);
    }
    // Connected first, so that the window is still whole when it is read.
    QObject::connect(clueWindow.data(), &QDialog::finished, clueWindow.data(),
                     [window = clueWindow.data(), form1, fromDraft] {
                         if (window->HowClosed() != cluewindow::ClueWindow::Closing::Left) {
                             draft.reset();
                         } else if (fromDraft || window->Changed()) {
                             draft = Draft{form1, window->Texts()};
                         }
                     });
    ConnectCluesWindow(clueWindow.data(), form1, TypedName);
    ShowBeside(clueWindow);
}

}  // namespace

// The labels every file dialog shows, in Russian also where Qt's
// translations are not installed.
void RussianLabels(QFileDialog& dialog, const QString& accept) {
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файла:"));
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
}

DialogTranslation::DialogTranslation() {
    if (translator_.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installed_ = QCoreApplication::installTranslator(&translator_);
    }
}

DialogTranslation::~DialogTranslation() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}

QAction* NewMenuItem(MainWindow& window, const char* name, const char* caption, void (*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), &window);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, &window, [handler] { handler(); });
    return action;
}

void AddPuzzleCommands(MainWindow& window) {
    QAction* openOther =
        NewMenuItem(window, "OpenOtherFormat", "Открыть файл другого формата...", &OpenOtherFormat_Click);
    QAction* saveAs = NewMenuItem(window, "SavePuzzleAs", "Сохранить кроссворд как...", &SavePuzzleAs_Click);
    auto* proga = window.findChild<QMenu*>(QStringLiteral("Proga"));
    proga->insertAction(window.menuItem(MenuItem::ExitFromProgram), openOther);
    proga->insertAction(window.menuItem(MenuItem::ExitFromProgram), saveAs);

    QAction* newPuzzle = NewMenuItem(window, "NewPuzzle", "Новый кроссворд...", &NewPuzzle_Click);
    newPuzzle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* editClues = NewMenuItem(window, "EditClues", "Изменить цифры кроссворда...", &EditClues_Click);
    auto* edition = window.findChild<QMenu*>(QStringLiteral("Edition"));
    edition->addSeparator();
    edition->addAction(newPuzzle);
    edition->addAction(editClues);
    QAction* draw = NewMenuItem(window, "DrawPuzzle", "Нарисовать кроссворд...", &DrawPuzzle_Click);
    edition->addAction(draw);

    const std::vector<QAction*> items = {openOther, saveAs, newPuzzle, editClues, draw};
    QtWindowSystem& ws = window.windowSystem();
    ws.runFactsChanged = [previous = std::move(ws.runFactsChanged), items, &ws] {
        if (previous) previous();
        const bool idle = ws.Enabled(MenuItem::LoadFileCWD);
        for (QAction* item : items) item->setEnabled(idle);
    };
    ws.runFactsChanged();
}

void OpenOtherFormat_Click() {
    if (!CommandAllowed()) return;
    MainWindow* form1 = Form1();
    std::optional<ChosenFile> file;
    if (openDialogHook) {
        if (const std::optional<QString> path = openDialogHook(form1)) file = Chosen(*path);
    } else {
        file = OpenDialog(form1);
    }
    if (!file || file->path.empty() || !CommandAllowed()) return;
    // A file of several puzzles: the one chosen from its list.
    const CollectionChoice choice = ChooseFromCollection(form1, file->path, file->name, file->shown, false);
    if (choice.kind != CollectionChoice::Kind::NotCollection) {
        if (choice.kind == CollectionChoice::Kind::Chosen && CommandAllowed()) {
            InstallChosen(*form1, choice, file->shown);
        }
        return;
    }
    std::optional<PuzzleClues> colour;
    if (!ReadPuzzleFile(file->path, ReaderWording::OpenFile, &colour)) {
        return;  // the reader has shown its message; the puzzle is as it was
    }
    if (colour) {
        ColourPuzzleInstalled(*form1, *colour, file->name, file->shown);
        return;
    }
    PuzzleInstalled(*form1, file->name, file->shown);
}

// The puzzle with the marks of the picture (which only XML keeps); once
// saved, the puzzle goes by the file's name, as after opening that file.
void SavePuzzleAs_Click() {
    if (!CommandAllowed()) return;
    MainWindow* form1 = Form1();
    PuzzleClues clues;
    if (const ColourSession* colour = ColourPuzzle()) {
        clues = colour->Clues();
    } else {
        clues = ModelClues();
        clues.marks = ModelMarks();
    }
    if (const std::optional<QString> path = SaveCluesAs(form1, clues)) {
        form1->SetPuzzleName(QFileInfo(*path).fileName(), QDir::toNativeSeparators(*path));
    }
}

void NewPuzzle_Click() { OpenClueWindow(std::nullopt); }

void EditClues_Click() {
    const ColourSession* colour = ColourPuzzle();
    OpenClueWindow(colour != nullptr ? colour->Clues() : ModelClues());
}

// The drawing window closes (and goes) only when its drawing was saved,
// handed on to be solved or discarded on purpose; one hidden otherwise (by
// the window manager, say) keeps its drawing, its undo steps and its zoom,
// and the command shows it again as it was.
void DrawPuzzle_Click() {
    if (!CommandAllowed()) return;
    if (drawWindow != nullptr) {
        if (drawWindow->isVisible()) return;  // one at a time (it is modal)
        if (drawWindow->HoldsUnsavedWork()) {
            ShowBeside(drawWindow);
            return;
        }
        delete drawWindow.data();  // nothing in it to keep: a fresh one
    }
    MainWindow* form1 = Form1();
    drawWindow = new drawwindow::DrawWindow(form1);
    drawwindow::DrawWindow* window = drawWindow.data();
    ConnectCluesWindow(window, form1, DrawnName, [window] { window->MarkSaved(); });
    ShowBeside(drawWindow);
}

cluewindow::ClueWindow* ClueEntryWindow() { return clueWindow.data(); }

QDialog* DrawingWindow() { return drawWindow.data(); }

std::optional<QString> SaveCluesAs(QWidget* parent, const PuzzleClues& clues) {
    // "Нет" to replacing a file goes back to the dialog, on the name chosen.
    std::optional<SaveChoice> previous;
    for (;;) {
        const std::optional<SaveChoice> choice =
            saveDialogHook ? saveDialogHook(parent) : SaveDialog(parent, previous, clues.IsColour());
        if (!choice || choice->path.isEmpty()) return std::nullopt;

        // An extension of any format typed in the name wins over the filter;
        // a name without one gets the filter's.
        SaveChoice chosen = *choice;
        const PuzzleFormat typed = FormatForPath(QFile::encodeName(chosen.path).toStdString());
        const bool cwdTyped = chosen.path.endsWith(QStringLiteral(".cwd"), Qt::CaseInsensitive);
        if (typed == PuzzleFormat::Non || typed == PuzzleFormat::Xml || cwdTyped) {
            chosen.format = typed;
        } else {
            chosen.path += chosen.format == PuzzleFormat::Non   ? QStringLiteral(".non")
                           : chosen.format == PuzzleFormat::Xml ? QStringLiteral(".xml")
                                                                : QStringLiteral(".cwd");
        }

        if (clues.IsColour() && chosen.format == PuzzleFormat::Cwd) {
            Ui().ShowMessage(MessageIcon::Information, "Сохранение кроссворда", CwdColourMessage);
            chosen.path.chop(4);  // the dialog comes back on the name without ".cwd"
            chosen.format = PuzzleFormat::Non;
            previous = chosen;
            continue;
        }

        const QFileInfo target(chosen.path);
        if (target.isDir()) {
            Ui().ShowMessage(MessageIcon::Error, "Ошибка",
                             QStringLiteral("\"%1\" - это папка. Выберите другое имя.")
                                 .arg(target.fileName())
                                 .toStdString());
            return std::nullopt;
        }
        if (target.exists() &&
            !Ask(parent, QStringLiteral("Файл \"%1\" уже есть. Заменить его?").arg(target.fileName()))) {
            previous = chosen;
            continue;
        }
        const std::string text = chosen.format == PuzzleFormat::Non   ? WriteNon(clues)
                                 : chosen.format == PuzzleFormat::Xml ? WriteXml(clues)
                                                                      : WriteCwd(clues);
        if (const std::optional<std::string> failure =
                SaveTextFile(QFile::encodeName(chosen.path).toStdString(), text)) {
            Ui().ShowMessage(MessageIcon::Error, "Ошибка", *failure);
            return std::nullopt;
        }
        return chosen.path;
    }
}

}  // namespace plometa::mainwindow
