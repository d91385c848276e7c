// The main window as a user first sees it (the default project's screen selected, the screen
// information below the canvas), and with a program of a clock and a text region, the clock
// selected so the property panel shows its groups and the clock's frame.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "model/project/RegionFactory.h"
#include "model/regions/TRegionInfo.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/mainwindow/TMainForm.h"
#include "ui/mainwindow/TProjectTree.h"

namespace {

TRegionInfo* AddRegion(TMainForm& form, TProgramInfo& program, int type, const QString& name,
                       QRect place)
{
    TLedFactory& screen = *program.Screen();
    std::unique_ptr<TRegionInfo> region =
        RegionFactory::Create(type, form.Monitor()->PreviewMaker()(), screen.Settings().Height(),
                              screen.Settings().Width());
    TRegionInfo* added = region.get();
    program.Regions().Add(std::move(region));
    TRegionBaseInfo& base = *added->BaseInfo();
    base.SetName(name);
    base.SetWidth(place.width());
    base.SetHeight(place.height());
    base.SetX(place.x());
    base.SetY(place.y());
    int counter = program.Regions().Count() - 1;
    form.Tree()->AddRegionNode(program.TreeNode(), *added, counter);
    added->Redraw();
    return added;
}

} // namespace

DORVESSA_SCREENSHOT("mainwindow/TMainForm")
{
    context.SetSize(QSize(1280, 800));
    return new TMainForm;
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-region")
{
    context.SetSize(QSize(1280, 800));
    auto* form = new TMainForm;
    form->resize(1280, 800);
    form->show();
    TLedFactory& screen = *form->Screens()[0];
    const TProgramInfo::PreviewMaker maker = form->Monitor()->PreviewMaker();
    auto program = std::make_unique<TProgramInfo>(maker(), screen.Settings().Height(),
                                                  screen.Settings().Width(), maker);
    program->SetScreen(&screen);
    program->SetName(QStringLiteral(u"节目1"));
    TProgramInfo* added = program.get();
    screen.Programs().Add(std::move(program));
    int counter = screen.Programs().Count() - 1;
    form->Tree()->AddProgramNode(screen.TreeNode(), *added, counter);
    AddRegion(*form, *added, rtText, QStringLiteral(u"字幕1"), QRect(0, 0, 640, 128));
    TRegionInfo* clock = AddRegion(*form, *added, rtClock, QStringLiteral(u"时钟1"),
                                   QRect(640, 0, 384, 128));
    form->Tree()->expandAll();
    form->Tree()->setCurrentItem(clock->TreeNode());
    form->SetModified(false);
    return form;
}
