// Frames to words, borders, content rectangles and byte fields for every matrix kind.
#include "content/matrices/MatrixBase.h"

#include "content/matrices/DataConverts.h"
#include "core/Exception.h"
#include "core/color/TColorFilter.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "model/resources/ResourceHelper.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"

#include <algorithm>

// The default border source copies each non-null strip into the list by value. A null strip
// therefore leaves fewer than four images, and MakeBorder refuses that case.
MatrixBase::MatrixBase()
    : mBorderImages([](int width, int styleIndex, bool oneColorStyle) {
          QList<TLedBitmap> images;
          const TAutoFreeList<TLedBitmap> strips =
              ResourceHelper::GetWaterBorderBitmaps(width, styleIndex, oneColorStyle);
          for (const TLedBitmap* strip : strips)
              if (strip)
                  images.append(*strip);
          return images;
      })
{
}

void MatrixBase::SetDisplayParams(const TMonitorInfo* monitor)
{
    mMonitor = monitor;
    // Without a monitor, the filter falls back to a default one. Any conversion then throws in
    // GetFrameFormat until a monitor is set.
    mFilter = monitor ? monitor->ApplyColorFilter() : TColorFilter();
}

std::unique_ptr<BinaryMatrixInfo> MatrixBase::Make(const MatrixSource& source, quint8 colorMode,
                                                   const QRect& bounds)
{
    // Only an empty source is turned away here. A source that holds a null pointer still has a
    // value and reaches Build.
    if (!source.has_value())
        return nullptr;
    std::unique_ptr<BinaryMatrixInfo> result = Build(source, colorMode, bounds);
    // The size is computed after Build has filled in pages, border and rectangle, so it covers all
    // of them.
    if (result)
        result->UpdateSize();
    return result;
}

// The base builds nothing; each matrix kind overrides this to make its result.
std::unique_ptr<BinaryMatrixInfo> MatrixBase::Build(const MatrixSource&, quint8, const QRect&)
{
    return nullptr;
}

FrameFormat MatrixBase::GetFrameFormat(int colorMode) const
{
    // Frames cannot be converted before SetDisplayParams has given a screen, because grey levels,
    // gamma and the card model all come from it.
    if (!mMonitor)
        throw Exception(TLanguageHandler::Current().GetMessage(
                            QStringLiteral("Comm.NoDisplayParams"),
                            QStringLiteral(u"没有显示屏参数，无法生成点阵数据。")),
                        QStringLiteral("matrix used before SetDisplayParams"));
    FrameFormat format;
    format.ColorMode = colorMode;
    format.GreyLevels = ScreenInfo::GetGreyLevels(*mMonitor);
    format.Gamma = mMonitor->GammaReviseValue();
    format.Mb1Order = ScreenInfo::IsMb1(*mMonitor);
    format.CardModel = mMonitor->ControlCardInfo().Model();
    return format;
}

const FrameConverter& MatrixBase::Converter(int colorMode)
{
    const FrameFormat format = GetFrameFormat(colorMode);
    // The converter is rebuilt only when the colour mode or the screen's setting changes, so its
    // tables are reused across frames. A reference returned earlier is invalid after a call with a
    // different format.
    if (!mConverter || !(mConverter->Format() == format)) {
        mConverter.reset();
        mConverter.emplace(format);
    }
    return *mConverter;
}

WordList MatrixBase::ConvertFrame(const QImage& frame, TLedColor background, int colorMode)
{
    WordList words;
    ConvertFrame(frame, background, colorMode, words);
    return words;
}

void MatrixBase::ConvertFrame(const QImage& frame, TLedColor background, int colorMode,
                              WordList& words)
{
    Converter(colorMode).Convert(frame, background, words);
}

std::unique_ptr<WordLists> MatrixBase::ConvertFrames(const QList<QImage>& frames,
                                                     TLedColor background, int colorMode)
{
    // The converter is looked up once for the whole list, and every frame is converted with the
    // same tables.
    const FrameConverter& converter = Converter(colorMode);
    auto lists = std::make_unique<WordLists>();
    for (const QImage& frame : frames)
        lists->Add(std::make_unique<WordList>(converter.Convert(frame, background)));
    return lists;
}

std::unique_ptr<WordLists> MatrixBase::ConvertFrames(const QList<TLedBitmap>& frames,
                                                     TLedColor background, int colorMode)
{
    const FrameConverter& converter = Converter(colorMode);
    auto lists = std::make_unique<WordLists>();
    for (const TLedBitmap& frame : frames)
        lists->Add(std::make_unique<WordList>(converter.Convert(frame, background)));
    return lists;
}

std::unique_ptr<WordLists> MatrixBase::ConvertFrames(const TAutoFreeList<TLedBitmap>& frames,
                                                     TLedColor background, int colorMode)
{
    const FrameConverter& converter = Converter(colorMode);
    auto lists = std::make_unique<WordLists>();
    for (const TLedBitmap* frame : frames)
        lists->Add(std::make_unique<WordList>(frame ? converter.Convert(*frame, background)
                                                    : WordList()));
    return lists;
}

void MatrixBase::SetRegionFrame(BinaryMatrixInfo& result, const QRect& region,
                                const FlashBorderSettings& border, int colorMode,
                                const QString& regionName)
{
    // Checks that each rectangle field fits a signed 16-bit value. For example, a width of 40000
    // throws with the region's name, the field's name and the value.
    const auto field = [&](int value, const QString& name) {
        if (value < -32768 || value > 32767)
            throw Exception(TLanguageHandler::Current().GetMessageFmt(
                                QStringLiteral("Comm.RegionFieldOutOfRange"),
                                QStringLiteral(u"区域 %s 的%s为 %s，超出控制卡允许的范围。"),
                                {regionName, name, QString::number(value)}),
                            QStringLiteral("region rectangle out of range"));
        return qint16(value);
    };
    const RECTANGULARPARADCB rect = RECTANGULARPARADCB::Create(
        field(region.x(), TextSection::Messages().Text(QStringLiteral("Comm.FieldLeft"),
                                                       QStringLiteral(u"横坐标"))),
        field(region.y(), TextSection::Messages().Text(QStringLiteral("Comm.FieldTop"),
                                                       QStringLiteral(u"纵坐标"))),
        field(region.width(), TextSection::Messages().Text(QStringLiteral("Comm.FieldWidth"),
                                                           QStringLiteral(u"宽度"))),
        field(region.height(), TextSection::Messages().Text(QStringLiteral("Comm.FieldHeight"),
                                                            QStringLiteral(u"高度"))));
    // The border is made before the rectangle is stored. If the border is refused, the result gets
    // no rectangle either, and all four rectangle fields have already been checked.
    MakeBorder(border, result, colorMode, regionName);
    result.SetRect(rect);
}

void MatrixBase::MakeBorder(const FlashBorderSettings& border, BinaryMatrixInfo& result,
                            int colorMode, const QString& regionName)
{
    // A disabled border takes the same path with no images. That path stores null border words and
    // a record of width and height 0.
    if (!border.Enabled) {
        MakeBorder(border, QList<TLedBitmap>(), result, colorMode, regionName);
        return;
    }
    // This throws when no border image source is set.
    if (!mBorderImages)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.BorderPatternUnavailable"),
                            QStringLiteral(u"区域 %s 的边框图案无法取得。"), {regionName}),
                        QStringLiteral("no border image source"));
    MakeBorder(border, mBorderImages(border.Width, border.StyleIndex, border.OneColorStyle),
               result, colorMode, regionName);
}

void MatrixBase::MakeBorder(const FlashBorderSettings& border, const QList<TLedBitmap>& images,
                            BinaryMatrixInfo& result, int colorMode, const QString& regionName)
{
    int width = 0;
    int height = 0;
    if (border.Enabled) {
        // Exactly four images are required, one word list each. Any other count throws before the
        // result is touched.
        if (images.size() != 4)
            throw Exception(TLanguageHandler::Current().GetMessageFmt(
                                QStringLiteral("Comm.BorderPatternUnavailable"),
                                QStringLiteral(u"区域 %s 的边框图案无法取得。"), {regionName}),
                            QStringLiteral("%1 border images instead of 4").arg(images.size()));
        // The images are filtered with the high-threshold variant of the screen's filter. The
        // conversion uses that same filter's background, so the pixels the filter maps to the
        // background set no bits.
        const TColorFilter filter = mFilter.WithHighThreshold();
        auto words = std::make_unique<WordLists>();
        for (int i = 0; i < images.size(); ++i) {
            const TLedBitmap filtered = filter.FilterBitmap(images[i], false, false);
            // The recorded border width and height come from the first image only.
            if (i == 0) {
                width = filtered.width();
                height = filtered.height();
            }
            words->Add(std::make_unique<WordList>(
                ConvertFrame(filtered, filter.BackgroundColor(), colorMode)));
        }
        // Refused before anything reaches the result.
        ToByteField(width,
                    TextSection::Messages().Text(QStringLiteral("Comm.FieldBorderWidth"),
                                                 QStringLiteral(u"边框宽度")),
                    regionName);
        // For example, a first image 300 pixels wide throws here, before SetBorderWords runs.
        ToByteField(height,
                    TextSection::Messages().Text(QStringLiteral("Comm.FieldBorderHeight"),
                                                 QStringLiteral(u"边框高度")),
                    regionName);
        // The result takes ownership of the four word lists.
        result.SetBorderWords(std::move(words));
    } else {
        result.SetBorderWords(nullptr);
    }
    // The record carries the border's speed whether it is enabled or not; a disabled border's
    // speed means nothing to the card, so one outside the byte is clamped rather than refused.
    quint8 speed = 0;
    if (border.Enabled) {
        // An enabled border's speed must fit 0..255, or the region is refused.
        speed = ToByteField(border.Speed,
                            TextSection::Messages().Text(QStringLiteral("Comm.FieldBorderSpeed"),
                                                         QStringLiteral(u"边框速度")),
                            regionName);
    } else {
        // For example, a disabled border with speed 300 is written as 255 and -5 as 0, each with a
        // log line.
        speed = quint8(std::clamp(border.Speed, 0, 255));
        if (speed != border.Speed)
            TLogHandler::Log(QStringLiteral("Region %1: disabled border speed %2 written as %3")
                                 .arg(regionName)
                                 .arg(border.Speed)
                                 .arg(speed));
    }
    // Width and height stay 0 for a disabled border.
    result.SetBorder(
        BORDERPARADCB::Create(quint8(width), quint8(height), speed, border.Direction, border.Enabled));
}

QRect MatrixBase::GetInnerRect(const QRect& region, const FlashBorderSettings& border)
{
    // The border takes its width from every side. For example, a 64 x 32 region at (0, 0) with an
    // enabled border 2 wide gives (2, 2, 60 x 28). A disabled border leaves the region unchanged.
    const int b = border.Enabled ? border.Width : 0;
    return QRect(region.x() + b, region.y() + b, region.width() - 2 * b, region.height() - 2 * b);
}

// Refuses any value outside 0..255 with a message naming the field, the region and the value,
// instead of truncating it.
quint8 MatrixBase::ToByteField(int value, const QString& field, const QString& regionName)
{
    if (value < 0 || value > 255)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.RegionFieldOutOfByteRange"),
                QStringLiteral(u"区域 %s 的%s为 %s，超出控制卡允许的 0 到 255。"),
                {regionName, field, QString::number(value)}),
            QStringLiteral("%1 = %2 in region %3").arg(field).arg(value).arg(regionName));
    return quint8(value);
}

// Both width and height are checked by ToByteField. The width is checked first, so it is the one
// reported when both are out of range.
std::pair<quint8, quint8> MatrixBase::GlyphCellBytes(int width, int height, const QString& regionName)
{
    return {ToByteField(width,
                        TextSection::Messages().Text(QStringLiteral("Comm.FieldGlyphWidth"),
                                                     QStringLiteral(u"字符宽度")),
                        regionName),
            ToByteField(height,
                        TextSection::Messages().Text(QStringLiteral("Comm.FieldGlyphHeight"),
                                                     QStringLiteral(u"字符高度")),
                        regionName)};
}

quint8 MatrixBase::StayByte(int delaySeconds, const QString& regionName)
{
    // The stay is counted in fifths of a second. For example, 10 s gives 50. The product is taken
    // in 64 bits so that a very large delay cannot overflow.
    const qint64 stay = qint64(delaySeconds) * 5;
    // For example, 52 s gives 260, which is sent as 255 (51 s) with a log line.
    if (stay > 255) {
        TLogHandler::Log(QStringLiteral("Region %1: stay time of %2 s is longer than the card's "
                                        "51 s; 51 s is sent")
                             .arg(regionName)
                             .arg(delaySeconds));
        return 255;
    }
    // A negative delay is sent as 0 without a log line.
    return stay < 0 ? 0 : quint8(stay);
}
