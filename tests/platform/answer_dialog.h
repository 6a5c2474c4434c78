// Tests answer a modal dialog that a click opens: the answer is queued before
// the click and runs once the dialog is shown and running its own loop.
#pragma once

#include <QApplication>
#include <QTimer>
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

}  // namespace plometa::platform::test
