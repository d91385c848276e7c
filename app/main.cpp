// The program's entry: one running copy per user, the splash while the main window is made,
// then the editor's main window and the event loop.
#include "core/helpers/AllocatorTuning.h"
#include "ui/RegisterProgramKinds.h"
#include "ui/mainwindow/ProgramServices.h"
#include "ui/mainwindow/SingleInstance.h"
#include "ui/mainwindow/TFormSpalsh.h"
#include "ui/mainwindow/TMainForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

int main(int argc, char* argv[])
{
    TuneAllocatorForFrames();
    QApplication app(argc, argv);
    // Kinds made by name and the font aliases are in place before anything can ask for them.
    RegisterProgramKinds();

    // A second copy ends at once, showing nothing.
    SingleInstance instance;
    if (!instance.TryAcquire())
        return 0;

    auto splash = std::make_unique<TFormSpalsh>();
    splash->show();
    app.processEvents();

    // The program-wide services outlive the window they are handed to.
    ProgramServices services;
    TMainForm form(services);
    // The project database service exists already (it is the program's one `dm`), so the
    // start-up project opens with it on the window's first show.
    splash.reset();
    if (!form.Created())
        return 1;
    // Maximised; without a window manager to do it, the window takes the screen's work area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.setGeometry(screen->availableGeometry());
    form.showMaximized();
    return app.exec();
}
