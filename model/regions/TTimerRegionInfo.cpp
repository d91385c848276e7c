// The common part of clock, watch and timing regions.
#include "model/regions/TTimerRegionInfo.h"

#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/helpers/NowSource.h"
#include "core/language/TLanguageHandler.h"
#include "core/types/TLedFont.h"

#include <QMutexLocker>

#include <limits>

namespace {

const QStringList kCommonColumns = {
    QStringLiteral("FontName"),  QStringLiteral("FontSize"),  QStringLiteral("FontColor"),
    QStringLiteral("FontBold"),  QStringLiteral("FontItalic"), QStringLiteral("FontUnderline"),
    QStringLiteral("Text"),      QStringLiteral("EnabledText"), QStringLiteral("TextLeft"),
    QStringLiteral("TextTop"),   QStringLiteral("TextRight"), QStringLiteral("TextBottom"),
    QStringLiteral("TimeDelt")};

} // namespace

TTimerRegionInfo::TTimerRegionInfo(std::uint8_t regionType,
                                   std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                   int maxWidth, QTreeWidgetItem* treeNode,
                                   const TRegionBaseInfo* copyFrom)
    : TRegionInfo(regionType, std::move(preview), maxHeight, maxWidth, treeNode, copyFrom)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    mFont = QFont(language.GetDefaultFontName());
    mFont.setPointSize(std::max(1, language.GetDefaultFontSize()));
    mFontColor = 255;
    // No project callback is set yet: these fire nothing.
    DisplayInfo()->SetModeIndex(1);
    DisplayInfo()->SetDelay(1000);
}

void TTimerRegionInfo::FinishConstruction()
{
    mKindReady = true;
    Redraw();
}

void TTimerRegionInfo::SetFont(const QFont& font, quint32 color)
{
    {
        QMutexLocker locker(&mCacheLock);
        mFont = font;
        mFontColor = color;
    }
    DoModified();
    Redraw();
}

void TTimerRegionInfo::SetText(const QString& text)
{
    Change(mText, text);
}

void TTimerRegionInfo::SetEnabledText(bool enabled)
{
    Change(mEnabledText, enabled);
}

void TTimerRegionInfo::SetTextRect(const TTextRect& rect)
{
    Change(mTextRect, rect);
}

void TTimerRegionInfo::SetTimeDeltSign(bool plus)
{
    Change(mTimeDelt.Sign, plus);
}

void TTimerRegionInfo::SetTimeDeltHour(int hours)
{
    Change(mTimeDelt.Hours, qint32(hours));
}

void TTimerRegionInfo::SetTimeDeltMinute(int minutes)
{
    Change(mTimeDelt.Minutes, qint32(minutes));
}

QDateTime TTimerRegionInfo::GetAdjustedNow() const
{
    return mTimeDelt.Apply(NowSource::Now());
}

void TTimerRegionInfo::Redraw()
{
    if (!mKindReady || !Preview())
        return;
    DrawTo(Preview()->ContentBitmap());
    Preview()->Repaint();
}

void TTimerRegionInfo::UpdateContent(TEasyOleRichEdit*)
{
    if (mKindReady)
        Redraw();
}

std::unique_ptr<TLedBitmap> TTimerRegionInfo::MakeFrameBitmap()
{
    const QSize size = GetContentRect().size();
    if (size.width() <= 0 || size.height() <= 0)
        return nullptr;
    QMutexLocker locker(&mCacheLock);
    if (!mCachedBitmap || mCachedBitmap->size() != size)
        mCachedBitmap = std::make_unique<TLedBitmap>(size.width(), size.height());
    DrawTo(*mCachedBitmap);
    return std::make_unique<TLedBitmap>(mCachedBitmap->copy());
}

std::unique_ptr<TLedBitmap> TTimerRegionInfo::GetNextFrame()
{
    return MakeFrameBitmap();
}

void TTimerRegionInfo::SaveTimerRow(int regionParamsId, const QString& table,
                                    const QStringList& columns, const QVariantList& values) const
{
    const int rowId = dm.GetNextId(table);
    SaveParams(regionParamsId, rowId);
    const TLedFont font = TLedFont::FromFont(mFont, mFontColor);
    // The offset is kept in a 32-bit column on the card's side of things: clamp, never wrap.
    const qint64 delt = std::clamp<qint64>(mTimeDelt.ToSeconds(),
                                           std::numeric_limits<qint32>::min(),
                                           std::numeric_limits<qint32>::max());
    QVariantList all = {rowId,
                        font.FaceName(),
                        font.Size,
                        qint64(font.Color),
                        int(font.Bold),
                        int(font.Italic),
                        int(font.Underline),
                        mText,
                        mEnabledText ? 1 : 0,
                        mTextRect.Left,
                        mTextRect.Top,
                        mTextRect.Right,
                        mTextRect.Bottom,
                        delt};
    all += values;
    const QStringList allColumns = QStringList{QStringLiteral("ID")} + kCommonColumns + columns;
    QStringList marks;
    for (qsizetype i = 0; i < allColumns.size(); ++i)
        marks.append(QStringLiteral("?"));
    dm.ExecSQL(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(table, allColumns.join(QStringLiteral(", ")),
                        marks.join(QStringLiteral(", "))),
               all);
}

bool TTimerRegionInfo::LoadTimerRow(int regionParamsId, const QString& table,
                                    const QStringList& columns,
                                    const std::function<void(const DbQuery&)>& readOwn)
{
    const int rowId = LoadParams(regionParamsId);
    try {
        DbQuery query(dm.Connection(),
                      QStringLiteral("select %1 from %2 where ID = ?")
                          .arg((kCommonColumns + columns).join(QStringLiteral(", ")), table),
                      {rowId});
        if (!query.Next())
            return false;
        TLedFont font;
        font.SetFaceName(query.Text(QStringLiteral("FontName")));
        font.Size = query.Int(QStringLiteral("FontSize"));
        font.Color = quint32(query.Int64(QStringLiteral("FontColor")));
        font.Bold = query.Bool(QStringLiteral("FontBold")) ? 1 : 0;
        font.Italic = query.Bool(QStringLiteral("FontItalic")) ? 1 : 0;
        font.Underline = query.Bool(QStringLiteral("FontUnderline")) ? 1 : 0;
        const QString text = query.Text(QStringLiteral("Text"));
        const bool enabled = query.Bool(QStringLiteral("EnabledText"));
        const TTextRect rect{query.Int(QStringLiteral("TextLeft")),
                             query.Int(QStringLiteral("TextTop")),
                             query.Int(QStringLiteral("TextRight")),
                             query.Int(QStringLiteral("TextBottom"))};
        const TTimeDelt delt = TTimeDelt::FromSeconds(query.Int64(QStringLiteral("TimeDelt")));
        readOwn(query);
        font.ToFont(mFont, mFontColor);
        mText = text;
        mEnabledText = enabled;
        mTextRect = rect;
        mTimeDelt = delt;
        return true;
    } catch (const Exception& e) {
        Tdm::LogReadError(table, rowId, e);
        return false;
    }
}
