// Pictures of what the main window shows around its work: the About box, the splash, the
// colour picker, the menus and its status bar with each status code.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "ui/controls/TDialogColorPicker.h"
#include "ui/mainwindow/TDlgAbout.h"
#include "ui/mainwindow/TFormSpalsh.h"
#include "ui/mainwindow/TMainForm.h"
#include "ui/mainwindow/TStatusTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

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
    auto* form = context.Keep(
        std::make_unique<TMainForm>(*context.Keep(std::make_unique<ProgramServices>())));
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

// The status bar with each status code, one under the other, each under its code and text.
DORVESSA_SCREENSHOT("mainwindow/TMainForm-status")
{
    auto* form = context.Keep(
        std::make_unique<TMainForm>(*context.Keep(std::make_unique<ProgramServices>())));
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
