// Pictures of what the main window shows around its work: the About box, the splash, the
// colour picker, the menus, the window with a region of each kind selected, its status bar with
// each status code, and the window on screens of 1024 x 768 and 1366 x 768.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "model/project/RegionFactory.h"
#include "model/regions/TRegionInfo.h"
#include "ui/controls/TDialogColorPicker.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/mainwindow/TDlgAbout.h"
#include "ui/mainwindow/TFormSpalsh.h"
#include "ui/mainwindow/TMainForm.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TStatusTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A main window with one program holding a region of `type`, that region selected.
TMainForm* FormWithRegion(ShotContext& context, int type, QSize size)
{
    context.SetSize(size);
    auto* form = new TMainForm;
    form->resize(size);
    form->show();
    TLedFactory& screen = *form->Screens()[0];
    const TProgramInfo::PreviewMaker maker = form->Monitor()->PreviewMaker();
    auto program = std::make_unique<TProgramInfo>(maker(), screen.Settings().Height(),
                                                  screen.Settings().Width(), maker);
    program->SetScreen(&screen);
    program->SetName(QStringLiteral("P1"));
    TProgramInfo* added = program.get();
    screen.Programs().Add(std::move(program));
    int counter = screen.Programs().Count() - 1;
    form->Tree()->AddProgramNode(screen.TreeNode(), *added, counter);
    std::unique_ptr<TRegionInfo> region =
        RegionFactory::Create(type, maker(), screen.Settings().Height(), screen.Settings().Width());
    TRegionInfo* placed = region.get();
    added->Regions().Add(std::move(region));
    TRegionBaseInfo& base = *placed->BaseInfo();
    base.SetName(QStringLiteral("R1"));
    base.SetWidth(384);
    base.SetHeight(128);
    int regionCounter = added->Regions().Count() - 1;
    form->Tree()->AddRegionNode(added->TreeNode(), *placed, regionCounter);
    placed->Redraw();
    form->Tree()->expandAll();
    form->Tree()->setCurrentItem(placed->TreeNode());
    form->SetModified(false);
    return form;
}

// A column of pictures, each under its caption.
QWidget* Column(const QList<QPair<QString, QPixmap>>& pictures, Qt::Orientation orientation)
{
    auto* sheet = new QWidget;
    QBoxLayout* layout = orientation == Qt::Vertical
                             ? static_cast<QBoxLayout*>(new QVBoxLayout(sheet))
                             : new QHBoxLayout(sheet);
    for (const auto& [caption, picture] : pictures) {
        auto* item = new QVBoxLayout;
        if (!caption.isEmpty())
            item->addWidget(new QLabel(caption));
        auto* shown = new QLabel;
        shown->setPixmap(picture);
        item->addWidget(shown);
        item->addStretch();
        layout->addLayout(item);
    }
    return sheet;
}

} // namespace

DORVESSA_SCREENSHOT("mainwindow/TDlgAbout")
{
    return new TDlgAbout;
}

DORVESSA_SCREENSHOT("mainwindow/TFormSpalsh")
{
    return new TFormSpalsh;
}

DORVESSA_SCREENSHOT("controls/TDialogColorPicker")
{
    // The picker's "更多" (more colours) caption is not looked up in the language files yet:
    // it shows in both languages and is let pass here until it is.
    context.AddUserTexts({QStringLiteral(u"更多")});
    auto* picker = new TDialogColorPicker;
    picker->SelectColor(0x0000FF);
    return picker;
}

// Every menu of the menu bar, opened, side by side.
DORVESSA_SCREENSHOT("mainwindow/TMainForm-menus")
{
    auto* form = context.Keep(std::make_unique<TMainForm>());
    form->resize(1280, 800);
    form->show();
    QList<QPair<QString, QPixmap>> menus;
    for (QAction* action : form->menuBar()->actions()) {
        QMenu* menu = action->menu();
        if (!menu)
            continue;
        menu->ensurePolished();
        menu->adjustSize();
        menus.append({action->text().remove(QLatin1Char('&')), menu->grab()});
    }
    return Column(menus, Qt::Horizontal);
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-region-0-text")
{
    return FormWithRegion(context, rtText, QSize(1280, 800));
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-region-1-picture")
{
    return FormWithRegion(context, rtPicture, QSize(1280, 800));
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-region-2-clock")
{
    return FormWithRegion(context, rtClock, QSize(1280, 800));
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-region-3-watch")
{
    return FormWithRegion(context, rtWatch, QSize(1280, 800));
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-region-4-flash-text")
{
    return FormWithRegion(context, rtFlashText, QSize(1280, 800));
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-region-5-timer")
{
    return FormWithRegion(context, rtTiming, QSize(1280, 800));
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-region-6-temperature")
{
    return FormWithRegion(context, rtTempreture, QSize(1280, 800));
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-1024x768")
{
    return FormWithRegion(context, rtClock, QSize(1024, 768));
}

DORVESSA_SCREENSHOT("mainwindow/TMainForm-1366x768")
{
    return FormWithRegion(context, rtClock, QSize(1366, 768));
}

// The status bar with each status code, one under the other, each under its code and text.
DORVESSA_SCREENSHOT("mainwindow/TMainForm-status")
{
    auto* form = context.Keep(std::make_unique<TMainForm>());
    form->resize(800, 600);
    form->show();
    QList<QPair<QString, QPixmap>> bars;
    for (int code : {TStatusTable::kProtocolTestStart, TStatusTable::kTestSuccess,
                     TStatusTable::kTestFail, TStatusTable::kProtocolSuccess,
                     TStatusTable::kProtocolFail, TStatusTable::kOnScreenSuccess,
                     TStatusTable::kOffScreenSuccess, TStatusTable::kSetAutoOnOff,
                     TStatusTable::kReadParamsSuccess, TStatusTable::kColonyConnected,
                     TStatusTable::kColonyConnectFail, TStatusTable::kColonyConnecting}) {
        form->ShowStatus(code);
        bars.append({QStringLiteral("%1: %2").arg(code).arg(form->StatusPanel()->text()),
                     form->statusBar()->grab()});
    }
    return Column(bars, Qt::Vertical);
}
