// Tests answer a modal dialog that a click opens: the answer is queued before
// the click and runs once the dialog is shown and running its own loop.
#pragma once

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace plometa::platform::test {

// Answers the next modal dialog of type T, found by its objectName, once it
// is shown.
template <typename T>
void AnswerDialog(const char* name, std::function<void(T&)> answer) {
    QTimer::singleShot(0, [name, answer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->objectName(), QString(name));
        answer(*dialog);
    });
}

// The palette's colour dialog answered with colour, then its name dialog
// with name.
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

}  // namespace plometa::platform::test
