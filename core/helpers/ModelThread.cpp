// The thread check of model objects' change events.
#include "core/helpers/ModelThread.h"

#include "core/log/TLogHandler.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace {

std::atomic<int> gViolations{0};

} // namespace

void ModelThread::Check(const char* what)
{
    const QCoreApplication* app = QCoreApplication::instance();
    // With no application object there is no UI thread to compare against, so nothing is counted;
    // a call on the application's thread also passes.
    if (!app || QThread::currentThread() == app->thread())
        return;
    // The counter is atomic because several workers may trip the check at once.
    ++gViolations;
    TLogHandler::Log(QStringLiteral("%1 changed outside the UI thread").arg(QLatin1String(what)));
}

int ModelThread::Violations()
{
    return gViolations.load();
}
