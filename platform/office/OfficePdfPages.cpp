// Poppler's Qt binding does the drawing; text and lines are left unsmoothed.
#include "platform/office/OfficePdfPages.h"

#include <poppler-qt6.h>

#include <cmath>
#include <memory>

namespace {

// Returns null both for a file Poppler cannot load and for a locked, password-protected document,
// so callers see either one as unreadable; the render hints and paper colour set here hold for
// every page rendered from this document.
std::unique_ptr<Poppler::Document> Open(const QString& pdfFile)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdfFile);
    if (!document || document->isLocked())
        return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing, false);
    document->setRenderHint(Poppler::Document::TextAntialiasing, false);
    document->setPaperColor(Qt::white);
    return document;
}

} // namespace

int OfficePdfPages::PageCount(const QString& pdfFile)
{
    const auto document = Open(pdfFile);
    // -1 keeps an unreadable file apart from a readable document with zero pages.
    return document ? document->numPages() : -1;
}

QList<QImage> OfficePdfPages::RenderAtWidth(const QString& pdfFile, int width)
{
    QList<QImage> pages;
    const auto document = Open(pdfFile);
    if (!document || width <= 0)
        return pages;
    for (int i = 0; i < document->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        // A page that cannot be opened or has no size still gets an empty image, so the list index
        // stays the page index.
        if (!page) {
            pages.append(QImage());
            continue;
        }
        const QSizeF points = page->pageSizeF();
        if (points.width() <= 0 || points.height() <= 0) {
            pages.append(QImage());
            continue;
        }
        // Dots per inch at which the page's width in points comes out as `width` pixels.
        const double dpi = 72.0 * width / points.width();
        // For an A4 page of 595 × 842 points at width 1190: dpi = 72 × 1190 / 595 = 144 and height
        // = 842 × 2 = 1684.
        const int height = std::max(1, int(std::lround(points.height() * width / points.width())));
        QImage image = page->renderToImage(dpi, dpi, 0, 0, width, height);
        // Every non-empty image comes back in the same 32-bit ARGB format, whatever Poppler
        // produced.
        if (!image.isNull() && image.format() != QImage::Format_ARGB32)
            image.convertTo(QImage::Format_ARGB32);
        pages.append(image);
    }
    return pages;
}
