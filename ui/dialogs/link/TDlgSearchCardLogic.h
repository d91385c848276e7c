// The rules of the card search: one card query (command 2) per serial port of the computer at
// 57,600 baud, all at once; the first card that answers wins, the other queries are cancelled,
// and the screen's serial link is set to that port. "Search again" waits longer each time
// (6, 12, 18 s), which is the delay a success stores in the screen; a longer delay than the first
// also turns the screen's automatic dot frequency and line blanking off.
//
// Without a screen the found card is kept here and only shown.
#pragma once

#include "core/settings/TControlCardInfo.h"
#include "ui/dialogs/card/TCardCommandRunner.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class TMonitorInfo;
class TSerialPortParameterInfo;

class TDlgSearchCardLogic : public QObject
{
    Q_OBJECT

public:
    enum Page
    {
        kSearchingPage = 0,
        kSuccessPage = 1,
        kFailPage = 2,
    };
    static constexpr int kFirstDelaySeconds = 6;
    static constexpr int kDelayStepSeconds = 6;
    static constexpr int kLastDelaySeconds = 18;
    static constexpr int kSearchBaudRate = 57600;

    // The screen (not owned, may be null) receives the result.
    explicit TDlgSearchCardLogic(TMonitorInfo* monitor, QObject* parent = nullptr);
    ~TDlgSearchCardLogic() override;

    TMonitorInfo* Monitor() const { return mMonitor; }
    int SearchDelay() const { return mSearchDelay; }
    // False while search threads run (they end a moment after their results).
    bool Closable() const { return mRunner.ThreadsAlive() == 0; }
    int Pending() const { return mPending; }
    Page CurrentPage() const { return mPage; }
    bool Found() const { return mFound; }
    const QString& FoundPort() const { return mFoundPort; }
    // The card that answered: the screen's card settings, or the dialog's own without a screen.
    const TControlCardInfo& FoundCard() const;
    // How each port's query ended, by port name (for the log and the tests).
    const QHash<QString, ResultCodeType>& Outcomes() const { return mOutcomes; }

    // Starts a search on every port listed now.
    void Search();
    // 6 becomes 12, 12 becomes 18, then a new search.
    void SearchAgain();
    // Cancels every query still running.
    void Cancel();

signals:
    void PageChanged(int page);
    void ClosableChanged(bool closable);

private:
    void ShowPage(Page page);
    void OnFinished(quint8 command, int tag, const TCardCommandRunner::TResultPtr& result);

    TMonitorInfo* mMonitor;
    TCardCommandRunner mRunner;
    int mSearchDelay = kFirstDelaySeconds;
    int mPending = 0;
    bool mFound = false;
    QString mFoundPort;
    TControlCardInfo mOwnCard;
    Page mPage = kSearchingPage;
    QStringList mPorts;
    bool mPortsListed = false;
    // Each query's link settings, kept until the dialog goes (the threads work on copies).
    std::vector<std::unique_ptr<TSerialPortParameterInfo>> mLinks;
    QHash<QString, ResultCodeType> mOutcomes;
    int mNextTag = 0;
    QHash<int, int> mPortOfTag;
};
