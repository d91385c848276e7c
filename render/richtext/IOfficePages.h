// What the rich-text maker needs of an imported Office document (Word or Excel pages rendered
// elsewhere): the document handler implements it; the maker never opens the document itself.
#pragma once

#include <QImage>
#include <QString>

class IOfficePages
{
public:
    virtual ~IOfficePages() = default;

    // The region size the pages are rendered for.
    virtual void SetLayoutSize(int width, int height) = 0;
    // Opens the document and renders its pages (pageIndex -1: every page).
    virtual void Open(const QString& fileName, int pageIndex) = 0;
    virtual int PageCount() const = 0;
    // Page n (1-based); a null image when its capture failed. The handler keeps its images.
    virtual QImage Page(int n) const = 0;
};
