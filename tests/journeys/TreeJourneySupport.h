// What the tree, preview, screen-parameter and USB journeys share: a user's hands on the
// project tree (a click on a node, its popup menu, renaming in place), clicks on tool-bar
// buttons, and the project read back as names from the model and from the tree.
#pragma once

#include "tests/journeys/CardJourneySupport.h"
#include "tests/journeys/JourneySupport.h"

#include "model/project/TProgramInfo.h"
#include "model/regions/TRegionInfo.h"
#include "platform/drives/RemovableDriveProvider.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>

namespace treejourney {

using namespace journey;

// Clicks a node of the tree, as a user does: its parents are opened first, so it shows.
inline void ClickNode(TProjectTree& tree, QTreeWidgetItem* node)
{
    ASSERT_NE(node, nullptr);
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    tree.scrollToItem(node);
    const QRect rect = tree.visualItemRect(node);
    ASSERT_TRUE(rect.isValid()) << node->text(0).toStdString();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    ASSERT_EQ(tree.currentItem(), node) << node->text(0).toStdString();
}

// Opens the tree's popup menu on a node with the right button and clicks one of its entries;
// false when the entry is disabled (the menu is closed again then).
inline bool ChooseFromTreeMenu(TMainForm& form, QTreeWidgetItem* node, const char* entry)
{
    TProjectTree& tree = *form.Tree();
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    tree.scrollToItem(node);
    const QPoint at = tree.visualItemRect(node).center();
    QTest::mousePress(tree.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &request);
    QMenu* menu = form.TreePopupMenu();
    if (!WaitFor([menu] { return menu->isVisible(); })) {
        ADD_FAILURE() << "the tree's popup menu did not show";
        return false;
    }
    auto* action = menu->findChild<QAction*>(QLatin1String(entry));
    if (!action) {
        ADD_FAILURE() << entry;
        menu->close();
        return false;
    }
    if (!action->isEnabled()) {
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    if (!WaitFor([menu] { return !menu->isVisible(); }))
        ADD_FAILURE() << "the popup menu stayed open after " << entry;
    // The window takes the keys again once its popup closed.
    form.activateWindow();
    if (!WaitFor([&form] { return QApplication::activeWindow() == &form; }))
        ADD_FAILURE() << "the window did not become active again after " << entry;
    return true;
}

// Types a text into the focused editor: the keys for plain ASCII, the committed text of an
// input method otherwise (as Chinese is typed).
inline void TypeText(QWidget* editor, const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x7F && c.isPrint();
    if (ascii) {
        QTest::keyClicks(editor, text);
        return;
    }
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(editor, &typed);
}

// Renames a node in place: F2 on the selected node, the new text typed, Enter.
inline void RenameNode(TProjectTree& tree, QTreeWidgetItem* node, const QString& text)
{
    ClickNode(tree, node);
    QTest::keyClick(&tree, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        editor = tree.viewport()->findChild<QLineEdit*>();
        return editor && editor->isVisible();
    }));
    const QPointer<QLineEdit> open = editor;
    editor->selectAll();
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !open || !open->isVisible(); }));
}

// Clicks the button of a tool-bar action.
inline void ClickToolButton(QToolBar& bar, const char* name)
{
    auto* action = bar.findChild<QAction*>(QLatin1String(name));
    if (!action)
        for (QAction* candidate : bar.actions())
            if (candidate->objectName() == QLatin1String(name))
                action = candidate;
    ASSERT_NE(action, nullptr) << name;
    QWidget* button = bar.widgetForAction(action);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks a check box on its box (a click beside its text misses it).
inline void ClickCheckBox(QCheckBox& box)
{
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator =
        box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// The project as the model holds it: each screen, its programs indented by two, their regions
// by four.
inline QStringList ModelNames(TMainForm& form)
{
    QStringList names;
    for (TLedFactory* screen : form.Screens()) {
        names.append(screen->Settings().Name());
        for (TProgramInfo* program : screen->Programs()) {
            names.append(QStringLiteral("  ") + program->Name());
            for (TRegionInfo* region : program->Regions())
                names.append(QStringLiteral("    ") + region->Name());
        }
    }
    return names;
}

// The same shape read from the tree's nodes, with each node's data checked against its place.
inline QStringList TreeNames(const TProjectTree& tree)
{
    QStringList names;
    auto add = [&names](const QTreeWidgetItem* node, int position, const QString& indent) {
        names.append(indent + node->text(0));
        EXPECT_EQ(TProjectTree::NodeData(node), position + 1) << node->text(0).toStdString();
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* screen = tree.topLevelItem(i);
        add(screen, i, QString());
        for (int j = 0; j < screen->childCount(); ++j) {
            add(screen->child(j), j, QStringLiteral("  "));
            for (int k = 0; k < screen->child(j)->childCount(); ++k)
                add(screen->child(j)->child(k), k, QStringLiteral("    "));
        }
    }
    return names;
}

// A USB stick formatted FAT: an image made with mkfs.vfat and mounted in user space with
// fusefat, read back with mtools once unmounted, as a card's reader would. Where FUSE or a
// tool is not available the stick is a plain folder that the drive list reports as FAT, and
// Missing() says why: the test goes on with the folder and then reports itself skipped.
class FatStick
{
public:
    explicit FatStick(const QString& folder)
        : mImage(folder + QStringLiteral("/stick.img")), mRoot(folder + QStringLiteral("/stick"))
    {
        QDir().mkpath(mRoot);
        const QString mkfs = QStandardPaths::findExecutable(
            QStringLiteral("mkfs.vfat"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        mFusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
        if (!QFile::exists(QStringLiteral("/dev/fuse")))
            mMissing = QStringLiteral("/dev/fuse");
        else if (mkfs.isEmpty() || fusefat.isEmpty() || mFusermount.isEmpty() ||
                 QStandardPaths::findExecutable(QStringLiteral("mtype")).isEmpty()) {
            mMissing = QStringLiteral("mkfs.vfat, fusefat, fusermount or mtools");
            mToolsMissing = true;
        }
        if (!mMissing.isEmpty())
            return;
        mMounted = Run(mkfs, {QStringLiteral("-C"), mImage, QStringLiteral("4096")}) &&
                   Run(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), mImage, mRoot});
        // With /dev/fuse there and every tool installed, a mount that fails is a fault of the
        // tools, not the machine's: under CI it fails the test.
        if (!mMounted) {
            mMissing = QStringLiteral("a FUSE mount of the image (fusefat failed)");
            mToolsMissing = true;
        }
    }
    ~FatStick() { Unplug(); }

    // The drive as the system lists a FAT stick.
    RemovableDrive Drive() const
    {
        RemovableDrive drive;
        drive.RootPath = mRoot;
        drive.Label = QStringLiteral("STICK");
        drive.FileSystem = QStringLiteral("vfat");
        drive.FreeBytes = 4 << 20;
        return drive;
    }
    bool RealFat() const { return mMounted || mUnmounted; }
    // What a real FAT stick lacked here (empty when the stick is a FAT image).
    QString Missing() const { return mMissing; }
    // Whether what it lacked is a tool scripts/setup installs or one that failed, not the
    // machine's /dev/fuse.
    bool ToolsMissing() const { return mToolsMissing; }
    // Unmounts the image (every write has reached it then).
    bool Unplug()
    {
        if (!mMounted)
            return true;
        mMounted = false;
        mUnmounted = Run(mFusermount, {QStringLiteral("-u"), mRoot});
        return mUnmounted;
    }
    // The names in the stick's root, sorted.
    QStringList Names() const
    {
        QStringList names;
        if (!mUnmounted) {
            names = QDir(mRoot).entryList(QDir::Files | QDir::Hidden);
        } else {
            QByteArray listing;
            Run(QStringLiteral("mdir"),
                {QStringLiteral("-b"), QStringLiteral("-i"), mImage, QStringLiteral("::")},
                &listing);
            for (const QByteArray& line : listing.split('\n'))
                if (!line.trimmed().isEmpty())
                    names << QString::fromUtf8(line.trimmed()).section(QLatin1Char('/'), -1);
        }
        names.sort(Qt::CaseInsensitive);
        return names;
    }
    QByteArray Read(const QString& name) const
    {
        if (!mUnmounted)
            return ReadBytes(mRoot + QLatin1Char('/') + name);
        QByteArray bytes;
        Run(QStringLiteral("mtype"), {QStringLiteral("-i"), mImage, QStringLiteral("::") + name},
            &bytes);
        return bytes;
    }

private:
    static bool Run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        if (out)
            *out = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString mImage;
    QString mRoot;
    QString mFusermount;
    QString mMissing;
    bool mToolsMissing = false;
    bool mMounted = false;
    bool mUnmounted = false;
};

// The texts of the message boxes shown so far.
inline QStringList BoxTexts(const FakeMessageBoxService& boxes)
{
    QStringList texts;
    for (const MessageBoxService::Request& request : boxes.Shown())
        texts.append(request.text);
    return texts;
}

} // namespace treejourney
