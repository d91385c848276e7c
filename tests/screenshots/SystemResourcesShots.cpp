// Pictures of the stock-picture picker: a category of still pictures with a selection, and an
// animated category with its preview playing.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "ui/dialogs/resources/TDlgSystemResources.h"

#include <QListWidget>

DORVESSA_SCREENSHOT("dialogs/TDlgSystemResources-selected")
{
    auto* dialog = new TDlgSystemResources(nullptr, 0);
    QListWidget* list = dialog->ListViewResources();
    for (int row : {1, 2, 6})
        if (row < list->count())
            list->item(row)->setSelected(true);
    dialog->HoverItem(6);
    context.SetSize(dialog->size());
    return dialog;
}

DORVESSA_SCREENSHOT("dialogs/TDlgSystemResources-animated")
{
    auto* dialog = new TDlgSystemResources(nullptr, 8);
    dialog->HoverItem(1);
    context.SetSettleMs(400);
    context.SetSize(dialog->size());
    return dialog;
}
