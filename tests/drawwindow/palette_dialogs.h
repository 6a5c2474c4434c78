// The palette's "+" driven through Qt's real colour and name dialogs, for
// the tests of the drawing window.
#pragma once

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace plometa::drawwindow::test {

// Answers the next modal dialog of type T, found by its objectName, once it
// is shown.
template <typename T>
void AnswerDialog(const char* name, std::function<void(T&)> answer) {
    QTimer::singleShot(0, [name, answer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->objectName(), QString::fromLatin1(name));
        answer(*dialog);
    });
}

// The colour dialog answered with colour, then the name dialog with name.
inline void AnswerColourAndName(const QColor& colour, const QString& name) {
    AnswerDialog<QColorDialog>("PaletteColourDialog", [colour, name](QColorDialog& d) {
        d.setCurrentColor(colour);
        AnswerDialog<QInputDialog>("PaletteNameDialog", [name](QInputDialog& n) {
            n.setTextValue(name);
            n.accept();
        });
        d.accept();
    });
}

// "+" of the palette in window, the new colour and its name given.
inline void AddColour(QWidget* window, const QColor& colour, const QString& name) {
    AnswerColourAndName(colour, name);
    QTest::mouseClick(window->findChild<QToolButton*>("AddColour"), Qt::LeftButton);
}

}  // namespace plometa::drawwindow::test
