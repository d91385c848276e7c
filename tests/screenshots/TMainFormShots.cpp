// The main window as a user first sees it (the default project's screen selected, the screen
// information below the canvas), with a program of a clock and a text region, the clock
// selected so the property panel shows its groups and the clock's frame, with a region of each
// kind selected, and on screens of 1024 x 768 and 1366 x 768.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/mainwindow/TMainForm.h"
#include "ui/mainwindow/TProjectTree.h"

namespace {

// A region placed as the shot shows it, drawn.
TRegionInfo* AddRegion(TMainForm& form, TProgramInfo& program, int type, const QString& name,
                       QRect place)
{
    TRegionInfo* added = mainformtest::AddRegion(form, program, type, name, place.x(), place.y(),
                                                 place.width(), place.height());
    added->Redraw();
    return added;
}

// A main window of the given size with one program holding a region of `type`, selected.
TMainForm* FormWithRegion(ShotContext& context, int type, QSize size)
{
    context.SetSize(size);
    auto* form = new TMainForm(*context.Keep(std::make_unique<ProgramServices>()));
    form->resize(size);
    form->show();
    TProgramInfo* program =
        mainformtest::AddProgram(*form, *form->Screens()[0], QStringLiteral("P1"));
    TRegionInfo* region =
        AddRegion(*form, *program, type, QStringLiteral("R1"), QRect(0, 0, 384, 128));
    form->Tree()->expandAll();
    form->Tree()->setCurrentItem(form->Tree()->TreeNode(region));
    form->SetModified(false);
    return form;
}

// The window with a region of each kind selected (its panel below the canvas), and on the
// screens of 1024 x 768 and 1366 x 768 with a clock selected.
const bool kRegionKindShots = [] {
    const struct
    {
        const char* name;
        int type;
        QSize size;
    } shots[] = {
        {"mainwindow/TMainForm-region-0-text", rtText, QSize(1280, 800)},
        {"mainwindow/TMainForm-region-1-picture", rtPicture, QSize(1280, 800)},
        {"mainwindow/TMainForm-region-2-clock", rtClock, QSize(1280, 800)},
        {"mainwindow/TMainForm-region-3-watch", rtWatch, QSize(1280, 800)},
        {"mainwindow/TMainForm-region-4-flash-text", rtFlashText, QSize(1280, 800)},
        {"mainwindow/TMainForm-region-5-timer", rtTiming, QSize(1280, 800)},
        {"mainwindow/TMainForm-region-6-temperature", rtTempreture, QSize(1280, 800)},
        {"mainwindow/TMainForm-1024x768", rtClock, QSize(1024, 768)},
        {"mainwindow/TMainForm-1366x768", rtClock, QSize(1366, 768)},
    };
    for (const auto& shot : shots)
        ScreenshotRegistry::Add(
            shot.name, [type = shot.type, size = shot.size](ShotContext& context) {
                return static_cast<QWidget*>(FormWithRegion(context, type, size));
            });
    return true;
}();

// The window on the small screens people have, with a region of each kind selected: the
// property panel below the canvas in its one row.
const bool kSmallScreenShots = [] {
    const struct
    {
        const char* name;
        int type;
    } kinds[] = {
        {"text", rtText},   {"picture", rtPicture},       {"clock", rtClock},
        {"watch", rtWatch}, {"flash-text", rtFlashText}, {"timer", rtTiming},
        {"temperature", rtTempreture},
    };
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)})
        for (const auto& kind : kinds)
            ScreenshotRegistry::Add(
                QStringLiteral("mainwindow/TMainForm-%1x%2-%3")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(QLatin1String(kind.name))
                    .toUtf8()
                    .constData(),
                [type = kind.type, size](ShotContext& context) {
                    return static_cast<QWidget*>(FormWithRegion(context, type, size));
                });
    return true;
}();

} // namespace

DORVESSA_SCREENSHOT("mainwindow/TMainForm")
{
    context.SetSize(QSize(1280, 800));
    return new TMainForm(*context.Keep(std::make_unique<ProgramServices>()));
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-region")
{
    context.SetSize(QSize(1280, 800));
    auto* form = new TMainForm(*context.Keep(std::make_unique<ProgramServices>()));
    form->resize(1280, 800);
    form->show();
    context.AddUserTexts(
        {QStringLiteral(u"节目1"), QStringLiteral(u"字幕1"), QStringLiteral(u"时钟1")});
    TProgramInfo* added =
        mainformtest::AddProgram(*form, *form->Screens()[0], QStringLiteral(u"节目1"));
    AddRegion(*form, *added, rtText, QStringLiteral(u"字幕1"), QRect(0, 0, 640, 128));
    TRegionInfo* clock =
        AddRegion(*form, *added, rtClock, QStringLiteral(u"时钟1"), QRect(640, 0, 384, 128));
    form->Tree()->expandAll();
    form->Tree()->setCurrentItem(form->Tree()->TreeNode(clock));
    form->SetModified(false);
    return form;
}
