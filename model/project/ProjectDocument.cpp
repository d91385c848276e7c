#include "model/project/ProjectDocument.h"

ProjectDocument::ProjectDocument(QObject* parent) : QObject(parent)
{
    mScreens.SetOnModified([this](const void*) { MarkModified(); });
}

ProjectDocument::~ProjectDocument()
{
    // Freeing the screens is no change of the project.
    mScreens.SetOnModified({});
    ClearSelection();
    mScreens.Clear();
}

TLedFactory* ProjectDocument::AddScreen(std::unique_ptr<TLedFactory> screen)
{
    TLedFactory* added = screen.get();
    mScreens.Add(std::move(screen));
    emit ScreenAdded(added);
    return added;
}

void ProjectDocument::DeleteScreen(int index)
{
    if (index < 0 || index >= mScreens.Count())
        return;
    if (mScreens[index] == mCurrentScreen)
        ClearSelection();
    mScreens.Delete(index);
}

void ProjectDocument::ReplaceScreens(TLedFactoryList& loaded)
{
    ClearSelection();
    mScreens.Clear();
    while (!loaded.IsEmpty())
        mScreens.Add(loaded.ExtractAt(0));
    // The loaded screens report their changes to this project from now on.
    mScreens.SetOnModified([this](const void*) { MarkModified(); });
    emit ScreensReset();
    SetModified(false);
}

void ProjectDocument::Clear()
{
    ClearSelection();
    mScreens.Clear();
    emit ScreensReset();
}

void ProjectDocument::SetFileName(const QString& fileName)
{
    if (fileName == mFileName)
        return;
    mFileName = fileName;
    emit FileNameChanged(mFileName);
}

void ProjectDocument::SetModified(bool modified)
{
    if (modified == mModified)
        return;
    mModified = modified;
    emit ModifiedChanged(mModified);
}

void ProjectDocument::MarkModified()
{
    SetModified(true);
}

bool ProjectDocument::Previewing() const
{
    return mCurrentScreen && mCurrentScreen->Previewing();
}

void ProjectDocument::Select(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region)
{
    mCurrentScreen = screen;
    mCurrentProgram = screen ? program : nullptr;
    mCurrentRegion = mCurrentProgram ? region : nullptr;
    emit SelectionChanged(mCurrentScreen, mCurrentProgram, mCurrentRegion);
}

void ProjectDocument::Release(const TProgramInfo* program, const TRegionInfo* region)
{
    if (program && program == mCurrentProgram) {
        mCurrentProgram = nullptr;
        mCurrentRegion = nullptr;
    }
    if (region && region == mCurrentRegion)
        mCurrentRegion = nullptr;
}

void ProjectDocument::ClearSelection()
{
    mCurrentScreen = nullptr;
    mCurrentProgram = nullptr;
    mCurrentRegion = nullptr;
}
