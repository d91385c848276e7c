// The flash-text region.
#include "model/regions/TFlashTextRegionInfo.h"

#include "core/database/Tdm.h"
#include "core/language/TLanguageHandler.h"
#include "core/types/TLedFont.h"
#include "model/regions/RegionFontRow.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "render/preview/TRegionImage.h"

#include <QMutexLocker>

namespace {

// The effect speed and delay a new flash-text region starts with; the constructor sets both on its
// display info.
constexpr int kDefaultSpeed = 1;
constexpr int kDefaultDelay = 2;

} // namespace

TFlashTextRegionInfo::TFlashTextRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight,
                                           int maxWidth, const TRegionBaseInfo* copyFrom)
    : TRegionInfo(rtFlashText, std::move(preview), maxHeight, maxWidth, copyFrom)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    mFont = QFont(language.GetDefaultFontName());
    // A language default of 0 or below gives a size of 1, so setPointSize always gets a positive
    // value.
    mFont.setPointSize(std::max(1, language.GetDefaultFontSize()));
    DisplayInfo()->SetStyle(0);
    DisplayInfo()->SetSpeed(kDefaultSpeed);
    DisplayInfo()->SetDelay(kDefaultDelay);
    // Set before Redraw, which otherwise returns at once, so the new region draws its default font
    // once.
    mKindReady = true;
    Redraw();
}

TFlashTextRegionInfo::~TFlashTextRegionInfo()
{
    // The player's thread reads the font and text until it has stopped.
    ReleasePlayer();
}

void TFlashTextRegionInfo::SetFont(const QFont& font, quint32 color)
{
    {
        // The player's thread reads the font and colour through TextParams under this same lock.
        QMutexLocker locker(&mCacheLock);
        mFont = font;
        mFontColor = color;
    }
    DoModified();
    Redraw();
}

void TFlashTextRegionInfo::SetText(const QString& text)
{
    // Equal text returns early, with no modified mark and no redraw; SetFont has no such check.
    if (text == mText)
        return;
    {
        QMutexLocker locker(&mCacheLock);
        mText = text;
    }
    DoModified();
    Redraw();
}

DynamicTextParams TFlashTextRegionInfo::TextParams() const
{
    DynamicTextParams params;
    params.RegionName = Name();
    params.Rect = TLedRect::Create(GetX(), GetY(), GetWidth(), GetHeight());
    params.BorderWidth = GetFlashBorder()->Enabled() ? GetFlashBorder()->GetWidth() : 0;
    params.Filter = ColorFilter();
    // The geometry, border and filter are read before the lock; only the font, colour and text are
    // copied under it, because these are what the setters change under the lock.
    QMutexLocker locker(&const_cast<QMutex&>(mCacheLock));
    params.Font = mFont;
    params.FontColor = TLedColor::Create(mFontColor);
    params.Text = mText;
    return params;
}

void TFlashTextRegionInfo::Redraw()
{
    if (!mKindReady || !Preview())
        return;
    QImage& bitmap = Preview()->ContentBitmap();
    // With no bitmap, drawing is skipped but Repaint is still called.
    if (!bitmap.isNull()) {
        bitmap.fill(Qt::black);
        TRegionImage::DrawText(bitmap, mText, {}, false, 0, &mFont, TLedColor::Create(mFontColor));
    }
    Preview()->Repaint();
}

std::unique_ptr<TLedBitmap> TFlashTextRegionInfo::GetNextFrame()
{
    // Any page outside 1..PageCount starts over at 1: with 5 pages, page 6 or 0 becomes 1.
    if (CurrentPage() > PageCount() || CurrentPage() < 1)
        SetCurrentPage(1);
    int frameCount = PageCount();
    std::unique_ptr<TLedBitmap> frame = EffectsManager::GetEffectsManager().GetTextEffectFrame(
        TextParams(), DisplayInfo()->Style(), CurrentPage(), frameCount);
    // The page count is taken from frameCount after the call, and the page then moves on by one
    // for the next frame.
    SetPageCount(frameCount);
    SetCurrentPage(CurrentPage() + 1);
    return frame;
}

void TFlashTextRegionInfo::UpdateContent(TEasyOleRichEdit*)
{
    if (mKindReady)
        Redraw();
}

std::unique_ptr<TRegionInfo> TFlashTextRegionInfo::Clone() const
{
    return CloneAs<TFlashTextRegionInfo>();
}

namespace {

const RegionFontRow& FlashTextRow()
{
    static const RegionFontRow row(QStringLiteral("FlashTextRegionParams"), {});
    return row;
}

} // namespace

void TFlashTextRegionInfo::SaveTo(int regionParamsId) const
{
    // The new row's id is taken first, because SaveParams gets it together with the params id.
    const int rowId = dm.GetNextId(FlashTextRow().Table());
    SaveParams(regionParamsId, rowId);
    FlashTextRow().Save(rowId, mFont, mFontColor, mText, {});
}

void TFlashTextRegionInfo::LoadFrom(int regionParamsId)
{
    const int rowId = LoadParams(regionParamsId);
    try {
        TLedFont font;
        QString text;
        // When the row is missing, the region keeps its constructor defaults and is not redrawn.
        if (!FlashTextRow().Load(rowId, font, text))
            return;
        {
            QMutexLocker locker(&mCacheLock);
            font.ToFont(mFont, mFontColor);
            mText = text;
        }
        Redraw();
    } catch (const Exception& e) {
        Tdm::LogReadError(FlashTextRow().Table(), rowId, e);
    }
}
