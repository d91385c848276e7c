// The rules of the card search.
#include "ui/dialogs/link/TDlgSearchCardLogic.h"

#include "comm/frames/ProtocolHelper.h"
#include "core/Exception.h"
#include "core/log/TLogHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "core/settings/TSerialPortParameterInfo.h"
#include "ui/dialogs/link/SerialPortNames.h"

TDlgSearchCardLogic::TDlgSearchCardLogic(TMonitorInfo* monitor, QObject* parent)
    : QObject(parent), mMonitor(monitor)
{
    connect(&mRunner, &TCardCommandRunner::Finished, this, &TDlgSearchCardLogic::OnFinished);
    // Closable turns true only once no runner thread is alive, so ClosableChanged(true) comes with
    // the last thread to end, not with each one.
    connect(&mRunner, &TCardCommandRunner::ThreadEnded, this, [this] {
        TLogHandler::Log(QStringLiteral("OnSendProtocolThreadTerminate"));
        if (Closable())
            emit ClosableChanged(true);
    });
}

TDlgSearchCardLogic::~TDlgSearchCardLogic() = default;

const TControlCardInfo& TDlgSearchCardLogic::FoundCard() const
{
    // Without a screen, the card found lives in mOwnCard.
    return mMonitor ? mMonitor->ControlCardInfo() : mOwnCard;
}

void TDlgSearchCardLogic::ShowPage(Page page)
{
    mPage = page;
    emit PageChanged(page);
}

void TDlgSearchCardLogic::Search()
{
    // Nothing happens while queries are pending. The results of the previous search are cleared
    // below before new queries start.
    if (mPending > 0)
        return;
    ShowPage(kSearchingPage);
    mFound = false;
    mFoundPort.clear();
    mOutcomes.clear();
    mPortOfTag.clear();
    // Listing the ports opens every serial device: done once per opening of the dialog, and a
    // search again asks the same ports.
    if (!mPortsListed) {
        GetSerialPortNames(mPorts);
        mPortsListed = true;
    }
    // With no serial port the search goes straight to the fail page and never emits
    // ClosableChanged(false).
    if (mPorts.isEmpty()) {
        ShowPage(kFailPage);
        return;
    }
    // mPending counts the queries left. OnFinished lowers it by one per result.
    mPending = int(mPorts.size());
    TLogHandler::Log(QStringLiteral("Search card, port count: %1").arg(mPorts.size()));
    for (int i = 0; i < mPorts.size(); ++i) {
        TLogHandler::Log(QStringLiteral("Search card, port Name: %1").arg(mPorts[i]));
        auto link = std::make_unique<TSerialPortParameterInfo>();
        link->SetPortName(mPorts[i]);
        link->SetBaudRate(kSearchBaudRate);
        // Tags keep rising across searches, and mPortOfTag was cleared above. So a late result
        // carrying a tag from an earlier search maps to -1, and it is not taken as a port of this
        // search.
        const int tag = mNextTag++;
        mPortOfTag.insert(tag, i);
        mRunner.Start(2, nullptr, TLinkQueryParams{TCommunicationParameter::kSerialPort, link.get()},
                      tag);
        mLinks.push_back(std::move(link));
    }
    emit ClosableChanged(false);
}

void TDlgSearchCardLogic::SearchAgain()
{
    if (mPending > 0)
        return;
    // 6 becomes 12, 12 becomes 18, and 18 stays 18.
    mSearchDelay = qMin(mSearchDelay + kDelayStepSeconds, kLastDelaySeconds);
    Search();
}

void TDlgSearchCardLogic::Cancel()
{
    mRunner.CancelAll();
}

void TDlgSearchCardLogic::OnFinished(quint8 command, int tag,
                                     const TCardCommandRunner::TResultPtr& result)
{
    TLogHandler::Log(QStringLiteral("OnSendProtocolCompleted, resultcode: %1")
                         .arg(int(result->State())));
    // Unknown tags give -1: their outcome is not recorded and they cannot win.
    const int port = mPortOfTag.value(tag, -1);
    if (port >= 0)
        mOutcomes.insert(mPorts.value(port), result->State());
    --mPending;
    // Only the first successful reply is parsed. If parsing throws, mFound stays false and the
    // other ports still count.
    if (result->IsSuccess() && command == 2 && !mFound && port >= 0) {
        TControlCardInfo& card = mMonitor ? mMonitor->ControlCardInfo() : mOwnCard;
        try {
            card.ParseCardInfo(ProtocolHelper::BytesToString(result->ReplyData()));
            mFound = true;
        } catch (const Exception& e) {
            TLogHandler::Log(e.Message());
        }
        if (mFound) {
            mFoundPort = mPorts.value(port);
            // The other queries are cancelled, and mPending is forced to 0 below so the success
            // page shows at once.
            mRunner.CancelOthers(tag);
            if (mMonitor) {
                TCommunicationParameter& link = mMonitor->CommunicationParameter();
                link.SerialPort().SetPortName(mFoundPort);
                link.SetProtocolType(TCommunicationParameter::kSerialPort);
                // The delay is stored only after a search again. For example, a card found at 12 s
                // stores 12 and turns automatic configuration off, while one found at 6 s leaves
                // both as they were.
                if (mSearchDelay > kFirstDelaySeconds) {
                    mMonitor->SetAutoAdvancedConfig(false);
                    link.SetDelay(mSearchDelay);
                }
            }
            mPending = 0;
        }
    }
    if (mPending <= 0) {
        mPending = 0;
        // Reached when the last query ends, or at once after a card is found.
        ShowPage(mFound ? kSuccessPage : kFailPage);
    }
}
