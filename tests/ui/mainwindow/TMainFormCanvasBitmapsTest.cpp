// The screen canvas's bitmaps at start-up and when the shown screen changes: the start-up
// project's controls make their bitmaps only where they are painted, a screen or program that is
// left gives them back, and what the canvas shows of a screen is the same when it comes back.
#include "tests/ui/mainwindow/MainFormTestSupport.h"

#include "model/project/TProjectHandler.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionImagePreview.h"
#include "model/regions/TRtfRegion.h"
#include "model/regions/TTextRegionInfo.h"
#include "tests/support/EventWait.h"

#include <QTest>

using namespace mainformtest;

namespace {

constexpr int kScreens = 3;
constexpr int kPrograms = 2;

// Three screens of two programs, each with a text, a library picture and a flash text with a
// flash border; the first program of the first screen has a flash border of its own.
void SaveProject(const QString& file)
{
    TLedFactoryList screens;
    for (int s = 0; s < kScreens; ++s) {
        auto screen = std::make_unique<TLedFactory>();
        screen->Settings().SetName(QStringLiteral("S%1").arg(s + 1));
        screen->Settings().SetWidth(256);
        screen->Settings().SetHeight(64);
        for (int p = 0; p < kPrograms; ++p) {
            auto program = std::make_unique<TProgramInfo>(nullptr, 64, 256);
            program->SetName(QStringLiteral("P%1").arg(p + 1));
            program->SetSize(256, 64);
            program->FlashBorder()->SetEnabled(s == 0 && p == 0);
            TProgramInfo& added = *program;
            screen->Programs().Add(std::move(program));
            const int types[] = {rtText, rtPicture, rtFlashText};
            for (int r = 0; r < 3; ++r) {
                std::unique_ptr<TRegionInfo> made =
                    RegionFactory::Create(types[r], nullptr, 64, 256);
                TRegionInfo* region = made.get();
                added.Regions().Add(std::move(made));
                TRegionBaseInfo& base = *region->BaseInfo();
                base.SetName(QStringLiteral("R%1").arg(r + 1));
                base.SetX(8 + 80 * r);
                base.SetY(8);
                base.SetWidth(72);
                base.SetHeight(48);
                if (auto* text = dynamic_cast<TTextRegionInfo*>(region))
                    text->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                                                "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\cf1"
                                                "\\fs24 S%1 P%2 welcome to the hall\\par}")
                                     .arg(s + 1)
                                     .arg(p + 1));
                if (auto* picture = dynamic_cast<TPictureRegionInfo*>(region))
                    picture->AddRtfRegion(rtfSystem, QStringLiteral("faces_9_0"), false, true);
                if (auto* flash = dynamic_cast<TFlashTextRegionInfo*>(region)) {
                    flash->SetText(QStringLiteral("LED"));
                    region->GetFlashBorder()->SetEnabled(true);
                }
            }
        }
        screens.Add(std::move(screen));
    }
    GetProjectHandler().SaveProject(screens, file);
}

TRegionImage* ControlOf(IRegionPreview* preview)
{
    auto* image = dynamic_cast<TRegionImagePreview*>(preview);
    return image ? image->Control() : nullptr;
}

// The controls of a program: its canvas and its regions'.
std::vector<TRegionImage*> Controls(const TProgramInfo& program)
{
    std::vector<TRegionImage*> controls{ControlOf(program.Canvas())};
    for (const TRegionInfo* region : program.Regions())
        controls.push_back(ControlOf(region->Preview()));
    return controls;
}

// Which programs' controls hold bitmaps, as "s.p" for screen s and program p (from 1); a
// program whose controls disagree shows as "s.p?".
QStringList ProgramsHoldingBitmaps(TMainForm& form)
{
    QStringList holding;
    for (int s = 0; s < form.Screens().Count(); ++s)
        for (int p = 0; p < form.Screens()[s]->Programs().Count(); ++p) {
            int held = 0;
            const std::vector<TRegionImage*> controls = Controls(*form.Screens()[s]->Programs()[p]);
            for (TRegionImage* control : controls) {
                EXPECT_NE(control, nullptr);
                if (control && control->HoldsBitmaps()) {
                    ++held;
                    EXPECT_FALSE(control->ContentBitmap().isNull());
                } else if (control) {
                    EXPECT_TRUE(control->ContentBitmap().isNull());
                    EXPECT_TRUE(control->ScreenImage().isNull());
                }
            }
            if (held > 0)
                holding << QStringLiteral("%1.%2%3").arg(s + 1).arg(p + 1).arg(
                    held == int(controls.size()) ? QString() : QStringLiteral("?"));
        }
    return holding;
}

// Which programs' controls have been made, as "s.p"; a program whose regions and canvas
// disagree shows as "s.p?". Asks no preview for its control, so it makes none.
QStringList ProgramsWithControls(TMainForm& form)
{
    QStringList made;
    for (int s = 0; s < form.Screens().Count(); ++s)
        for (int p = 0; p < form.Screens()[s]->Programs().Count(); ++p) {
            const TProgramInfo& program = *form.Screens()[s]->Programs()[p];
            std::vector<IRegionPreview*> previews{program.Canvas()};
            for (const TRegionInfo* region : program.Regions())
                previews.push_back(region->Preview());
            int withControl = 0;
            for (IRegionPreview* preview : previews) {
                auto* image = dynamic_cast<TRegionImagePreview*>(preview);
                EXPECT_NE(image, nullptr);
                withControl += image && image->HasControl();
            }
            if (withControl > 0)
                made << QStringLiteral("%1.%2%3").arg(s + 1).arg(p + 1).arg(
                    withControl == int(previews.size()) ? QString() : QStringLiteral("?"));
        }
    return made;
}

QImage Canvas(TMainForm& form)
{
    return form.Monitor()->PanelProgramMonitor()->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
}

// Lit pixels of the canvas, so a black picture cannot pass for the same picture.
int LitPixels(const QImage& image)
{
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            lit += (row[x] & 0xFFFFFFu) != 0 && row[x] != TRegionImage::kGridColor;
    }
    return lit;
}

class TMainFormCanvasBitmaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString file = mInstallation.ProjectFile(QStringLiteral("hall.pvz"));
        SaveProject(file);
        TSystemConfigHandler().SaveLastProjectFileName(file);
        mServices = QuietServices();
        mForm = std::make_unique<TMainForm>(*mServices, QuietOptions());
        ASSERT_TRUE(mForm->Created());
        mForm->resize(1280, 800);
        mForm->show();
        ASSERT_TRUE(mBoxes.Shown().isEmpty());
        ASSERT_EQ(mForm->Screens().Count(), kScreens);
    }
    void TearDown() override
    {
        mForm->SetModified(false);
        mForm.reset();
        mServices.reset();
    }

    void Select(QTreeWidgetItem* node)
    {
        mForm->Tree()->setCurrentItem(node);
        QCoreApplication::processEvents();
    }
    TProgramInfo& Program(int s, int p) { return *mForm->Screens()[s]->Programs()[p]; }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    std::unique_ptr<ProgramServices> mServices;
    std::unique_ptr<TMainForm> mForm;
};

} // namespace

TEST_F(TMainFormCanvasBitmaps, TheStartupProjectMakesBitmapsOnlyWhereTheCanvasIsPainted)
{
    // The open and the first show made none: nothing has been painted yet.
    EXPECT_EQ(ProgramsHoldingBitmaps(*mForm), QStringList());
    // The window's first paint makes those of the shown program.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Controls(Program(0, 0)).back()->HoldsBitmaps(); },
                                kEventWaitMs));
    EXPECT_EQ(ProgramsHoldingBitmaps(*mForm), QStringList{QStringLiteral("1.1")});
    EXPECT_GT(LitPixels(Canvas(*mForm)), 0);

    // A text region lays its text out (into several pages) when its program is first shown,
    // not at the open.
    EXPECT_GT(Program(0, 0).Regions()[0]->PageCount(), 1);
    TRegionInfo* text = Program(1, 0).Regions()[0];
    EXPECT_EQ(text->PageCount(), 1);
    Select(mForm->Tree()->TreeNode(text));
    EXPECT_GT(text->PageCount(), 1);
}

TEST_F(TMainFormCanvasBitmaps, ControlsAreMadeForTheProgramsShownOnly)
{
    // The open made the controls of the program shown, not those of the five others.
    const auto controlsOnCanvas = [&] {
        return mForm->Monitor()->PanelProgramMonitor()->findChildren<TRegionImage*>().size();
    };
    EXPECT_EQ(ProgramsWithControls(*mForm), QStringList{QStringLiteral("1.1")});
    EXPECT_EQ(controlsOnCanvas(), 4);

    Select(mForm->Tree()->TreeNode(Program(1, 1).Regions()[0]));
    EXPECT_EQ(ProgramsWithControls(*mForm),
              (QStringList{QStringLiteral("1.1"), QStringLiteral("2.2")}));
    EXPECT_EQ(controlsOnCanvas(), 8);
    // The program's area lies under its regions, and the region selected lies on top.
    auto* canvas = static_cast<TRegionImagePreview*>(Program(1, 1).Canvas());
    auto* selected = static_cast<TRegionImagePreview*>(Program(1, 1).Regions()[0]->Preview());
    const QObjectList& stack = mForm->Monitor()->PanelProgramMonitor()->children();
    EXPECT_EQ(stack.first(), canvas->Control());
    EXPECT_EQ(stack.last(), selected->Control());
    EXPECT_TRUE(selected->Control()->isVisible());
    EXPECT_EQ(selected->Control()->geometry(), selected->Geometry());

    // Leaving a program keeps its controls; going back makes none anew.
    Select(mForm->Tree()->TreeNode(Program(0, 0).Regions()[0]));
    EXPECT_EQ(controlsOnCanvas(), 8);
}

TEST_F(TMainFormCanvasBitmaps, ALeftScreenGivesItsBitmapsBackAndShowsTheSameOnItsReturn)
{
    const QImage first = Canvas(*mForm);
    ASSERT_GT(LitPixels(first), 0);
    ASSERT_EQ(ProgramsHoldingBitmaps(*mForm), QStringList{QStringLiteral("1.1")});

    struct Step
    {
        int screen;
        int program;
        const char* holding; // after the canvas was painted
    };
    const Step steps[] = {
        {1, 0, "2.1"}, // another screen: the one left gives its bitmaps back
        {1, 1, "2.2"}, // another program of the same screen
        {2, 1, "3.2"},
        {0, 0, "1.1"}, // back to the first
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.holding);
        Select(mForm->Tree()->TreeNode(Program(step.screen, step.program).Regions()[0]));
        ASSERT_EQ(mForm->CurrentScreen(), mForm->Screens()[step.screen]);
        const QImage shown = Canvas(*mForm);
        EXPECT_GT(LitPixels(shown), 0);
        EXPECT_EQ(ProgramsHoldingBitmaps(*mForm), QStringList{QString::fromLatin1(step.holding)});
    }
    // The first screen's regions drew their content into their new bitmaps: the same picture.
    EXPECT_EQ(Canvas(*mForm), first);
}
