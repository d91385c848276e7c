// The main window's commands on the screen canvas: the preview of the current screen (which
// locks the window meanwhile), the zoom and the canvas's place in its scroll box, the four
// buttons that push the selected region against an edge, the page buttons, and the left
// panel's switch between the project tree and the picture library.
#include "ui/mainwindow/TMainForm.h"

#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "ui/dialogs/resources/TDlgSystemResources.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TProjectTreeRules.h"

#include <QAction>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace
{
const TextSection kTexts(QStringLiteral("TMainForm"));

// The canvas tool bar's buttons in order; null for a separator. The page label stands between
// the two page buttons.
struct ClientButton
{
    const char* Name;
    const char16_t* Hint;
    const char16_t* Glyph;
};

// The zoom buttons keep their names: "ZoomOut" makes the canvas larger and "ZoomIn" smaller.
const ClientButton kClientButtons[] = {
    {"ToolButtonZoomInit", u"原始大小", u"1:1"},
    {"ToolButtonZoomOut", u"放大", u"+"},
    {"ToolButtonZoomIn", u"缩小", u"−"},
    {nullptr, nullptr, nullptr},
    {"ToolButtonRegionLeft", u"左对齐", u"⇤"},
    {"ToolButtonRegionRight", u"右对齐", u"⇥"},
    {"ToolButtonRegionTop", u"上对齐", u"⤒"},
    {"ToolButtonRegionBottom", u"下对齐", u"⤓"},
    {nullptr, nullptr, nullptr},
    {"ToolButtonLastRegionPage", u"上一页", u"◀"},
    {"ToolButtonNextRegionPage", u"下一页", u"▶"},
    {nullptr, nullptr, nullptr},
};

QIcon ClientIcon(const QString& glyph)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    painter.setBrush(QColor(235, 235, 235));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont font = painter.font();
    font.setPixelSize(glyph.size() > 1 ? 10 : 16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The Preview button's two pictures: 8 plays, 12 stops.
QIcon PreviewIcon(int image)
{
    const QColor color = image == 12 ? QColor(190, 40, 40) : QColor(20, 130, 110);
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
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    if (image == 12)
        painter.drawRect(QRectF(16, 16, 16, 16));
    else
        painter.drawPolygon(QPolygonF({QPointF(18, 14), QPointF(34, 24), QPointF(18, 34)}));
    return QIcon(pixmap);
}
} // namespace

void TMainForm::CreatePreviewCommands()
{
    mCommands->SetHandler(TCommandId::ActionPreview, [this] { ActionPreviewExecute(); });

    // The canvas tool bar: the buttons round the page label.
    QAction* pageLabel = nullptr;
    for (QAction* action : ToolBarClient->actions())
        if (ToolBarClient->widgetForAction(action) == PanelRegionPageInfos)
            pageLabel = action;
    const std::function<void()> handlers[] = {
        [this] { ToolButtonZoomInitClick(); },
        [this] { ToolButtonZoomOutClick(); },
        [this] { ToolButtonZoomInClick(); },
        {},
        [this] { ToolButtonRegionLeftClick(); },
        [this] { ToolButtonRegionRightClick(); },
        [this] { ToolButtonRegionTopClick(); },
        [this] { ToolButtonRegionBottomClick(); },
        {},
        [this] { ToolButtonLastRegionPageClick(); },
        [this] { ToolButtonNextRegionPageClick(); },
        {},
    };
    bool afterLabel = false;
    for (int i = 0; i < int(std::size(kClientButtons)); ++i) {
        const ClientButton& button = kClientButtons[i];
        QAction* action = nullptr;
        if (!button.Name) {
            action = new QAction(ToolBarClient);
            action->setSeparator(true);
        } else {
            action = new QAction(ClientIcon(QString::fromUtf16(button.Glyph)), QString(), ToolBarClient);
            action->setObjectName(QLatin1String(button.Name));
            connect(action, &QAction::triggered, this, handlers[i]);
        }
        if (afterLabel || !pageLabel)
            ToolBarClient->addAction(action);
        else
            ToolBarClient->insertAction(pageLabel, action);
        if (button.Name && QLatin1String(button.Name) == QLatin1String("ToolButtonLastRegionPage"))
            afterLabel = true;
        if (QWidget* widget = ToolBarClient->widgetForAction(action); widget && button.Name)
            widget->setFixedSize(39, 38);
    }
    connect(MonitorFrame, &TFrameMonitor::OnResized, this, [this] { ScrollBoxMonitorResize(); });

    BuildPicturesTree();
    connect(treePictures, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { treePicturesMouseUp(node); });
    mPreviewImage = 8;
    if (QAction* preview = mCommands->Action(TCommandId::ActionPreview))
        preview->setIcon(PreviewIcon(mPreviewImage));
    RetranslatePreview();
}

void TMainForm::RetranslatePreview()
{
    for (const ClientButton& button : kClientButtons) {
        if (!button.Name)
            continue;
        if (auto* action = ToolBarClient->findChild<QAction*>(QLatin1String(button.Name))) {
            const QString hint =
                kTexts.Text(QLatin1String(button.Name) + QStringLiteral(".Hint"), button.Hint);
            action->setText(hint);
            action->setToolTip(hint);
        }
    }
    if (QAction* preview = mCommands->Action(TCommandId::ActionPreview)) {
        const bool stop = mPreviewImage == 12;
        preview->setText(stop ? kTexts.Text(QStringLiteral("ToolButtonPreview.Caption1"), u"停止")
                              : kTexts.Text(QStringLiteral("ToolButtonPreview.Caption"), u"预览"));
        preview->setToolTip(stop ? kTexts.Text(QStringLiteral("ToolButtonPreview.Hint1"), u"停止")
                                 : kTexts.Text(QStringLiteral("ToolButtonPreview.Hint"), u"预览"));
    }
    // The library's categories in the current language.
    for (int root = 0, category = 0; root < treePictures->topLevelItemCount(); ++root) {
        QTreeWidgetItem* rootNode = treePictures->topLevelItem(root);
        rootNode->setText(0, kTexts.Text(QLatin1String(TProjectTreeRules::kLibraryRoots[root].Key),
                                         TProjectTreeRules::kLibraryRoots[root].Default));
        for (int i = 0; i < rootNode->childCount(); ++i, ++category)
            rootNode->child(i)->setText(
                0, kTexts.Text(QLatin1String(TProjectTreeRules::kLibraryCategories[category].Key),
                               TProjectTreeRules::kLibraryCategories[category].Default));
    }
}

void TMainForm::BuildPicturesTree()
{
    treePictures->clear();
    auto* still = new QTreeWidgetItem(treePictures);
    auto* animated = new QTreeWidgetItem(treePictures);
    for (int category = 0; category < TProjectTreeRules::kLibraryCategoryCount; ++category)
        new QTreeWidgetItem(category < TProjectTreeRules::kStillCategoryCount ? still : animated);
    treePictures->expandAll();
}

// --- Preview.

void TMainForm::SetEditingEnabled(bool enabled)
{
    PanelBottom->setEnabled(enabled);
    PanelLeft->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
    MonitorFrame->PanelProgramMonitor()->setEnabled(enabled);
    for (const char* name : {"ToolButtonRegionLeft", "ToolButtonRegionRight", "ToolButtonRegionTop",
                             "ToolButtonRegionBottom", "ToolButtonLastRegionPage",
                             "ToolButtonNextRegionPage"})
        if (auto* action = ToolBarClient->findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(enabled);
    QAction* preview = mCommands->Action(TCommandId::ActionPreview);
    for (QAction* action : ToolBarMain->actions())
        if (action != preview && !action->isSeparator())
            action->setEnabled(enabled);
}

void TMainForm::ActionPreviewExecute()
{
    if (!CurrentScreen())
        return;
    QAction* preview = mCommands->Action(TCommandId::ActionPreview);
    if (CurrentScreen()->Previewing()) {
        SetEditingEnabled(true);
        // The players are asked to end and never waited for here: their frames go through
        // the latest-frame mailbox, so no draw thread can hold up the UI.
        CurrentScreen()->SetPreviewing(false);
        mPreviewImage = 8;
        preview->setIcon(PreviewIcon(mPreviewImage));
        RetranslatePreview();
        EnableAddActions();
        CurrentScreen()->RedrawCurrentProgram();
    } else {
        SetEditingEnabled(false);
        CurrentScreen()->SetPreviewing(true);
        mPreviewImage = 12;
        preview->setIcon(PreviewIcon(mPreviewImage));
        RetranslatePreview();
    }
}

// --- Zoom and the canvas's place.

void TMainForm::ToolButtonZoomInitClick()
{
    MonitorFrame->SetZoom(1);
    ScrollBoxMonitorResize();
}

void TMainForm::ToolButtonZoomInClick()
{
    MonitorFrame->SetZoom(MonitorFrame->Zoom() - 1);
    ScrollBoxMonitorResize();
}

void TMainForm::ToolButtonZoomOutClick()
{
    MonitorFrame->SetZoom(MonitorFrame->Zoom() + 1);
    ScrollBoxMonitorResize();
}

void TMainForm::ScrollBoxMonitorResize()
{
    // A canvas smaller than the box stands in its middle; a larger one starts at its left or
    // top edge (where the scroll bars have it).
    const QSize box = ScrollBoxMonitor->viewport()->size();
    const QSize frame = MonitorFrame->size();
    const int left = box.width() > frame.width()
                         ? TProjectTreeRules::CentredOffset(box.width(), frame.width())
                         : -ScrollBoxMonitor->horizontalScrollBar()->value();
    const int top = box.height() > frame.height()
                        ? TProjectTreeRules::CentredOffset(box.height(), frame.height())
                        : -ScrollBoxMonitor->verticalScrollBar()->value();
    MonitorFrame->move(left, top);
}

// --- Region placement and pages.

void TMainForm::ToolButtonRegionLeftClick()
{
    if (TRegionInfo* region = mDocument->CurrentRegion())
        region->AlignLeft();
}

void TMainForm::ToolButtonRegionRightClick()
{
    if (TRegionInfo* region = mDocument->CurrentRegion())
        region->AlignRight();
}

void TMainForm::ToolButtonRegionTopClick()
{
    if (TRegionInfo* region = mDocument->CurrentRegion())
        region->AlignTop();
}

void TMainForm::ToolButtonRegionBottomClick()
{
    if (TRegionInfo* region = mDocument->CurrentRegion())
        region->AlignBottom();
}

void TMainForm::ToolButtonLastRegionPageClick()
{
    if (TRegionInfo* region = mDocument->CurrentRegion()) {
        region->SetPage(region->CurrentPage() - 1);
        ShowPageInfo(region);
    }
}

void TMainForm::ToolButtonNextRegionPageClick()
{
    if (TRegionInfo* region = mDocument->CurrentRegion()) {
        region->SetPage(region->CurrentPage() + 1);
        ShowPageInfo(region);
    }
}

// --- The left panel.

void TMainForm::btnPicturesClick()
{
    if (treePictures->isVisibleTo(PanelLeft))
        return;
    treeProgramList->hide();
    treePictures->show();
    // The library's button moves up under the tree's.
    auto* left = static_cast<QVBoxLayout*>(PanelLeft->layout());
    left->removeWidget(btnPictures);
    left->insertWidget(1, btnPictures);
}

void TMainForm::btnProgramListClick()
{
    if (treeProgramList->isVisibleTo(PanelLeft))
        return;
    treePictures->hide();
    treeProgramList->show();
    auto* left = static_cast<QVBoxLayout*>(PanelLeft->layout());
    left->removeWidget(btnPictures);
    left->addWidget(btnPictures);
}

void TMainForm::treePicturesMouseUp(QTreeWidgetItem* node)
{
    if (!node || !node->parent() || mDocument->Previewing())
        return;
    // The categories are numbered in tree order, the roots not counted.
    int category = 0;
    for (QTreeWidgetItemIterator it(treePictures); *it && *it != node; ++it)
        if ((*it)->parent())
            ++category;
    TDlgSystemResources dialog(this, category, mResourceLibrary);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const QList<int> selected = dialog.SelectedIndices();
    // One picture region holds every chosen picture, one library entry each.
    auto* region = dynamic_cast<TPictureRegionInfo*>(AddRegion(rtPicture, true));
    if (region) {
        auto* frame = PictureFrame();
        for (int index : selected) {
            const QString name = TProjectTreeRules::LibraryEntryName(node->text(0), category, index);
            if (frame && frame->RegionInfo() == region)
                frame->AddSystemPicture(name);
            else if (region->AddRtfRegion(rtfSystem, name, false, true))
                region->DoModified();
        }
    }
    btnProgramListClick();
}
