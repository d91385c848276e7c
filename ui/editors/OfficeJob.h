// Office conversions from the windows: the run happens on a worker thread while the window's
// thread waits in a local event loop (user input held back), so windows stay painted and a
// dialog can refuse to close; and the warning a failed conversion shows.
#pragma once

#include "platform/office/OfficeConverter.h"

#include <QString>

#include <functional>

namespace OfficeJob {

// Runs `job` on a worker thread and returns when it has finished. The job must not touch
// widgets: it works on copies and values.
void Run(const std::function<void()>& job);

// The warning for a failed conversion: it names the document and the reason.
QString FailureText(const QString& documentFile, const OfficeConversionResult& result,
                    int timeoutMs = OfficeConverter::kDefaultTimeoutMs);

} // namespace OfficeJob
