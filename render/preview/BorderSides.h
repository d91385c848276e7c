// The four side images of a flash-border strip: the strip as it is (top), turned by 180 degrees
// (bottom), by 270 (left) and by 90 (right), clockwise, pixel for pixel.
#pragma once

#include <QImage>

#include <array>

// `image` turned clockwise by 0, 90, 180 or 270 degrees, as a 32-bit ARGB image.
QImage TurnedClockwise(const QImage& image, int degrees);
// Top, bottom, left, right; four null images for a null strip.
std::array<QImage, 4> BorderSideImages(const QImage& strip);
