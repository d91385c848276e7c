// The picture region: its entries (current index, continuous up, owned files), the stored
// names, the preview's pages, grid images that stay inside the project folder, cloning and the
// rows.
#include "model/regions/TPictureRegionInfo.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "render/effects/RegisterAnimators.h"
#include "render/makers/ImageMaker.h"
#include "render/preview/AnimatorImagePlayer.h"
#include "render/richtext/RtfMaker.h"
#include "tests/core/ProjectDatabaseFixture.h"
#include "tests/model/FakeRegionPreview.h"
#include "tests/support/GifWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadWaits.h"
#include "tests/support/EventWait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello}";

struct Probe
{
    Probe()
    {
        TRegionBaseInfo source(nullptr);
        source.SetWidth(32);
        source.SetHeight(16);
        source.SetX(0);
        source.SetY(0);
        auto preview = std::make_unique<FakeRegionPreview>();
        fake = preview.get();
        fake->content = QImage(32, 16, QImage::Format_ARGB32);
        region = std::make_unique<TPictureRegionInfo>(std::move(preview), 64, 128, &source);
        region->SetOnModified([this](const void*) { ++changes; });
    }
    std::unique_ptr<TPictureRegionInfo> region;
    FakeRegionPreview* fake = nullptr;
    int changes = 0;
};

class PictureRegionTest : public ProjectDatabaseTest
{
protected:
    void SetUp() override
    {
        ProjectDatabaseTest::SetUp();
        ASSERT_TRUE(mBase.IsValid());
        InstallFolders::SetAppPath(mBase.Path());
        ASSERT_TRUE(InstallFolders::CreateFolders());
        ASSERT_TRUE(mOutside.IsValid());
    }
    void TearDown() override
    {
        TPictureRegionInfo::SetGridRenderer({});
        InstallFolders::SetAppPath(QString());
        ProjectDatabaseTest::TearDown();
    }
    static QString Project(const QString& name) { return InstallFolders::ProjectPath() + name; }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static void WritePicture(const QString& path, QColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path, "PNG"));
    }

    TempFolder mBase;
    TempFolder mOutside;
};

bool AllBlack(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                return false;
    return true;
}

} // namespace

TEST_F(PictureRegionTest, WithoutEntriesNoFrameAndBlack)
{
    Probe p;
    EXPECT_EQ(p.region->RegionType(), rtPicture);
    EXPECT_EQ(p.region->DisplayInfo()->GetModeIndex(), 5);
    EXPECT_EQ(p.region->CurrentIndex(), -1);
    EXPECT_FALSE(p.region->GetNextFrame());
    p.fake->content.fill(Qt::white);
    p.region->Redraw();
    EXPECT_TRUE(AllBlack(p.fake->content));
}

TEST_F(PictureRegionTest, TypesAndDeleteCurrent)
{
    Probe p;
    for (int code : {0, 1, 2, 3, 5, 6, 10, 0x80 | 1})
        EXPECT_TRUE(TRtfRegion::Create(p.region.get(), code)) << code;
    for (int code : {4, 7, 8, 9, 11, 127})
        EXPECT_FALSE(TRtfRegion::Create(p.region.get(), code)) << code;
    EXPECT_EQ(TRtfRegion::Create(p.region.get(), 0x80 | 10)->GetRtfType(), rtfGrid);

    EXPECT_FALSE(p.region->AddRtfRegion(4, QStringLiteral("x"), false, false));
    p.region->AddRtfRegion(rtfPicture, QStringLiteral("a.png"), false, false);
    EXPECT_EQ(p.changes, 1);
    p.region->DeleteCurrent();
    EXPECT_EQ(p.region->CurrentIndex(), -1);
    p.region->DeleteCurrent(); // nothing left: nothing happens
    EXPECT_EQ(p.region->CurrentIndex(), -1);

    p.region->AddRtfRegion(rtfPicture, QStringLiteral("a.png"), false, false);
    p.region->AddRtfRegion(rtfPicture, QStringLiteral("b.png"), false, false);
    p.region->SetCurrentIndex(0);
    p.region->DeleteCurrent();
    EXPECT_EQ(p.region->CurrentIndex(), 0);
    EXPECT_EQ(p.region->Entries().Count(), 1);
    EXPECT_EQ(p.region->GetCurrentRtfRegion()->FileName(), QStringLiteral("b.png"));
}

TEST_F(PictureRegionTest, StoredNames)
{
    const QString inside = Project(QStringLiteral("pic.png"));
    const QString outside = mOutside.File(QStringLiteral("pic.png"));
    EXPECT_EQ(ProjectPaths::StoredName(inside), QStringLiteral("pic.png"));
    EXPECT_EQ(ProjectPaths::FullName(QStringLiteral("pic.png")), inside);
    EXPECT_EQ(ProjectPaths::StoredName(outside), outside);
    EXPECT_EQ(ProjectPaths::FullName(outside), outside);
    EXPECT_TRUE(ProjectPaths::IsInsideProject(inside));
    EXPECT_FALSE(ProjectPaths::IsInsideProject(outside));
    EXPECT_FALSE(ProjectPaths::IsInsideProject(Project(QStringLiteral("../escape.bmp"))));
    EXPECT_FALSE(ProjectPaths::IsInsideProject(QStringLiteral("C:\\x.bmp")));
    // On a file system that tells case apart, a folder named "project" beside "Project" is
    // another folder: its files keep their whole name, or they would reopen in the wrong place.
    QString project = InstallFolders::ProjectPath();
    project.chop(1);
    const int at = int(project.lastIndexOf(QLatin1Char('/'))) + 1;
    const QString lower = project.left(at) + project.mid(at).toLower() + QStringLiteral("/x.png");
    ASSERT_NE(lower, Project(QStringLiteral("x.png")));
    EXPECT_EQ(ProjectPaths::StoredName(lower), lower);
}

TEST_F(PictureRegionTest, ContinuousTopMovesTextUpWithoutStay)
{
    Write(Project(QStringLiteral("t.rtf")), kRtf);
    Probe p;
    p.region->DisplayInfo()->SetDelay(30);
    TRtfRegion* entry = p.region->AddRtfRegion(rtfRtf, QStringLiteral("t.rtf"), false, true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->ModeIndex(), 5);
    EXPECT_EQ(entry->GetDelay(), 30);
    entry->RtfInfo()->SetVertAlignment(vaCenter);
    p.region->DisplayInfo()->SetContinuousTop(true);
    EXPECT_EQ(entry->RtfInfo()->VertAlignment(), vaTop);
    EXPECT_EQ(entry->GetDelay(), 0);
    EXPECT_EQ(entry->GetEffectCode(), 52);
    EXPECT_EQ(p.region->DisplayInfo()->GetStayTime(), 0);

    OpenNewProject();
    p.region->SaveTo(dm.GetNextId(QStringLiteral("RegionParams")));
    EXPECT_EQ(RunShell(FilePath(), QStringLiteral("select DisplayDelay, ContinuousTop, "
                                                  "RtfVertAlignment, FileName from "
                                                  "PictureRegionParams;"))
                  .trimmed(),
              QStringLiteral("0|1|0|t.rtf"));
}

TEST_F(PictureRegionTest, OwnedFilesGoWithTheEntryUntilSaved)
{
    const QString rtf = Project(QStringLiteral("own.rtf"));
    Write(rtf, kRtf);
    Write(rtf + QStringLiteral(".rvf"), "x");
    Probe p;
    p.region->AddRtfRegion(rtfRtf, QStringLiteral("own.rtf"), true, false);
    p.region->DeleteCurrent();
    EXPECT_FALSE(QFile::exists(rtf));
    EXPECT_FALSE(QFile::exists(rtf + QStringLiteral(".rvf")));

    Write(rtf, kRtf);
    p.region->AddRtfRegion(rtfRtf, QStringLiteral("own.rtf"), true, false);
    p.region->AfterSave();
    p.region->DeleteCurrent();
    EXPECT_TRUE(QFile::exists(rtf));

    // Entries added from existing files never delete them.
    p.region->AddRtfRegion(rtfRtf, QStringLiteral("own.rtf"), false, false);
    p.region.reset();
    EXPECT_TRUE(QFile::exists(rtf));
}

TEST_F(PictureRegionTest, GifPreviewsEveryFrame)
{
    // Twelve 8 x 8 frames of rising red.
    const QString gif = Project(QStringLiteral("anim.gif"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVESSA_FIXTURES_DIR "/model/twelve-frames.gif"), gif));
    Probe p;
    p.region->AddRtfRegion(rtfGif, QStringLiteral("anim.gif"), false, true);
    p.region->SetCurrentPage(0);
    int frames = 0;
    while (std::unique_ptr<TLedBitmap> frame = p.region->GetNextFrame()) {
        ++frames;
        if (frames > 20)
            break;
        if (p.region->CurrentPage() == 1 && frames > 1)
            break; // a single entry starts over
    }
    EXPECT_EQ(p.region->PageCount(), 12);
    EXPECT_EQ(frames, 13);
}

TEST_F(PictureRegionTest, GridImagesAreWrittenOnlyInsideTheProject)
{
    // A crafted project row points a grid entry outside the project folder and another one up
    // out of it: rendering them writes no file anywhere but Project/.
    OpenNewProject();
    const QString outsideGrid = mOutside.File(QStringLiteral("evil.cgr"));
    Write(outsideGrid, "{}");
    Write(Project(QStringLiteral("ok.cgr")), "{}");
    dm.ExecSQL(
        QStringLiteral("insert into RegionParams (ID, Type, RegionParamId) values (1, 1, 7)"));
    dm.ExecSQL(QStringLiteral("insert into PictureRegionList (ID) values (7)"));
    const QStringList names{outsideGrid, QStringLiteral("../../climb.cgr"),
                            QStringLiteral("ok.cgr")};
    for (int i = 0; i < names.size(); ++i)
        dm.ExecSQL(QStringLiteral("insert into PictureRegionParams (ID, PictureRegionListId, "
                                  "RtfType, FileName) values (?, 7, 10, ?)"),
                   {i + 1, names.at(i)});
    int rendered = 0;
    TPictureRegionInfo::SetGridRenderer(
        [&](const QString&, int, TPictureRegionInfo::GridImage& grid) {
            ++rendered;
            grid.image = QImage(40, 20, QImage::Format_RGB32);
            grid.image.fill(Qt::green);
            grid.offsetX = 4;
            grid.offsetY = 2;
            return true;
        });
    Probe p;
    p.region->LoadFrom(1);
    ASSERT_EQ(p.region->Entries().Count(), 3);
    p.region->RefreshGridEntries(-1);
    EXPECT_EQ(rendered, 3);
    EXPECT_FALSE(QFile::exists(outsideGrid + QStringLiteral(".bmp")));
    EXPECT_FALSE(QFile::exists(QDir(mBase.Path()).filePath(QStringLiteral("../climb.cgr.bmp"))));
    EXPECT_FALSE(QFile::exists(mBase.File(QStringLiteral("climb.cgr.bmp"))));
    // The part right of and below the offsets, as a 24-bit bitmap file.
    QFile bmp(Project(QStringLiteral("ok.cgr.bmp")));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray header = bmp.read(30);
    ASSERT_EQ(header.left(2), QByteArray("BM"));
    EXPECT_EQ(quint8(header.at(28)), 24);
    EXPECT_EQ(QImage(bmp.fileName()).size(), QSize(36, 18));
}

TEST_F(PictureRegionTest, RowsKeepOrderAndNames)
{
    OpenNewProject();
    const QString outside = mOutside.File(QStringLiteral("far.png"));
    WritePicture(outside, Qt::red);
    Probe p;
    p.region->AddRtfRegion(rtfPicture, Project(QStringLiteral("b.png")), false, false);
    p.region->AddRtfRegion(rtfPicture, outside, false, false);
    p.region->AddRtfRegion(rtfSystem, QStringLiteral("Animals_8_4"), false, false);
    p.region->AddRtfRegion(rtfPicture, Project(QStringLiteral("a.png")), false, false);
    p.region->SaveTo(dm.GetNextId(QStringLiteral("RegionParams")));
    // Rows put back in another physical order still load in the order of their ids.
    dm.ExecSQL(
        QStringLiteral("create table T as select * from PictureRegionParams order by ID desc"));
    dm.ExecSQL(QStringLiteral("delete from PictureRegionParams"));
    dm.ExecSQL(QStringLiteral("insert into PictureRegionParams select * from T"));

    Probe q;
    q.region->LoadFrom(1);
    ASSERT_EQ(q.region->Entries().Count(), 4);
    EXPECT_EQ(q.region->Entries()[0]->GetFullFileName(), Project(QStringLiteral("b.png")));
    EXPECT_EQ(q.region->Entries()[0]->FileName(), QStringLiteral("b.png"));
    EXPECT_EQ(q.region->Entries()[1]->FileName(), outside);
    EXPECT_EQ(q.region->Entries()[2]->Category(), 8);
    EXPECT_EQ(q.region->Entries()[2]->PictureIndex(), 4);
    EXPECT_TRUE(q.region->Entries()[2]->IsAnimated());
    EXPECT_EQ(q.region->Entries()[3]->FileName(), QStringLiteral("a.png"));
    EXPECT_EQ(q.region->CurrentIndex(), 3);
}

TEST_F(PictureRegionTest, CloneCopiesRtfFilesAndOwnsTheCopies)
{
    OpenNewProject();
    const QString rtf = Project(QStringLiteral("c.rtf"));
    Write(rtf, kRtf);
    Write(rtf + QStringLiteral(".rvf"), "editor document");
    WritePicture(Project(QStringLiteral("p.png")), Qt::blue);
    std::unique_ptr<TRegionInfo> copy;
    QString copied;
    {
        Probe p;
        p.region->AddRtfRegion(rtfRtf, QStringLiteral("c.rtf"), false, false);
        p.region->AddRtfRegion(rtfPicture, QStringLiteral("p.png"), false, false);
        copy = p.region->Clone();
        auto* clone = dynamic_cast<TPictureRegionInfo*>(copy.get());
        ASSERT_TRUE(clone);
        ASSERT_EQ(clone->Entries().Count(), 2);
        copied = clone->Entries()[0]->GetFullFileName();
        EXPECT_NE(copied, rtf);
        EXPECT_TRUE(QFile::exists(copied));
        // The rich-text editor's companion goes along under the copy's name.
        QFile companion(copied + QStringLiteral(".rvf"));
        ASSERT_TRUE(companion.open(QIODevice::ReadOnly));
        EXPECT_EQ(companion.readAll(), QByteArray("editor document"));
        EXPECT_TRUE(clone->Entries()[0]->Owned());
        EXPECT_EQ(clone->Entries()[1]->GetFullFileName(), Project(QStringLiteral("p.png")));
        EXPECT_FALSE(clone->Entries()[1]->Owned());
    }
    // The clone dropped unsaved takes its copy along; the source's files stay.
    copy.reset();
    EXPECT_FALSE(QFile::exists(copied));
    EXPECT_FALSE(QFile::exists(copied + QStringLiteral(".rvf")));
    EXPECT_TRUE(QFile::exists(rtf));
    EXPECT_TRUE(QFile::exists(rtf + QStringLiteral(".rvf")));
    EXPECT_TRUE(QFile::exists(Project(QStringLiteral("p.png"))));
}

// A region with nothing to show starts no effect at all: one that ended at once would be
// started again on every turn of the event loop for as long as the preview runs.
TEST_F(PictureRegionTest, PreviewOfARegionWithNothingToShowStartsNoEffect)
{
    Probe empty;
    empty.region->SetPreviewing(true);
    ASSERT_NE(empty.fake->player, nullptr);
    EXPECT_TRUE(empty.fake->player->plays.empty());
    empty.region->SetPreviewing(false);

    WritePicture(Project(QStringLiteral("b.png")), Qt::green);
    Probe p;
    p.region->AddRtfRegion(rtfPicture, QStringLiteral("b.png"), false, true);
    p.region->SetPreviewing(true);
    ASSERT_EQ(p.fake->player->plays.size(), 1u);
    EXPECT_TRUE(p.fake->player->plays[0].hadFirstPage);
    p.region->SetPreviewing(false);
}

TEST_F(PictureRegionTest, EditsWhileThePlayerThreadDraws)
{
    WritePicture(Project(QStringLiteral("a.png")), Qt::red);
    WritePicture(Project(QStringLiteral("b.png")), Qt::green);
    Probe p;
    p.region->AddRtfRegion(rtfPicture, QStringLiteral("a.png"), false, true);
    p.region->SetPreviewing(true);
    std::atomic<bool> stop = false;
    std::thread player([&] {
        while (!stop)
            p.region->GetNextFrame();
    });
    for (int i = 0; i < 30; ++i) {
        p.region->AddRtfRegion(rtfPicture, QStringLiteral("b.png"), false, true);
        p.region->DeleteCurrent();
        p.region->SetCurrentIndex(0);
    }
    stop = true;
    player.join();
    p.region->SetPreviewing(false);
    EXPECT_EQ(p.region->Entries().Count(), 1);
}

namespace {

// A clock that never sleeps: the draw thread makes its frames as fast as it can.
class NoWaitClock final : public PlayerClock
{
public:
    bool Wait(StopSignal& stop, qint64) override { return !stop.IsRaised(); }
};

// The region's control played by the real animation player on its draw thread: it keeps the
// first frames the player hands to the control.
class PlayedPreview final : public FakeRegionPreview
{
public:
    // The number of frames kept; none before it is set.
    void Keep(std::size_t keep)
    {
        const std::lock_guard lock(mMutex);
        mKeep = keep;
    }

    std::unique_ptr<IRegionPlayer> CreatePlayer(int frameDelay, int stayTime) override
    {
        auto made = std::make_unique<AnimatorImagePlayer>(frameDelay, stayTime);
        made->Player().SetClock(std::make_shared<NoWaitClock>());
        return made;
    }
    void ShowFrame(const QImage& frame) override
    {
        const std::lock_guard lock(mMutex);
        if (mShown.size() < mKeep)
            mShown.push_back(frame.convertToFormat(QImage::Format_RGB32));
    }
    std::vector<QImage> Shown()
    {
        const std::lock_guard lock(mMutex);
        return mShown;
    }

private:
    std::mutex mMutex;
    std::size_t mKeep = 0;
    std::vector<QImage> mShown;
};

} // namespace

// The preview plays each entry's pages with the entry's own effect, one play after the other,
// and shows them as the card gets them: every page of every entry in turn, the first one of
// each too, and never a page of background in between.
TEST_F(PictureRegionTest, PreviewThroughThePlayerShowsEveryEntrysContentPages)
{
    RegisterAnimators();
    constexpr QSize kContent(32, 16);
    WritePicture(Project(QStringLiteral("red.png")), Qt::red);
    Write(Project(QStringLiteral("two.gif")),
          GifWriter::Make(QSize(8, 8), {{{0, 0}, 2, 1, QSize(8, 8), QList<int>(64, 2)},
                                        {{2, 2}, 3, 1, QSize(4, 4), QList<int>(16, 3)}}));
    Write(Project(QStringLiteral("three.rtf")),
          "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Ab\\par Cd\\par Ef}");

    // The pages the card gets from each entry, made as the content build makes them with the
    // filter of the region's screen.
    const auto contentPages = [&](const TColorFilter& filter, bool quantise) {
        const auto asShown = [](const QImage& page) {
            return page.convertToFormat(QImage::Format_RGB32);
        };
        std::map<QString, std::vector<QImage>> pages;
        const ImageMaker pictures(kContent.width(), kContent.height(), filter);
        pages[QStringLiteral("red.png")] = {
            asShown(*pictures.GetPicture(Project(QStringLiteral("red.png"))))};
        pictures.TakeAllFrames(Project(QStringLiteral("two.gif")),
                               [&](std::unique_ptr<TLedBitmap> frame) {
                                   pages[QStringLiteral("two.gif")].push_back(asShown(*frame));
                               });
        RtfMaker text(false, true, filter);
        text.SetBackColor(TLedColor::Create(0).Argb());
        text.LoadFile(Project(QStringLiteral("three.rtf")), kContent.width(), kContent.height(),
                      false);
        for (int n = 1; n <= text.PageCount(); ++n)
            pages[QStringLiteral("three.rtf")].push_back(asShown(*text.GetPage(n, 1, quantise)));
        return pages;
    };

    struct Entry
    {
        int type;
        const char* file;
    };
    struct Case
    {
        const char* what;
        std::vector<Entry> entries; // the last is current when the preview starts
    };
    const Case cases[] = {
        {"a picture and a GIF", {{rtfPicture, "red.png"}, {rtfGif, "two.gif"}}},
        {"a GIF alone", {{rtfGif, "two.gif"}}},
        {"a GIF and a rich text", {{rtfGif, "two.gif"}, {rtfRtf, "three.rtf"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRegionBaseInfo source(nullptr);
        source.SetWidth(kContent.width());
        source.SetHeight(kContent.height());
        auto control = std::make_unique<PlayedPreview>();
        PlayedPreview* preview = control.get();
        preview->content = QImage(kContent, QImage::Format_ARGB32);
        TPictureRegionInfo region(std::move(control), 64, 128, &source);
        std::map<QString, std::vector<QImage>> pages =
            contentPages(region.ColorFilter(), region.ColorMode() != 2);
        ASSERT_EQ(pages[QStringLiteral("two.gif")].size(), 2u);
        ASSERT_EQ(pages[QStringLiteral("three.rtf")].size(), 3u);
        ASSERT_NE(pages[QStringLiteral("two.gif")][0], pages[QStringLiteral("two.gif")][1]);
        // The pages of one round, from the current entry on.
        std::vector<QImage> round;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const Entry& e = c.entries[(c.entries.size() - 1 + i) % c.entries.size()];
            const auto& its = pages[QString::fromLatin1(e.file)];
            round.insert(round.end(), its.begin(), its.end());
        }
        const std::size_t keep = 3 * round.size(); // three rounds
        preview->Keep(keep);
        for (const Entry& e : c.entries) {
            // Pictures and text shown at once, so that every frame is a whole page.
            TRtfRegion* entry =
                region.AddRtfRegion(e.type, QString::fromLatin1(e.file), false, true);
            ASSERT_NE(entry, nullptr);
            entry->SetModeIndex(1);
        }
        region.SetPreviewing(true);
        const bool all = QTest::qWaitFor([&] { return preview->Shown().size() >= keep; }, 120000);
        region.SetPreviewing(false);
        const std::vector<QImage> shown = preview->Shown();
        ASSERT_TRUE(all) << shown.size() << " frames of " << keep;
        for (std::size_t i = 0; i < keep; ++i)
            ASSERT_EQ(shown[i], round[i % round.size()]) << "frame " << i + 1;
    }
}

namespace {

// The region's control played by the real player: the first time the region asks for its
// content bitmap on the draw thread (in the middle of drawing a frame), that thread is held
// there until the test lets it go.
class HeldPreview final : public FakeRegionPreview
{
public:
    std::unique_ptr<IRegionPlayer> CreatePlayer(int frameDelay, int stayTime) override
    {
        auto made = std::make_unique<AnimatorImagePlayer>(frameDelay, stayTime);
        made->Player().SetClock(std::make_shared<NoWaitClock>());
        return made;
    }
    QImage& ContentBitmap() override
    {
        if (std::this_thread::get_id() != mUiThread && !mHeld.exchange(true))
            mRelease.acquire();
        return content;
    }
    bool Holding() const { return mHeld; }
    void Release() { mRelease.release(); }

private:
    const std::thread::id mUiThread = std::this_thread::get_id();
    std::atomic<bool> mHeld = false;
    QSemaphore mRelease;
};

} // namespace

// A picture region that goes while its player's thread is drawing one of its frames waits for
// that frame before its entries go: the thread never draws from a half-destroyed region.
TEST_F(PictureRegionTest, ARegionThatGoesWaitsForTheFrameItsPlayerIsDrawing)
{
    RegisterAnimators();
    // Three pages: the draw thread draws the second and the third itself.
    Write(Project(QStringLiteral("three.rtf")),
          "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Ab\\par Cd\\par Ef}");
    TRegionBaseInfo source(nullptr);
    source.SetWidth(32);
    source.SetHeight(16);
    auto control = std::make_unique<HeldPreview>();
    HeldPreview* preview = control.get();
    preview->content = QImage(QSize(32, 16), QImage::Format_ARGB32);
    auto region = std::make_unique<TPictureRegionInfo>(std::move(control), 64, 128, &source);
    TRtfRegion* entry = region->AddRtfRegion(rtfRtf, QStringLiteral("three.rtf"), false, true);
    ASSERT_NE(entry, nullptr);
    entry->SetModeIndex(1);
    region->SetPreviewing(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->Holding(); }, kEventWaitMs));

    // The held frame is let go only once this thread sleeps in the wait for the player.
    const pid_t uiThread = ::gettid();
    std::thread releaser([&] {
        const QDeadlineTimer deadline(kEventWaitMs);
        while (!testsupport::SleepsInAWait(uiThread) && !deadline.hasExpired())
            std::this_thread::yield();
        preview->Release();
    });
    region.reset();
    releaser.join();
}
