// The main window Form1: the statistics panel, the Start button, the menus,
// the run-control commands, start-up from the command line, and the about
// window Form3 it shows on request.
//
// Every control carries its design name as its objectName ("Label20",
// "Command1", "LoadFileCWD", "Proga", ...).  The engine reads and writes the
// window only through the window system it installs (windowSystem(), Ui()).
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "model/window_system.h"

class QAction;
class QLabel;
class QPushButton;

namespace plometa::platform {
class DestroyWatch;
}

namespace plometa::openfile {
class OpenFileWindow;
}

namespace plometa::mainwindow {

class AboutWindow;
class ColourSession;
class QtWindowSystem;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window with every control in its design state and installs
    // its window system as the engine's Ui().  The window is not shown.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up.  arguments are the program's arguments after its own name.
    // Sets the run flags idle and loads the first puzzle: the CWD file named
    // by the arguments, or the built-in puzzle when there are none.  On
    // failure the message has been shown and the result is false: the caller
    // ends the program without showing any window.
    bool Form_Load(const QStringList& arguments);
    // The same with the arguments as the program received them (argv after
    // its own name): a file name's bytes reach the reader unchanged, also
    // when they are not valid in the local encoding.
    bool Form_Load(int count, const char* const* arguments);

    // Handlers of this window's own commands.
    void Command1_Click();   // Start button, Enter
    void BreakWork_Click();  // F12
    void SkipThis_Click();   // F11
    void GiveMeSound_Click();
    void ExitFromProgram_Click();
    void ShowSmallHelp_Click();  // shows or hides the about window
    void Form_Unload();          // the window is being closed: ends the program

    // Puzzle name label Label2: caption name, left-aligned when longer than
    // 32 characters, else centred; tooltip path.
    void SetPuzzleName(const QString& name, const QString& path);

    QtWindowSystem& windowSystem() { return *windowSystem_; }
    AboutWindow* Form3() const { return form3_.get(); }
    QLabel* label(Label which) const;
    QAction* menuItem(MenuItem which) const;
    QPushButton* command1() const { return command1_; }

    // True once the program is ending (closed, or "Выход").
    bool Ending() const;

    // The colour puzzle loaded (colour_session.h), or nullptr while the
    // puzzle is black and white; set by its install, dropped by any other.
    ColourSession* colourPuzzle() const { return colour_.get(); }
    void SetColourPuzzle(std::unique_ptr<ColourSession> colour);

    // Called once when the program ends; by default it leaves the event loop
    // with QCoreApplication::exit(0).  Tests replace it.
    std::function<void()> quitHook;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // X destroyed the about window under Qt: as closed by its close box.
    void AboutWindowDestroyed();

    void BuildPanel();
    void BuildMenus();
    void EndProgram();

    std::array<QLabel*, LabelKinds> labels_{};
    std::array<QAction*, MenuItemKinds> items_{};
    QPushButton* command1_ = nullptr;
    std::unique_ptr<AboutWindow> form3_;  // a window of its own, not a child
    std::unique_ptr<QtWindowSystem> windowSystem_;
    std::unique_ptr<ColourSession> colour_;
    std::unique_ptr<platform::DestroyWatch> destroyWatch_;  // ends the program when X destroys the window
    std::unique_ptr<platform::DestroyWatch> aboutWatch_;    // the about window taken as closed
    std::unique_ptr<platform::DestroyWatch> pictureWatch_;  // the picture window taken as closed
};

// The main window in existence (the last one built and not yet destroyed),
// or nullptr.
MainWindow* Form1();

// "Загрузить файл" (LoadFileCWD): hides the main window and the picture and
// about windows that are shown, and shows the open-file window Form4; what it
// reports (loaded or cancelled) decides what is shown afterwards.
void LoadFileCWD_Click();

// The open-file window in existence, or nullptr before its first opening and
// after it was closed from its title bar.
openfile::OpenFileWindow* Form4();

}  // namespace plometa::mainwindow
