// The about window Form3: a small tool window with the help text in a
// read-only text box Text1.  The main window shows and hides it with
// "О программе (Help)" (ShowSmallHelp).
#pragma once

#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace plometa::mainwindow {

class AboutWindow : public QWidget {
    Q_OBJECT

public:
    // closed runs when the user closes the window with its close box.
    AboutWindow(QWidget* owner, std::function<void()> closed);

    QPlainTextEdit* text1() const { return text1_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* text1_;
    std::function<void()> closed_;
};

}  // namespace plometa::mainwindow
