// Sends one terminal's file set of a GPRS group send.
#include "send/TSendFileThread.h"

#include "comm/colony/TColonyCommandInfo.h"
#include "comm/protocol/ProtocolManager.h"
#include "core/cardfiles/CardFileKinds.h"
#include "core/settings/TMonitorInfo.h"

#include <exception>

// The monitor settings are copied into a TMonitorInfo owned by the thread, with the card id set
// explicitly. mId is read after the copy, so without a Monitor it is the card id of a default
// TMonitorInfo.
TSendFileThread::TSendFileThread(const TColonyPostBinaryFilesInfo& files,
                                 const StatusTexts& texts, QObject* parent)
    : QThread(parent), mFiles(files), mScreen(std::make_unique<TMonitorInfo>()),
      mManager(std::make_unique<ProtocolManager>()), mTexts(texts)
{
    if (files.Monitor) {
        mScreen->Assign(*files.Monitor);
        mScreen->SetCardId(files.Monitor->CardId());
    }
    mId = mScreen->CardId();
}

TSendFileThread::~TSendFileThread()
{
    // Blocks until run has returned, so the thread object is not destroyed while it is still
    // sending.
    wait();
}

void TSendFileThread::SetManager(std::unique_ptr<ProtocolManager> manager)
{
    // A null manager is ignored and the current one is kept.
    if (manager)
        mManager = std::move(manager);
}

void TSendFileThread::run()
{
    emit Status(mId, mTexts.Sending);
    // A failure while a single file goes is the terminal's link; during the content download,
    // the download's.
    bool contentStarted = false;
    try {
        // A file set that was not built goes straight to the catch-all handler, which ends the run
        // with the Offline text.
        if (!mFiles.IsFilled())
            throw std::runtime_error("file set not built");
        for (const CardFileKind* kind : CardFileKinds::kOverLink) {
            // The content download ends the run whether it succeeds or fails, so no kind after it
            // in kOverLink is ever sent.
            if (kind == &CardFileKinds::kContent) {
                contentStarted = true;
                const auto content =
                    mManager->SendContentFiles(*mScreen, kind->FileType(), *mFiles.ContentSizes,
                                               *mFiles.ContentBytes, *mFiles.ContentNames);
                mState = content->State();
                mSucceeded = content->IsSuccess();
                End(mSucceeded ? mTexts.Success : mTexts.ScreenParamFail);
                return;
            }
            // Of the single files, the file set holds the screen configuration only.
            if (kind != &CardFileKinds::kScreenConfiguration)
                continue;
            const auto file = mManager->SendFile(*mScreen, kind->FileType(), mFiles.Data,
                                                 mFiles.ScfLength, kind->LinkFileName());
            mState = file->State();
            if (!file->IsSuccess()) {
                // A socket error also emits StopRequested before ending with the ConnectFail text;
                // any other failure of a single file ends with the Offline text.
                if (mState == ResultCodeType::SocketError) {
                    emit StopRequested();
                    End(mTexts.ConnectFail);
                } else {
                    End(mTexts.Offline);
                }
                return;
            }
        }
    } catch (...) {
        // A run never ends without its final status.
        mState = ResultCodeType::Fail;
        mSucceeded = false;
        // Which text is shown depends on whether the throw came during the content download or
        // before it.
        End(contentStarted ? mTexts.ScreenParamFail : mTexts.Offline);
    }
}

void TSendFileThread::End(const QString& status)
{
    // The final status is stored before it is emitted, together with the terminal id.
    mFinalStatus = status;
    emit Status(mId, status);
}
