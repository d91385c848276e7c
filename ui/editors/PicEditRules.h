// The rules of the picture editor: exact quarter turns and mirrors, the reduction of a picture to
// the screen's colours with per-channel thresholds, the sizes of the crop frame and of the
// picture in it for each fit mode, the threshold input, and the saving of the edited picture at
// the region's resolution into a new file of the project folder (the original is never written).
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace PicEditRules {

// The preview frame's inside: larger regions are shown cut to it.
constexpr int kMaxFrameWidth = 358;
constexpr int kMaxFrameHeight = 98;

enum FitMode : int { fmOriginal = 0, fmHeight = 1, fmWidth = 2, fmBoth = 3 };
enum ColorCount : int { ccSingle = 0, ccDual = 1, ccFull = 2 };

// The crop frame of a region: min(width, 358) x min(height, 98).
QSize CropFrameSize(QSize region);

// The picture turned by a multiple of 90 degrees (any other angle is taken to the quarter turn
// below it), pixel for pixel; 0 gives a copy.
QImage RotatePicture(const QImage& source, int angle);
// Left-right or upside-down.
QImage MirrorPicture(const QImage& source, bool upsideDown);

struct Thresholds
{
    int red = 128;
    int green = 128;
    int blue = 128;
    bool useRed = true;
    bool useGreen = true;
    bool useBlue = true;
};

// Single colour: red where every channel reaches its threshold (an unused channel demands 255),
// else black. Dual colour: red and green each on at their threshold, blue off. Full colour: as it
// is. The result is opaque 32-bit RGB.
QImage ReducePicture(const QImage& work, int colorCount, const Thresholds& thresholds);

// The picture's shown size in a frame of `frame` for the fit mode; `inset` is taken off each
// dimension (2 for the preview, whose picture sits 1 pixel inside the frame's border; 0 for
// the saved picture).
QSize FitSize(int fitMode, QSize frame, QSize original, int inset);

// A threshold text on Enter or leaving the edit: above 255 becomes "255", below 0 "0"; a text
// that is no number becomes "0" and applies nothing (`apply` false).
struct ThresholdInput
{
    QString text;
    int value = 0;
    bool apply = false;
};
ThresholdInput ReadThreshold(const QString& text);
int ClampThreshold(int value);

// The edited picture as the region shows it: a region-sized picture on the LED background with
// the picture at its fit size in the top-left corner.
QImage RegionPicture(const QImage& output, int fitMode, QSize region);

// Writes the region picture into a new file of the project folder, named after the original,
// in the original's format when it is PNG, JPEG or BMP and as PNG otherwise; the original is
// left as it is. The new file's full name, or empty with `error` set.
QString SaveRegionPicture(const QImage& picture, const QString& originalFile, QString* error);

} // namespace PicEditRules
