// The main window's commands: the menu bar and the main tool bar built from the command table,
// the tool buttons' pictures, and the handlers of the commands this window carries out itself.
#include "ui/mainwindow/TMainForm.h"

#include "ui/mainwindow/Pictograms.h"
#include "ui/mainwindow/RegionKindsUi.h"
#include "ui/mainwindow/TMainCommandTable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>

namespace {
// The tool buttons' 48 x 48 pictures: a tile in the colour of the button's group with a
// pictogram of what it does. The region kinds' buttons take their kind's colour and pictogram
// from the kinds' table.
struct ToolPicture
{
    const char* name;
    QColor color;
    Pictograms::Kind kind;
};

using Pictograms::Kind;
const ToolPicture kToolPictures[] = {
    {"btnAddProgram", QColor(50, 140, 70), Kind::Program},
    {"btnAddAmimateBackground", QColor(50, 140, 70), Kind::Background},
    {"btnDelete", QColor(190, 40, 40), Kind::Delete},
    {"btnSetDateTime", QColor(40, 90, 160), Kind::SetTime},
    {"btnSetLight", QColor(40, 90, 160), Kind::Brightness},
    {"btnOnOff", QColor(40, 90, 160), Kind::OnOff},
    {"btnSearchCard", QColor(40, 90, 160), Kind::SearchCard},
    {"ActionPreview", QColor(20, 130, 110), Kind::Preview},
    {"btnSend", QColor(20, 130, 110), Kind::Send},
    {"btnExportToUsb", QColor(20, 130, 110), Kind::Usb},
};

QIcon ToolIcon(const QColor& color, Pictograms::Kind kind)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Pictograms::DrawToolTile(painter, color);
    Pictograms::Draw(painter, kind, QRectF(10, 10, 28, 28));
    return QIcon(pixmap);
}
} // namespace

void TMainForm::CreateCommands()
{
    mCommands = new TMainCommandTable(this);
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    const QList<QMenu*> menus = mCommands->BuildMenus(menuBar());
    mLanguageMenu = menus.at(TMainCommandTable::kLanguageMenu);
    mLanguageGroup = new QActionGroup(this);
    mLanguageGroup->setExclusive(true);

    ToolBarMain = new QToolBar(this);
    ToolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
    ToolBarMain->setMovable(false);
    ToolBarMain->setIconSize(QSize(48, 48));
    ToolBarMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolPicture& picture : kToolPictures)
        if (QAction* action = mCommands->ToolAction(QLatin1String(picture.name)))
            action->setIcon(ToolIcon(picture.color, picture.kind));
    for (const TRegionKindUi& kind : RegionKindsUi::All())
        if (QAction* action = kind.ToolButton.Name
                                  ? mCommands->ToolAction(QLatin1String(kind.ToolButton.Name))
                                  : nullptr)
            action->setIcon(ToolIcon(kind.Color, kind.Pictogram));
    mCommands->BuildToolBar(ToolBarMain);
    // Buttons are at least 55 wide and 68 high; a longer caption widens its button (two-word
    // captions take two lines, and the captions are a little smaller than the menus' text, so
    // the whole bar fits a 1024-pixel window). Separators keep their own small width.
    QFont captions = ToolBarMain->font();
    captions.setPointSizeF(captions.pointSizeF() * 0.9);
    ToolBarMain->setFont(captions);
    for (QAction* action : ToolBarMain->actions())
        if (QWidget* button = ToolBarMain->widgetForAction(action);
            button && !action->isSeparator())
            button->setMinimumSize(55, 68);
    addToolBar(Qt::TopToolBarArea, ToolBarMain);

    // The commands this window carries out. The rest are filled in by the tree, preview,
    // project and card commands as they join the window; until then they do nothing.
    TMainCommandTable& commands = *mCommands;
    commands.SetHandler(TCommandId::ActionExit, [this] { ActionExitExecute(); });
    commands.SetHandler(TCommandId::ActionShowDialogAbout,
                        [this] { ActionShowDialogAboutExecute(); });
    commands.SetHandler(TCommandId::ActionSelectLanguage,
                        [this] { ActionSelectLanguageExecute(0); });
    commands.SetHandler(TCommandId::ActionSaveProject, [this] { ActionSaveProjectExecute(); });
    commands.SetHandler(TCommandId::ActionSaveAsProject, [this] { ActionSaveAsProjectExecute(); });
    CreateLeftPanel();
    CreateProjectCommands();
    CreateCardCommands();
    CreateTreeCommands();
    CreatePreviewCommands();
}
