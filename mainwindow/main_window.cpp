#include "mainwindow/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "mainwindow/about_window.h"
#include "mainwindow/collection_commands.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/complete_command.h"
#include "mainwindow/hint_commands.h"
#include "mainwindow/print_commands.h"
#include "mainwindow/program_icon.h"
#include "mainwindow/puzzle_commands.h"
#include "mainwindow/qt_window_system.h"
#include "mainwindow/saved_marks.h"
#include "model/model.h"
#include "picture/picture.h"
#include "platform/colours.h"
#include "platform/destroy_watch.h"
#include "platform/show_window.h"
#include "platform/twips.h"
#include "solver/solver.h"

namespace plometa::mainwindow {

namespace {

MainWindow* current = nullptr;

// The window's area below the menu bar.  The design's outer size is
// 6015 x 5400 twips; the frame takes 45 twips on each side, and the height is
// the full 5400 so that the lowest controls (the Start button ends at 5295)
// are shown whole below the menu bar.
constexpr int PanelWidth = 6015 - 2 * 45;
constexpr int PanelHeight = 5400;

// Fonts of the design, with installed stand-ins where the families are
// missing (fonts-liberation provides metric-compatible ones).
void InstallFontSubstitutions() {
    static bool done = false;
    if (done) return;
    done = true;
    const QStringList installed = QFontDatabase::families();
    const auto substitute = [&](const QString& family, const QStringList& standIns) {
        if (!installed.contains(family, Qt::CaseInsensitive)) QFont::insertSubstitutions(family, standIns);
    };
    substitute(QStringLiteral("MS Sans Serif"),
               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    substitute(QStringLiteral("Times New Roman"),
               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

QFont DesignFont(const char* family, double points, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

enum class Look { Caption, Value, Title, Progress };

struct LabelPlace {
    const char* name;
    int left, top, width, height;  // twips
    const char* text;              // nullptr: a label the engine writes, with its design caption
    Look look;
};

// Every label of the window with its place, size and design text.
constexpr LabelPlace LabelPlaces[] = {
    {"Label23", 2280, 90, 1455, 255, "Статистика", Look::Title},
    {"Label3", 240, 465, 3735, 255, "Что разбираем сейчас", Look::Caption},
    {"Label4", 4320, 465, 1455, 255, nullptr, Look::Value},
    {"Label5", 240, 885, 3735, 255, "Сколько проходов сделали", Look::Caption},
    {"Label6", 4320, 885, 1455, 255, nullptr, Look::Value},
    {"Label11", 240, 1305, 3735, 255, "Кнопка \"Запуск\" нажата в", Look::Caption},
    {"Label12", 4320, 1305, 1455, 255, nullptr, Look::Value},
    {"Label7", 240, 1725, 3735, 255, "Начали рассматривать эту линию в", Look::Caption},
    {"Label8", 4320, 1725, 1455, 255, nullptr, Look::Value},
    {"Label9", 240, 2145, 3735, 255, "Подана ли команда остановки", Look::Caption},
    {"Label10", 4320, 2145, 1455, 255, nullptr, Look::Value},
    {"Label13", 240, 2565, 3735, 255, "Всего ячеек", Look::Caption},
    {"Label14", 4320, 2565, 1455, 255, nullptr, Look::Value},
    {"Label15", 240, 2985, 3735, 255, "Выполение по закрашенным ячейкам", Look::Caption},
    {"Label16", 4320, 2985, 1455, 255, nullptr, Look::Value},
    {"Label17", 240, 3405, 3735, 255, "Выполнение по незакрашенным ячейкам", Look::Caption},
    {"Label18", 4320, 3405, 1455, 255, nullptr, Look::Value},
    {"Label19", 240, 3825, 3735, 255, "Решение кроссворда закончено", Look::Caption},
    {"Label20", 4320, 3825, 1455, 255, nullptr, Look::Value},
    {"Label1", 240, 4335, 1065, 255, "Кроссворд:", Look::Caption},
    {"Label2", 1290, 4335, 4485, 225, nullptr, Look::Value},
    {"Label21", 180, 4920, 1575, 255, nullptr, Look::Progress},
    {"Label22", 4260, 4920, 1575, 255, nullptr, Look::Progress},
};

struct LinePlace {
    const char* name;
    int x1, y1, x2, y2;  // twips
};

// The frame of the statistics panel, with a gap in its top edge for the
// title, and the separator above the puzzle's name.
constexpr LinePlace LinePlaces[] = {
    {"Line1", 2280, 240, 120, 240},   {"Line5", 5880, 240, 3720, 240},  {"Line2", 120, 240, 120, 4680},
    {"Line4", 5880, 4680, 5880, 240}, {"Line3", 5880, 4680, 120, 4680}, {"Line6", 5880, 4200, 120, 4200},
};

// Function keys of the menu items.
struct FunctionKey {
    MenuItem item;
    Qt::Key key;
};
constexpr FunctionKey Shortcuts[] = {
    {MenuItem::ShowWindowOfPicture, Qt::Key_F4},
    {MenuItem::DrawKresty, Qt::Key_F5},
    {MenuItem::DrawGrid, Qt::Key_F6},
    {MenuItem::UsualColor, Qt::Key_F7},
    {MenuItem::BlackColor, Qt::Key_F8},
    {MenuItem::SkipThis, Qt::Key_F11},
    {MenuItem::BreakWork, Qt::Key_F12},
};

// Items that carry a check mark.
constexpr MenuItem CheckItems[] = {
    MenuItem::ShowWindowOfPicture, MenuItem::DrawKresty,    MenuItem::DrawGrid,  MenuItem::UsualColor,
    MenuItem::BlackColor,          MenuItem::UsuallBack,    MenuItem::WhiteBack, MenuItem::GiveMeSound,
    MenuItem::ShowLabel,           MenuItem::ShowSmallHelp,
};

const MenuItemDesign& DesignOf(MenuItem item) { return MenuItemDesigns[static_cast<int>(item)]; }

}  // namespace

MainWindow* Form1() { return current; }

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    InstallFontSubstitutions();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Plometa"));
    setWindowIcon(ProgramIcon());
    // Fixed single border: title bar with minimize and close boxes only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    BuildPanel();
    BuildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);  // not resizable
    layout()->activate();
    move(platform::TwipsToPixels(45, 615));

    windowSystem_ = std::make_unique<QtWindowSystem>(this, labels_, items_);
    InstallWindowSystem(windowSystem_.get());
    AddCompleteCommand(*this);
    AddPuzzleCommands(*this);     // after the command above: both follow the run facts
    AddCollectionCommand(*this);  // after "Открыть файл другого формата..."
    AddPrintCommands(*this);
    AddHintCommands(*this);  // last: it hears of every other command
    AddSavedMarks(*this);    // after it: it follows the marks the commands change
    picture::SetColourRunCommand([] { RunColourPuzzle(); });  // Enter in the picture window
    picture::SetColourMarkCommand(&MarkColourCell);           // a click in the picture window

    form3_ =
        std::make_unique<AboutWindow>([this] { windowSystem_->SetChecked(MenuItem::ShowSmallHelp, false); });
    form3_->setWindowIcon(windowIcon());
    // Destroyed by another X client, the window would be gone with the
    // program going on, without windows and, with a search running, at full
    // load: the program ends as when the window is closed.
    destroyWatch_ = std::make_unique<platform::DestroyWatch>(*this, [this] { Form_Unload(); });
    // The picture and about windows are watched too: Qt would go on showing
    // and hiding an X window that is gone (never to be seen again) with its
    // check mark on; each is taken as closed by its close box instead, and
    // made anew when shown again.
    aboutWatch_ = std::make_unique<platform::DestroyWatch>(*form3_, [this] { AboutWindowDestroyed(); });
    pictureWatch_ =
        std::make_unique<platform::DestroyWatch>([](WId id) { return picture::DestroyedOutside(id); });
    current = this;
}

MainWindow::~MainWindow() {
    colour_.reset();  // before the window system it draws through
    if (&Ui() == windowSystem_.get()) InstallWindowSystem(nullptr);
    if (current == this) current = nullptr;
}

void MainWindow::BuildPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFixedSize(platform::TwipsSizeToPixels(PanelWidth, PanelHeight));
    panel->setFont(DesignFont("Times New Roman", 8.25, false));
    QPalette grey = panel->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    panel->setPalette(grey);
    panel->setAutoFillBackground(true);
    setCentralWidget(panel);

    for (const LinePlace& l : LinePlaces) {
        auto* line = new QFrame(panel);
        line->setObjectName(QString::fromLatin1(l.name));
        const QPoint a = platform::TwipsToPixels(l.x1, l.y1);
        const QPoint b = platform::TwipsToPixels(l.x2, l.y2);
        line->setGeometry(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()) + 1,
                          std::abs(a.y() - b.y()) + 1);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, platform::ToQColor(platform::SysWindowText));
        line->setPalette(p);
        line->setAutoFillBackground(true);
    }

    for (const LabelPlace& s : LabelPlaces) {
        const LabelDesign* design = nullptr;
        for (const LabelDesign& d : LabelDesigns) {
            if (std::strcmp(d.name, s.name) == 0) design = &d;
        }
        auto* label = new QLabel(QString::fromUtf8(design != nullptr ? design->caption : s.text), panel);
        label->setObjectName(QString::fromLatin1(s.name));
        if (design != nullptr) labels_[static_cast<int>(design->label)] = label;
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(platform::TwipsRectToPixels(s.left, s.top, s.width, s.height));
        switch (s.look) {
            case Look::Caption:
                label->setFont(DesignFont("MS Sans Serif", 8.25, true));
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                break;
            case Look::Value:
                label->setFont(DesignFont("MS Sans Serif", 8.25, true));
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                break;
            case Look::Title:
                label->setFont(DesignFont("Times New Roman", 11.25, true));
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                break;
            case Look::Progress: {
                label->setFont(DesignFont("MS Sans Serif", 8.25, false));
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                QPalette p = label->palette();
                p.setColor(QPalette::Window, platform::ToQColor(platform::SysWindow));
                p.setColor(QPalette::WindowText, platform::ToQColor(platform::SysWindowText));
                label->setPalette(p);
                label->setAutoFillBackground(true);
                break;
            }
        }
    }

    command1_ = new QPushButton(QStringLiteral("Запуск"), panel);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(platform::TwipsRectToPixels(1920, 4800, 2175, 495));
    command1_->setFont(DesignFont("MS Sans Serif", 9.75, true));
    QPalette face = command1_->palette();
    face.setColor(QPalette::Button, QColor(192, 192, 192));
    command1_->setPalette(face);
    command1_->setCursor(Qt::PointingHandCursor);
    command1_->setDefault(true);
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The default button: Enter anywhere in the window presses it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        connect(enter, &QShortcut::activated, command1_, &QPushButton::click);
    }
}

void MainWindow::BuildMenus() {
    for (const MenuItemDesign& d : MenuItemDesigns) {
        auto* action = new QAction(QString::fromUtf8(d.caption), this);
        action->setObjectName(QString::fromLatin1(d.name));
        action->setEnabled(d.enabled);
        items_[static_cast<int>(d.item)] = action;
    }
    for (const MenuItem item : CheckItems) {
        menuItem(item)->setCheckable(true);
        menuItem(item)->setChecked(DesignOf(item).checked);
    }
    for (const FunctionKey& s : Shortcuts) menuItem(s.item)->setShortcut(QKeySequence(s.key));

    const auto addMenu = [](QWidget* parent, const char* name, const char* title) {
        auto* menu = new QMenu(QString::fromUtf8(title), parent);
        menu->setObjectName(QString::fromLatin1(name));
        menu->setFont(DesignFont("MS Sans Serif", 8.25, false));
        return menu;
    };
    QMenuBar* bar = menuBar();
    // The menus in the small sans-serif font of the window's other texts, so
    // that all five fit in one row across the window.
    bar->setFont(DesignFont("MS Sans Serif", 8.25, false));

    QMenu* proga = addMenu(bar, "Proga", "Программа");
    proga->addAction(menuItem(MenuItem::LoadFileCWD));
    proga->addAction(menuItem(MenuItem::ExitFromProgram));

    QMenu* picture = addMenu(bar, "FormOfPicture", "Картинка");
    picture->addAction(menuItem(MenuItem::ShowWindowOfPicture));
    picture->addAction(menuItem(MenuItem::DrawKresty));
    picture->addAction(menuItem(MenuItem::DrawGrid));
    QMenu* colour = addMenu(picture, "ColorOfkvadratiki", "Цвет квадратиков");
    colour->addAction(menuItem(MenuItem::UsualColor));
    colour->addAction(menuItem(MenuItem::BlackColor));
    picture->addMenu(colour);
    QMenu* back = addMenu(picture, "ColorOfBackFon", "Цвет фона картинки");
    back->addAction(menuItem(MenuItem::UsuallBack));
    back->addAction(menuItem(MenuItem::WhiteBack));
    picture->addMenu(back);
    picture->addAction(menuItem(MenuItem::ClearPicture));

    QMenu* options = addMenu(bar, "OptionsReshenija", "Параметры решения");
    options->addAction(menuItem(MenuItem::SkipThis));
    options->addAction(menuItem(MenuItem::BreakWork));
    options->addAction(menuItem(MenuItem::GiveMeSound));

    QMenu* edition = addMenu(bar, "Edition", "Редактирование");
    edition->addAction(menuItem(MenuItem::ShowLabel));

    QMenu* help = addMenu(bar, "HelpOfProgram", "?");
    help->addAction(menuItem(MenuItem::ShowSmallHelp));

    for (QMenu* menu : {proga, picture, options, edition, help}) bar->addMenu(menu);

    // A click runs the item's handler, which sets the check mark itself: the
    // toggle a checkable action makes on its own is taken back first.
    const auto onClick = [this](MenuItem item, void (*handler)()) {
        QAction* action = menuItem(item);
        connect(action, &QAction::triggered, this, [action, handler](bool checked) {
            if (action->isCheckable()) action->setChecked(!checked);
            handler();
        });
    };
    const auto onClickHere = [this](MenuItem item, void (MainWindow::*handler)()) {
        QAction* action = menuItem(item);
        connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
            if (action->isCheckable()) action->setChecked(!checked);
            (this->*handler)();
        });
    };
    onClick(MenuItem::LoadFileCWD, &LoadFileCWD_Click);
    onClickHere(MenuItem::ExitFromProgram, &MainWindow::ExitFromProgram_Click);
    onClick(MenuItem::ShowWindowOfPicture, &picture::ShowWindowOfPicture_Click);
    onClick(MenuItem::DrawKresty, &picture::DrawKresty_Click);
    onClick(MenuItem::DrawGrid, &picture::DrawGrid_Click);
    onClick(MenuItem::UsualColor, &picture::UsualColor_Click);
    onClick(MenuItem::BlackColor, &picture::BlackColor_Click);
    onClick(MenuItem::UsuallBack, &picture::UsuallBack_Click);
    onClick(MenuItem::WhiteBack, &picture::WhiteBack_Click);
    onClick(MenuItem::ClearPicture, &ClearPictureCommand);
    onClickHere(MenuItem::SkipThis, &MainWindow::SkipThis_Click);
    onClickHere(MenuItem::BreakWork, &MainWindow::BreakWork_Click);
    onClickHere(MenuItem::GiveMeSound, &MainWindow::GiveMeSound_Click);
    onClick(MenuItem::ShowLabel, &picture::ShowLabel_Click);
    onClickHere(MenuItem::ShowSmallHelp, &MainWindow::ShowSmallHelp_Click);
}

QLabel* MainWindow::label(Label which) const { return labels_[static_cast<int>(which)]; }
QAction* MainWindow::menuItem(MenuItem which) const { return items_[static_cast<int>(which)]; }
bool MainWindow::Ending() const { return windowSystem_->Ending(); }

void MainWindow::SetColourPuzzle(std::unique_ptr<ColourSession> colour) {
    const bool wasColour = colour_ != nullptr;
    colour_ = std::move(colour);
    // The commands a colour puzzle does not offer follow it.
    if (wasColour != (colour_ != nullptr) && windowSystem_->runFactsChanged) windowSystem_->runFactsChanged();
}

void MainWindow::SetPuzzleName(const QString& name, const QString& path) {
    QLabel* label2 = label(Label::Label2);
    label2->setText(name);
    const bool longName = name.toUcs4().size() > 32;  // characters, not UTF-16 units
    label2->setAlignment((longName ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop);
    label2->setToolTip(path);
}

// ---- Run control ----------------------------------------------------------

void MainWindow::Command1_Click() {
    if (Ending()) return;
    QtWindowSystem& ws = *windowSystem_;
    if (PuzzleSolved()) return;  // nothing to do
    if (!RunInProgress()) {
        Model.IdlePasses = 0;
        picture::HideHintLabel(false);
        if (colour_ != nullptr) {
            RunColourPuzzle();  // a colour puzzle never enters the black-and-white run
        } else {
            StartSolving();  // returns when the run has ended
        }
    } else {
        ws.ShowMessage(MessageIcon::Information, RunActiveTitle, RunActiveText);
    }
}

void MainWindow::BreakWork_Click() {
    Model.StopRequested = True;
    windowSystem_->SetCaption(Label::Label21, "?");
    windowSystem_->SetCaption(Label::Label22, "?");
}

void MainWindow::SkipThis_Click() { Model.SkipRequested = True; }

void MainWindow::GiveMeSound_Click() {
    windowSystem_->SetChecked(MenuItem::GiveMeSound, !windowSystem_->Checked(MenuItem::GiveMeSound));
    windowSystem_->DrawPicture();
}

void MainWindow::ExitFromProgram_Click() { EndProgram(); }

void MainWindow::AboutWindowDestroyed() {
    form3_->ForgetNativeWindow();
    windowSystem_->SetChecked(MenuItem::ShowSmallHelp, false);
}

void MainWindow::Form_Unload() {
    if (windowSystem_->Checked(MenuItem::ShowWindowOfPicture)) {
        if (QWidget* form2 = picture::Form2()) form2->hide();
    }
    if (windowSystem_->Checked(MenuItem::ShowSmallHelp)) form3_->hide();
    EndProgram();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Form_Unload();  // closing is never refused, not even during a run
    event->accept();
}

// Ending the program, also in the middle of a run.  A run is a long call
// further down the stack (inside the Start command, which processes events
// between its lines); it cannot be cut off from here.  So the program ends
// in two steps: here every window is hidden, the stop flag is raised and the
// window system stops waiting for anyone (no message boxes, no event
// processing, no drawing), and the event loop is told to finish.  The run
// sees the stop flag at its next test and returns; once control is back in
// the event loop, exec() returns and main() ends normally, destroying the
// windows in order.  Of the puzzle, only the hand's marks not yet written
// are saved (saved_marks.h).
void MainWindow::EndProgram() {
    if (Ending()) return;
    SaveMarksNow();
    windowSystem_->SetEnding();
    Model.StopRequested = True;
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    if (quitHook) {
        quitHook();
    } else {
        QCoreApplication::exit(0);
    }
}

// ---- About window ---------------------------------------------------------

void MainWindow::ShowSmallHelp_Click() {
    QtWindowSystem& ws = *windowSystem_;
    if (ws.Checked(MenuItem::ShowSmallHelp)) {
        // Minimised by the user through the window manager: out of sight
        // though shown, so the command brings it back instead.
        if (platform::ShownMinimised(*form3_)) {
            platform::ShowRestored(*form3_);
            return;
        }
        form3_->hide();
        ws.SetChecked(MenuItem::ShowSmallHelp, false);
    } else {
        platform::ShowRestored(*form3_);  // also when it was hidden while minimised
        ws.SetChecked(MenuItem::ShowSmallHelp, true);
    }
}

}  // namespace plometa::mainwindow
