// The project open in the editor: its screens, the file it is kept in, whether it changed since
// it was opened or saved, and the screen, program and region selected. The windows follow its
// signals and read and write the project through it; none of them holds the project itself.
#pragma once

#include "model/project/TLedFactory.h"
#include "model/project/TProgramInfo.h"
#include "model/regions/TRegionInfo.h"

#include <QObject>
#include <QString>

#include <memory>

class ProjectDocument : public QObject
{
    Q_OBJECT

public:
    explicit ProjectDocument(QObject* parent = nullptr);
    ~ProjectDocument() override;

    // --- The screens. A change inside any of them marks the project modified.
    TLedFactoryList& Screens() { return mScreens; }
    const TLedFactoryList& Screens() const { return mScreens; }
    // Takes the screen at the end of the list.
    TLedFactory* AddScreen(std::unique_ptr<TLedFactory> screen);
    // Frees the screen at `index`; a selection inside it is let go first.
    void DeleteScreen(int index);
    // Takes every screen of `loaded` (which is left empty) in place of the project's; the
    // selection is let go first, and the project is unmodified.
    void ReplaceScreens(TLedFactoryList& loaded);
    // Frees every screen; the selection is let go first.
    void Clear();

    // --- The file the project is kept in.
    const QString& FileName() const { return mFileName; }
    void SetFileName(const QString& fileName);

    // --- Changed since it was opened or saved.
    bool Modified() const { return mModified; }
    void SetModified(bool modified);
    // Something in the project changed.
    void MarkModified();

    // --- The selection: nothing, a screen, a program of it, or a region of that program.
    TLedFactory* CurrentScreen() const { return mCurrentScreen; }
    TProgramInfo* CurrentProgram() const { return mCurrentProgram; }
    TRegionInfo* CurrentRegion() const { return mCurrentRegion; }
    // The current screen is being previewed: editing and commands wait until it is not.
    bool Previewing() const;
    // Selects and says so, also when the selection is what it was (the windows show it anew).
    void Select(TLedFactory* screen, TProgramInfo* program = nullptr,
                TRegionInfo* region = nullptr);
    // Lets go of a selected program or region (and of the region when its program goes)
    // before it is freed, without a selection signal: what is selected next comes after.
    void Release(const TProgramInfo* program, const TRegionInfo* region = nullptr);
    // Lets go of the whole selection, without a selection signal.
    void ClearSelection();

signals:
    void ScreenAdded(TLedFactory* screen);
    // The whole list of screens was replaced or emptied.
    void ScreensReset();
    void FileNameChanged(const QString& fileName);
    void ModifiedChanged(bool modified);
    void SelectionChanged(TLedFactory* screen, TProgramInfo* program, TRegionInfo* region);

private:
    TLedFactoryList mScreens;
    QString mFileName;
    bool mModified = false;
    TLedFactory* mCurrentScreen = nullptr;
    TProgramInfo* mCurrentProgram = nullptr;
    TRegionInfo* mCurrentRegion = nullptr;
};
