/*
 * Tests ProjectDocument: the modified flag and its single ModifiedChanged signal, selection and
 * its release, replacing and clearing screens, file names, and adding, pasting, moving, renaming
 * and deleting screens, programs and regions under a card model's limits. The free helpers in the
 * first unnamed namespace build screens, programs and regions straight onto their lists, while the
 * ProjectDocumentEdits fixture goes through the document's own Add calls, which name objects and
 * apply limits. QSignalSpy and connected lambdas record what the document emits, so each test
 * checks both the model's state and the order and arguments of the signals.
 */
#include "model/project/ProjectDocument.h"

#include "core/cardmodels/CardModelFile.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TGprsParameterInfo.h"
#include "model/project/RegionFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/TRegionInfo.h"

#include "model/regions/TRegionBaseInfo.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a named screen outside any document and moves it into the given list; the returned
// pointer stays owned by the list.
TLedFactory* AddScreen(TLedFactoryList& screens, const QString& name)
{
    auto screen = std::make_unique<TLedFactory>();
    screen->Settings().SetName(name);
    TLedFactory* raw = screen.get();
    screens.Add(std::move(screen));
    return raw;
}

// Sets the program's screen before handing it to the screen's list, and adds it directly rather
// than through the document's AddProgram.
TProgramInfo* AddProgram(TLedFactory& screen)
{
    auto program = std::make_unique<TProgramInfo>(nullptr, 32, 128);
    program->SetScreen(&screen);
    TProgramInfo* raw = program.get();
    screen.Programs().Add(std::move(program));
    return raw;
}

TRegionInfo* AddRegion(TProgramInfo& program)
{
    // A text region from the factory with no preview control, added straight to the program's
    // list.
    std::unique_ptr<TRegionInfo> region = RegionFactory::Create(rtText, nullptr, 32, 128);
    TRegionInfo* raw = region.get();
    program.Regions().Add(std::move(region));
    return raw;
}

} // namespace

// Each case starts from an unmodified document with a cleared spy and must raise exactly one
// ModifiedChanged(true).
TEST(ProjectDocument, ChangesInsideTheScreensMarkTheProjectModified)
{
    ProjectDocument document;
    TLedFactory* screen = document.AddScreen(std::make_unique<TLedFactory>());
    TProgramInfo* program = AddProgram(*screen);
    // Cleared before the spy connects, so the changes made while setting up are not counted.
    document.SetModified(false);
    QSignalSpy modified(&document, &ProjectDocument::ModifiedChanged);

    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    // The cases run in order and build on each other: "region moved" needs the region added two
    // cases earlier at index 0, and "screen deleted" removes index 1, the screen that "screen
    // added" made.
    const Case cases[] = {
        {"screen setting", [&] { screen->Settings().SetName(QStringLiteral("renamed")); }},
        {"program added", [&] { AddProgram(*screen); }},
        {"region added", [&] { AddRegion(*program); }},
        {"region moved", [&] { program->Regions()[0]->BaseInfo()->SetX(5); }},
        {"screen renamed", [&] { document.RenameScreen(*screen, QStringLiteral("hall")); }},
        {"program renamed", [&] { document.RenameProgram(*program, QStringLiteral("morning")); }},
        {"region renamed",
         [&] { document.RenameRegion(*program->Regions()[0], QStringLiteral("welcome")); }},
        {"screen added", [&] { document.AddScreen(std::make_unique<TLedFactory>()); }},
        {"screen deleted", [&] { document.DeleteScreen(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.SetModified(false);
        modified.clear();
        c.change();
        EXPECT_TRUE(document.Modified());
        // One signal, however many setters the change ran through.
        ASSERT_EQ(modified.count(), 1);
        EXPECT_TRUE(modified.takeFirst().at(0).toBool());
    }
}

TEST(ProjectDocument, LoadedScreensReplaceTheProjectUnmodifiedAndReportTheirChanges)
{
    ProjectDocument document;
    TLedFactory* old = document.AddScreen(std::make_unique<TLedFactory>());
    // Selected and marked modified first, so the test can see the replacement clear both.
    document.Select(old);
    document.SetModified(true);

    TLedFactoryList loaded;
    AddScreen(loaded, QStringLiteral("a"));
    TLedFactory* b = AddScreen(loaded, QStringLiteral("b"));
    QSignalSpy reset(&document, &ProjectDocument::ScreensReset);
    // ReplaceScreens moves every screen out of loaded, keeping their order (b lands at index 1),
    // emits ScreensReset once and leaves the document unmodified.
    document.ReplaceScreens(loaded);

    EXPECT_TRUE(loaded.IsEmpty());
    ASSERT_EQ(document.Screens().Count(), 2);
    EXPECT_EQ(document.Screens()[1], b);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_FALSE(document.Modified());
    // The old screen is gone, and so is its selection.
    EXPECT_EQ(document.CurrentScreen(), nullptr);

    // A loaded screen's own change still marks the document, so the document watches the screens
    // it took over.
    b->Settings().SetName(QStringLiteral("changed"));
    EXPECT_TRUE(document.Modified());
}

TEST(ProjectDocument, TheSelectionLetsGoOfWhatIsFreed)
{
    ProjectDocument document;
    TLedFactory* first = document.AddScreen(std::make_unique<TLedFactory>());
    TLedFactory* second = document.AddScreen(std::make_unique<TLedFactory>());
    TProgramInfo* program = AddProgram(*second);
    TRegionInfo* region = AddRegion(*program);

    QSignalSpy selection(&document, &ProjectDocument::SelectionChanged);
    // The second identical Select still emits, so the spy holds two entries whose last carries
    // screen, program and region.
    document.Select(second, program, region);
    // Selecting what is selected says so again: the windows show it anew.
    document.Select(second, program, region);
    ASSERT_EQ(selection.count(), 2);
    EXPECT_EQ(selection[1].at(0).value<TLedFactory*>(), second);
    EXPECT_EQ(selection[1].at(1).value<TProgramInfo*>(), program);
    EXPECT_EQ(selection[1].at(2).value<TRegionInfo*>(), region);
    EXPECT_EQ(document.CurrentRegion(), region);

    // A region or program without a screen is no selection of them.
    document.Select(nullptr, program, region);
    EXPECT_EQ(document.CurrentProgram(), nullptr);
    EXPECT_EQ(document.CurrentRegion(), nullptr);
    document.Select(second, nullptr, region);
    EXPECT_EQ(document.CurrentRegion(), nullptr);

    // The region goes: the program stays selected; the program goes: the screen stays.
    document.Select(second, program, region);
    selection.clear();
    // Releasing only the region keeps the program selected.
    document.Release(nullptr, region);
    EXPECT_EQ(document.CurrentProgram(), program);
    EXPECT_EQ(document.CurrentRegion(), nullptr);
    document.Select(second, program, region);
    selection.clear();
    // Releasing the program drops the program and the region and keeps the screen, with no
    // SelectionChanged emitted, as the empty spy shows.
    document.Release(program);
    EXPECT_EQ(document.CurrentScreen(), second);
    EXPECT_EQ(document.CurrentProgram(), nullptr);
    EXPECT_EQ(document.CurrentRegion(), nullptr);
    EXPECT_TRUE(selection.isEmpty());

    // Another screen deleted keeps the selection; the selected one deleted clears it.
    document.DeleteScreen(0);
    EXPECT_EQ(document.CurrentScreen(), second);
    (void)first;
    document.DeleteScreen(0);
    EXPECT_EQ(document.CurrentScreen(), nullptr);
    EXPECT_TRUE(document.Screens().IsEmpty());
    // Past the end: nothing happens.
    document.DeleteScreen(0);
}

TEST(ProjectDocument, PreviewingFollowsTheCurrentScreen)
{
    ProjectDocument document;
    TLedFactory* screen = document.AddScreen(std::make_unique<TLedFactory>());
    EXPECT_FALSE(document.Previewing());
    // Only the selected screen's previewing counts: the flag on an unselected screen leaves
    // Previewing false.
    screen->SetPreviewing(true);
    EXPECT_FALSE(document.Previewing());
    document.Select(screen);
    EXPECT_TRUE(document.Previewing());
    screen->SetPreviewing(false);
    document.Clear();
    EXPECT_FALSE(document.Previewing());
    EXPECT_TRUE(document.Screens().IsEmpty());
}

TEST(ProjectDocument, TheFileNameSignalsOnlyAChange)
{
    ProjectDocument document;
    QSignalSpy names(&document, &ProjectDocument::FileNameChanged);
    // The same name twice emits once: three calls give two signals.
    document.SetFileName(QStringLiteral("/p/a.pvz"));
    document.SetFileName(QStringLiteral("/p/a.pvz"));
    document.SetFileName(QStringLiteral("/p/b.pvz"));
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names[1].at(0).toString(), QStringLiteral("/p/b.pvz"));
    EXPECT_EQ(document.FileName(), QStringLiteral("/p/b.pvz"));
}

namespace {

// A screen of 128 x 32 on a card model that holds two programs of four regions, two of them
// text regions; the model's table is the process-wide one the screens read.
class ProjectDocumentEdits : public ::testing::Test
{
protected:
    // The model allows two programs and four regions, two of them text and eight pictures, so the
    // four-region limit binds before the picture limit.
    void SetUp() override
    {
        TCardModelInfo model;
        model.Name = QStringLiteral("MA");
        model.ColorMode = 1;
        model.MaxWidth = 2048;
        model.MaxHeight = 256;
        model.MaxPixels = 2048 * 256;
        model.CapacityKB = 1024;
        model.MaxPrograms = 2;
        model.MaxRegions = 4;
        model.TextEnabled = model.PictureEnabled = true;
        model.MaxText = 2;
        model.MaxPicture = 8;
        const QString fileName = mFolder.File(QStringLiteral("CardModels.dll"));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The encoded model list is written to a file in the temporary folder and loaded by the
        // handler before any screen asks for its card model.
        file.write(CardModelFile::Encode({model}, 0x21));
        file.close();
        mModels = std::make_unique<TCardModelInfoHandler>(fileName);

        mScreen = mDocument.AddScreen(std::make_unique<TLedFactory>());
        mScreen->Settings().SetName(QStringLiteral("A"));
        mScreen->Settings().SetWidth(128);
        mScreen->Settings().SetHeight(32);
        // Matches the name given to the model above; the assertion below shows the screen resolved
        // it to this model's limits.
        mScreen->Settings().ControlCardInfo().SetModel(QStringLiteral("MA"));
        ASSERT_EQ(mScreen->CardModel().MaxPrograms, 2);
    }

    TProgramInfo* AddProgram()
    {
        QString warning;
        TProgramInfo* program = mDocument.AddProgram(*mScreen, {}, 1, warning);
        EXPECT_TRUE(warning.isEmpty());
        return program;
    }
    // Returns nullptr when the document refuses the region; the warning is dropped here, so
    // callers check the pointer.
    TRegionInfo* AddRegion(TProgramInfo& program, int regionType)
    {
        QString warning;
        return mDocument.AddRegion(program, regionType, {}, warning);
    }

    // Members are destroyed in reverse order: the document goes first, while the model handler and
    // the folder with its file still exist.
    TempFolder mFolder;
    std::unique_ptr<TCardModelInfoHandler> mModels;
    ProjectDocument mDocument;
    TLedFactory* mScreen = nullptr;
};

QStringList Names(const TProgramInfo& program)
{
    return ProjectDocument::RegionNames(program);
}

} // namespace

TEST_F(ProjectDocumentEdits, AddsNameOverTheProjectsOwnNamesAndCountTheKindInTheList)
{
    QSignalSpy programs(&mDocument, &ProjectDocument::ProgramAdded);
    QSignalSpy regions(&mDocument, &ProjectDocument::RegionAdded);
    mDocument.SetModified(false);
    TProgramInfo* first = AddProgram();
    TProgramInfo* second = AddProgram();
    ASSERT_NE(second, nullptr);
    // The built-in program name has no number: the second takes one after it.
    EXPECT_EQ(first->Name(), QStringLiteral(u"节目"));
    EXPECT_EQ(second->Name(), QStringLiteral(u"节目 2"));
    EXPECT_TRUE(mDocument.Modified());
    ASSERT_EQ(programs.count(), 2);
    EXPECT_EQ(programs[1].at(0).value<TLedFactory*>(), mScreen);
    EXPECT_EQ(programs[1].at(1).value<TProgramInfo*>(), second);
    EXPECT_EQ(mScreen->Programs()[1], second);
    // A program added this way starts hidden.
    EXPECT_FALSE(second->Visible());

    TRegionInfo* text1 = AddRegion(*first, rtText);
    TRegionInfo* text2 = AddRegion(*first, rtText);
    ASSERT_NE(text2, nullptr);
    EXPECT_EQ(Names(*first), (QStringList{u"字幕1"_s, u"字幕2"_s}));
    // A square of the content area's smaller side at its top left.
    EXPECT_EQ(text1->BaseInfo()->Width(), 32);
    EXPECT_EQ(text1->BaseInfo()->Height(), 32);
    ASSERT_EQ(regions.count(), 2);
    EXPECT_EQ(regions[1].at(0).value<TProgramInfo*>(), first);
    EXPECT_EQ(regions[1].at(1).value<TRegionInfo*>(), text2);

    // The number is the count of the kind in the program's list + 1; a name a region already
    // carries is passed over for the first free number.
    QSignalSpy renamed(&mDocument, &ProjectDocument::RegionRenamed);
    // After this rename the list holds two text regions, so the count gives 3, which text1 now
    // carries; the first free number, 1, is given instead.
    mDocument.RenameRegion(*text1, QStringLiteral(u"字幕3"));
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed[0].at(0).value<TRegionInfo*>(), text1);
    EXPECT_EQ(ProjectDocument::CountChildrenOfImage(*first, rtText), 2);
    EXPECT_EQ(ProjectDocument::MakeRegionName(rtText, *first), QStringLiteral(u"字幕1"));
    // Names are per program: the other program's regions do not count.
    TRegionInfo* other = AddRegion(*second, rtText);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Name(), QStringLiteral(u"字幕1"));

    // A copy pasted twice into a program.
    TRegionInfo* picture = AddRegion(*second, rtPicture);
    ASSERT_NE(picture, nullptr);
    picture->SetName(QStringLiteral("P"));
    QString warning;
    // Each paste adds a region: two text in the first program, one text, the picture and two
    // copies in the second make six RegionAdded signals.
    TRegionInfo* copy1 = mDocument.PasteRegion(*picture, *second, warning);
    TRegionInfo* copy2 = mDocument.PasteRegion(*picture, *second, warning);
    ASSERT_NE(copy2, nullptr) << warning.toStdString();
    EXPECT_EQ(copy1->Name(), QStringLiteral(u"复件 P"));
    // The second copy of the same source takes the copy prefix with "(2)".
    EXPECT_EQ(copy2->Name(), QStringLiteral(u"复件 (2) P"));
    EXPECT_EQ(copy2->RegionType(), rtPicture);
    EXPECT_EQ(regions.count(), 6);
}

TEST_F(ProjectDocumentEdits, TheCardModelsLimitsRefuseAndChangeNothing)
{
    // With two text regions and two programs, the text and program limits are both reached before
    // the cases run.
    TProgramInfo* program = AddProgram();
    ASSERT_NE(AddRegion(*program, rtText), nullptr);
    ASSERT_NE(AddRegion(*program, rtText), nullptr);
    TProgramInfo* full = AddProgram();
    ASSERT_NE(full, nullptr);
    mDocument.SetModified(false);
    QSignalSpy programs(&mDocument, &ProjectDocument::ProgramAdded);
    QSignalSpy regions(&mDocument, &ProjectDocument::RegionAdded);

    struct Case
    {
        const char* name;
        std::function<bool(QString&)> add;
        const char16_t* warning;
    };
    const Case cases[] = {
        {"a third program",
         [&](QString& w) { return mDocument.AddProgram(*mScreen, {}, 1, w) != nullptr; },
         u"最大支持2个节目！"},
        {"a pasted program past the programs' limit",
         [&](QString& w) { return mDocument.PasteProgram(*program, *mScreen, w) != nullptr; },
         u"最大支持2个节目！"},
        {"a third text region",
         [&](QString& w) { return mDocument.AddRegion(*program, rtText, {}, w) != nullptr; },
         u"该区域最大支持2个！"},
        {"a pasted text region",
         [&](QString& w) {
             return mDocument.PasteRegion(*program->Regions()[0], *program, w) != nullptr;
         },
         u"该区域最大支持2个！"},
    };
    // Each refusal returns nullptr and sets its warning; afterwards the counts, the signals and
    // the modified flag show nothing changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString warning;
        EXPECT_FALSE(c.add(warning));
        EXPECT_EQ(warning, QString::fromUtf16(c.warning));
    }
    EXPECT_EQ(mScreen->Programs().Count(), 2);
    EXPECT_EQ(program->Regions().Count(), 2);
    EXPECT_TRUE(programs.isEmpty());
    EXPECT_TRUE(regions.isEmpty());
    EXPECT_FALSE(mDocument.Modified());

    // Pictures still fit; then the program holds the model's four regions.
    ASSERT_NE(AddRegion(*program, rtPicture), nullptr);
    ASSERT_NE(AddRegion(*program, rtPicture), nullptr);
    QString warning;
    // Two text and two pictures make the model's four regions, so a fifth is refused with the
    // region-count warning although pictures allow eight.
    EXPECT_EQ(mDocument.AddRegion(*program, rtPicture, {}, warning), nullptr);
    EXPECT_EQ(warning, QStringLiteral(u"最大支持4个区域！"));

    // With room for a program, a copy of one takes every region and a copy's name.
    mDocument.DeleteProgram(*full);
    TProgramInfo* copy = mDocument.PasteProgram(*program, *mScreen, warning);
    ASSERT_NE(copy, nullptr) << warning.toStdString();
    EXPECT_EQ(copy->Name(), QStringLiteral(u"复件 节目"));
    EXPECT_EQ(copy->Regions().Count(), 4);
    EXPECT_EQ(copy->Screen(), mScreen);
    EXPECT_FALSE(copy->Visible());
    // Only this paste emitted ProgramAdded; the refused adds and pastes above emitted nothing.
    EXPECT_EQ(programs.count(), 1);
}

TEST_F(ProjectDocumentEdits, MovesAndDeletesSayWhereAndLetGoOfTheSelection)
{
    TProgramInfo* p1 = AddProgram();
    TProgramInfo* p2 = AddProgram();
    TRegionInfo* r1 = AddRegion(*p1, rtText);
    TRegionInfo* r2 = AddRegion(*p1, rtPicture);
    ASSERT_NE(r2, nullptr);
    QSignalSpy programMoved(&mDocument, &ProjectDocument::ProgramMoved);
    QSignalSpy regionMoved(&mDocument, &ProjectDocument::RegionMoved);

    // At the end of its list nothing moves.
    mDocument.SetModified(false);
    // p1 is already first and r2 already last, so neither moves, nothing is marked modified and no
    // signal is sent.
    EXPECT_FALSE(mDocument.MoveProgram(*p1, true));
    EXPECT_FALSE(mDocument.MoveRegion(*r2, false));
    EXPECT_FALSE(mDocument.Modified());
    EXPECT_TRUE(programMoved.isEmpty());
    EXPECT_TRUE(regionMoved.isEmpty());

    EXPECT_TRUE(mDocument.MoveProgram(*p2, true));
    EXPECT_TRUE(mDocument.Modified());
    EXPECT_EQ(mScreen->Programs()[0], p2);
    ASSERT_EQ(programMoved.count(), 1);
    // The move signal carries the old index 1 and the new index 0 after the screen.
    EXPECT_EQ(programMoved[0].at(1).toInt(), 1);
    EXPECT_EQ(programMoved[0].at(2).toInt(), 0);
    // Up and down again gives back the order.
    EXPECT_TRUE(mDocument.MoveRegion(*r2, true));
    EXPECT_EQ(p1->Regions()[0], r2);
    EXPECT_TRUE(mDocument.MoveRegion(*r2, false));
    EXPECT_EQ(p1->Regions()[0], r1);
    ASSERT_EQ(regionMoved.count(), 2);
    EXPECT_EQ(regionMoved[1].at(0).value<TProgramInfo*>(), p1);
    // The second region move, back down, carries index 0 to 1.
    EXPECT_EQ(regionMoved[1].at(1).toInt(), 0);
    EXPECT_EQ(regionMoved[1].at(2).toInt(), 1);

    QSignalSpy regionRemoved(&mDocument, &ProjectDocument::RegionRemoved);
    QSignalSpy programRemoved(&mDocument, &ProjectDocument::ProgramRemoved);
    mDocument.Select(mScreen, p1, r2);
    mDocument.DeleteRegion(*r2);
    EXPECT_EQ(mDocument.CurrentProgram(), p1);
    EXPECT_EQ(mDocument.CurrentRegion(), nullptr);
    ASSERT_EQ(regionRemoved.count(), 1);
    // The removed signal carries the region's index, 1, as it was before the delete.
    EXPECT_EQ(regionRemoved[0].at(1).toInt(), 1);
    EXPECT_EQ(p1->Regions().Count(), 1);
    // p1 is second since the move.
    mDocument.DeleteProgram(*p1);
    EXPECT_EQ(mDocument.CurrentScreen(), mScreen);
    EXPECT_EQ(mDocument.CurrentProgram(), nullptr);
    ASSERT_EQ(programRemoved.count(), 1);
    EXPECT_EQ(programRemoved[0].at(0).value<TLedFactory*>(), mScreen);
    // p1 sits at index 1 since p2 moved up, and that is the index reported.
    EXPECT_EQ(programRemoved[0].at(1).toInt(), 1);
    EXPECT_EQ(mScreen->Programs().Count(), 1);
}

TEST_F(ProjectDocumentEdits, WhatShowsAnObjectHearsOfItsDeleteWhileItIsStillThere)
{
    TProgramInfo* program = AddProgram();
    TRegionInfo* region = AddRegion(*program, rtText);
    ASSERT_NE(region, nullptr);
    // A second screen is added, so the screen deleted at index 0 is not the only one.
    mDocument.AddScreen(std::make_unique<TLedFactory>());
    // Each listener finds the object in its list and still selected: the canvas and the frames
    // let go of it then, before it is freed.
    QStringList heard;
    const auto inProject = [this](const TRegionInfo* r) {
        return mDocument.ProgramOf(r) != nullptr;
    };
    // Each lambda records whether the object is still in the project and still selected at the
    // moment it hears the signal.
    QObject::connect(
        &mDocument, &ProjectDocument::RegionAboutToBeRemoved, &mDocument, [&](TRegionInfo* r) {
            heard.append(
                u"region %1 %2"_s.arg(int(inProject(r))).arg(int(mDocument.CurrentRegion() == r)));
        });
    QObject::connect(&mDocument, &ProjectDocument::ProgramAboutToBeRemoved, &mDocument,
                     [&](TProgramInfo* p) {
                         heard.append(u"program %1 %2"_s.arg(int(mDocument.ScreenOf(p) != nullptr))
                                          .arg(int(mDocument.CurrentProgram() == p)));
                     });
    QObject::connect(&mDocument, &ProjectDocument::ScreenAboutToBeRemoved, &mDocument,
                     [&](TLedFactory* s) {
                         heard.append(u"screen %1 %2"_s.arg(mDocument.Screens().IndexOf(s))
                                          .arg(int(mDocument.CurrentScreen() == s)));
                     });
    QObject::connect(&mDocument, &ProjectDocument::RegionRemoved, &mDocument,
                     [&] { heard.append(u"region gone"_s); });
    QObject::connect(&mDocument, &ProjectDocument::ProgramRemoved, &mDocument,
                     [&] { heard.append(u"program gone"_s); });
    QObject::connect(&mDocument, &ProjectDocument::ScreenRemoved, &mDocument,
                     [&] { heard.append(u"screen gone"_s); });

    // Each object is selected just before its delete, so the about-to-be-removed listeners must
    // see it as current.
    mDocument.Select(mScreen, program, region);
    mDocument.DeleteRegion(*region);
    mDocument.Select(mScreen, program);
    mDocument.DeleteProgram(*program);
    mDocument.Select(mScreen);
    mDocument.DeleteScreen(0);
    // For every kind the about-to-be-removed signal comes before the removed one, with the object
    // still in place and selected.
    const QStringList expected = {u"region 1 1"_s,   u"region gone"_s, u"program 1 1"_s,
                                  u"program gone"_s, u"screen 0 1"_s,  u"screen gone"_s};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(mDocument.CurrentScreen(), nullptr);
}

TEST_F(ProjectDocumentEdits, ARegionsChangeCallbackSaysWhichRegionChanged)
{
    TProgramInfo* program = AddProgram();
    TRegionInfo* first = AddRegion(*program, rtText);
    TRegionInfo* second = AddRegion(*program, rtPicture);
    ASSERT_NE(second, nullptr);
    QSignalSpy changed(&mDocument, &ProjectDocument::RegionChanged);
    second->BaseInfo()->SetX(5);
    first->SetName(QStringLiteral("x"));
    mScreen->Settings().SetName(QStringLiteral("B"));
    // The screen's rename sends no RegionChanged, so only the two region changes count, in the
    // order they were made.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0].at(0).value<TRegionInfo*>(), second);
    EXPECT_EQ(changed[1].at(0).value<TRegionInfo*>(), first);
}

TEST_F(ProjectDocumentEdits, AClonedScreenTakesACopysNameAndHidesItsPrograms)
{
    TProgramInfo* program = AddProgram();
    ASSERT_NE(AddRegion(*program, rtText), nullptr);
    program->SetVisible(true);
    QSignalSpy added(&mDocument, &ProjectDocument::ScreenAdded);
    QString warning;
    // Two clones of the same screen are named with the copy prefix, then with "(2)", as pasted
    // regions are.
    TLedFactory* copy1 = mDocument.CloneScreen(*mScreen, warning);
    TLedFactory* copy2 = mDocument.CloneScreen(*mScreen, warning);
    ASSERT_NE(copy2, nullptr) << warning.toStdString();
    EXPECT_EQ(mDocument.ScreenNames(), (QStringList{u"A"_s, u"复件 A"_s, u"复件 (2) A"_s}));
    EXPECT_EQ(copy1->ScreenId(), 1);
    ASSERT_EQ(copy1->Programs().Count(), 1);
    // The source program was made visible, yet the copy's program is hidden.
    EXPECT_FALSE(copy1->Programs()[0]->Visible());
    EXPECT_EQ(copy1->Programs()[0]->Regions().Count(), 1);
    EXPECT_EQ(added.count(), 2);
    // The copied program belongs to the clone, not to the screen it came from.
    EXPECT_EQ(mDocument.ScreenOf(copy1->Programs()[0]), copy1);

    QSignalSpy renamed(&mDocument, &ProjectDocument::ScreenRenamed);
    mDocument.RenameScreen(*copy2, QStringLiteral("C"));
    EXPECT_EQ(copy2->Settings().Name(), QStringLiteral("C"));
    EXPECT_EQ(renamed.count(), 1);
}

TEST(ProjectDocument, ANewScreenIsWholeNamedAndSetUpBeforeItIsSaidToBeThere)
{
    ProjectDocument document;
    // A screen on the GPRS link, whose parameters the new screens copy, and one taking the
    // name the count would give the next.
    TLedFactory* gprs = document.AddScreen(std::make_unique<TLedFactory>());
    gprs->Settings().SetName(u"东门屏"_s);
    gprs->Settings().CommunicationParameter().SetProtocolType(TCommunicationParameter::kGprs);
    gprs->Settings().CommunicationParameter().Gprs().SetModemId(u"13900001111"_s);
    document.AddScreen(std::make_unique<TLedFactory>())->Settings().SetName(u"显示屏3"_s);
    // Two screens make the count give 3, which the second screen's name already carries, so the
    // first free number, 1, is chosen.
    EXPECT_EQ(document.NewScreenName(), u"显示屏1"_s);
    document.Select(gprs);

    struct Seen
    {
        QString name;
        int id;
        QString modem;
        int width;
    };
    QList<Seen> seen;
    // The listener reads name, id, modem and width when ScreenAdded fires, so these values must be
    // set before the signal.
    QObject::connect(&document, &ProjectDocument::ScreenAdded, &document, [&](TLedFactory* screen) {
        seen.append({screen->Settings().Name(), screen->ScreenId(),
                     screen->Settings().CommunicationParameter().Gprs().ModemId(),
                     screen->Settings().Width()});
    });
    TCardModelInfo record0;
    record0.Name = u"MA2"_s;
    record0.MaxWidth = 512;
    record0.MaxHeight = 64;
    TLedFactory* byDefault = document.AddDefaultScreen(record0, {}, {});
    TMonitorInfo chosen;
    chosen.SetWidth(96);
    chosen.SetHeight(32);
    TLedFactory* byChoice = document.AddChosenScreen(chosen, record0, {});

    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].name, u"显示屏1"_s);
    // The first new screen copies the selected GPRS screen's modem id and takes its width, 512,
    // from the card model record.
    EXPECT_EQ(seen[0].id, 2);
    EXPECT_EQ(seen[0].modem, u"13900001111"_s);
    EXPECT_EQ(seen[0].width, 512);
    // The fourth name: the count's number is free now.
    EXPECT_EQ(seen[1].name, u"显示屏4"_s);
    EXPECT_EQ(seen[1].id, 3);
    EXPECT_EQ(seen[1].modem, u"13900001111"_s);
    EXPECT_EQ(seen[1].width, 96);
    // Both new screens are appended after the two existing ones, at indexes 2 and 3.
    EXPECT_EQ(document.Screens().IndexOf(byDefault), 2);
    EXPECT_EQ(document.Screens().IndexOf(byChoice), 3);
    EXPECT_EQ(byChoice->Settings().ControlCardInfo().Model(), u"MA2"_s);
    // The selection is the caller's.
    EXPECT_EQ(document.CurrentScreen(), gprs);
    EXPECT_TRUE(document.Modified());
}

TEST(ProjectDocument, APressSaysSoThenSelectsTheRegionUnlessItIsSelectedAlready)
{
    ProjectDocument document;
    TLedFactory* screen = document.AddScreen(std::make_unique<TLedFactory>());
    TProgramInfo* program = AddProgram(*screen);
    TRegionInfo* first = AddRegion(*program);
    TRegionInfo* second = AddRegion(*program);
    // A program outside the project, so a press on its region has no program of the document to
    // select.
    TProgramInfo loose(nullptr, 32, 128);
    TRegionInfo* outside = AddRegion(loose);
    document.Select(screen);

    QStringList heard;
    QObject::connect(&document, &ProjectDocument::RegionPressed, &document,
                     [&](TRegionInfo* region) {
                         heard.append(region == first    ? u"pressed first"_s
                                      : region == second ? u"pressed second"_s
                                                         : u"pressed outside"_s);
                     });
    // Any selection made by a press must keep the current screen and program and change only the
    // region.
    QObject::connect(&document, &ProjectDocument::SelectionChanged, &document,
                     [&](TLedFactory* s, TProgramInfo* p, TRegionInfo* r) {
                         EXPECT_EQ(s, screen);
                         EXPECT_EQ(p, program);
                         heard.append(r == first ? u"selected first"_s : u"selected second"_s);
                     });
    struct Case
    {
        const char* name;
        TRegionInfo* pressed;
        QStringList heard;
    };
    const Case cases[] = {
        {"a region", second, {u"pressed second"_s, u"selected second"_s}},
        {"the selected region", second, {u"pressed second"_s}},
        {"another region", first, {u"pressed first"_s, u"selected first"_s}},
        {"a region of no program of the project", outside, {u"pressed outside"_s}},
    };
    // A press always emits RegionPressed; it selects the region only when it is in the project and
    // not already selected, and it does so after that signal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        document.PressRegion(c.pressed);
        EXPECT_EQ(heard, c.heard);
    }
    // The last press that selected was on first.
    EXPECT_EQ(document.CurrentRegion(), first);
    document.Clear();
}
