// What the main-window tests share: a whole installation in a temporary folder (the shipped
// configuration and language files, or a card-model table of the test's own), the answering
// message-box and file-dialog services, and a few helpers that fill a project.
#pragma once

#include "core/cardmodels/CardModelFile.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "tests/support/FakeFileDialogService.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/TempFolder.h"
#include "ui/RegisterProgramKinds.h"
#include "ui/frames/TFrameMonitor.h"
#include "ui/mainwindow/LeftPanel.h"
#include "ui/mainwindow/TMainForm.h"
#include "ui/mainwindow/TProjectTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mainformtest {

inline QByteArray ReadBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
    file.write(bytes);
}

// A card-model record with room for everything, named `name`.
inline TCardModelInfo RoomyModel(const QString& name, int colorMode = 1)
{
    TCardModelInfo model;
    model.Name = name;
    model.MaxWidth = 4096;
    model.MaxHeight = 1024;
    model.MaxPixels = 4096 * 1024;
    model.ColorMode = colorMode;
    model.CapacityKB = 1024;
    model.MaxPrograms = 16;
    model.MaxRegions = 16;
    model.DynamicBackground = model.TextEnabled = model.PictureEnabled = true;
    model.FlashTextEnabled = model.ClockEnabled = model.WatchEnabled = true;
    model.MaxText = model.MaxPicture = model.MaxFlashText = model.MaxClock = 8;
    model.MaxWatch = model.MaxTiming = model.MaxTempreture = 8;
    return model;
}

// The shipped data files copied into a temporary base folder, which the program's folders
// point into for the installation's life.
class Installation
{
public:
    Installation()
    {
        RegisterProgramKinds();
        const QString data = QStringLiteral(DORVESSA_DATA_DIR);
        QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = mFolder.Path() + QLatin1Char('/') + QDir(data).relativeFilePath(source);
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(source, target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
        InstallFolders::SetAppPath(mFolder.Path());
        QDir().mkpath(InstallFolders::ProjectPath());
    }
    ~Installation() { InstallFolders::SetAppPath(QString()); }

    // Replaces the card-model table.
    void SetCardModels(const std::vector<TCardModelInfo>& models)
    {
        WriteBytes(InstallFolders::ConfigPath() + QStringLiteral("CardModels.dll"),
                   CardModelFile::Encode(models, 0x21));
    }
    QString ProjectFile(const QString& name = QStringLiteral("Dorvessa.pvz")) const
    {
        return InstallFolders::ProjectPath() + name;
    }
    // Every file of Project/ (names).
    QStringList ProjectFiles() const
    {
        return QDir(InstallFolders::ProjectPath())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    const TempFolder& Folder() const { return mFolder; }

private:
    TempFolder mFolder;
};

// The program's services as the program makes them, the system in Chinese; made after the
// installation is in place and freed after the window.
inline std::unique_ptr<ProgramServices> QuietServices()
{
    return std::make_unique<ProgramServices>(2052);
}

// A window started as the program starts it (no Office check).
inline TMainFormOptions QuietOptions()
{
    TMainFormOptions options;
    options.CheckOfficeImport = [](QString&) { return true; };
    return options;
}

// Adds a program to the screen, with its node, made as the window makes them.
inline TProgramInfo* AddProgram(TMainForm& form, TLedFactory& screen, const QString& name)
{
    const TProgramInfo::PreviewMaker maker = form.Monitor()->PreviewMaker();
    auto program = std::make_unique<TProgramInfo>(maker(), screen.Settings().Height(),
                                                  screen.Settings().Width(), maker);
    program->SetScreen(&screen);
    program->SetName(name);
    TProgramInfo* added = program.get();
    screen.Programs().Add(std::move(program));
    int counter = screen.Programs().Count() - 1;
    form.Tree()->AddProgramNode(form.Tree()->TreeNode(&screen), *added, counter);
    return added;
}

// A new region of a type at (x, y), w x h, on its preview (none: no control), added to the
// program.
inline TRegionInfo* AddNewRegion(TProgramInfo& program, int type,
                                 std::unique_ptr<IRegionPreview> preview, const QString& name,
                                 int x, int y, int width, int height)
{
    const TMonitorInfo& settings = program.Screen()->Settings();
    std::unique_ptr<TRegionInfo> region =
        RegionFactory::Create(type, std::move(preview), settings.Height(), settings.Width());
    TRegionInfo* added = region.get();
    program.Regions().Add(std::move(region));
    TRegionBaseInfo& base = *added->BaseInfo();
    base.SetName(name);
    base.SetWidth(width);
    base.SetHeight(height);
    base.SetX(x);
    base.SetY(y);
    return added;
}

// Adds a region of a type at (x, y), w x h, with its node.
inline TRegionInfo* AddRegion(TMainForm& form, TProgramInfo& program, int type, const QString& name,
                              int x = 0, int y = 0, int width = 32, int height = 32)
{
    TRegionInfo* added =
        AddNewRegion(program, type, form.Monitor()->PreviewMaker()(), name, x, y, width, height);
    int counter = program.Regions().Count() - 1;
    form.Tree()->AddRegionNode(form.Tree()->TreeNode(&program), *added, counter);
    return added;
}

// The left panel as the window lays it out in `panel`: the tree's button, the project tree, the
// picture library (hidden) and the library's button, one under the other.
inline LeftPanel::Widgets LayLeftPanel(QWidget& panel, QWidget* tree, QWidget* pictures)
{
    auto* left = new QVBoxLayout(&panel);
    left->addWidget(new QToolButton(&panel));
    tree->setParent(&panel);
    pictures->setParent(&panel);
    pictures->hide();
    auto* button = new QToolButton(&panel);
    left->addWidget(tree, 1);
    left->addWidget(pictures, 1);
    left->addWidget(button);
    return {&panel, tree, pictures, button};
}

// A screen of the given size for a document without a window.
inline std::unique_ptr<TLedFactory> PlainScreen(int width = 1024, int height = 128)
{
    auto screen = std::make_unique<TLedFactory>();
    screen->Settings().SetName(QStringLiteral(u"显示屏1"));
    screen->Settings().SetWidth(width);
    screen->Settings().SetHeight(height);
    return screen;
}

// A program, and a region of a type at (x, y), w x h, made without a window: no controls on a
// canvas and no tree nodes.
inline TProgramInfo* AddProgram(TLedFactory& screen, const QString& name)
{
    auto program = std::make_unique<TProgramInfo>(nullptr, screen.Settings().Height(),
                                                  screen.Settings().Width());
    program->SetScreen(&screen);
    program->SetName(name);
    TProgramInfo* added = program.get();
    screen.Programs().Add(std::move(program));
    return added;
}

inline TRegionInfo* AddRegion(TProgramInfo& program, int type, const QString& name, int x = 0,
                              int y = 0, int width = 32, int height = 32)
{
    return AddNewRegion(program, type, nullptr, name, x, y, width, height);
}

} // namespace mainformtest
