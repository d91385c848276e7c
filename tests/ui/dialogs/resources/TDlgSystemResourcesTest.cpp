// The stock-picture picker over a small library of its own: the items, the selection it hands
// back, the prompt when nothing is selected, and the preview that loads each picture once.
#include "ui/dialogs/resources/TDlgSystemResources.h"

#include "tests/support/FakeMessageBoxService.h"

#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// `count` pictures of plain colours (a two-frame GIF each when animated); counts the loads.
class SmallLibrary : public ResourceLibrary
{
public:
    SmallLibrary(int count, bool animated) : mCount(count), mAnimated(animated) {}

    // The category is ignored: every category gets the same `count` pictures.
    std::vector<QImage> LoadImages(int) const override
    {
        std::vector<QImage> images;
        for (int i = 0; i < mCount; ++i)
            images.push_back(Picture(i));
        return images;
    }
    bool LoadImage(int category, int n, QByteArray& bytes) const override
    {
        // Every request is recorded, out-of-range ones too, so the tests count loads.
        loads.push_back({category, n});
        // Out-of-range indices fail and leave the bytes untouched.
        if (n < 0 || n >= mCount)
            return false;
        if (mAnimated) {
            bytes = Gif();
            return true;
        }
        // Encodes the plain picture as PNG straight into the caller's bytes.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return Picture(n).save(&buffer, "PNG");
    }
    bool IsAnimated(int) const override { return mAnimated; }

    static QImage Picture(int n)
    {
        QImage image(128, 128, QImage::Format_ARGB32);
        // Hues step by 40 degrees and wrap after nine pictures; picture 2 has hue 80.
        image.fill(QColor::fromHsv((n * 40) % 360, 255, 255));
        return image;
    }
    // A 2 x 1 GIF of one frame, written out by hand.
    static QByteArray Gif()
    {
        static const unsigned char bytes[] = {
            'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF,
            0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
        return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    // Mutable because LoadImage, which fills it, is const.
    mutable std::vector<std::pair<int, int>> loads;

private:
    int mCount;
    bool mAnimated;
};

} // namespace

TEST(TDlgSystemResourcesTest, ListsTheCategoryAndHandsBackTheSelection)
{
    SmallLibrary library(5, false);
    // Category 3 of a five-picture library.
    TDlgSystemResources dialog(nullptr, 3, &library);
    QListWidget* list = dialog.ListViewResources();
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(list->viewMode(), QListView::IconMode);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->gridSize(), QSize(130, 140));
    // The first picture is previewed before any hover, yet PreviewIndex stays -1 until one.
    EXPECT_FALSE(dialog.ImageCurrent()->pixmap().isNull()); // the first picture
    EXPECT_EQ(dialog.Rules().PreviewIndex(), -1);

    // Selected in the order 3, 1, 4 and then 4 cleared; SelectedIndices hands back the rest
    // ascending.
    list->item(3)->setSelected(true);
    list->item(1)->setSelected(true);
    list->item(4)->setSelected(true);
    list->item(4)->setSelected(false);
    EXPECT_EQ(dialog.SelectedIndices(), (QList<int>{1, 3}));

    // Installed before accept, so an unwanted prompt would be recorded and fail the check.
    FakeMessageBoxService boxes;
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TDlgSystemResourcesTest, OkWithNothingSelectedPromptsAndStaysOpen)
{
    // Both an empty library and an unselected full one prompt.
    for (int count : {0, 4}) {
        SCOPED_TRACE(count);
        SmallLibrary library(count, false);
        TDlgSystemResources dialog(nullptr, 0, &library);
        EXPECT_EQ(dialog.ListViewResources()->count(), count);
        if (count == 0) {
            // An empty library has nothing to preview.
            EXPECT_TRUE(dialog.ImageCurrent()->pixmap().isNull());
        }
        FakeMessageBoxService boxes;
        dialog.show();
        dialog.accept();
        ASSERT_EQ(boxes.Shown().size(), 1);
        EXPECT_EQ(boxes.Last().icon, MessageBoxService::Icon::Information);
        EXPECT_EQ(boxes.Last().text,
                  QStringLiteral("没有图片被选择，请点击图片选择，或者拖拽进行多选。"));
        EXPECT_EQ(boxes.Last().caption, QStringLiteral("资源选择窗口"));
        EXPECT_TRUE(dialog.isVisible());
        // Cancel closes without asking.
        dialog.reject();
        EXPECT_EQ(boxes.Shown().size(), 1);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(TDlgSystemResourcesTest, HoveringLoadsEachPictureOnce)
{
    SmallLibrary library(3, false);
    TDlgSystemResources dialog(nullptr, 2, &library);
    // The cache key tells whether the preview pixmap was replaced.
    const qint64 first = dialog.ImageCurrent()->pixmap().cacheKey();
    dialog.HoverItem(2);
    // A second hover on the same item loads nothing more.
    dialog.HoverItem(2);
    ASSERT_EQ(library.loads.size(), 1u);
    EXPECT_EQ(library.loads[0], (std::pair<int, int>{2, 2}));
    EXPECT_EQ(dialog.Rules().PreviewIndex(), 2);
    EXPECT_NE(dialog.ImageCurrent()->pixmap().cacheKey(), first);
    // Every pixel of a plain picture has one colour, so any point inside the scaled preview
    // compares with the source.
    EXPECT_EQ(dialog.ImageCurrent()->pixmap().toImage().pixelColor(60, 60),
              SmallLibrary::Picture(2).pixelColor(0, 0));
    dialog.HoverItem(-1); // no item under the mouse
    dialog.HoverItem(0);
    dialog.HoverItem(2);
    EXPECT_EQ(library.loads.size(), 3u);

    // The animated categories play their pictures.
    SmallLibrary gifs(2, true);
    // Category 8 of an animated library previews through a QMovie.
    TDlgSystemResources animated(nullptr, 8, &gifs);
    animated.HoverItem(1);
    ASSERT_NE(animated.ImageCurrent()->movie(), nullptr);
    EXPECT_TRUE(animated.ImageCurrent()->movie()->isValid());
}

TEST(TDlgSystemResourcesTest, StockLibraryServesEveryCategory)
{
    // The built-in library; categories 8 and 9 are animated and 0 is not.
    const ResourceLibrary& stock = ResourceLibrary::Stock();
    const std::vector<QImage> images = stock.LoadImages(8);
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images.front().size(), QSize(128, 128));
    QByteArray bytes;
    EXPECT_TRUE(stock.LoadImage(8, 0, bytes));
    EXPECT_TRUE(bytes.startsWith("GIF8"));
    EXPECT_TRUE(stock.IsAnimated(9));
    EXPECT_FALSE(stock.IsAnimated(0));
    // An index far beyond the category fails instead of returning bytes.
    EXPECT_FALSE(stock.LoadImage(0, 100000, bytes));
}

TEST(TDlgSystemResourcesTest, SelectsSeveralWithTheMouse)
{
    SmallLibrary library(6, false);
    TDlgSystemResources dialog(nullptr, 1, &library);
    // A fixed size gives the same item layout, and so the same click points, on every run.
    dialog.resize(900, 420);
    dialog.show();
    QListWidget* list = dialog.ListViewResources();
    QWidget* viewport = list->viewport();
    // Item centres in viewport coordinates, where the mouse events go.
    const auto centre = [&](int row) { return list->visualItemRect(list->item(row)).center(); };

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre(0));
    // Control adds item 2 without clearing item 0.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, centre(2));
    EXPECT_EQ(dialog.SelectedIndices(), (QList<int>{0, 2}));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, centre(4));
    EXPECT_EQ(dialog.SelectedIndices(), (QList<int>{0, 2, 3, 4})); // from the last click on

    // A rectangle dragged from an empty spot over items 1 and 2.
    list->clearSelection();
    const QRect first = list->visualItemRect(list->item(1));
    const QRect last = list->visualItemRect(list->item(2));
    const QPoint start(first.left() + 2, first.bottom() - 1);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    // The move passes a midpoint first, so the press is followed by motion before the end point.
    QTest::mouseMove(viewport, (start + last.center()) / 2);
    QTest::mouseMove(viewport, last.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, last.center());
    EXPECT_EQ(dialog.SelectedIndices(), (QList<int>{1, 2}));
}
