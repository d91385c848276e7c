// Runs one card command on the command thread for a colony dialog.
#include "ui/dialogs/colony/ColonyCommand.h"

#include "comm/protocol/SendProtocolHelper.h"

#include <QCoreApplication>
#include <QPointer>

namespace ColonyCommand {

void Start(const SendProtocolParams& params, quint8 command, TMonitorInfo* monitor,
           QObject* receiver, Done done)
{
    SendProtocolHelper* helper = SendProtocolHelper::CreateWithParams(params, command, monitor);
    QPointer<QObject> target(receiver);
    helper->OnResult = [target, done = std::move(done)](SendProtocolHelper*, quint8,
                                                        std::unique_ptr<TProtocolResult> result) {
        // The pointer is only read on the UI thread, where its object lives.
        std::shared_ptr<TProtocolResult> shared(result.release());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, done, shared] {
                if (!target)
                    return;
                done(shared->Clone());
            },
            Qt::QueuedConnection);
    };
    helper->Resume();
}

} // namespace ColonyCommand
