// A Word document turned into rich text by the headless office, in a private temporary folder
// that goes away with the run. The run happens on a worker thread while the caller's events
// keep flowing (a local event loop), so the window stays painted and can refuse to close.
#pragma once

#include "platform/office/OfficeConverter.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <memory>

class QTextDocument;

class WordRtfImport
{
public:
    struct Result
    {
        OfficeConversionResult conversion;
        QByteArray rtf; // the converted text when the conversion succeeded

        bool Ok() const { return conversion.Ok(); }
    };

    // On the calling thread. Without a converter, the office installed here is used.
    static Result Convert(const QString& documentFile, OfficeConverter* converter = nullptr);
    // On a worker thread, the calling (UI) thread waiting in a local event loop.
    static Result Run(const QString& documentFile, std::shared_ptr<OfficeConverter> converter);

    // The colour of table borders on screens that are not full colour.
    static QColor ScreenBorderColor();
    // On a screen of one or two colours (every mode but full colour, 2) black or grey borders
    // would light no LED: every border side of every cell of every table in the document, and
    // each table's own border, becomes red. A full-colour screen keeps the document's colours.
    static void ApplyScreenColours(QTextDocument& document, quint8 colorMode);
};
