// Opening, caching and the saved text of workbooks.
#include "render/office/TOfficeHandler.h"

#include "core/Exception.h"
#include "core/config/InstallFolders.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "platform/office/OfficeConverter.h"
#include "render/office/TOpenFileThread.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int kWaitSliceMs = 20;
// How long a stop waits for a cancelled worker: one that has not started ends at once, a running
// office is killed within a poll. A worker that takes longer finishes on its own.
constexpr int kStopWaitMs = 250;

QString FailureText(OfficeConversionError error, const QString& fileName, int timeoutMs)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    switch (error) {
    case OfficeConversionError::NotInstalled:
        return language.GetMessageFmt(QStringLiteral("OfficeNotInstalled"),
                                      QString::fromUtf8("未安装 LibreOffice，无法导入文档 %s。"),
                                      {fileName});
    case OfficeConversionError::TimedOut:
        return language.GetMessageFmt(QStringLiteral("OfficeTimeout"),
                                      QString::fromUtf8("转换文档 %s 超时（%s 秒），已停止。"),
                                      {fileName, QString::number(timeoutMs / 1000.0)});
    default:
        return language.GetMessageFmt(QStringLiteral("OfficeConvertFail"),
                                      QString::fromUtf8("无法转换文档 %s。"), {fileName});
    }
}

bool LiesDirectlyIn(const QString& file, const QString& folder)
{
    const QFileInfo info(file);
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    return !parent.isEmpty() && parent == wanted && !info.fileName().isEmpty() &&
           !info.isSymLink() && (!info.exists() || info.isFile());
}

} // namespace

TOfficeHandler::PageSize TOfficeHandler::WordPageSize(int width, int height)
{
    PageSize size;
    if (width <= 0 || height <= 0)
        return size;
    size.widthPixels = width + width / 2;
    size.heightPixels = int(std::trunc(double(size.widthPixels) * height / width));
    size.widthPoints = int(std::trunc(size.widthPixels * 0.75));
    size.heightPoints = int(std::trunc(size.heightPixels * 0.75));
    return size;
}

bool TOfficeHandler::CheckOfficeImport(QString& message)
{
    QString reason;
    if (OfficeConverter::IsAvailable(&reason)) {
        message.clear();
        return true;
    }
    message = TLanguageHandler::Current().GetMessageFmt(
        QStringLiteral("OfficeImportUnavailable"),
        QString::fromUtf8("无法导入 Word、Excel 和 HTML 文档：%s。请安装 LibreOffice。"), {reason});
    TLogHandler::Log(message);
    return false;
}

struct TOfficeHandler::Run
{
    ManualResetEvent done;
    std::unique_ptr<TOpenFileThread> thread;
    // Set (on the handler's thread) by the destructor while an Open waits for this run.
    bool ownerGone = false;
};

TOfficeHandler::TOfficeHandler(std::shared_ptr<OfficeConverter> converter)
    : mConverter(converter ? std::move(converter) : std::make_shared<OfficeConverter>())
{}

TOfficeHandler::~TOfficeHandler()
{
    if (mRun)
        mRun->ownerGone = true;
    StopWorker();
}

void TOfficeHandler::SetTimeoutMs(int timeoutMs)
{
    mConverter->SetTimeoutMs(timeoutMs);
}

void TOfficeHandler::SetLayoutSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

void TOfficeHandler::StopWorker()
{
    const std::shared_ptr<Run> run = std::move(mRun);
    if (!run || !run->thread)
        return;
    run->thread->Cancel();
    // QThread::wait serves no events: nothing can reach the handler meanwhile.
    if (run->thread->wait(QDeadlineTimer(kStopWaitMs)))
        return;
    // Still ending (an office slow to die, pages being drawn): the worker is deleted by its
    // thread's event loop once it has finished, and its run (the event it sets) lives as long.
    TOpenFileThread* thread = run->thread.release();
    QObject::connect(thread, &QObject::destroyed, [run] {});
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->isFinished())
        thread->deleteLater();
}

void TOfficeHandler::Open(const QString& fileName, int /*pageIndex: always every page*/)
{
    const QFileInfo info(fileName);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    if (!mFileName.isEmpty() && fileName == mFileName && modified.isValid() &&
        modified == mFileDate && size == mFileSize && mWidth == mRenderedWidth &&
        mHeight == mRenderedHeight)
        return;

    if (mOpening) {
        // Served from the wait below: the running conversion is left alone.
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
            QStringLiteral("OfficeBusy"), QString::fromUtf8("文档 %s 正在转换，请稍后再试。"),
            {fileName}));
    }
    const auto run = std::make_shared<Run>();
    // Cleared on the way out unless the handler is gone by then.
    struct OpeningFlag
    {
        TOfficeHandler* owner;
        std::shared_ptr<Run> run;
        OpeningFlag(TOfficeHandler* o, std::shared_ptr<Run> r) : owner(o), run(std::move(r))
        {
            owner->mOpening = true;
        }
        ~OpeningFlag()
        {
            if (!run->ownerGone)
                owner->mOpening = false;
        }
    } opening(this, run);

    StopWorker();
    mPages.Clear();
    mFileName.clear();
    mFileDate = QDateTime();
    mFileSize = -1;
    mLastError.clear();

    // The caller's name may belong to what the served events delete.
    const QString documentName = fileName;
    run->thread =
        std::make_unique<TOpenFileThread>(mConverter, fileName, mWidth, mHeight, run->done);
    mRun = run;
    run->thread->start();
    // The worker always ends: the office run is bounded by the converter's time-out. The
    // events served here may destroy the handler; only `run` and the locals are used until
    // that has been ruled out.
    while (!run->done.WaitOne(kWaitSliceMs) && !run->ownerGone) {
    }
    if (run->ownerGone) {
        // The destructor cancelled the run and waited for it.
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("OfficeConvertFail"),
                            QString::fromUtf8("无法转换文档 %s。"), {documentName}),
                        QStringLiteral("the picture entry went while its document was converted"));
    }
    run->thread->wait();
    TOpenFileThread::Result result = run->thread->TakeResult();
    mRun.reset();

    if (result.error != OfficeConversionError::None) {
        mLastError = FailureText(result.error, fileName, mConverter->TimeoutMs());
        TLogHandler::Log(mLastError + QStringLiteral(" ") + result.detail);
        throw Exception(mLastError, result.detail);
    }
    for (QImage& page : result.pages)
        mPages.Add(page.isNull() ? nullptr : new TLedBitmap(std::move(page)));
    // The state seen before the conversion: a change made meanwhile converts again next time.
    mFileName = fileName;
    mFileDate = modified;
    mFileSize = size;
    mRenderedWidth = mWidth;
    mRenderedHeight = mHeight;
}

const TLedBitmap* TOfficeHandler::GetPage(int n) const
{
    if (n < 1 || n > mPages.Count())
        return nullptr;
    return mPages[n - 1];
}

QImage TOfficeHandler::Page(int n) const
{
    const TLedBitmap* page = GetPage(n);
    return page ? QImage(*page) : QImage();
}

QByteArray TOfficeHandler::ToUnicodeText(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QString out;
    out.reserve(text.size() + text.size() / 8 + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted; // a doubled quote inside a field flips twice
            out += c;
        } else if (c == QLatin1Char('\r') && !quoted) {
            // kept out; the line end is written once at the LF
        } else if (c == QLatin1Char('\n') && !quoted) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(2 + out.size() * 2);
    for (const QChar c : out) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    return bytes;
}

bool TOfficeHandler::SaveExcelAsText(const QString& sourceFile, const QString& targetFile,
                                     OfficeConverter* converter, OfficeConversionResult* outcome)
{
    OfficeConversionResult ignored;
    OfficeConversionResult& result = outcome ? *outcome : ignored;
    const auto fail = [&result](const QString& detail) {
        result.error = OfficeConversionError::Failed;
        result.detail = detail;
        result.outputFile.clear();
        return false;
    };
    if (!LiesDirectlyIn(targetFile, InstallFolders::TempPath())) {
        TLogHandler::Log(QStringLiteral("Workbook text not written: ") + targetFile +
                         QStringLiteral(" is not a file of the program's temporary folder"));
        return fail(QStringLiteral("the text file is not in the program's temporary folder"));
    }
    OfficeConverter installed;
    OfficeConverter& office = converter ? *converter : installed;
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/dorvessa-office-XXXXXX"));
    if (!work.isValid())
        return fail(QStringLiteral("no temporary folder"));
    result = office.ConvertToTabText(sourceFile, work.path());
    if (!result.Ok()) {
        // The log line in the built-in language: this may run on a worker thread.
        TLogHandler::Log(
            QStringLiteral("Workbook %1 not saved as text: %2").arg(sourceFile, result.detail));
        return false;
    }
    QFile text(result.outputFile);
    if (!text.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the office's text could not be read"));
    QSaveFile target(targetFile);
    if (!target.open(QIODevice::WriteOnly))
        return fail(target.errorString());
    const QByteArray bytes = ToUnicodeText(text.readAll());
    if (target.write(bytes) != bytes.size() || !target.commit())
        return fail(target.errorString());
    result.outputFile = targetFile;
    return true;
}
