// What the editor and option-frame tests share: an installation in a temporary folder (its
// Project folder is where content files go) and regions with a preview that records drawing.
#pragma once

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "tests/model/FakeRegionPreview.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

// A region of the kind, `width` x `height` at (0, 0), its preview kept in `preview`.
template <class Region>
struct RegionProbe
{
    // Builds a region over a temporary base description: parent null, the given size, at (0, 0).
    // Ownership of the fake preview moves into the region.
    RegionProbe(int width, int height)
    {
        TRegionBaseInfo source(nullptr);
        source.SetWidth(width);
        source.SetHeight(height);
        source.SetX(0);
        source.SetY(0);
        auto control = std::make_unique<FakeRegionPreview>();
        // The raw pointer is taken before ownership moves, and it stays valid only while `region`
        // lives.
        preview = control.get();
        // The preview starts all black, so HasLitPixel is false until something draws.
        preview->content = QImage(width, height, QImage::Format_ARGB32);
        preview->content.fill(Qt::black);
        region = std::make_unique<Region>(std::move(control), 4096, 4096, &source);
        // Counts every modified notice. Tests compare the count before and after an action.
        region->SetOnModified([this](const void*) { ++modified; });
    }
    std::unique_ptr<Region> region;
    FakeRegionPreview* preview = nullptr;
    int modified = 0;
};

// Points InstallFolders at a temporary base and creates its folders. A second temporary folder
// stands for places outside the project.
class InstallationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mBase.IsValid());
        InstallFolders::SetAppPath(mBase.Path());
        ASSERT_TRUE(InstallFolders::CreateFolders());
        ASSERT_TRUE(mOutside.IsValid());
    }
    // Clears the app path so later tests do not see the deleted temporary folder.
    void TearDown() override { InstallFolders::SetAppPath(QString()); }

    // The name is appended to ProjectPath() without adding a separator.
    static QString Project(const QString& name) { return InstallFolders::ProjectPath() + name; }
    // A failing ASSERT in a void helper only returns from the helper, not from the test.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty file both read as an empty array.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempFolder mBase;
    TempFolder mOutside;
};

// Masking with 0xFFFFFF ignores alpha. Opaque black 0xFF000000 masks to 0 and is not lit, while
// any non-zero RGB is. Returns at the first lit pixel.
inline bool HasLitPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                return true;
    return false;
}
