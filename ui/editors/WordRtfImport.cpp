// Word import: conversion into a QTemporaryDir, the result read back as bytes.
#include "ui/editors/WordRtfImport.h"

#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

WordRtfImport::Result WordRtfImport::Convert(const QString& documentFile,
                                             OfficeConverter* converter)
{
    Result result;
    if (!QFileInfo(documentFile).isFile()) {
        result.conversion.error = OfficeConversionError::Failed;
        result.conversion.detail = QStringLiteral("the document does not exist");
        return result;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        result.conversion.error = OfficeConversionError::Failed;
        result.conversion.detail = QStringLiteral("no temporary folder: ") + work.errorString();
        return result;
    }
    OfficeConverter installed;
    OfficeConverter& office = converter ? *converter : installed;
    result.conversion = office.ConvertToRtf(documentFile, work.path());
    if (!result.Ok())
        return result;
    QFile file(result.conversion.outputFile);
    if (!file.open(QIODevice::ReadOnly)) {
        result.conversion.error = OfficeConversionError::Failed;
        result.conversion.detail = QStringLiteral("the converted text could not be read");
        return result;
    }
    result.rtf = file.readAll();
    result.conversion.outputFile.clear(); // it goes with the folder
    return result;
}

WordRtfImport::Result WordRtfImport::Run(const QString& documentFile,
                                         std::shared_ptr<OfficeConverter> converter)
{
    Result result;
    QThread* worker = QThread::create(
        [&result, documentFile, converter] { result = Convert(documentFile, converter.get()); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    if (!result.Ok())
        TLogHandler::Log(QStringLiteral("Word document \"%1\" not imported: %2")
                             .arg(documentFile, result.conversion.detail));
    return result;
}

QString WordRtfImport::FailureText(const QString& documentFile,
                                   const OfficeConversionResult& result)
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
                                      {documentFile, QString::number(
                                                         OfficeConverter::kDefaultTimeoutMs / 1000)});
    default:
        break;
    }
    QString text = language.GetMessageFmt(QStringLiteral("OfficeConvertFail"),
                                          QString::fromUtf8("无法转换文档 %s。"), {documentFile});
    if (!result.detail.isEmpty())
        text += QLatin1Char('\n') + result.detail;
    return text;
}
