// The main window's project commands: the start-up open, opening a project file, save, save
// as, new and open, and the save prompt before the project is replaced or the window closes.
// They work on the project document and the configuration; the canvas, the frames and the tree
// follow the document as its screens are replaced. A start-up's default screen comes from the
// document, a new project's first screen through the add-screen command (the screen-parameter
// dialog). What only the window can do (the owner and title of its messages, the canvas's
// controls) it gives as functions, so tests drive the commands without a window.
#pragma once

#include "model/project/TProgramInfo.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class AddScreenCommand;
class ProjectDocument;
class QWidget;
class TCardModelInfoHandler;
class TSystemConfigHandler;

class ProjectCommands
{
public:
    struct View
    {
        QWidget* Owner = nullptr;
        std::function<QString()> MessageTitle;
        // Makes the controls of the regions of a project read from its file, and of the
        // start-up's default screen.
        std::function<TProgramInfo::PreviewMaker()> PreviewMaker;
    };

    // Everything handed in outlives the commands.
    ProjectCommands(ProjectDocument& document, TSystemConfigHandler& config,
                    TCardModelInfoHandler& cardModels, AddScreenCommand& screens, View view);

    // The last project, or the default project file when it is no longer there (saying so);
    // a project without screens gets the default screen, saved only when its file is not
    // there: a start-up never writes over a project file that exists.
    void OpenStartupProject();
    // Replaces the project by the file's; false (its warning shown) when it could not be
    // read, the project then staying as it was.
    bool OpenProjectFile(const QString& fileName);
    // Saves to the document's file name; false (its warning shown) when it was not saved.
    // A file that could not be read completely is saved over only when the user says so.
    bool Save();
    // Asks for a file name and saves there; false when cancelled or failed.
    bool SaveAs();
    // New: the save prompt, then the new project's file name (the default project file
    // offered), a confirmation when that file exists, and only then the old project goes and
    // the new one is made and saved. Any cancel before that changes nothing. True when a new
    // project was made.
    bool NewProject();
    // Open: the save prompt, the open dialog; the file already open changes nothing; a file
    // that fails to open keeps the project and file name as they were and records nothing.
    // True when the project was replaced.
    bool OpenProject();
    // Yes without asking when unmodified; otherwise Yes (saved), No or Cancel (also when the
    // save failed).
    QMessageBox::StandardButton AskSaveChanges();

    // The file a new project is written to, from the name chosen in the dialog: the name
    // (the part after the deepest folder that is there) trimmed and ".pvz" added when it lacks
    // it. Empty, with the reason in `error`, when the name (without ".pvz") is empty or only
    // blanks, starts with a dot (a hidden file), or holds a path separator or a character that
    // file systems refuse (control characters U+0000 included, < > : " | ? *).
    static QString NewProjectFileName(const QString& chosen, QString& error);

private:
    void Warn(const QString& text) const;
    // Whether an existing file may be replaced (a Yes/No question, No preselected).
    bool ConfirmOverwrite(const QString& fileName) const;
    // Every screen goes, the view letting go of them first.
    void Clear();

    ProjectDocument& mDocument;
    TSystemConfigHandler& mConfig;
    TCardModelInfoHandler& mCardModels;
    AddScreenCommand& mScreens;
    View mView;
};
