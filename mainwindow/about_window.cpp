#include "mainwindow/about_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "mainwindow/help_text.h"
#include "platform/twips.h"

namespace plometa::mainwindow {

AboutWindow::AboutWindow(std::function<void()> closed)
    : QWidget(nullptr), text1_(new QPlainTextEdit(this)), closed_(std::move(closed)) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Краткое описание"));
    // A fixed border with a title bar and a close box only.  A plain window,
    // not a tool window: window managers keep a tool window above the
    // program's other windows, and Qt lets the keys of the window that owns
    // one act in it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The text box fills the window (design: left -15, top 0, 5040 x 4155).
    const QSize inner = platform::TwipsSizeToPixels(5040, 4155);
    setFixedSize(inner);
    move(platform::TwipsToPixels(555, 630));

    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(QRect(QPoint(platform::TwipsToPixelsX(-15), 0), inner));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    text1_->setFont(font);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text1_->setPlainText(HelpText());
    // Locked: the text can be read, selected and scrolled, not changed.
    text1_->setReadOnly(true);
    text1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text1_->viewport()->setCursor(Qt::IBeamCursor);
}

void AboutWindow::ForgetNativeWindow() {
    hide();
    destroy();
    // It opens again at the top of the text, as after a close.
    text1_->moveCursor(QTextCursor::Start);
    text1_->verticalScrollBar()->setValue(0);
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    // The window opens again at the top of the text.
    text1_->moveCursor(QTextCursor::Start);
    text1_->verticalScrollBar()->setValue(0);
    if (closed_) closed_();
    event->accept();
}

}  // namespace plometa::mainwindow
