// Places and sizes of the windows are given in twips, 1440 to the inch.  This
// small layer converts them to the screen's device-independent pixels with
// the screen's logical DPI (96 DPI: 15 twips to the pixel).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace plometa::platform {

// Logical DPI of the primary screen (96 when there is none yet).
double LogicalDpiX();
double LogicalDpiY();

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

QPoint TwipsToPixels(double x, double y);
QSize TwipsSizeToPixels(double width, double height);
QRect TwipsRectToPixels(double left, double top, double width, double height);

}  // namespace plometa::platform
