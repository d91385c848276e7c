// Adding a screen: the screen-parameter dialog run here, the screen made by the document.
#include "ui/mainwindow/AddScreenCommand.h"

#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/TSystemConfigHandler.h"
#include "model/project/ProjectDocument.h"
#include "ui/dialogs/screen/TdlgMonitorSetting.h"
#include "ui/mainwindow/LeftPanel.h"

#include <QDialog>

AddScreenCommand::AddScreenCommand(ProjectDocument& document, LeftPanel& leftPanel,
                                   TSystemConfigHandler& config, TCardModelInfoHandler& cardModels,
                                   View view)
    : mDocument(document), mLeftPanel(leftPanel), mConfig(config), mCardModels(cardModels),
      mView(std::move(view))
{}

TLedFactory* AddScreenCommand::AddScreen(bool useDefaults, bool select)
{
    mLeftPanel.ShowProjectTree();
    TLedFactory* added = nullptr;
    if (useDefaults) {
        TCardModelInfo record0;
        mCardModels.GetCardModel(0, record0);
        added = mDocument.AddDefaultScreen(record0, mConfig.ScanSets(), mView.PreviewMaker());
    } else {
        // The dialog's title names the screen it makes; not confirmed, nothing is added. The
        // first screen of a project cannot be refused: a project always has one.
        TMonitorInfo chosen;
        TdlgMonitorSetting dialog(&chosen, !mDocument.Screens().IsEmpty(), mView.Owner, &mConfig,
                                  &mCardModels);
        dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" - ") +
                              mDocument.NewScreenName());
        if (mView.RunDialog(dialog) != QDialog::Accepted)
            return nullptr;
        added = mDocument.AddChosenScreen(
            chosen,
            mCardModels.FindCardModel(chosen.ControlCardInfo().Model(), chosen.ColorMode() + 1,
                                      chosen.ColorGrayed()),
            mView.PreviewMaker());
    }
    if (select)
        mDocument.Select(added);
    return added;
}
