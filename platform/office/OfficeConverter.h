// Word documents, HTML pages and Excel workbooks laid out by the headless office and written
// as PDF (or a workbook as text) inside a private folder. The office runs as an outside
// program through an argument list (never a shell), with a fresh profile for every run and
// macros off, and is killed together with every process it started when a run takes longer
// than the time-out or is cancelled.
#pragma once

#include <QSizeF>
#include <QString>

#include <atomic>

enum class OfficeDocumentKind
{
    Word,
    Excel,
    Html
};

enum class OfficeConversionError
{
    None,
    NotInstalled, // no office program, or no Python with the office's bridge
    TimedOut,
    Cancelled,
    Failed, // the office ran and gave no result
};

// From the strongest to the weakest.
enum class OfficeNetworkGuard
{
    Namespace,
    SocketFilter,
    None,
};

struct OfficeConversionResult
{
    OfficeConversionError error = OfficeConversionError::None;
    QString outputFile; // inside the work folder
    QString detail;     // for the log: what the office or its driver said

    bool Ok() const { return error == OfficeConversionError::None; }
};

class OfficeConverter
{
public:
    static constexpr int kDefaultTimeoutMs = 60'000;

    OfficeConverter() = default;
    virtual ~OfficeConverter() = default;

    // The whole run of one document, process start to the last page written.
    int TimeoutMs() const { return mTimeoutMs; }
    void SetTimeoutMs(int timeoutMs) { mTimeoutMs = timeoutMs; }

    // Lays the document out and writes it as PDF into `workFolder` (a private folder the
    // caller made and removes). Word and HTML pages get `pageSizePoints` and no margins; a
    // workbook prints the used range of its active sheet on one page of that range's size.
    // `cancel`, when given, is polled while the office runs. Runs of all converters take
    // turns; a run cancelled while it waits for its turn ends at once, without starting.
    virtual OfficeConversionResult ConvertToPdf(const QString& sourceFile, OfficeDocumentKind kind,
                                                QSizeF pageSizePoints, const QString& workFolder,
                                                const std::atomic<bool>* cancel = nullptr);

    // Writes the active sheet of a workbook as tab-separated UTF-8 text into `workFolder`.
    virtual OfficeConversionResult ConvertToTabText(const QString& sourceFile,
                                                    const QString& workFolder,
                                                    const std::atomic<bool>* cancel = nullptr);

    // Writes a Word document as rich text (RTF) into `workFolder`.
    virtual OfficeConversionResult ConvertToRtf(const QString& sourceFile,
                                                const QString& workFolder,
                                                const std::atomic<bool>* cancel = nullptr);

    // The office program: the one set, else "soffice" found on the search path at the time
    // of the call. Empty when there is none.
    static QString OfficeProgram();
    // An empty path goes back to the search path.
    static void SetOfficeProgram(const QString& path);
    // The Python that has the office's bridge module, or empty.
    static QString PythonProgram();

    // The office's user profile. Empty (the default): every run makes a fresh one in its own
    // work folder. A folder set here is made by the first run and used by the later ones,
    // which then start faster; the tests share one per test program.
    static QString ProfileFolder();
    static void SetProfileFolder(const QString& folder);

    // How office runs are kept off the network: in a network namespace of their own (only a
    // loopback that is down), else under a filter that lets them open local sockets only.
    // Where the system allows neither, only the office's own settings apply (external links
    // blocked, every proxy a closed port on this machine).
    static OfficeNetworkGuard NetworkGuard();
    static bool RunsWithoutNetwork() { return NetworkGuard() != OfficeNetworkGuard::None; }
    // The strongest guard runs may use (Namespace, the default, limits nothing): set lower,
    // runs get what a system without namespaces, or without filters too, gives them.
    static void LimitNetworkGuard(OfficeNetworkGuard strongest);

    // Whether documents can be converted here; `reason` tells why not. Asks once per
    // program path and caches the answer (it starts Python once).
    static bool IsAvailable(QString* reason = nullptr);

private:
    OfficeConversionResult Run(const QString& mode, const QString& sourceFile,
                               const QString& targetFile, QSizeF pageSizePoints,
                               const QString& workFolder, const std::atomic<bool>* cancel);

    int mTimeoutMs = kDefaultTimeoutMs;
};
