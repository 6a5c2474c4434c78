// A fresh main window for each test: a fresh model, messages recorded
// instead of shown, and the end of the program recorded instead of done.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLabel>
#include <QString>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "mainwindow/qt_window_system.h"
#include "model/memory_window_system.h"
#include "model/model.h"

namespace plometa::mainwindow::test {

struct Form1Fixture {
    Form1Fixture() {
        ResetModel();
        window = std::make_unique<MainWindow>();
        window->windowSystem().messageHook = [this](MessageIcon icon, std::string_view title,
                                                    std::string_view text) {
            messages.push_back({icon, std::string(title), std::string(text)});
        };
        window->quitHook = [this] { ++quits; };
    }

    QLabel* label(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name)); }
    QAction* item(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QString caption(const char* name) const { return label(name)->text(); }
    WindowSystem& ws() const { return window->windowSystem(); }
    // The window shown and active, so that its keys reach it: false when it
    // did not become active.
    bool ShowActive() const {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    std::unique_ptr<MainWindow> window;
    std::vector<RecordedMessage> messages;
    int quits = 0;
};

// Runs action once, from inside the next event processing (a run lets
// events through at its first line, the search at its first question).
class DuringRun {
public:
    explicit DuringRun(std::function<void()> action) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, std::move(action));
        timer_.start(0);
    }

private:
    QTimer timer_;  // destroyed with the test, so it never fires later
};

// Hands the native event filters the X server's word that a window was
// destroyed (type XCB_DESTROY_NOTIFY; with the high bit, as sent by another
// client) or of another event, as the X connection does.
inline void TellXEvent(std::uint8_t type, WId window) {
    xcb_destroy_notify_event_t event{};
    event.response_type = type;
    event.event = static_cast<xcb_window_t>(window);
    event.window = static_cast<xcb_window_t>(window);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event, &result);
}

inline QString Puzzle(const char* file) {
    return QString::fromUtf8(PLOMETA_PUZZLES_DIR) + QLatin1Char('/') + QString::fromLatin1(file);
}

inline QString Corpus(const char* file) {
    return QString::fromUtf8(PLOMETA_CORPUS_DIR) + QLatin1Char('/') + QString::fromLatin1(file);
}

}  // namespace plometa::mainwindow::test
