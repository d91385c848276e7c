// The main window's New and Open commands as rules: what is asked, in which order, and what
// changes once the answers are in. The window gives what it needs as functions, so the rules run
// without a window.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

class TProjectActions
{
public:
    struct Host
    {
        QWidget* Owner = nullptr;
        QString MessageTitle;
        // The save prompt of a modified project; Cancel stops the command.
        std::function<QMessageBox::StandardButton()> AskSaveChanges;
        std::function<QString()> ProjectFileName;
        std::function<void(const QString&)> SetProjectFileName;
        // Reads a project file into the window; false (after its own warning) when it failed,
        // the window's project then stays as it was.
        std::function<bool(const QString&)> OpenProjectFile;
        // Frees every screen, empties the tree and the canvas.
        std::function<void()> ClearProject;
        // Adds the new project's first screen and selects it.
        std::function<void()> AddFirstScreen;
        // Saves the project to the project file name; false when that failed.
        std::function<bool()> SaveProject;
        std::function<void(const QString&)> RecordLastProject;
        std::function<void(bool)> SetModified;
    };

    // New: the save prompt, then the new project's file name (the default project file
    // offered), a confirmation when that file exists, and only then the old project goes and
    // the new one is made and saved. Any cancel before that changes nothing. True when a new
    // project was made.
    static bool NewProject(const Host& host, const QString& defaultFileName);
    // Open: the save prompt, the open dialog; the file already open changes nothing; a file
    // that fails to open keeps the project and file name the window had and records nothing.
    static bool OpenProject(const Host& host);
    // Whether an existing file may be replaced (a Yes/No question, No preselected).
    static bool ConfirmOverwrite(const Host& host, const QString& fileName);
    // The file a new project is written to, from the name chosen in the dialog: the name
    // (the part after the deepest folder that is there) trimmed and ".pvz" added when it lacks
    // it. Empty, with the reason in `error`, when the name (without ".pvz") is empty, only
    // blanks or dots, starts with a dot (a hidden file), or holds a path separator or a
    // character that file systems refuse (control characters U+0000 included, < > : " | ? *).
    static QString NewProjectFileName(const QString& chosen, QString& error);
};
