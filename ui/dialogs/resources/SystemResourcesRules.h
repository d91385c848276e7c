// What the stock-picture picker does, apart from its widgets: which pictures a category lists,
// which picture the preview shows as the mouse moves (each loaded once while it stays under the
// mouse), and whether the dialog may close. The pictures come from a library that tests replace
// with a small one of their own.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <vector>

// The stock pictures by category.
class ResourceLibrary
{
public:
    virtual ~ResourceLibrary() = default;
    // Every picture of the category as a 128 x 128 icon, in order.
    virtual std::vector<QImage> LoadImages(int category) const = 0;
    // The file bytes of picture n of the category; false when there is none.
    virtual bool LoadImage(int category, int n, QByteArray& bytes) const = 0;
    // Whether the category's pictures are animated GIFs.
    virtual bool IsAnimated(int category) const = 0;

    // The program's own stock pictures.
    static const ResourceLibrary& Stock();
};

class SystemResourcesRules
{
public:
    // `library` is not owned; it must outlive the rules.
    SystemResourcesRules(const ResourceLibrary& library, int category)
        : mLibrary(library), mCategory(category)
    {}

    int Category() const { return mCategory; }
    std::vector<QImage> LoadImages() const { return mLibrary.LoadImages(mCategory); }
    bool Animated() const { return mLibrary.IsAnimated(mCategory); }

    // The picture on display, -1 at first.
    int PreviewIndex() const { return mPreviewIndex; }
    // The mouse is over item `index` (-1: none): true with the picture's bytes when the preview
    // should change. The same item again loads nothing; a picture that fails to load leaves the
    // preview as it is.
    bool Hover(int index, QByteArray& bytes);

    // Whether the dialog may close with OK: only with at least one picture selected.
    static bool MayAccept(const QList<int>& selected) { return !selected.isEmpty(); }

private:
    const ResourceLibrary& mLibrary;
    int mCategory;
    int mPreviewIndex = -1;
};
