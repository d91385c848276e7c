// The main window as a user first sees it: the default project's screen selected, the screen
// information below the canvas, the menus and tool bars.
#include "tests/screenshots/ScreenshotRegistry.h"

#include "ui/mainwindow/TMainForm.h"

DORVESSA_SCREENSHOT("mainwindow/TMainForm")
{
    context.SetSize(QSize(1280, 800));
    return new TMainForm;
}
