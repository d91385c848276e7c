/*
 * Run parks the calling thread in a local event loop until the worker ends; FailureText picks a
 * localized message by the result's error kind.
 */
#include "ui/editors/OfficeJob.h"

#include "core/language/TLanguageHandler.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

namespace OfficeJob {

void Run(const std::function<void()>& job)
{
    std::unique_ptr<QThread> worker(QThread::create(job));
    QEventLoop loop;
    // Queued into the loop's thread: if the worker ends between the check and exec, the quit waits
    // in the queue and stops the loop at once.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    worker->start();
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Joins the thread before unique_ptr deletes it, since a QThread must not be destroyed while
    // still running.
    worker->wait();
}

QString FailureText(const QString& documentFile, const OfficeConversionResult& result,
                    int timeoutMs)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    switch (result.error) {
    case OfficeConversionError::NotInstalled:
        return language.GetMessageFmt(QStringLiteral("OfficeNotInstalled"),
                                      QString::fromUtf8("未安装 LibreOffice，无法导入文档 %s。"),
                                      {documentFile});
    case OfficeConversionError::TimedOut:
        return language.GetMessageFmt(QStringLiteral("OfficeTimeout"),
                                      QString::fromUtf8("转换文档 %s 超时（%s 秒），已停止。"),
                                      {documentFile, QString::number(timeoutMs / 1000)});
    default:
        break;
    }
    QString text = language.GetMessageFmt(QStringLiteral("OfficeConvertFail"),
                                          QString::fromUtf8("无法转换文档 %s。"), {documentFile});
    // Other errors get the general text, plus the converter's detail on its own line.
    if (!result.detail.isEmpty())
        text += QLatin1Char('\n') + result.detail;
    return text;
}

} // namespace OfficeJob
