// The effect base: pages, the reused output image and the pixel operations every kind uses.
#include "render/effects/Effect.h"

#include "core/Exception.h"
#include "core/color/TColorFilter.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// A page as the row copies expect it: 32-bit ARGB.
void NormaliseFormat(TLedBitmap& page)
{
    if (!page.isNull() && page.format() != QImage::Format_ARGB32)
        page = TLedBitmap(page.convertToFormat(QImage::Format_ARGB32));
}

} // namespace

Effect::Effect() : mBackground(TColorFilter::GetInstance().BackgroundColor())
{
    mBackgroundBrush = QBrush(mBackground.ToQColor());
}

Effect::~Effect() = default;

void Effect::SetBackgroundColor(TLedColor color)
{
    mBackground = color;
    mBackgroundBrush = QBrush(color.ToQColor());
}

void Effect::SetSource(std::unique_ptr<TAutoFreeList<TLedBitmap>> source)
{
    if (!source || source->IsEmpty() || !source->First())
        throw Exception(QStringLiteral("An effect needs a first page"));
    mSource = std::move(source);
    mPage = mSource->First();
    NormaliseFormat(*mSource->First());
    mWidth = mPage->width();
    mHeight = mPage->height();
    mOutput = TLedBitmap(mWidth, mHeight, QImage::Format_ARGB32);
    mOutput.fill(Background());
    mPageBrush = QBrush(*mPage);
}

int Effect::Advance()
{
    mCounter += mStep;
    return mCounter;
}

Effect::PageRef Effect::PageRef::Lent(const TLedBitmap* page)
{
    PageRef ref;
    ref.mLent = page;
    return ref;
}

Effect::PageRef Effect::PageRef::Owned(std::unique_ptr<TLedBitmap> page)
{
    PageRef ref;
    ref.mOwned = std::move(page);
    return ref;
}

Effect::PageRef Effect::NextPage()
{
    if (!mOnGetBitmap)
        return PageRef::Lent(mPage);
    std::unique_ptr<TLedBitmap> page = mOnGetBitmap(nullptr, mChannel);
    if (page)
        NormaliseFormat(*page);
    return PageRef::Owned(std::move(page));
}

void Effect::ClearFrame()
{
    if (!mOutput.isNull())
        mOutput.fill(Background());
}

void Effect::BeginFrame()
{
    ClearFrame();
    Advance();
}

void Effect::DrawPage(const QImage& page, int x, int y)
{
    if (mOutput.isNull() || page.isNull())
        return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + page.width(), mWidth);
    const int bottom = std::min(y + page.height(), mHeight);
    if (left >= right || top >= bottom)
        return;
    const std::size_t bytes = std::size_t(right - left) * 4;
    for (int row = top; row < bottom; ++row) {
        const uchar* from = page.constScanLine(row - y) + std::size_t(left - x) * 4;
        std::memcpy(mOutput.scanLine(row) + std::size_t(left) * 4, from, bytes);
    }
}

void Effect::DrawPage()
{
    if (mPage)
        DrawPage(*mPage, 0, 0);
}

void Effect::Reveal(int x, int y, int width, int height)
{
    if (mOutput.isNull() || width <= 0 || height <= 0)
        return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, mWidth);
    const int bottom = std::min(y + height, mHeight);
    if (left >= right || top >= bottom)
        return;
    const std::size_t bytes = std::size_t(right - left) * 4;
    const std::size_t offset = std::size_t(left) * 4;
    for (int row = top; row < bottom; ++row)
        std::memcpy(mOutput.scanLine(row) + offset, mPage->constScanLine(row) + offset, bytes);
}

void Effect::Cover(int x, int y, int width, int height)
{
    if (mOutput.isNull() || width <= 0 || height <= 0)
        return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, mWidth);
    const int bottom = std::min(y + height, mHeight);
    if (left >= right || top >= bottom)
        return;
    const quint32 background = mBackground.Argb();
    for (int row = top; row < bottom; ++row) {
        auto* line = reinterpret_cast<quint32*>(mOutput.scanLine(row));
        std::fill(line + left, line + right, background);
    }
}

QPainterPath& Effect::StartFigure()
{
    mFigure.clear();
    mFigure.setFillRule(Qt::WindingFill);
    return mFigure;
}

void Effect::AddPolygon(std::initializer_list<QPointF> corners)
{
    if (corners.size() == 0)
        return;
    auto it = corners.begin();
    mFigure.moveTo(*it);
    for (++it; it != corners.end(); ++it)
        mFigure.lineTo(*it);
    mFigure.closeSubpath();
}

void Effect::TextureFigure()
{
    FillFigure(mPageBrush);
}

void Effect::CoverFigure()
{
    DrawPage();
    FillFigure(mBackgroundBrush);
}

void Effect::FillFigure(const QBrush& brush)
{
    if (mOutput.isNull() || mFigure.isEmpty())
        return;
    QPainter painter(&mOutput);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillPath(mFigure, brush);
}

std::unique_ptr<Effect> CreateEffect(AnimateType type)
{
    return EffectRegistry::Instance().Create(AnimateTypeName(type));
}
