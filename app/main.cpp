// The program's entry: until the main window of the editor stands, a plain window with the
// program's caption.
#include "comm/transports/RegisterTransports.h"
#include "core/helpers/AllocatorTuning.h"
#include "render/effects/RegisterAnimators.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "render/makers/FontAliases.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    TuneAllocatorForFrames();
    QApplication app(argc, argv);
    // Kinds made by name are registered before anything can ask for one.
    RegisterTransports();
    RegisterAnimators();
    RegisterDynamicEffects();
    // Face names stored in projects resolve to installed fonts before anything is drawn.
    FontAliases::Install();
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("Zelnor图文编辑软件"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
