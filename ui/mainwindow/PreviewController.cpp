// The canvas commands: the preview and its lock, the zoom, the placing and page buttons and the
// picture library.
#include "ui/mainwindow/PreviewController.h"

#include "core/language/TextSection.h"
#include "model/project/ProjectDocument.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TRegionInfo.h"
#include "model/regions/TRtfRegion.h"
#include "ui/dialogs/resources/TDlgSystemResources.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/mainwindow/LeftPanel.h"
#include "ui/mainwindow/Pictograms.h"
#include "ui/mainwindow/ProjectTreeController.h"
#include "ui/mainwindow/TMainCommandTable.h"
#include "ui/mainwindow/TProjectTreeRules.h"

#include <QAction>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
// The text section that every button hint, Preview caption and library category name is looked up
// in, each lookup passing its own built-in default alongside the key.
const TextSection kPreviewTexts(QStringLiteral("TMainForm"));

// The canvas tool bar's buttons in order; null for a separator. The page label stands between
// the two page buttons.
struct CanvasButton
{
    // Object name of the action, also the start of its hint key (Name + ".Hint") and the name that
    // findChild and kLockedCanvasButtons look actions up by; null marks a separator row.
    const char* Name;
    // Default hint text handed to the lookup when the button is retranslated.
    const char16_t* Hint;
    // Text drawn on the button's icon by CanvasIcon.
    const char16_t* Glyph;
    // Member called when the action fires, through the lambda made in CreateCanvasButtons.
    void (PreviewController::*Run)();
};

// The zoom buttons keep their names: "ZoomOut" makes the canvas larger and "ZoomIn" smaller.
const CanvasButton kCanvasButtons[] = {
    {"ToolButtonZoomInit", u"原始大小", u"1:1", &PreviewController::ZoomInit},
    {"ToolButtonZoomOut", u"放大", u"+", &PreviewController::ZoomOut},
    {"ToolButtonZoomIn", u"缩小", u"−", &PreviewController::ZoomIn},
    {nullptr, nullptr, nullptr, nullptr},
    {"ToolButtonRegionLeft", u"左对齐", u"⇤", &PreviewController::AlignLeft},
    {"ToolButtonRegionRight", u"右对齐", u"⇥", &PreviewController::AlignRight},
    {"ToolButtonRegionTop", u"上对齐", u"⤒", &PreviewController::AlignTop},
    {"ToolButtonRegionBottom", u"下对齐", u"⤓", &PreviewController::AlignBottom},
    {nullptr, nullptr, nullptr, nullptr},
    {"ToolButtonLastRegionPage", u"上一页", u"◀", &PreviewController::PreviousPage},
    {"ToolButtonNextRegionPage", u"下一页", u"▶", &PreviewController::NextPage},
    {nullptr, nullptr, nullptr, nullptr},
};

// The canvas buttons a preview locks: the placing and page buttons.
const char* const kLockedCanvasButtons[] = {
    "ToolButtonRegionLeft",   "ToolButtonRegionRight",    "ToolButtonRegionTop",
    "ToolButtonRegionBottom", "ToolButtonLastRegionPage", "ToolButtonNextRegionPage",
};

// Draws a 24x24 rounded grey tile with the glyph centred on it.
QIcon CanvasIcon(const QString& glyph)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    painter.setBrush(QColor(235, 235, 235));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont font = painter.font();
    // A glyph longer than one character gets a smaller font so it fits the tile: "1:1" has size 3
    // and is drawn at 10 pixels, while "+" is drawn at 16.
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
    // Only 12 gives the red stop colour; 8 and any other value give the green play colour.
    const QColor color = image == 12 ? QColor(190, 40, 40) : QColor(20, 130, 110);
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Pictograms::DrawToolTile(painter, color);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    // The square is drawn only for 12, and the triangle for every other value.
    if (image == 12)
        painter.drawRect(QRectF(16, 16, 16, 16));
    else
        painter.drawPolygon(QPolygonF({QPointF(18, 14), QPointF(34, 24), QPointF(18, 34)}));
    return QIcon(pixmap);
}
} // namespace

PreviewController::PreviewController(ProjectDocument& document, TMainCommandTable& commands,
                                     LeftPanel& leftPanel, ProjectTreeController& tree,
                                     Widgets widgets, View view)
    : mDocument(document), mCommands(commands), mLeftPanel(leftPanel), mTree(tree),
      mWidgets(std::move(widgets)), mView(std::move(view))
{
    // Preview is reached through the command table, so the same handler serves every place that
    // action appears.
    mCommands.SetHandler(TCommandId::ActionPreview, [this] { Preview(); });
    CreateCanvasButtons();
    // Each resize of the monitor places the canvas again; the connection is kept so the destructor
    // can cut it.
    mConnections.append(QObject::connect(mWidgets.Monitor, &TFrameMonitor::OnResized,
                                         mWidgets.Monitor, [this] { PlaceCanvas(); }));
    // The tree is built before Retranslate below, which names its nodes by position.
    BuildPicturesTree();
    mConnections.append(QObject::connect(mWidgets.Pictures, &QTreeWidget::itemClicked,
                                         mWidgets.Pictures,
                                         [this](QTreeWidgetItem* node) { PicturesClicked(node); }));
    // Set before the icon and Retranslate so both show the play state.
    mPreviewImage = 8;
    // Without a Preview action, no icon is set.
    if (QAction* preview = mCommands.Action(TCommandId::ActionPreview))
        preview->setIcon(PreviewIcon(mPreviewImage));
    Retranslate();
}

PreviewController::~PreviewController()
{
    // The lambdas capture this, so each connection is cut before the controller goes while the
    // widgets may live on.
    for (const QMetaObject::Connection& connection : std::as_const(mConnections))
        QObject::disconnect(connection);
}

// Puts the table's actions on the canvas bar around the page label, parented to the bar.
void PreviewController::CreateCanvasButtons()
{
    QToolBar* bar = mWidgets.CanvasBar;
    // The action that holds the page label's widget, found so buttons can be inserted before it.
    QAction* pageLabel = nullptr;
    for (QAction* action : bar->actions())
        if (bar->widgetForAction(action) == mWidgets.PageLabel)
            pageLabel = action;
    bool afterLabel = false;
    for (const CanvasButton& button : kCanvasButtons) {
        QAction* action = nullptr;
        if (!button.Name) {
            action = new QAction(bar);
            action->setSeparator(true);
        } else {
            action = new QAction(CanvasIcon(QString::fromUtf16(button.Glyph)), QString(), bar);
            action->setObjectName(QLatin1String(button.Name));
            // The member pointer is captured by value, so each lambda calls its own button's
            // command.
            const auto run = button.Run;
            mConnections.append(QObject::connect(action, &QAction::triggered, bar,
                                                 [this, run] { (this->*run)(); }));
        }
        // Until the label is passed, insertAction puts each action just before the label, keeping
        // table order; with no label found, everything is appended.
        if (afterLabel || !pageLabel)
            bar->addAction(action);
        else
            bar->insertAction(pageLabel, action);
        // Set after the previous-page button is placed, so next-page and the last separator go
        // after the label: previous, label, next.
        if (button.Name && QLatin1String(button.Name) == QLatin1String("ToolButtonLastRegionPage"))
            afterLabel = true;
        // Only named buttons get the fixed 39x38 size; separators keep theirs.
        if (QWidget* widget = bar->widgetForAction(action); widget && button.Name)
            widget->setFixedSize(39, 38);
    }
}

// Sets texts in place from the current language, so it can run again on each language change.
void PreviewController::Retranslate()
{
    for (const CanvasButton& button : kCanvasButtons) {
        if (!button.Name)
            continue;
        // Actions are found by object name among the bar's children, which is why
        // CreateCanvasButtons parents them to the bar.
        if (auto* action = mWidgets.CanvasBar->findChild<QAction*>(QLatin1String(button.Name))) {
            const QString hint = kPreviewTexts.Text(
                QLatin1String(button.Name) + QStringLiteral(".Hint"), button.Hint);
            action->setText(hint);
            action->setToolTip(hint);
        }
    }
    if (QAction* preview = mCommands.Action(TCommandId::ActionPreview)) {
        // The caption follows mPreviewImage, so ShowPreviewState stores the image before calling
        // this.
        const bool stop = mPreviewImage == 12;
        preview->setText(
            stop ? kPreviewTexts.Text(QStringLiteral("ToolButtonPreview.Caption1"), u"停止")
                 : kPreviewTexts.Text(QStringLiteral("ToolButtonPreview.Caption"), u"预览"));
        preview->setToolTip(
            stop ? kPreviewTexts.Text(QStringLiteral("ToolButtonPreview.Hint1"), u"停止")
                 : kPreviewTexts.Text(QStringLiteral("ToolButtonPreview.Hint"), u"预览"));
    }
    // The library's categories in the current language.
    QTreeWidget* pictures = mWidgets.Pictures;
    // Roots match kLibraryRoots by index, and a counter that runs across all roots matches
    // kLibraryCategories: with 3 still categories, the animated root's first child takes entry 3,
    // as BuildPicturesTree lays them out.
    for (int root = 0, category = 0; root < pictures->topLevelItemCount(); ++root) {
        QTreeWidgetItem* rootNode = pictures->topLevelItem(root);
        rootNode->setText(
            0, kPreviewTexts.Text(QLatin1String(TProjectTreeRules::kLibraryRoots[root].Key),
                                  TProjectTreeRules::kLibraryRoots[root].Default));
        for (int i = 0; i < rootNode->childCount(); ++i, ++category)
            rootNode->child(i)->setText(
                0, kPreviewTexts.Text(
                       QLatin1String(TProjectTreeRules::kLibraryCategories[category].Key),
                       TProjectTreeRules::kLibraryCategories[category].Default));
    }
}

// Makes two roots, gives the first kStillCategoryCount categories and the second the rest, leaving
// every text for Retranslate.
void PreviewController::BuildPicturesTree()
{
    QTreeWidget* pictures = mWidgets.Pictures;
    // Clearing first lets the tree be rebuilt without doubled nodes.
    pictures->clear();
    auto* still = new QTreeWidgetItem(pictures);
    auto* animated = new QTreeWidgetItem(pictures);
    for (int category = 0; category < TProjectTreeRules::kLibraryCategoryCount; ++category)
        new QTreeWidgetItem(category < TProjectTreeRules::kStillCategoryCount ? still : animated);
    pictures->expandAll();
}

// May be null; each placing and page command checks before acting.
TRegionInfo* PreviewController::SelectedRegion() const
{
    return mDocument.CurrentRegion();
}

// --- Preview.

void PreviewController::SetEditingEnabled(bool enabled)
{
    // The panels and menu bar listed by the window.
    for (QWidget* widget : std::as_const(mWidgets.Locked))
        widget->setEnabled(enabled);
    mWidgets.Monitor->PanelProgramMonitor()->setEnabled(enabled);
    // Only the placing and page buttons are listed, so the zoom buttons stay usable during a
    // preview.
    for (const char* name : kLockedCanvasButtons)
        if (auto* action = mWidgets.CanvasBar->findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(enabled);
    QAction* preview = mCommands.Action(TCommandId::ActionPreview);
    // The Preview action is skipped so the running preview can still be stopped; separators are
    // left alone.
    for (QAction* action : mWidgets.MainToolBar->actions())
        if (action != preview && !action->isSeparator())
            action->setEnabled(enabled);
}

void PreviewController::ShowPreviewState(int image)
{
    mPreviewImage = image;
    mCommands.Action(TCommandId::ActionPreview)->setIcon(PreviewIcon(mPreviewImage));
    // Rewrites the Preview caption and tooltip for the new state, together with the other texts.
    Retranslate();
}

void PreviewController::Preview()
{
    // With no current screen, the command does nothing.
    TLedFactory* screen = mDocument.CurrentScreen();
    if (!screen)
        return;
    // The state is read from the screen itself, not from mPreviewImage.
    if (screen->Previewing()) {
        SetEditingEnabled(true);
        // The players are asked to end and never waited for here: their frames go through
        // the latest-frame mailbox, so no draw thread can hold up the UI.
        mDocument.SetPreviewing(*screen, false);
        ShowPreviewState(8);
        // Once the preview is off, the screen draws its current program again.
        screen->RedrawCurrentProgram();
    } else {
        // Editing is locked before the preview starts.
        SetEditingEnabled(false);
        mDocument.SetPreviewing(*screen, true);
        ShowPreviewState(12);
    }
}

// --- Zoom and the canvas's place.

void PreviewController::ZoomInit()
{
    // The canvas is placed again at once, since its size follows the factor.
    mWidgets.Monitor->SetZoom(1);
    PlaceCanvas();
}

void PreviewController::ZoomIn()
{
    // One step down; SetZoom keeps the factor within its range.
    mWidgets.Monitor->SetZoom(mWidgets.Monitor->Zoom() - 1);
    PlaceCanvas();
}

void PreviewController::ZoomOut()
{
    mWidgets.Monitor->SetZoom(mWidgets.Monitor->Zoom() + 1);
    PlaceCanvas();
}

void PreviewController::PlaceCanvas()
{
    // A canvas smaller than the box stands in its middle; a larger one starts at its left or
    // top edge (where the scroll bars have it).
    QScrollArea* box = mWidgets.MonitorBox;
    // Example: a viewport of 800x600 and a canvas of 500x900 give a left edge from
    // CentredOffset(800, 500), while the taller canvas is moved to the vertical scroll bar's value
    // negated, say -120 when scrolled by 120.
    const QSize area = box->viewport()->size();
    const QSize frame = mWidgets.Monitor->size();
    const int left = area.width() > frame.width()
                         ? TProjectTreeRules::CentredOffset(area.width(), frame.width())
                         : -box->horizontalScrollBar()->value();
    const int top = area.height() > frame.height()
                        ? TProjectTreeRules::CentredOffset(area.height(), frame.height())
                        : -box->verticalScrollBar()->value();
    mWidgets.Monitor->move(left, top);
}

// --- Region placement and pages.

void PreviewController::AlignLeft()
{
    // The region moves itself; with nothing selected the command does nothing.
    if (TRegionInfo* region = SelectedRegion())
        region->AlignLeft();
}

void PreviewController::AlignRight()
{
    if (TRegionInfo* region = SelectedRegion())
        region->AlignRight();
}

void PreviewController::AlignTop()
{
    if (TRegionInfo* region = SelectedRegion())
        region->AlignTop();
}

void PreviewController::AlignBottom()
{
    if (TRegionInfo* region = SelectedRegion())
        region->AlignBottom();
}

void PreviewController::PreviousPage()
{
    // The page index is computed here from the region's current page and passed to the document to
    // show.
    if (TRegionInfo* region = SelectedRegion())
        mDocument.ShowRegionPage(*region, region->CurrentPage() - 1);
}

void PreviewController::NextPage()
{
    if (TRegionInfo* region = SelectedRegion())
        mDocument.ShowRegionPage(*region, region->CurrentPage() + 1);
}

// --- The picture library.

void PreviewController::PicturesClicked(QTreeWidgetItem* node)
{
    // Null nodes, the root nodes (which have no parent) and clicks during a preview open nothing.
    if (!node || !node->parent() || mDocument.Previewing())
        return;
    // The categories are numbered in tree order, the roots not counted.
    int category = 0;
    // A pre-order walk counts the children met before the clicked node, skipping roots: with 3
    // still categories, the first animated child gives 3, matching Retranslate's numbering.
    for (QTreeWidgetItemIterator it(mWidgets.Pictures); *it && *it != node; ++it)
        if ((*it)->parent())
            ++category;
    // The picker gets the category and mLibrary, which may be null.
    TDlgSystemResources dialog(mView.Owner, category, mLibrary);
    if (mView.RunDialog(dialog) != QDialog::Accepted)
        return;
    const QList<int> selected = dialog.SelectedIndices();
    // One picture region holds every chosen picture, one library entry each.
    auto* region = dynamic_cast<TPictureRegionInfo*>(mTree.AddRegion(rtPicture, true));
    if (region) {
        TFrameOptionPicture* frame = mView.PictureFrame();
        for (int index : selected) {
            // The entry's name is made from the category node's shown text, the category and the
            // picker's index.
            const QString name =
                TProjectTreeRules::LibraryEntryName(node->text(0), category, index);
            // When the picture frame is showing this very region, pictures go through the frame;
            // otherwise they go straight into the region, which is marked modified for each entry
            // it accepts.
            if (frame && frame->RegionInfo() == region)
                frame->AddSystemPicture(name);
            else if (region->AddRtfRegion(rtfSystem, name, false, true))
                region->DoModified();
        }
    }
    // The left panel shows the project tree whether or not a region was made.
    mLeftPanel.ShowProjectTree();
}
