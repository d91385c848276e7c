// The program's entry: until the main window of the editor stands, a plain window with the
// program's caption.
#include "core/helpers/AllocatorTuning.h"
#include "ui/RegisterProgramKinds.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    TuneAllocatorForFrames();
    QApplication app(argc, argv);
    // Kinds made by name are registered before anything can ask for one.
    RegisterProgramKinds();
    QMainWindow window;
    window.setWindowTitle(QString::fromUtf8("Zelnor图文编辑软件"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
