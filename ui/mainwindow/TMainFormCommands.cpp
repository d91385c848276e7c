// The main window's commands: the menu bar and the main tool bar built from the command table,
// the tool buttons' pictures, and the handlers of the commands this window carries out itself.
#include "ui/mainwindow/TMainForm.h"

#include "ui/mainwindow/TMainCommandTable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>

namespace
{
// The tool buttons' 48 x 48 pictures: a tile in the colour of the button's group with a
// sign of what it does.
struct ToolPicture
{
    const char* name;
    QColor color;
    char16_t glyph;
};

const ToolPicture kToolPictures[] = {
    {"btnAddProgram", QColor(50, 140, 70), u'节'},
    {"btnAddAmimateBackground", QColor(50, 140, 70), u'景'},
    {"btnAddText", QColor(30, 120, 150), u'字'},
    {"btnAddPicture", QColor(170, 90, 30), u'图'},
    {"btnAddFlashText", QColor(150, 40, 140), u'炫'},
    {"btnAddClock", QColor(150, 110, 20), u'时'},
    {"btnAddWatch", QColor(90, 60, 160), u'表'},
    {"btnAddTiming", QColor(160, 50, 50), u'计'},
    {"btnDelete", QColor(190, 40, 40), u'删'},
    {"btnSetDateTime", QColor(40, 90, 160), u'校'},
    {"btnSetLight", QColor(40, 90, 160), u'亮'},
    {"btnOnOff", QColor(40, 90, 160), u'开'},
    {"btnSearchCard", QColor(40, 90, 160), u'查'},
    {"ActionPreview", QColor(20, 130, 110), u'览'},
    {"btnSend", QColor(20, 130, 110), u'发'},
    {"btnExportToUsb", QColor(20, 130, 110), u'U'},
};

QIcon ToolIcon(const QColor& color, char16_t glyph)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 48);
    gradient.setColorAt(0, color.lighter(135));
    gradient.setColorAt(1, color.darker(120));
    painter.setBrush(gradient);
    painter.setPen(QPen(color.darker(160), 1));
    painter.drawRoundedRect(QRectF(3.5, 3.5, 41, 41), 8, 8);
    QFont font = painter.font();
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, QString(QChar(glyph)));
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
            action->setIcon(ToolIcon(picture.color, picture.glyph));
    mCommands->BuildToolBar(ToolBarMain);
    // Buttons are at least 55 wide and 68 high; a longer caption widens its button.
    for (QAction* action : ToolBarMain->actions())
        if (QWidget* button = ToolBarMain->widgetForAction(action))
            button->setMinimumSize(55, 68);
    addToolBar(Qt::TopToolBarArea, ToolBarMain);

    // The commands this window carries out. The rest are filled in by the tree, preview,
    // project and card commands as they join the window; until then they do nothing.
    TMainCommandTable& commands = *mCommands;
    commands.SetHandler(QStringLiteral("ActionExit"), [this] { ActionExitExecute(); });
    commands.SetHandler(QStringLiteral("ActionShowDialogAbout"),
                        [this] { ActionShowDialogAboutExecute(); });
    commands.SetHandler(QStringLiteral("ActionSelectLanguage"),
                        [this] { ActionSelectLanguageExecute(0); });
    commands.SetHandler(QStringLiteral("ActionSaveProject"), [this] { ActionSaveProjectExecute(); });
    commands.SetHandler(QStringLiteral("ActionSaveAsProject"),
                        [this] { ActionSaveAsProjectExecute(); });
    CreateCardCommands();
    CreateTreeCommands();
    CreatePreviewCommands();
    CreateProjectCommands();
}
