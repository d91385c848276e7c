// A screen's content container built from its programs and regions: members in build order,
// empty regions left out, the background after its program file, every member sound in both
// word orders, the snapshot a worker builds from, and the names stored back on the UI thread.
#include "content/cardfiles/ContentBuilder.h"

#include "content/matrices/MatrixBase.h"
#include "content/matrices/TypeMatrixPickerManager.h"
#include "core/Exception.h"
#include "core/cardfiles/BinaryFilesManager.h"
#include "core/database/EDatabaseError.h"
#include "core/helpers/ModelThread.h"
#include "core/helpers/NowSource.h"
#include "render/richtext/RtfMaker.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/project/TProjectHandler.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "tests/content/CardFileStructure.h"
#include "tests/content/CardFileTestSupport.h"
#include "tests/core/ProjectDatabaseFixture.h"
#include "tests/model/FakeRegionPreview.h"
#include "tests/support/PinnedFont.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

using namespace CardFileStructure;
using CardFileTestSupport::Bytes;

namespace {

// Fixed time that every test sees through the fixture's NowSource scope, so builds repeated within
// a test give the same bytes; the timing region's destination date is set three days after it.
const QDateTime kNow(QDate(2026, 12, 16), QTime(9, 41, 7));

// A region type the card does not know.
class UnknownRegion : public TRegionInfo
{
public:
    UnknownRegion() : TRegionInfo(7, nullptr, 32, 128, nullptr) {}
    // The overrides do nothing: the region only has to exist with its type number so that the
    // snapshot and the build meet a type they have no case for.
    void Redraw() override {}
    void UpdateContent(TEasyOleRichEdit*) override {}
    std::unique_ptr<TRegionInfo> Clone() const override { return nullptr; }
    void SaveTo(int) const override {}
    void LoadFrom(int) override {}
};

// A clock whose rows cannot be written.
class UnsavableClock : public TClockRegionInfo
{
public:
    UnsavableClock() : TClockRegionInfo(nullptr, 32, 128, nullptr) {}
    // Every save throws, so copying this clock into a snapshot fails part way; the tests expect
    // that failure as an Exception whose message names the screen.
    void SaveTo(int) const override { throw EDatabaseError(QStringLiteral("disk full")); }
};

TRegionInfo* AddRegion(TProgramInfo& program, std::unique_ptr<TRegionInfo> region, QRect rect,
                       const QString& name)
{
    // The pointer is taken before the move because the program's region list owns the region
    // afterwards; position, size and name are set once it has joined the program.
    TRegionInfo* raw = region.get();
    program.Regions().Add(std::move(region));
    raw->BaseInfo()->SetX(rect.x());
    raw->BaseInfo()->SetY(rect.y());
    raw->BaseInfo()->SetWidth(rect.width());
    raw->BaseInfo()->SetHeight(rect.height());
    raw->BaseInfo()->SetName(name);
    return raw;
}

template <typename T>
T* AddKind(TProgramInfo& program, int type, QRect rect, const QString& name,
           bool withPreview = false)
{
    // A FakeRegionPreview stands in for the on-screen control only when asked, so tests can tell
    // live regions, which hold one, from snapshot copies, which must not.
    std::unique_ptr<IRegionPreview> preview;
    if (withPreview)
        preview = std::make_unique<FakeRegionPreview>();
    auto* region = dynamic_cast<T*>(
        AddRegion(program, RegionFactory::Create(type, std::move(preview), 32, 128), rect, name));
    // The cast checks that the factory made the class the caller expects for that type; on a
    // mismatch the failure is recorded but null is still returned.
    EXPECT_NE(region, nullptr);
    return region;
}

TProgramInfo* AddProgram(TLedFactory& screen, const QString& name)
{
    // Programs are sized to the 128 x 32 screen from NewScreen and appended, so a program's index
    // in the list is its place in build order and its `p<index>` file names.
    auto program = std::make_unique<TProgramInfo>(nullptr, 32, 128);
    program->SetName(name);
    program->SetSize(128, 32);
    TProgramInfo* raw = program.get();
    screen.Programs().Add(std::move(program));
    return raw;
}

std::unique_ptr<TLedFactory> NewScreen()
{
    auto screen = std::make_unique<TLedFactory>();
    // The name "Hall" is what the failed-copy tests look for in the error message.
    screen->Settings().SetName(QStringLiteral("Hall"));
    screen->Settings().SetWidth(128);
    screen->Settings().SetHeight(32);
    screen->Settings().SetColorMode(0);
    screen->Settings().SetColorGrayed(0);
    return screen;
}

// Two programs with every kind of region: program 0 fixed for 30 s inside its own flash border,
// with a text, the 16 x 2 picture `picture` (as the hand-worked picture file has it), a bordered
// clock, a watch and a timing region; program 1 in turn with an animated background, a
// temperature region, a flash text and an empty-marked clock.
std::unique_ptr<TLedFactory> EveryKindScreen(const QString& picture)
{
    // Test helper: every test that uses it builds a fresh screen, so changes one test makes never
    // carry into another's screen.
    auto screen = NewScreen();
    // The pinned file's font as a project file gives it back: family and size only.
    QFont font(testsupport::PinnedCjkFamily());
    font.setPointSize(7);
    TProgramInfo* first = AddProgram(*screen, QStringLiteral("Morning"));
    // Play mode 1 with an interval of 30 makes the catalogue carry the 30 s, seen as the bytes 1e
    // 00 00 00 (0x1e is 30, least significant byte first).
    first->SetPlayMode(1);
    first->SetHeartInterval(30);
    // An enabled program border is what makes the first program's file longer than the size word
    // at offset 12 records: the border words follow.
    first->FlashBorder()->SetStyle(1);
    first->FlashBorder()->SetStyleIndex(18);
    first->FlashBorder()->SetEnabled(true);
    auto* text = AddKind<TTextRegionInfo>(*first, rtText, QRect(96, 4, 28, 12),
                                          QStringLiteral("Text"), true);
    text->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs14 Hello}"));
    auto* pictures = AddKind<TPictureRegionInfo>(*first, rtPicture, QRect(8, 4, 16, 2),
                                                 QStringLiteral("Picture 1"));
    // Mode, speed and delay of this entry end up in the picture file that the first test compares
    // byte for byte with a fixture.
    TRtfRegion* entry = pictures->AddRtfRegion(rtfPicture, picture, false, false);
    entry->SetModeIndex(4);
    entry->SetSpeed(3);
    entry->SetDelay(2);
    // The preview makes this one of the two live regions whose controls a snapshot must leave
    // behind.
    auto* clock = AddKind<TClockRegionInfo>(*first, rtClock, QRect(24, 4, 64, 16),
                                            QStringLiteral("Clock"), true);
    clock->SetFont(font, 255);
    clock->GetFlashBorder()->SetStyle(1);
    clock->GetFlashBorder()->SetStyleIndex(18);
    clock->GetFlashBorder()->SetEnabled(true);
    AddKind<TWatchRegionInfo>(*first, rtWatch, QRect(64, 0, 32, 24), QStringLiteral("Watch"));
    auto* timing = AddKind<TTimingRegionInfo>(*first, rtTiming, QRect(0, 16, 64, 12),
                                              QStringLiteral("Timing"));
    timing->SetFont(font, 255);
    // Destination three days after the fixed time, so the timing file does not change between
    // runs.
    timing->SetDestDateTime(kNow.addDays(3));

    TProgramInfo* second = AddProgram(*screen, QStringLiteral("Evening"));
    // A dynamic background adds a `s_p1_b.bcf` member directly after this program's `s_p1.pcf`.
    second->SetEnabledDynamicBackground(true);
    auto* temperature = AddKind<TTempretureRegionInfo>(*second, rtTempreture, QRect(0, 0, 64, 16),
                                                       QStringLiteral("Temperature"));
    temperature->SetFont(font, 255);
    auto* flash = AddKind<TFlashTextRegionInfo>(*second, rtFlashText, QRect(0, 16, 64, 16),
                                                QStringLiteral("Flash"));
    flash->SetFont(font, 0x0000FF);
    flash->SetText(QStringLiteral("AB"));
    auto* empty =
        AddKind<TClockRegionInfo>(*second, rtClock, QRect(64, 0, 64, 32), QStringLiteral("Unused"));
    // The empty clock is left out of the members, yet the second program's file still names it as
    // its third region, `p1_r2.acf`.
    empty->SetEmpty(true);
    screen->ColorModeChanged(screen->Settings().ColorMode());
    return screen;
}

QString MessageOf(const std::function<void()>& action)
{
    // Only this project's Exception is caught and turned into its message; an empty string means
    // the action did not throw, and any other exception type passes through.
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// Runs `work` on a thread of its own while this thread's events go on.
void OnWorker(const std::function<void()>& work)
{
    // The finished signal is connected before the start; since it crosses threads it is queued, so
    // the loop quits even if the worker ends before exec begins.
    QThread* thread = QThread::create(work);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // While the worker runs, this thread keeps handling events, which serves whatever the worker
    // posts back to the UI thread, such as freeing a rich-text document.
    loop.exec();
    // wait makes sure the thread has fully stopped before it is deleted; the worker's writes to
    // captured variables are visible once this returns.
    thread->wait();
    delete thread;
}

// What a build may write into the screen's objects: every name they hold.
QStringList NamesHeldBy(const TLedFactory& screen)
{
    // The order is the catalogue, then for each program its pcf and bcf names followed by its
    // regions' names; after names from EveryKindScreen are stored, this gives 13 entries.
    QStringList names{screen.CatalogueName()};
    for (const TProgramInfo* program : screen.Programs()) {
        names << program->PcfFileName() << program->BcfFileName();
        for (const TRegionInfo* region : program->Regions())
            names << region->FileName();
    }
    return names;
}

// Every member in both word orders and both container files through the structural reader;
// the two orders differ only inside words.
void ExpectSoundInBothOrders(RCFBinaryFile& container)
{
    // Both word orders must have been built, with one second member for each first member.
    ASSERT_TRUE(container.BothWordOrders());
    ASSERT_EQ(container.SecondMembers().size(), container.Members().size());
    for (int i = 0; i < container.Members().size(); ++i) {
        SCOPED_TRACE(container.Names()[i].toStdString());
        const QByteArray& member = container.Members()[i];
        // A member's signature is its first three bytes, for example "ACF" for a region file.
        ExpectSound(member, member.left(3).constData());
        ExpectSound(container.SecondMembers()[i], member.left(3).constData());
        EXPECT_TRUE(WordOrderDifferences(member, container.SecondMembers()[i], 10).isEmpty());
    }
    // The container is made once with true and once with false; the tests call the results rcf and
    // rcx, and both must read back with the "RCF" signature.
    const QByteArray rcf = container.MakeContainer(true);
    const QByteArray rcx = container.MakeContainer(false);
    ExpectSound(rcf, "RCF");
    ExpectSound(rcx, "RCF");
    // The directory starts after a 12-byte head and one 20-byte entry per member; for the 11
    // members of EveryKindScreen that is 12 + 20 * 11 = 232, which the word at offset 12 must
    // hold.
    const int directory = 12 + 20 * int(container.Members().size());
    EXPECT_EQ(U32(rcf, 12), directory);
    EXPECT_TRUE(WordOrderDifferences(rcf, rcx, directory).isEmpty());
}

class ContentBuilderTest : public ProjectDatabaseTest
{
protected:
    static void SetUpTestSuite()
    {
        // Matrix kinds and dynamic effects are registered once for the whole suite, before any
        // builder in it runs.
        RegisterMatrixKinds();
        RegisterDynamicEffects();
    }

    std::unique_ptr<RCFBinaryFile> Build(const TLedFactory& screen, WordOrders orders)
    {
        // The fixture's picker is handed to every builder this helper makes.
        ContentBuilder builder(picker);
        // A fixed background seed makes the animated background's bytes repeat, so two builds of
        // equal screens can be compared member for member.
        builder.SetBackgroundSeed(7);
        return builder.Build(screen, orders);
    }

    // The hand-worked picture, copied once into the test's folder.
    QString Picture()
    {
        // Copied only when absent, so repeated calls in one test return the same path; a failed
        // copy is recorded, but the path is still returned.
        const QString target = mFolder.File(QStringLiteral("picture.bmp"));
        if (!QFile::exists(target)) {
            EXPECT_TRUE(QFile::copy(
                QStringLiteral(DORVESSA_FIXTURES_DIR "/content/picture_16x2.bmp"), target));
        }
        return target;
    }

    // Declared before the picker, so the fixed time is in force for everything the fixture
    // constructs afterwards and for the whole test.
    NowSource::FixedScope now{kNow};
    TypeMatrixPickerManager picker;
};

} // namespace

TEST_F(ContentBuilderTest, EveryKindInBuildOrderSoundInBothWordOrders)
{
    ASSERT_FALSE(testsupport::PinnedCjkFamily().isEmpty());
    const auto screen = EveryKindScreen(Picture());
    // Built from a snapshot, the way a worker would build, and not from the live screen.
    const auto snapshot = ContentBuilder::TakeSnapshot(*screen, {});
    const auto container = Build(*snapshot, {true, false});

    // The order is the catalogue, then each program's pcf, its bcf if it has a background, and its
    // non-empty regions; the empty `p1_r2.acf` is missing, which leaves 11 members.
    const QStringList names = {
        QStringLiteral("ALL.ccf"),   QStringLiteral("s_p0.pcf"),  QStringLiteral("p0_r0.acf"),
        QStringLiteral("p0_r1.acf"), QStringLiteral("p0_r2.acf"), QStringLiteral("p0_r3.acf"),
        QStringLiteral("p0_r4.acf"), QStringLiteral("s_p1.pcf"),  QStringLiteral("s_p1_b.bcf"),
        QStringLiteral("p1_r0.acf"), QStringLiteral("p1_r1.acf")};
    EXPECT_EQ(container->Names(), names);
    const int n = int(names.size());
    const QByteArray signatures[] = {"CCF", "PCF", "ACF", "ACF", "ACF", "ACF",
                                     "ACF", "PCF", "BCF", "ACF", "ACF"};
    // The content file kind of each region: text, picture, clock, watch, timing; temperature,
    // flash text.
    const std::map<int, int> kinds = {{2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {9, 8}, {10, 7}};
    ASSERT_EQ(container->Members().size(), n);
    ASSERT_EQ(container->SecondMembers().size(), n);
    qint64 total = 0;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QByteArray& member = container->Members()[i];
        EXPECT_EQ(member.left(3), signatures[i]);
        ExpectSound(member, signatures[i].constData());
        ExpectSound(container->SecondMembers()[i], signatures[i].constData());
        EXPECT_EQ(member.size(), container->SecondMembers()[i].size());
        EXPECT_TRUE(WordOrderDifferences(member, container->SecondMembers()[i], 10).isEmpty());
        if (kinds.count(i)) {
            EXPECT_EQ(U16(member, 10), kinds.at(i));
        }
        total += member.size();
    }
    // The content size equals the sum of the first-order members' sizes.
    EXPECT_EQ(container->GetContentSize(), total);
    // The catalogue: two programs, the first fixed for 30 s.
    const QByteArray& catalogue = container->Members()[0];
    // The catalogue's word at offset 10 counts the programs.
    EXPECT_EQ(U16(catalogue, 10), 2);
    EXPECT_EQ(catalogue.mid(12, 4).toHex(' '), QByteArray("1e 00 00 00"));
    // The first program's file carries its border words; the second names its empty region.
    const QByteArray& bordered = container->Members()[1];
    // A program file's word at 10 counts all its regions, empty ones included: 5 here and 3 in the
    // second program.
    EXPECT_EQ(U16(bordered, 10), 5);
    EXPECT_LT(U32(bordered, 12), bordered.size());
    const QByteArray& program = container->Members()[7];
    EXPECT_EQ(U16(program, 10), 3);
    // Without a border the word at 12 equals the file's size; the first program's, with its
    // border, is smaller.
    EXPECT_EQ(U32(program, 12), program.size());
    // Region names are 16-byte slots from offset 20 on, padded with zero bytes, so the third
    // region, index 2, sits at 20 + 2 * 16 = 52.
    EXPECT_EQ(program.mid(20 + 32, 16), QByteArray("p1_r2.acf").leftJustified(16, '\0'));
    // The picture is the hand-worked file, words least significant byte first.
    EXPECT_EQ(container->SecondMembers()[3].toHex(' '),
              ReadHexFixture(QStringLiteral("acf_picture_16x2_single.hex")).toHex(' '));
    // The bordered clock carries its border words.
    const QByteArray& clock = container->Members()[4];
    EXPECT_LT(U32(clock, 24), clock.size());

    ExpectSoundInBothOrders(*container);
}

TEST_F(ContentBuilderTest, EmptyRegionsAndBackgroundsPlaceTheirMembers)
{
    // One single-program screen per case, with two text regions: either region is marked empty,
    // with or without a dynamic background.
    struct Case
    {
        const char* name;
        bool firstEmpty;
        bool background;
        QStringList members;
    };
    const Case cases[] = {
        {"second region empty",
         false,
         false,
         {QStringLiteral("ALL.ccf"), QStringLiteral("s_p0.pcf"), QStringLiteral("p0_r0.acf")}},
        {"first region empty",
         true,
         false,
         {QStringLiteral("ALL.ccf"), QStringLiteral("s_p0.pcf"), QStringLiteral("p0_r1.acf")}},
        {"background",
         true,
         true,
         {QStringLiteral("ALL.ccf"), QStringLiteral("s_p0.pcf"), QStringLiteral("s_p0_b.bcf"),
          QStringLiteral("p0_r1.acf")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = NewScreen();
        TProgramInfo* program = AddProgram(*screen, QStringLiteral("P"));
        program->SetEnabledDynamicBackground(c.background);
        auto* first =
            AddKind<TTextRegionInfo>(*program, rtText, QRect(0, 0, 32, 16), QStringLiteral("T0"));
        auto* second =
            AddKind<TTextRegionInfo>(*program, rtText, QRect(32, 0, 32, 16), QStringLiteral("T1"));
        first->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs14 One}"));
        second->SetRtf(
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs14 Two}"));
        (c.firstEmpty ? first : second)->SetEmpty(true);

        const auto container = Build(*ContentBuilder::TakeSnapshot(*screen, {}), {true, false});
        EXPECT_EQ(container->Names(), c.members);
        // The program file still names both regions.
        const QByteArray& programFile = container->Members()[1];
        // The program file still counts both regions and lists both names, at 20 and 20 + 16 = 36,
        // even though only one region file is built.
        EXPECT_EQ(U16(programFile, 10), 2);
        EXPECT_EQ(programFile.mid(20, 16), QByteArray("p0_r0.acf").leftJustified(16, '\0'));
        EXPECT_EQ(programFile.mid(36, 16), QByteArray("p0_r1.acf").leftJustified(16, '\0'));
        // Whichever region is left, the last member is a text region's file.
        EXPECT_EQ(U16(container->Members().last(), 10), 1); // the text's kind
        ExpectSoundInBothOrders(*container);
    }
}

TEST_F(ContentBuilderTest, BuildLeavesTheScreenAloneAndNamesAreAppliedAfterwards)
{
    const auto screen = EveryKindScreen(Picture());
    const QStringList before = NamesHeldBy(*screen);
    // Built from the live screen on the UI thread, which is allowed; the build must still store no
    // name in it.
    const auto fromScreen = Build(*screen, {true, false});
    EXPECT_EQ(NamesHeldBy(*screen), before);
    // A fresh screen holds no names, so every entry must still be empty after the build.
    for (const QString& name : before)
        EXPECT_TRUE(name.isEmpty()) << name.toStdString();

    // The snapshot builds the same bytes as the screen itself.
    const auto snapshot = ContentBuilder::TakeSnapshot(*screen, {});
    const auto fromSnapshot = Build(*snapshot, {true, false});
    EXPECT_EQ(fromSnapshot->Names(), fromScreen->Names());
    EXPECT_EQ(fromSnapshot->Members(), fromScreen->Members());
    EXPECT_EQ(fromSnapshot->SecondMembers(), fromScreen->SecondMembers());
    ExpectSoundInBothOrders(*fromSnapshot);

    // Names are kept in the build's result and stored only on request; the snapshot is the one
    // that was built, while the screen receives the names.
    ContentBuilder::ApplyFileNames(*screen, fromSnapshot->FileNames());
    // Names are stored even where no member was built: `s_p0_b.bcf` for the first program, which
    // has no background, and `p1_r2.acf` for the empty clock.
    EXPECT_EQ(NamesHeldBy(*screen),
              QStringList({QStringLiteral("ALL.ccf"), QStringLiteral("s_p0.pcf"),
                           QStringLiteral("s_p0_b.bcf"), QStringLiteral("p0_r0.acf"),
                           QStringLiteral("p0_r1.acf"), QStringLiteral("p0_r2.acf"),
                           QStringLiteral("p0_r3.acf"), QStringLiteral("p0_r4.acf"),
                           QStringLiteral("s_p1.pcf"), QStringLiteral("s_p1_b.bcf"),
                           QStringLiteral("p1_r0.acf"), QStringLiteral("p1_r1.acf"),
                           QStringLiteral("p1_r2.acf")}));
    // The snapshot was not named either.
    for (const QString& name : NamesHeldBy(*snapshot))
        EXPECT_TRUE(name.isEmpty()) << name.toStdString();
}

TEST_F(ContentBuilderTest, SnapshotCopiesTheScreenWithoutControlsOrHandlers)
{
    const auto screen = EveryKindScreen(Picture());
    int changes = 0;
    screen->SetOnModified([&changes](const void*) { ++changes; });
    // A non-default colour mode on one region shows that the copy carries region settings over,
    // not defaults.
    screen->Programs().GetItem(1)->Regions().GetItem(1)->SetColorMode(2);
    // The live text region holds a preview control, so a null preview in the copy shows that the
    // control was left behind.
    ASSERT_NE(screen->Programs().GetItem(0)->Regions().GetItem(0)->Preview(), nullptr);

    const auto snapshot = ContentBuilder::TakeSnapshot(*screen, {});
    // The screen's modification handler is not copied, so changes to the snapshot reach nobody.
    EXPECT_FALSE(snapshot->OnModified());
    EXPECT_EQ(snapshot->Settings().Name(), QStringLiteral("Hall"));
    EXPECT_EQ(snapshot->Settings().GetBounds(), QRect(0, 0, 128, 32));
    ASSERT_EQ(snapshot->Programs().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TProgramInfo* program = screen->Programs().GetItem(i);
        const TProgramInfo* copy = snapshot->Programs().GetItem(i);
        SCOPED_TRACE(program->Name().toStdString());
        EXPECT_EQ(copy->Name(), program->Name());
        EXPECT_EQ(copy->PlayMode(), program->PlayMode());
        EXPECT_EQ(copy->EnabledDynamicBackground(), program->EnabledDynamicBackground());
        ASSERT_EQ(copy->Regions().Count(), program->Regions().Count());
        for (int j = 0; j < program->Regions().Count(); ++j) {
            const TRegionInfo* region = program->Regions().GetItem(j);
            const TRegionInfo* regionCopy = copy->Regions().GetItem(j);
            EXPECT_EQ(regionCopy->RegionType(), region->RegionType());
            EXPECT_EQ(regionCopy->GetRect(), region->GetRect());
            EXPECT_EQ(regionCopy->Empty(), region->Empty());
            EXPECT_EQ(regionCopy->ColorMode(), region->ColorMode());
            EXPECT_EQ(regionCopy->GetFlashBorder()->Enabled(), region->GetFlashBorder()->Enabled());
            EXPECT_EQ(regionCopy->Preview(), nullptr);
            EXPECT_FALSE(regionCopy->OnModified());
        }
    }
    // Copying changed nothing the project would save.
    EXPECT_EQ(changes, 0);
}

TEST_F(ContentBuilderTest, WorkerBuildsFromTheSnapshotAndTheUiThreadAppliesTheNames)
{
    const auto screen = EveryKindScreen(Picture());
    screen->SetOnModified([](const void*) {});
    // Baseline of the thread-violation counter; each misuse below must raise it by exactly one.
    const int violations = ModelThread::Violations();

    ScreenSnapshot snapshot = ContentBuilder::TakeSnapshot(*screen, {});
    // The text region's rich-text document is the UI thread's: it must go there.
    auto* text =
        dynamic_cast<TTextRegionInfo*>(snapshot->Programs().GetItem(0)->Regions().GetItem(0));
    ASSERT_NE(text, nullptr);
    QThread* freedOn = nullptr;
    // Connected without a context object, the lambda runs on whichever thread destroys the
    // document, so freedOn records the thread that freed it.
    QObject::connect(&text->Maker().Document(), &QObject::destroyed,
                     [&freedOn] { freedOn = QThread::currentThread(); });
    std::unique_ptr<RCFBinaryFile> container;
    QString error;
    OnWorker([&] {
        try {
            container = Build(*snapshot, {true, false});
        } catch (const Exception& e) {
            error = e.Message();
        }
        // The snapshot is released on the worker, yet the document must still be destroyed on the
        // application thread, which keeps handling events inside OnWorker.
        snapshot.reset(); // the worker lets go of what it owns
    });
    EXPECT_EQ(freedOn, QCoreApplication::instance()->thread());
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_NE(container, nullptr);
    // Eleven members, as in the first test: the empty clock is left out.
    EXPECT_EQ(container->Names().size(), 11);
    ExpectSoundInBothOrders(*container);
    // Storing the names on the UI thread after the worker is done is the allowed order; the
    // counter must not move.
    ContentBuilder::ApplyFileNames(*screen, container->FileNames());
    EXPECT_EQ(screen->Programs().GetItem(1)->Regions().GetItem(1)->FileName(),
              QStringLiteral("p1_r1.acf"));
    EXPECT_EQ(ModelThread::Violations(), violations);

    // Storing the names from the worker, or building from the user's screen there, is a thread
    // violation.
    OnWorker([&] { ContentBuilder::ApplyFileNames(*screen, container->FileNames()); });
    EXPECT_EQ(ModelThread::Violations(), violations + 1);
    OnWorker([&] {
        try {
            // Building the user's screen rather than a snapshot on a worker counts a second
            // violation; the build itself must not throw.
            Build(*screen, {false, false});
        } catch (const Exception& e) {
            ADD_FAILURE() << e.what();
        }
    });
    EXPECT_EQ(ModelThread::Violations(), violations + 2);
}

TEST_F(ContentBuilderTest, NamesOfAnotherScreenAreRefusedAndNothingIsStored)
{
    const auto screen = EveryKindScreen(Picture());
    const auto container = Build(*screen, {true, false});
    ExpectSoundInBothOrders(*container);
    // The names come from the unchanged screen; each case below changes a fresh copy of that
    // screen so that the names no longer fit it.
    const ContentFileNames names = container->FileNames();

    struct Case
    {
        const char* name;
        std::function<void(TLedFactory&)> change;
    };
    const Case cases[] = {
        {"program removed", [](TLedFactory& s) { s.Programs().Delete(1); }},
        {"program added", [](TLedFactory& s) { AddProgram(s, QStringLiteral("New")); }},
        {"region added",
         [](TLedFactory& s) {
             AddKind<TWatchRegionInfo>(*s.Programs().GetItem(0), rtWatch, QRect(0, 0, 8, 8),
                                       QStringLiteral("W"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto changed = EveryKindScreen(Picture());
        c.change(*changed);
        // The names are checked against the screen's shape as a whole: a missing or extra program
        // or region is refused before any name is stored, so every name stays empty.
        EXPECT_THROW(ContentBuilder::ApplyFileNames(*changed, names), Exception);
        for (const QString& name : NamesHeldBy(*changed))
            EXPECT_TRUE(name.isEmpty()) << name.toStdString();
    }
}

TEST_F(ContentBuilderTest, RegionTypeTheCardLacksOrAnUncopiableScreenEndsTheBuild)
{
    auto screen = NewScreen();
    TProgramInfo* program = AddProgram(*screen, QStringLiteral("P"));
    AddKind<TWatchRegionInfo>(*program, rtWatch, QRect(0, 0, 32, 32), QStringLiteral("W"));
    AddRegion(*program, std::make_unique<UnknownRegion>(), QRect(32, 0, 32, 32),
              QStringLiteral("X"));
    // The unknown region type stops the snapshot and the build alike, with the same message.
    EXPECT_EQ(MessageOf([&] { ContentBuilder::TakeSnapshot(*screen, {}); }),
              QStringLiteral("不支持的区域类型。"));
    EXPECT_EQ(MessageOf([&] {
                  Build(*screen, {true, false});
              }),
              QStringLiteral("不支持的区域类型。"));

    // A region whose rows cannot be copied: a clear error, not a screen with a region less.
    auto unsavable = NewScreen();
    AddRegion(*AddProgram(*unsavable, QStringLiteral("P")), std::make_unique<UnsavableClock>(),
              QRect(0, 0, 32, 16), QStringLiteral("C"));
    const QString message = MessageOf([&] { ContentBuilder::TakeSnapshot(*unsavable, {}); });
    // The failed copy must name the screen it was copying, "Hall" from NewScreen.
    EXPECT_TRUE(message.contains(QStringLiteral("Hall"))) << message.toStdString();
}

// Snapshots one after another share one scratch database, each leaving it empty: a copy holds
// its own screen's rows alone, also after a copy that failed half way.
TEST_F(ContentBuilderTest, SnapshotsInARowEachCopyTheirOwnScreen)
{
    const auto every = EveryKindScreen(Picture());
    auto small = NewScreen();
    AddKind<TWatchRegionInfo>(*AddProgram(*small, QStringLiteral("P")), rtWatch,
                              QRect(0, 0, 32, 32), QStringLiteral("W"));
    auto unsavable = NewScreen();
    AddRegion(*AddProgram(*unsavable, QStringLiteral("P")), std::make_unique<UnsavableClock>(),
              QRect(0, 0, 32, 16), QStringLiteral("C"));
    // Expected bytes come from the live screens, built before any snapshot has used the shared
    // scratch database.
    const QList<QByteArray> everyFiles = Build(*every, {false, false})->Members();
    const QList<QByteArray> smallFiles = Build(*small, {false, false})->Members();
    const struct
    {
        const TLedFactory* screen;
        // A null files pointer marks the step whose copy is expected to throw.
        const QList<QByteArray>* files; // null: the copy fails
    } steps[] = {{every.get(), &everyFiles}, {small.get(), &smallFiles},
                 {unsavable.get(), nullptr}, {every.get(), &everyFiles},
                 {every.get(), &everyFiles}, {small.get(), &smallFiles}};
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(step++);
        if (!s.files) {
            EXPECT_THROW(ContentBuilder::TakeSnapshot(*s.screen, {}), Exception);
            continue;
        }
        const ScreenSnapshot copy = ContentBuilder::TakeSnapshot(*s.screen, {});
        EXPECT_EQ(copy->Programs().Count(), s.screen->Programs().Count());
        // A copy built from rows mixed with another screen's would give different members from the
        // live build.
        EXPECT_EQ(Build(*copy, {false, false})->Members(), *s.files);
    }
}

TEST_F(ContentBuilderTest, MissingPictureFileIsReportedAndItsRegionStillSent)
{
    auto screen = NewScreen();
    TProgramInfo* program = AddProgram(*screen, QStringLiteral("P"));
    auto* pictures = AddKind<TPictureRegionInfo>(*program, rtPicture, QRect(8, 4, 16, 2),
                                                 QStringLiteral("Picture 1"));
    const QString gone = mFolder.File(QStringLiteral("gone.bmp"));
    // Two entries: the real picture, then a path that does not exist.
    pictures->AddRtfRegion(rtfPicture, Picture(), false, false);
    pictures->AddRtfRegion(rtfPicture, gone, false, false);

    // A builder of its own rather than the Build helper, so that its missing-file list can be read
    // afterwards.
    ContentBuilder builder(picker);
    const auto container = builder.Build(*ContentBuilder::TakeSnapshot(*screen, {}), {true, false});
    // The missing path is reported, yet the build goes on and the region is still sent.
    EXPECT_EQ(builder.MissingFiles(), QStringList{gone});
    ASSERT_EQ(container->Names().last(), QStringLiteral("p0_r0.acf"));
    // The page count at offset 32 counts only the entry whose file was found.
    EXPECT_EQ(U16(container->Members().last(), 32), 1); // the one page that was found
    ExpectSoundInBothOrders(*container);

    // The next build starts a new list.
    QFile::copy(Picture(), gone);
    builder.Build(*ContentBuilder::TakeSnapshot(*screen, {}), {false, false});
    EXPECT_TRUE(builder.MissingFiles().isEmpty());
}

TEST_F(ContentBuilderTest, BorderRecordsCarryTheBorderSpeedWhetherEnabledOrNot)
{
    const auto screen = EveryKindScreen(Picture());
    for (TProgramInfo* program : screen->Programs()) {
        // Speed 9 is set on every border, enabled or not, and must appear in each program and
        // region record.
        program->FlashBorder()->SetSpeed(9);
        for (TRegionInfo* region : program->Regions())
            region->GetFlashBorder()->SetSpeed(9);
    }
    const auto container = Build(*ContentBuilder::TakeSnapshot(*screen, {}), {false, false});
    ASSERT_EQ(container->Names().size(), 11);
    // The catalogue, at index 0, is skipped, and so are background files.
    for (int i = 1; i < container->Names().size(); ++i) {
        const QString& name = container->Names()[i];
        SCOPED_TRACE(name.toStdString());
        const QByteArray& member = container->Members()[i];
        if (name.endsWith(QLatin1String(".bcf")))
            continue;
        // The program file's record at 18; a region file's at 30, the flash text's (kind 7)
        // at 26; the speed is byte 6 of the record.
        int record = 24;
        if (name.endsWith(QLatin1String(".pcf")))
            record = 12;
        else if (U16(member, 10) == 7)
            record = 20;
        EXPECT_EQ(quint8(member[record + 6]), 9);
    }
    // The second program's border is off, and so are the text's and the flash text's.
    EXPECT_EQ(quint8(container->Members()[7][18]), 9);
    EXPECT_EQ(quint8(container->Members()[7][19]), 0);
    EXPECT_EQ(U16(container->Members()[10], 10), 7);
    EXPECT_EQ(quint8(container->Members()[10][27]), 0);
}

TEST_F(ContentBuilderTest, SnapshotBuildsThePictureRegionWithItsCurrentEntry)
{
    // An animated picture's pages carry the region's speed, which is its current entry's.
    const QString gif = mFolder.File(QStringLiteral("frames.gif"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(DORVESSA_FIXTURES_DIR "/content/twelve_frames_8x4.gif"), gif));
    auto screen = NewScreen();
    TProgramInfo* program = AddProgram(*screen, QStringLiteral("P"));
    auto* pictures = AddKind<TPictureRegionInfo>(*program, rtPicture, QRect(0, 0, 8, 4),
                                                 QStringLiteral("Pictures"));
    // Two entries with the same animation but different speeds; index 0 is made current, so the
    // region's speed is 10, not 3.
    pictures->AddRtfRegion(rtfGif, gif, false, false)->SetSpeed(10);
    pictures->AddRtfRegion(rtfGif, gif, false, false)->SetSpeed(3);
    pictures->SetCurrentIndex(0, false);
    ASSERT_EQ(pictures->DisplayInfo()->GetSpeed(), 10);

    const auto live = Build(*screen, {false, false});
    const auto copied = Build(*ContentBuilder::TakeSnapshot(*screen, {}), {false, false});
    ASSERT_EQ(copied->Names().last(), QStringLiteral("p0_r0.acf"));
    const QByteArray& file = copied->Members().last();
    // The word at 20 gives where the page table starts in the region file.
    const int table = int(U32(file, 20));
    // Twelve frames from each of the two entries make 24 pages.
    EXPECT_EQ(U16(file, 32), 24); // twelve frames of each entry
    // The page record carries 10, the current entry's speed, at byte 7.
    EXPECT_EQ(quint8(file[table + 7]), 10);
    // The snapshot's file must match the live build byte for byte.
    EXPECT_EQ(copied->Members(), live->Members());
}

TEST_F(ContentBuilderTest, SnapshotKeepsTheRegionRectangleTheScreenShows)
{
    // The region is placed over the whole program, and the program's border is enabled later.
    auto screen = NewScreen();
    TProgramInfo* program = AddProgram(*screen, QStringLiteral("P"));
    auto* clock =
        AddKind<TClockRegionInfo>(*program, rtClock, QRect(0, 0, 128, 32), QStringLiteral("Clock"));
    program->FlashBorder()->SetStyle(1);
    program->FlashBorder()->SetStyleIndex(18);
    program->FlashBorder()->SetEnabled(true);
    // The regions' limits become the area inside the border; the region stays where it is.
    program->SetSize(128, 32);
    ASSERT_GT(program->FlashBorder()->GetWidth(), 0);
    ASSERT_EQ(clock->Bounds().Left, program->FlashBorder()->GetWidth());
    ASSERT_EQ(clock->GetRect(), QRect(0, 0, 128, 32));

    const auto snapshot = ContentBuilder::TakeSnapshot(*screen, {});
    EXPECT_EQ(snapshot->Programs().GetItem(0)->Regions().GetItem(0)->GetRect(), clock->GetRect());
    const auto live = Build(*screen, {false, false});
    const auto copied = Build(*snapshot, {false, false});
    const QByteArray& file = copied->Members().last();
    // Position and size are 16-bit words, least significant byte first: x 0, y 0, width 0x80 =
    // 128, height 0x20 = 32, so the file keeps the rectangle the screen shows, not the area inside
    // the border.
    EXPECT_EQ(file.mid(12, 8).toHex(' '), QByteArray("00 00 00 00 80 00 20 00"));
    EXPECT_EQ(copied->Members(), live->Members());
}

TEST_F(ContentBuilderTest, BorderedProgramReopensWithTheRectangleAndTheCardFilesItWasSentWith)
{
    // Regions placed at the program's full size or across its edge, the program's border
    // enabled afterwards and the program's size set again (as the canvas does on every show
    // and zoom), then saved to a project file and opened again.
    struct Case
    {
        const char* what;
        QRect rect;
    };
    // Each rectangle touches the border differently, from covering the whole program to lying
    // fully inside the border.
    const Case cases[] = {
        {"the whole program", QRect(0, 0, 128, 32)},
        {"over the left border", QRect(0, 10, 40, 12)},
        {"over the bottom right corner", QRect(100, 20, 28, 12)},
        {"inside the border", QRect(10, 8, 40, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A one-screen list, because the project handler saves and opens lists of screens.
        TLedFactoryList screens;
        screens.Add(NewScreen());
        TLedFactory& screen = *screens.GetItem(0);
        TProgramInfo* program = AddProgram(screen, QStringLiteral("P"));
        auto* clock = AddKind<TClockRegionInfo>(*program, rtClock, c.rect, QStringLiteral("Clock"));
        program->FlashBorder()->SetStyle(1);
        program->FlashBorder()->SetStyleIndex(18);
        program->FlashBorder()->SetEnabled(true);
        program->SetSize(128, 32);
        ASSERT_EQ(clock->GetRect(), c.rect);
        // The bytes sent before saving are the reference the reopened screen must reproduce.
        const auto sent = Build(screen, {false, false});

        const QString file = mFolder.File(QStringLiteral("bordered.pvz"));
        GetProjectHandler().SaveProject(screens, file);
        TLedFactoryList opened;
        GetProjectHandler().OpenProject(opened, file, {});
        ASSERT_EQ(opened.Count(), 1);
        TProgramInfo* reopened = opened.GetItem(0)->Programs().GetItem(0);
        // Set again on the reopened program, as the canvas would, before its region is compared.
        reopened->SetSize(128, 32);
        ASSERT_EQ(reopened->Regions().Count(), 1);
        const TRegionInfo* region = reopened->Regions().GetItem(0);
        EXPECT_EQ(region->GetRect(), c.rect);
        // Rectangle and bounds must both survive the save and the reopening, and the files built
        // from them must match what was sent.
        EXPECT_EQ(region->Bounds(), clock->Bounds());
        const auto built = Build(*opened.GetItem(0), {false, false});
        EXPECT_EQ(built->Names(), sent->Names());
        EXPECT_EQ(built->Members(), sent->Members());
    }
}

// Builds on a worker while the UI thread goes on with other screens: it changes their colour
// settings, redraws their pictures, snapshots them and builds them itself. Every build gives the
// bytes of the same build made alone: no filter, matrix or word order is shared between them, and
// neither thread waits for the other (the worker's text pages come from the UI thread meanwhile).
TEST_F(ContentBuilderTest, BuildsBesideColourChangesRedrawsAndOtherBuildsGiveTheQuietBytes)
{
    const auto shown = EveryKindScreen(Picture());
    // Colour mode 1 on the shown screen, the one the worker builds from.
    shown->Settings().SetColorMode(1); // dual colour: quantised, yellow through its proxy
    const ScreenSnapshot snapshot = ContentBuilder::TakeSnapshot(*shown, {});
    // Each call makes a new builder without the fixture's picker and with seed 7, so these results
    // are the bytes a build gives on its own.
    const auto quiet = [](const TLedFactory& screen, WordOrders orders) {
        ContentBuilder builder;
        builder.SetBackgroundSeed(7);
        return builder.Build(screen, orders)->Members();
    };
    // The worker's reference, built once with the same orders the worker uses.
    const QList<QByteArray> expected = quiet(*snapshot, {false, true});

    // The other screen, with a picture drawn on its control and a text.
    auto other = NewScreen();
    TProgramInfo* program = AddProgram(*other, QStringLiteral("Other"));
    auto* pictures = AddKind<TPictureRegionInfo>(*program, rtPicture, QRect(0, 0, 16, 2),
                                                 QStringLiteral("Pictures"), true);
    pictures->AddRtfRegion(rtfPicture, Picture(), false, false);
    auto* text = AddKind<TTextRegionInfo>(*program, rtText, QRect(16, 0, 64, 16),
                                          QStringLiteral("Words"), true);
    text->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue0;}"
                                "\\cf1\\fs14 Hello}"));
    struct Setting
    {
        int colorMode;
        int grey;
        int threshold;
    };
    // Four colour settings for the other screen, cycled by the UI thread while the worker runs.
    const Setting settings[] = {{2, 0, 90}, {0, 0, 5}, {1, 0, 200}, {2, 2, 32}};
    const auto apply = [&](const Setting& s) {
        other->Settings().SetColorMode(quint8(s.colorMode));
        other->Settings().SetColorGrayed(quint8(s.grey));
        other->Settings().SetThreshold(s.threshold);
    };
    QList<QList<QByteArray>> otherExpected;
    // Each setting's own bytes are built alone before the worker starts, giving a reference per
    // setting.
    for (const Setting& s : settings) {
        apply(s);
        otherExpected.append(quiet(*ContentBuilder::TakeSnapshot(*other, {}), {false, false}));
    }
    // The first two settings must give different bytes; otherwise a setting leaking between builds
    // could go unnoticed.
    ASSERT_NE(otherExpected[0], otherExpected[1]); // the settings change the bytes

    constexpr int kRounds = 12;
    std::atomic<int> built{0};
    std::atomic<int> differing{0};
    QString error;
    QThread* worker = QThread::create([&] {
        try {
            for (int i = 0; i < kRounds; ++i) {
                ContentBuilder builder;
                builder.SetBackgroundSeed(7);
                // Each round uses a new builder from the same snapshot; any round whose members
                // differ from the quiet bytes is counted.
                if (builder.Build(*snapshot, {false, true})->Members() != expected)
                    ++differing;
                ++built;
            }
        } catch (const Exception& e) {
            // Written on the worker and read only after wait, which orders the two threads.
            error = e.Message();
        }
    });
    worker->start();
    int round = 0;
    int otherDiffering = 0;
    QImage canvas(16, 2, QImage::Format_ARGB32);
    while (!worker->isFinished()) {
        // k cycles 0, 1, 2, 3, 0, ... over the settings, so each round's reference is
        // otherExpected[k].
        const int k = round++ % int(std::size(settings));
        apply(settings[k]);
        // Drawing, redrawing and refreshing the text use the other screen's live controls while
        // the worker builds.
        pictures->DrawTo(canvas);
        pictures->Redraw();
        text->UpdateContent(nullptr);
        const ScreenSnapshot copy = ContentBuilder::TakeSnapshot(*other, {});
        if (quiet(*copy, {false, false}) != otherExpected[k])
            ++otherDiffering;
        // Between rounds the UI thread handles events, which serves the worker's text-page
        // requests.
        QCoreApplication::processEvents(); // the worker's rich-text requests
    }
    worker->wait();
    delete worker;
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(built.load(), kRounds);
    EXPECT_EQ(differing.load(), 0);
    // At least one UI round must have run alongside the worker, or the test would show nothing
    // about builds running side by side.
    EXPECT_GT(round, 0);
    EXPECT_EQ(otherDiffering, 0);
}
