/*
 * Converts between twips and pixels with the primary screen's logical DPI, using 96 when there is
 * no GUI application or screen.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace plometa::platform {
namespace {
constexpr double TwipsPerInch = 1440.0;

const QScreen* Primary() {
    // Only a QGuiApplication has screens: under a plain QCoreApplication, or before any
    // application exists, this is null and callers use 96.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                        : nullptr;
}
}  // namespace

double LogicalDpiX() {
    const QScreen* s = Primary();
    return s ? s->logicalDotsPerInchX() : 96.0;
}
double LogicalDpiY() {
    const QScreen* s = Primary();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

int TwipsToPixelsX(double twips) {
    // Rounds to the nearest pixel: 300 twips at 96 DPI is 300 × 96 / 1440 = 20 pixels.
    return static_cast<int>(std::lround(twips * LogicalDpiX() / TwipsPerInch));
}
int TwipsToPixelsY(double twips) {
    return static_cast<int>(std::lround(twips * LogicalDpiY() / TwipsPerInch));
}
// Not rounded, so 20 pixels at 96 DPI give back exactly 300 twips.
double PixelsToTwipsX(double pixels) { return pixels * TwipsPerInch / LogicalDpiX(); }
double PixelsToTwipsY(double pixels) { return pixels * TwipsPerInch / LogicalDpiY(); }

QPoint TwipsToPixels(double x, double y) { return {TwipsToPixelsX(x), TwipsToPixelsY(y)}; }
QSize TwipsSizeToPixels(double width, double height) {
    return {TwipsToPixelsX(width), TwipsToPixelsY(height)};
}
QRect TwipsRectToPixels(double left, double top, double width, double height) {
    return {TwipsToPixels(left, top), TwipsSizeToPixels(width, height)};
}

}  // namespace plometa::platform
