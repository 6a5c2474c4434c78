// Under X another client may destroy a window of the program outright
// (`xdotool windowclose` does; a window manager's close box asks the program
// to close instead).  Qt takes no notice: the window is gone from the screen
// while the program takes it as shown.  The X server tells every window it
// destroys; a watch hears it for one window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace plometa::platform {

class DestroyWatch final : public QAbstractNativeEventFilter {
public:
    // Watches from now on, until the watch goes: when the X window the
    // widget has at that moment is destroyed, then runs after the X event
    // handling (it may hide windows and make new ones).
    DestroyWatch(QWidget& window, std::function<void()> then);
    // Watches for windows that come and go: heard is asked of every X
    // window destroyed and answers whether it was one of its own (it then
    // deals with it after the X event handling itself).
    explicit DestroyWatch(std::function<bool(WId)> heard);
    ~DestroyWatch() override;
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> then_;
    std::function<bool(WId)> heard_;
};

}  // namespace plometa::platform
