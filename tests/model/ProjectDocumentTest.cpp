#include "model/project/ProjectDocument.h"

#include "model/project/RegionFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/TRegionInfo.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TLedFactory* AddScreen(TLedFactoryList& screens, const QString& name)
{
    auto screen = std::make_unique<TLedFactory>();
    screen->Settings().SetName(name);
    TLedFactory* raw = screen.get();
    screens.Add(std::move(screen));
    return raw;
}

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
    std::unique_ptr<TRegionInfo> region = RegionFactory::Create(rtText, nullptr, 32, 128);
    TRegionInfo* raw = region.get();
    program.Regions().Add(std::move(region));
    return raw;
}

} // namespace

TEST(ProjectDocument, ChangesInsideTheScreensMarkTheProjectModified)
{
    ProjectDocument document;
    TLedFactory* screen = document.AddScreen(std::make_unique<TLedFactory>());
    TProgramInfo* program = AddProgram(*screen);
    document.SetModified(false);
    QSignalSpy modified(&document, &ProjectDocument::ModifiedChanged);

    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"screen setting", [&] { screen->Settings().SetName(QStringLiteral("renamed")); }},
        {"program added", [&] { AddProgram(*screen); }},
        {"region added", [&] { AddRegion(*program); }},
        {"region moved", [&] { program->Regions()[0]->BaseInfo()->SetX(5); }},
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
    document.Select(old);
    document.SetModified(true);

    TLedFactoryList loaded;
    AddScreen(loaded, QStringLiteral("a"));
    TLedFactory* b = AddScreen(loaded, QStringLiteral("b"));
    QSignalSpy reset(&document, &ProjectDocument::ScreensReset);
    document.ReplaceScreens(loaded);

    EXPECT_TRUE(loaded.IsEmpty());
    ASSERT_EQ(document.Screens().Count(), 2);
    EXPECT_EQ(document.Screens()[1], b);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_FALSE(document.Modified());
    // The old screen is gone, and so is its selection.
    EXPECT_EQ(document.CurrentScreen(), nullptr);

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
    document.Release(nullptr, region);
    EXPECT_EQ(document.CurrentProgram(), program);
    EXPECT_EQ(document.CurrentRegion(), nullptr);
    document.Select(second, program, region);
    selection.clear();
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
    document.SetFileName(QStringLiteral("/p/a.pvz"));
    document.SetFileName(QStringLiteral("/p/a.pvz"));
    document.SetFileName(QStringLiteral("/p/b.pvz"));
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names[1].at(0).toString(), QStringLiteral("/p/b.pvz"));
    EXPECT_EQ(document.FileName(), QStringLiteral("/p/b.pvz"));
}
