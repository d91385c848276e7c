// The common part of clock, watch and timing regions.
#include "model/regions/TTimerRegionInfo.h"

#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/helpers/NowSource.h"
#include "core/language/TLanguageHandler.h"
#include "core/types/TLedFont.h"
#include "model/regions/StoredLimits.h"

#include <QMutexLocker>

#include <limits>

// The type is passed through to TRegionInfo. Drawing stays off until FinishConstruction. The font
// is reused from the per-thread cache while the language's name and size match the last ones
// built. The size is raised to at least 1, so a language size of 0 gives 1. The mode index and
// delay are set at the end.
TTimerRegionInfo::TTimerRegionInfo(std::uint8_t regionType, std::unique_ptr<IRegionPreview> preview,
                                   int maxHeight, int maxWidth, const TRegionBaseInfo* copyFrom)
    : TRegionInfo(regionType, std::move(preview), maxHeight, maxWidth, copyFrom)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    // An open makes thousands of these: the default font is built once for each name and size
    // the language asks for, and shared.
    struct DefaultFont
    {
        QString Name;
        int Size = 0;
        QFont Font;
    };
    // thread_local gives each thread its own cache, so it needs no lock.
    thread_local DefaultFont last;
    const QString name = language.GetDefaultFontName();
    const int size = std::max(1, language.GetDefaultFontSize());
    // The isNull test matters because QString treats a null and an empty string as equal. Without
    // it, a change between them would reuse the font built for the other.
    if (last.Size != size || last.Name != name || last.Name.isNull() != name.isNull()) {
        last.Font = QFont(name);
        last.Font.setPointSize(size);
        last.Name = name;
        last.Size = size;
    }
    mFont = last.Font;
    mFontColor = 255;
    // No project callback is set yet: these fire nothing.
    DisplayInfo()->SetModeIndex(1);
    DisplayInfo()->SetDelay(1000);
}

// DrawTo is virtual, and a call from the base constructor would not reach the kind's version.
// Drawing therefore waits until the kind's constructor calls this last.
void TTimerRegionInfo::FinishConstruction()
{
    mKindReady = true;
    Redraw();
}

// Unlike Change, this fires OnModified and redraws even when nothing differs. Font and colour are
// stored under the cache lock because the player's thread draws with them.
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

// The qint32 cast makes the argument's type match the field's, so Change's single T deduces.
void TTimerRegionInfo::SetTimeDeltHour(int hours)
{
    Change(mTimeDelt.Hours, qint32(hours));
}

void TTimerRegionInfo::SetTimeDeltMinute(int minutes)
{
    Change(mTimeDelt.Minutes, qint32(minutes));
}

// The offset is applied to NowSource's time, so every kind reads the same clock source.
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

// The editor is ignored; these kinds only redraw from their own fields.
void TTimerRegionInfo::UpdateContent(TEasyOleRichEdit*)
{
    if (mKindReady)
        Redraw();
}

// An empty content rectangle gives null.
std::unique_ptr<TLedBitmap> TTimerRegionInfo::MakeFrameBitmap()
{
    const QSize size = GetContentRect().size();
    if (size.width() <= 0 || size.height() <= 0)
        return nullptr;
    QMutexLocker locker(&mCacheLock);
    // The cached bitmap is reused while its size matches, and made again when the content
    // rectangle changes size.
    if (!mCachedBitmap || mCachedBitmap->size() != size)
        mCachedBitmap = std::make_unique<TLedBitmap>(size.width(), size.height());
    // Drawing runs under the cache lock, so Change and SetFont cannot alter a field in the middle
    // of a frame.
    DrawTo(*mCachedBitmap);
    // A copy is returned, so the caller owns a frame that the next call, redrawing the cache, will
    // not touch.
    return std::make_unique<TLedBitmap>(mCachedBitmap->copy());
}

std::unique_ptr<TLedBitmap> TTimerRegionInfo::GetNextFrame()
{
    return MakeFrameBitmap();
}

// The six common columns come first and the kind's columns after them. SaveTimerRow's values must
// follow the same order.
RegionFontRow TTimerRegionInfo::TimerRow(const QString& table, const QStringList& kindColumns)
{
    return RegionFontRow(table,
                         QStringList{QStringLiteral("EnabledText"), QStringLiteral("TextLeft"),
                                     QStringLiteral("TextTop"), QStringLiteral("TextRight"),
                                     QStringLiteral("TextBottom"), QStringLiteral("TimeDelt")} +
                             kindColumns);
}

// The kind's values are appended after the six common ones, in the order of its columns.
void TTimerRegionInfo::SaveTimerRow(int regionParamsId, const RegionFontRow& row,
                                    const QVariantList& values) const
{
    const int rowId = dm.GetNextId(row.Table());
    SaveParams(regionParamsId, rowId);
    // The offset is kept in a 32-bit column on the card's side of things: clamp, never wrap.
    const qint64 delt =
        std::clamp<qint64>(mTimeDelt.ToSeconds(), std::numeric_limits<qint32>::min(),
                           std::numeric_limits<qint32>::max());
    QVariantList own;
    // Six common values, then the kind's.
    own.reserve(6 + values.size());
    own << (mEnabledText ? 1 : 0) << mTextRect.Left << mTextRect.Top << mTextRect.Right
        << mTextRect.Bottom << delt;
    own += values;
    row.Save(rowId, mFont, mFontColor, mText, own);
}

bool TTimerRegionInfo::LoadTimerRow(int regionParamsId, const RegionFontRow& row,
                                    const std::function<void(const DbQuery&)>& readOwn)
{
    const int rowId = LoadParams(regionParamsId);
    try {
        TLedFont font;
        QString text;
        bool enabled = false;
        TTextRect rect;
        TTimeDelt delt;
        if (!row.Load(rowId, font, text, [&](const DbQuery& query) {
                enabled = query.Bool(QStringLiteral("EnabledText"));
                // The text's place inside the region, which is never larger than a screen.
                const auto edge = [&](const char* column) {
                    // Each edge is bounded to plus or minus kMaxSide by StoredLimits::Bounded,
                    // which is given the table, row id and column name.
                    return StoredLimits::Bounded(row.Table(), rowId, column,
                                                 query.Int64(QString::fromLatin1(column)),
                                                 -StoredLimits::kMaxSide, StoredLimits::kMaxSide);
                };
                rect = TTextRect{edge("TextLeft"), edge("TextTop"), edge("TextRight"),
                                 edge("TextBottom")};
                // Stored as seconds; FromSeconds reverses the ToSeconds used on save.
                delt = TTimeDelt::FromSeconds(query.Int64(QStringLiteral("TimeDelt")));
                readOwn(query);
            }))
            return false;
        // font.ToFont fills both the QFont and the colour from the stored font row.
        font.ToFont(mFont, mFontColor);
        mText = text;
        mEnabledText = enabled;
        mTextRect = rect;
        mTimeDelt = delt;
        return true;
    } catch (const Exception& e) {
        Tdm::LogReadError(row.Table(), rowId, e);
        return false;
    }
}
