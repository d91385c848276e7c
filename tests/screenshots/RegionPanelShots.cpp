// The main window on the small screens people have, 1024 x 768 and 1366 x 768, with a region of
// each kind selected: the property panel below the canvas in its one row.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/mainwindow/TMainForm.h"
#include "ui/mainwindow/TProjectTree.h"

namespace {

// Builds the main window at the given screen size, with program P1 on the first screen holding one
// region of the given kind (R1, 384 x 128 at 0,0), selected in the expanded tree.
TMainForm* SmallScreenWithRegion(ShotContext& context, int type, QSize size)
{
    // The runner resizes the returned widget to this size after the factory, so the form and the
    // picture agree.
    context.SetSize(size);
    auto* form = new TMainForm(*context.Keep(std::make_unique<ProgramServices>()));
    form->resize(size);
    form->show();
    TProgramInfo* program =
        mainformtest::AddProgram(*form, *form->Screens()[0], QStringLiteral("P1"));
    TRegionInfo* region =
        mainformtest::AddRegion(*form, *program, type, QStringLiteral("R1"), 0, 0, 384, 128);
    region->Redraw();
    form->Tree()->expandAll();
    form->Tree()->setCurrentItem(form->Tree()->TreeNode(region));
    form->SetModified(false);
    return form;
}

// Registers 2 sizes x 7 kinds = 14 shots while statics are initialised, e.g.
// "mainwindow/TMainForm-1366x768-clock"; the flag itself is never read.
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
    // The name's temporary UTF-8 bytes last until Add has copied them into a QString.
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
                    // The cast makes the lambda return QWidget*, as ShotFactory expects.
                    return static_cast<QWidget*>(SmallScreenWithRegion(context, type, size));
                });
    return true;
}();

} // namespace
