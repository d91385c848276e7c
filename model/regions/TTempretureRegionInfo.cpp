// The temperature region.
#include "model/regions/TTempretureRegionInfo.h"

#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/language/TLanguageHandler.h"
#include "core/types/TLedFont.h"
#include "render/makers/ClockMaker.h"

#include <cmath>

TTempretureRegionInfo::TTempretureRegionInfo(std::unique_ptr<IRegionPreview> preview,
                                             int maxHeight, int maxWidth,
                                             QTreeWidgetItem* treeNode,
                                             const TRegionBaseInfo* copyFrom)
    : TRegionInfo(rtTempreture, std::move(preview), maxHeight, maxWidth, treeNode, copyFrom)
{
    const QList<TLedColor> two(2, TLedColor::Create(255));
    mColourLists = {two, two};
    const TLanguageHandler& language = TLanguageHandler::Current();
    mFont = QFont(language.GetDefaultFontName());
    mFont.setPointSize(std::max(1, language.GetDefaultFontSize()));
    mKindReady = true;
    Redraw();
}

void TTempretureRegionInfo::SetFont(const QFont& font, quint32 color)
{
    mFont = font;
    mFontColor = color;
    DoModified();
    Redraw();
}

QString TTempretureRegionInfo::GetDisplayText(std::array<QString, 2>* parts)
{
    if (!mKindReady)
        return {};
    const QString value = TimerRegionTexts::TempretureValueText(mMode, mDelt);
    const QString unit = GetUnitText();
    if (parts)
        *parts = {value, unit};
    const QString line = value + QLatin1Char('\t') + unit;
    if (mEnabledText)
        mColourLists[0][0] = TLedColor::Create(mFontColor);
    mColourLists[1][0] = TLedColor::Create(mNumberColor);
    mColourLists[1][1] = TLedColor::Create(mUnitColor);
    return mEnabledText ? mText + QLatin1Char('\n') + line : line;
}

void TTempretureRegionInfo::Redraw()
{
    if (!mKindReady || !Preview())
        return;
    QImage& bitmap = Preview()->ContentBitmap();
    if (!bitmap.isNull()) {
        bitmap.fill(Qt::black);
        QString text = GetDisplayText();
        // The value line is always line 1.
        if (!mEnabledText)
            text.prepend(QLatin1Char('\n'));
        ClockMaker::DrawText(bitmap, text, mColourLists, mTwoLine, kGap, mFont,
                             TLedColor::Create(mFontColor));
    }
    Preview()->Repaint();
}

void TTempretureRegionInfo::UpdateContent(TEasyOleRichEdit*)
{
    if (mKindReady)
        Redraw();
}

std::unique_ptr<TRegionInfo> TTempretureRegionInfo::Clone() const
{
    return CloneAs<TTempretureRegionInfo>();
}

void TTempretureRegionInfo::SaveTo(int regionParamsId) const
{
    const int rowId = dm.GetNextId(QStringLiteral("TempretureRegionParams"));
    SaveParams(regionParamsId, rowId);
    const TLedFont font = TLedFont::FromFont(mFont, mFontColor);
    dm.ExecSQL(QStringLiteral("insert into TempretureRegionParams (ID, FontName, FontSize, "
                              "FontColor, FontBold, FontItalic, FontUnderline, Text, EnabledText, "
                              "Mode, Delt, NumberColor, UnitColor, TwoLine) values "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {rowId, font.FaceName(), font.Size, qint64(font.Color), int(font.Bold),
                int(font.Italic), int(font.Underline), mText, mEnabledText ? 1 : 0, int(mMode),
                TimerRegionTexts::RoundDelt(mDelt), qint64(mNumberColor), qint64(mUnitColor),
                mTwoLine ? 1 : 0});
}

void TTempretureRegionInfo::LoadFrom(int regionParamsId)
{
    const int rowId = LoadParams(regionParamsId);
    try {
        DbQuery q(dm.Connection(),
                  QStringLiteral("select FontName, FontSize, FontColor, FontBold, FontItalic, "
                                 "FontUnderline, Text, EnabledText, Mode, Delt, NumberColor, "
                                 "UnitColor, TwoLine from TempretureRegionParams where ID = ?"),
                  {rowId});
        if (!q.Next())
            return;
        TLedFont font;
        font.SetFaceName(q.Text(QStringLiteral("FontName")));
        font.Size = q.Int(QStringLiteral("FontSize"));
        font.Color = quint32(q.Int64(QStringLiteral("FontColor")));
        font.Bold = q.Bool(QStringLiteral("FontBold")) ? 1 : 0;
        font.Italic = q.Bool(QStringLiteral("FontItalic")) ? 1 : 0;
        font.Underline = q.Bool(QStringLiteral("FontUnderline")) ? 1 : 0;
        const QString text = q.Text(QStringLiteral("Text"));
        const bool enabled = q.Bool(QStringLiteral("EnabledText"));
        const quint8 mode = quint8(q.Int(QStringLiteral("Mode")));
        const double delt = q.Double(QStringLiteral("Delt"));
        const quint32 number = quint32(q.Int64(QStringLiteral("NumberColor")));
        const quint32 unit = quint32(q.Int64(QStringLiteral("UnitColor")));
        const bool twoLine = q.Bool(QStringLiteral("TwoLine"));
        font.ToFont(mFont, mFontColor);
        mText = text;
        mEnabledText = enabled;
        mMode = mode;
        mDelt = std::isfinite(delt) ? delt : 0;
        mNumberColor = number;
        mUnitColor = unit;
        mTwoLine = twoLine;
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("TempretureRegionParams"), rowId, e);
    }
}
