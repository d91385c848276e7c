// Word import: conversion into a QTemporaryDir, the result read back as bytes.
#include "ui/editors/WordRtfImport.h"

#include "core/log/TLogHandler.h"
#include "ui/editors/OfficeJob.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The colour mode that keeps a document's own colours; every other mode gets red table borders.
constexpr quint8 kFullColourMode = 2;

// Walks the frames depth-first, so tables nested inside table cells or other frames are found too,
// in document order.
void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables << table;
        CollectTables(child, tables);
    }
}

} // namespace

WordRtfImport::Result WordRtfImport::Convert(const QString& documentFile,
                                             OfficeConverter* converter)
{
    Result result;
    // Checked before any temporary folder or converter is made, so a missing path fails with its
    // own message.
    if (!QFileInfo(documentFile).isFile()) {
        result.conversion.error = OfficeConversionError::Failed;
        result.conversion.detail = QStringLiteral("the document does not exist");
        return result;
    }
    // The folder and everything the converter writes into it are removed when `work` goes out of
    // scope, at any return below.
    QTemporaryDir work;
    if (!work.isValid()) {
        result.conversion.error = OfficeConversionError::Failed;
        result.conversion.detail = QStringLiteral("no temporary folder: ") + work.errorString();
        return result;
    }
    // A default converter is constructed on every call, but it is used only when the caller passes
    // none.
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
    // That path pointed into the temporary folder, which is deleted on return, so only the bytes
    // are kept.
    result.conversion.outputFile.clear(); // it goes with the folder
    return result;
}

WordRtfImport::Result WordRtfImport::Run(const QString& documentFile,
                                         std::shared_ptr<OfficeConverter> converter)
{
    Result result;
    // The lambda copies the path and the shared converter; `result` is captured by reference and
    // read once OfficeJob::Run has returned.
    OfficeJob::Run([&result, documentFile, converter] {
        result = Convert(documentFile, converter.get());
    });
    // Failures are logged here, not in Convert, so a direct call to Convert logs nothing.
    if (!result.Ok())
        TLogHandler::Log(QStringLiteral("Word document \"%1\" not imported: %2")
                             .arg(documentFile, result.conversion.detail));
    return result;
}

QColor WordRtfImport::ScreenBorderColor()
{
    return QColor(255, 0, 0);
}

void WordRtfImport::ApplyScreenColours(QTextDocument& document, quint8 colorMode)
{
    if (colorMode == kFullColourMode)
        return;
    QList<QTextTable*> tables;
    CollectTables(document.rootFrame(), tables);
    const QBrush red(ScreenBorderColor());
    for (QTextTable* table : tables) {
        QTextTableFormat format = table->format();
        format.setBorderBrush(red);
        table->setFormat(format);
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                // cellAt on a covered position returns the spanning cell, whose start differs. For
                // example, a cell spanning columns 1–2 is met at (0,1) and skipped at (0,2).
                if (cell.row() != row || cell.column() != column)
                    continue; // a spanned cell is done once, where it starts
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setBorderBrush(red);
                cell.setFormat(cellFormat);
            }
        }
    }
}
