// Pages of a PDF file made by the office, rendered by Poppler into images.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace OfficePdfPages {

// The number of pages; -1 when the file is not a readable PDF.
int PageCount(const QString& pdfFile);

// Every page rendered at the resolution that makes it `width` pixels wide (its height follows
// the page's proportions), on white paper, without smoothing: LED pixels stay hard. An empty
// list when the file is not a readable PDF or the width is not positive.
QList<QImage> RenderAtWidth(const QString& pdfFile, int width);

} // namespace OfficePdfPages
