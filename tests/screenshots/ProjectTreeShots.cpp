// The project tree with a full project (two screens, several programs, every kind of region),
// its popup menu on a region, the picture library in place of the tree, and a preview running.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "model/regions/TRegionInfo.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/mainwindow/TMainForm.h"
#include "ui/mainwindow/TProjectTree.h"

#include <QMenu>

namespace {

// Two screens: the first with two programs, the first of them holding one region of every
// kind side by side; the second screen with a text program.
TMainForm* FullProject(ShotContext& context)
{
    auto* form = new TMainForm(*context.Keep(std::make_unique<ProgramServices>()));
    form->resize(1280, 800);
    form->show();
    const int kinds[] = {rtText, rtPicture, rtClock, rtWatch, rtFlashText, rtTiming, rtTempreture};
    int x = 0;
    for (int kind : kinds) {
        TRegionInfo* region = form->AddRegion(kind, true);
        if (!region)
            continue;
        region->BaseInfo()->SetX(x);
        x += region->GetWidth() + 8;
    }
    form->AddProgram(false);
    TLedFactory* second = form->AddScreen(true, true);
    (void)second;
    form->AddRegion(rtText, true);
    form->Tree()->expandAll();
    form->Tree()->setCurrentItem(
        form->Tree()->TreeNode(form->Screens()[0]->Programs()[0]->Regions()[2]));
    form->SetModified(false);
    return form;
}

} // namespace

DORVESSA_SCREENSHOT("mainwindow/TProjectTree-full")
{
    context.SetSize(QSize(1280, 800));
    return FullProject(context);
}

DORVESSA_SCREENSHOT("mainwindow/TProjectTree-popup")
{
    TMainForm* form = context.Keep(std::unique_ptr<TMainForm>(FullProject(context)));
    form->mnuTreeProgramListCopyClick();
    form->PopupMenuTreeProgramListPopup();
    QMenu* menu = form->TreePopupMenu();
    menu->setParent(nullptr, Qt::Window);
    return menu;
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-library")
{
    context.SetSize(QSize(1280, 800));
    TMainForm* form = FullProject(context);
    form->btnPicturesClick();
    return form;
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-preview")
{
    context.SetSize(QSize(1280, 800));
    context.SetSettleMs(800);
    TMainForm* form = FullProject(context);
    form->Tree()->setCurrentItem(form->Tree()->TreeNode(form->Screens()[0]->Programs()[0]));
    form->ToolButtonZoomOutClick();
    form->ActionPreviewExecute();
    return form;
}
