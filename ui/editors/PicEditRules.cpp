// Picture-editor arithmetic, free of widgets.
#include "ui/editors/PicEditRules.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>

namespace PicEditRules {

QSize CropFrameSize(QSize region)
{
    return QSize(std::min(region.width(), kMaxFrameWidth),
                 std::min(region.height(), kMaxFrameHeight));
}

QImage RotatePicture(const QImage& source, int angle)
{
    // C++ % keeps the sign, so a negative angle is brought into 0 to 359 first: -90 gives 270,
    // three quarters.
    angle %= 360;
    if (angle < 0)
        angle += 360;
    // Division drops any remainder: 135 gives one quarter, 359 gives three.
    const int quarters = angle / 90;
    if (quarters == 0)
        return source.copy();
    // A whole number of quarter turns: Qt moves the pixels exactly, nothing is interpolated.
    return source.transformed(QTransform().rotate(90.0 * quarters), Qt::FastTransformation);
}

QImage MirrorPicture(const QImage& source, bool upsideDown)
{
    return upsideDown ? source.mirrored(false, true) : source.mirrored(true, false);
}

QImage ReducePicture(const QImage& work, int colorCount, const Thresholds& t)
{
    // RGB32 makes each scan line an array of QRgb that the loop rewrites in place; full colour
    // returns just this conversion.
    QImage out = work.convertToFormat(QImage::Format_RGB32);
    if (colorCount == ccFull)
        return out;
    // An unused channel counts as on only at full 255.
    const int r0 = t.useRed ? t.red : 255;
    const int g0 = t.useGreen ? t.green : 255;
    const int b0 = t.useBlue ? t.blue : 255;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = row[x];
            const bool r = qRed(p) >= r0;
            const bool g = qGreen(p) >= g0;
            const bool b = qBlue(p) >= b0;
            // With thresholds of 128, a pixel (200, 100, 50) becomes black in single colour and
            // pure red in dual colour.
            if (colorCount == ccSingle)
                row[x] = (r && g && b) ? qRgb(255, 0, 0) : qRgb(0, 0, 0);
            else
                row[x] = qRgb(r ? 255 : 0, g ? 255 : 0, 0);
        }
    }
    return out;
}

QSize FitSize(int fitMode, QSize frame, QSize original, int inset)
{
    const int wf = frame.width();
    const int hf = frame.height();
    // At least 1, so an empty original never divides by zero.
    const int wo = std::max(original.width(), 1);
    const int ho = std::max(original.height(), 1);
    int w = 0;
    int h = 0;
    switch (fitMode) {
    case fmHeight:
        h = hf - inset;
        // Integer division comes before the inset: frame 358x98, original 200x50, inset 2 gives h
        // 96 and w min(390, 356) = 356.
        w = std::min(wo * hf / ho - inset, wf - inset);
        break;
    case fmWidth:
        w = wf - inset;
        h = std::min(ho * wf / wo - inset, hf - inset);
        break;
    case fmBoth:
        w = wf - inset;
        h = hf - inset;
        break;
    default: {
        // The default case scales by the tighter ratio to keep the aspect: frame 300x100, original
        // 100x50 gives s 2 and 200x100 at inset 0.
        const double s = std::min(double(wf) / wo, double(hf) / ho);
        w = int(wo * s) - inset;
        h = int(s * ho) - inset;
        break;
    }
    }
    // Never below 1x1, even when the inset exceeds a small frame.
    return QSize(std::max(w, 1), std::max(h, 1));
}

int ClampThreshold(int value)
{
    return std::clamp(value, 0, 255);
}

ThresholdInput ReadThreshold(const QString& text)
{
    ThresholdInput input;
    bool ok = false;
    // Surrounding spaces are ignored and a sign is accepted, so "-5" parses.
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok) {
        // Digits only reach the edit, so this is an empty edit or a number too long to read.
        const QString digits = text.trimmed();
        const bool allDigits =
            !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                             [](QChar c) { return c.isDigit(); });
        // A digit string too long for qlonglong, such as twenty nines, is taken as above 255.
        if (allDigits) {
            input.value = 255;
            input.text = QStringLiteral("255");
            input.apply = true;
            return input;
        }
        input.text = QStringLiteral("0");
        return input;
    }
    // "300" gives 255, "-5" gives 0, and " 42 " gives 42 with the text rewritten as "42".
    input.value = int(std::clamp<qlonglong>(number, 0, 255));
    input.text = QString::number(input.value);
    input.apply = true;
    return input;
}

QImage RegionPicture(const QImage& output, int fitMode, QSize region)
{
    // An empty region still gets a 1x1 picture filled with the background.
    QImage picture(std::max(region.width(), 1), std::max(region.height(), 1),
                   QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(TSystemConfigHandler::GetBackgroundColor()));
    if (output.isNull())
        return picture;
    const QSize size = FitSize(fitMode, region, output.size(), 0);
    QPainter painter(&picture);
    // No smoothing: scaled pixels repeat instead of blending, so the reduced colours stay pure.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), size), output);
    return picture;
}

QString SaveRegionPicture(const QImage& picture, const QString& originalFile, QString* error)
{
    const QFileInfo original(originalFile);
    const QString suffix = original.suffix().toLower();
    // Other suffixes fall back to PNG: "logo.gif" is saved as a PNG with the extension png.
    QByteArray format = "PNG";
    QString extension = QStringLiteral("png");
    if (suffix == QLatin1String("bmp")) {
        format = "BMP";
        extension = suffix;
    } else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        format = "JPEG";
        extension = suffix;
    }
    // A file named only ".bmp" has an empty base name and is saved under "picture".
    const QString base = original.completeBaseName().isEmpty() ? QStringLiteral("picture")
                                                               : original.completeBaseName();
    const QString target =
        InstallFolders::CopyFileName(base + QLatin1Char('.') + extension);
    // QSaveFile writes to a temporary file and renames it only on commit, so a failure leaves no
    // partial target.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    QImageWriter writer(&file, format);
    if (format == "JPEG")
        writer.setQuality(95);
    if (!writer.write(picture)) {
        if (error)
            *error = writer.errorString();
        file.cancelWriting();
        return QString();
    }
    // Commit can still fail after a good write, and its error then comes from the file.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return target;
}

} // namespace PicEditRules
