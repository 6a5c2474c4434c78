#include "platform/destroy_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <utility>

namespace plometa::platform {

DestroyWatch::DestroyWatch(QWidget& window, std::function<void()> then)
    : window_(&window), then_(std::move(then)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyWatch::DestroyWatch(std::function<bool(WId)> heard) : heard_(std::move(heard)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyWatch::~DestroyWatch() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
    // The server's own word only: an event another client sends (its high
    // bit set) destroys nothing.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (event->response_type != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (heard_) {
        if (destroyed->window != 0) heard_(static_cast<WId>(destroyed->window));
        return false;
    }
    if (window_ == nullptr) return false;
    // The X window the widget has now: Qt's own destruction of an earlier
    // one (when it makes the window anew) is not meant.
    const WId own = window_->internalWinId();
    if (own == 0 || static_cast<WId>(destroyed->window) != own) return false;
    QMetaObject::invokeMethod(window_.data(), then_, Qt::QueuedConnection);
    return false;
}

}  // namespace plometa::platform
