// Word import: conversion into a QTemporaryDir, the result read back as bytes.
#include "ui/editors/WordRtfImport.h"

#include "core/log/TLogHandler.h"
#include "ui/editors/OfficeJob.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
    OfficeJob::Run([&result, documentFile, converter] {
        result = Convert(documentFile, converter.get());
    });
    if (!result.Ok())
        TLogHandler::Log(QStringLiteral("Word document \"%1\" not imported: %2")
                             .arg(documentFile, result.conversion.detail));
    return result;
}
