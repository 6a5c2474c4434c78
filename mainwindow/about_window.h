// The about window Form3: a small modeless window with the help text in a
// read-only text box Text1.  The main window shows and hides it with
// "О программе (Help)" (ShowSmallHelp).  It is a window of its own, owned by
// no other: the main window's keys do not act in it, and it goes behind the
// main window when that is activated.
#pragma once

#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace plometa::mainwindow {

class AboutWindow : public QWidget {
    Q_OBJECT

public:
    // closed runs when the user closes the window with its close box.
    explicit AboutWindow(std::function<void()> closed);

    QPlainTextEdit* text1() const { return text1_; }

    // Its X window was destroyed by another client: Qt's side of it goes
    // too, hidden, so that the next show makes a new one.
    void ForgetNativeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* text1_;
    std::function<void()> closed_;
};

}  // namespace plometa::mainwindow
