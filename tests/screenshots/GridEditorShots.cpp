// The grid editor of picture regions: a new grid on a single-colour screen and a filled grid on
// a full-colour screen, each with the texts the picture frame hands it in the current language.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "platform/gridctrl/GridEditorDialog.h"
#include "ui/frames/GridEditorLanguage.h"

DORVESSA_SCREENSHOT("dialogs/GridEditorDialog-new")
{
    return new GridEditorDialog(GridDocument(), 0, nullptr, GridEditorLanguage::Texts());
}

DORVESSA_SCREENSHOT("dialogs/GridEditorDialog-filled")
{
    const QList<QStringList> table{{QStringLiteral(u"品名"), QStringLiteral(u"价格")},
                                   {QStringLiteral(u"苹果"), QStringLiteral("3.50")},
                                   {QStringLiteral(u"香蕉"), QStringLiteral("2.80")}};
    for (const QStringList& row : table)
        context.AddUserTexts(row);
    GridDocument grid;
    grid.SetTexts(table);
    grid.textColor = Qt::yellow;
    grid.SetColumnWidth(0, 64);
    return new GridEditorDialog(grid, 2, nullptr, GridEditorLanguage::Texts());
}
