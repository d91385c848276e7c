// The flash-text region.
#include "model/regions/TFlashTextRegionInfo.h"

#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/language/TLanguageHandler.h"
#include "core/types/TLedFont.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "render/preview/TRegionImage.h"

#include <QMutexLocker>

namespace {

constexpr int kDefaultSpeed = 1;
constexpr int kDefaultDelay = 2;

} // namespace

TFlashTextRegionInfo::TFlashTextRegionInfo(std::unique_ptr<IRegionPreview> preview,
                                           int maxHeight, int maxWidth,
                                           QTreeWidgetItem* treeNode,
                                           const TRegionBaseInfo* copyFrom)
    : TRegionInfo(rtFlashText, std::move(preview), maxHeight, maxWidth, treeNode, copyFrom)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    mFont = QFont(language.GetDefaultFontName());
    mFont.setPointSize(std::max(1, language.GetDefaultFontSize()));
    DisplayInfo()->SetStyle(0);
    DisplayInfo()->SetSpeed(kDefaultSpeed);
    DisplayInfo()->SetDelay(kDefaultDelay);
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
        QMutexLocker locker(&mCacheLock);
        mFont = font;
        mFontColor = color;
    }
    DoModified();
    Redraw();
}

void TFlashTextRegionInfo::SetText(const QString& text)
{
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
    if (!bitmap.isNull()) {
        bitmap.fill(Qt::black);
        TRegionImage::DrawText(bitmap, mText, {}, false, 0, &mFont,
                               TLedColor::Create(mFontColor));
    }
    Preview()->Repaint();
}

std::unique_ptr<TLedBitmap> TFlashTextRegionInfo::GetNextFrame()
{
    if (CurrentPage() > PageCount() || CurrentPage() < 1)
        SetCurrentPage(1);
    int frameCount = PageCount();
    std::unique_ptr<TLedBitmap> frame = EffectsManager::GetEffectsManager().GetTextEffectFrame(
        TextParams(), DisplayInfo()->Style(), CurrentPage(), frameCount);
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

void TFlashTextRegionInfo::SaveTo(int regionParamsId) const
{
    const int rowId = dm.GetNextId(QStringLiteral("FlashTextRegionParams"));
    SaveParams(regionParamsId, rowId);
    const TLedFont font = TLedFont::FromFont(mFont, mFontColor);
    dm.ExecSQL(QStringLiteral("insert into FlashTextRegionParams (ID, FontName, FontSize, "
                              "FontColor, FontBold, FontItalic, FontUnderline, Text) values "
                              "(?, ?, ?, ?, ?, ?, ?, ?)"),
               {rowId, font.FaceName(), font.Size, qint64(font.Color), int(font.Bold),
                int(font.Italic), int(font.Underline), mText});
}

void TFlashTextRegionInfo::LoadFrom(int regionParamsId)
{
    const int rowId = LoadParams(regionParamsId);
    try {
        DbQuery q(dm.Connection(),
                  QStringLiteral("select FontName, FontSize, FontColor, FontBold, FontItalic, "
                                 "FontUnderline, Text from FlashTextRegionParams where ID = ?"),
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
        {
            QMutexLocker locker(&mCacheLock);
            font.ToFont(mFont, mFontColor);
            mText = text;
        }
        Redraw();
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("FlashTextRegionParams"), rowId, e);
    }
}
