// The desktop service the program uses: Qt's desktop services and detached processes.
#include "core/helpers/DesktopService.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <atomic>

namespace {

class SystemDesktopService : public DesktopService
{
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool StartDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

SystemDesktopService& SystemService()
{
    // Built on the first call to Current() while nothing is installed, and kept for the program's
    // life.
    static SystemDesktopService service;
    return service;
}

// Atomic so Current and Install may run on different threads at once; only the pointer is held, so
// an installed service must outlive every use of what Current returned.
std::atomic<DesktopService*> gInstalled{nullptr};

} // namespace

DesktopService& DesktopService::Current()
{
    DesktopService* installed = gInstalled.load();
    return installed ? *installed : SystemService();
}

DesktopService* DesktopService::Install(DesktopService* service)
{
    // The previous pointer is null when the system service was in use, so installing the returned
    // value restores the former state.
    return gInstalled.exchange(service);
}
