// Adding a screen to the project, as the tree's commands and a new project do it: the left panel
// shows the project tree, and the document makes the screen, the default one or one of the
// values the user chooses in the screen-parameter dialog. What only the window can do (the
// dialog's owner, showing it, the canvas's controls) it is given as functions, so tests answer
// the dialog.
#pragma once

#include "model/project/TProgramInfo.h"

#include <functional>

class LeftPanel;
class ProjectDocument;
class QDialog;
class QWidget;
class TCardModelInfoHandler;
class TLedFactory;
class TSystemConfigHandler;

class AddScreenCommand
{
public:
    struct View
    {
        // The dialog's owner.
        QWidget* Owner = nullptr;
        // Shows the screen-parameter dialog and gives its result.
        std::function<int(QDialog&)> RunDialog;
        // Makes the controls of the new screen's programs and regions on the canvas.
        std::function<TProgramInfo::PreviewMaker()> PreviewMaker;
    };

    // The document, the panel, the configuration and the card models outlive the command.
    AddScreenCommand(ProjectDocument& document, LeftPanel& leftPanel, TSystemConfigHandler& config,
                     TCardModelInfoHandler& cardModels, View view);

    // The default screen, or one through the screen-parameter dialog, which may be cancelled
    // only when the project has a screen (a project always has one); selected with `select`.
    // Null when nothing was added.
    TLedFactory* AddScreen(bool useDefaults, bool select);

private:
    ProjectDocument& mDocument;
    LeftPanel& mLeftPanel;
    TSystemConfigHandler& mConfig;
    TCardModelInfoHandler& mCardModels;
    View mView;
};
