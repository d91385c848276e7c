// A Word document turned into rich text by the headless office, in a private temporary folder
// that goes away with the run. The run happens on a worker thread while the caller's events
// keep flowing (a local event loop), so the window stays painted and can refuse to close.
#pragma once

#include "platform/office/OfficeConverter.h"

#include <QByteArray>
#include <QString>

#include <memory>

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
};
