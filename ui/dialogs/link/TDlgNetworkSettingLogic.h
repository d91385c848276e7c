// The rules of the link settings wizard: the link type chosen, the page each step shows, the
// settings written into a working copy of the screen, the link test (the card query, command 2,
// over the copy's link), and what saving copies into the screen.
#pragma once

#include "ui/dialogs/card/TCardCommandRunner.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;
class TMonitorInfo;

class TDlgNetworkSettingLogic : public QObject
{
    Q_OBJECT

public:
    enum Page
    {
        kChooseTypePage = 0,
        kSerialPortPage = 1,
        kNetPage = 2,
        kDirectNetPage = 3,
        kGprsPage = 4,
        kTestResultPage = 5,
    };

    // The GPRS fields, read only when the link is tested.
    struct TGprsFields
    {
        QString DeviceId;
        QString Ip;
        int Port = 0;
        QString Account;
        QString Password;
        bool EnableAuth = false;
    };

    // The screen is not owned and must outlive the dialog; message boxes are owned by `owner`.
    TDlgNetworkSettingLogic(TMonitorInfo* monitor, QWidget* owner, QObject* parent = nullptr);
    ~TDlgNetworkSettingLogic() override;

    // Where the direct network link sends: the broadcast address 255.255.255.255 and port 8888
    // unless a test points it at the simulated card on 127.0.0.1.
    static void SetDirectNetworkTarget(const QString& ip, int port);
    static void ResetDirectNetworkTarget();
    static QString DirectNetworkIp();
    static int DirectNetworkPort();

    // A dotted IPv4 address: four decimal parts 0 .. 255.
    static bool IsValidIpv4(const QString& text);
    // A GPRS device id: at most 15 ASCII letters and digits.
    static bool IsValidDeviceId(const QString& id);

    TMonitorInfo* Monitor() const { return mMonitor; }
    TMonitorInfo& Working() { return *mWorking; }
    const TMonitorInfo& Working() const { return *mWorking; }
    quint8 LinkType() const;

    // The radio buttons: serial 0, network 1, direct network 2 (with its preset), GPRS 3.
    void ChooseType(quint8 type);
    // The page "next" leads to for the chosen type.
    Page NextPage() const;

    void SetPortName(const QString& name);
    void SetNetIp(const QString& ip);
    void SetNetPort(int port);
    void SetNetGateway(const QString& gateway);
    void SetNetSubnetMask(const QString& mask);
    void SetDelay(int seconds);
    void SetFrameLength(int bytes);

    // Checks the input of the chosen type (a box says what is wrong) and starts the test;
    // false when nothing was started.
    bool Test(const QString& netIp, const TGprsFields& gprs);
    bool IsTesting() const { return mRunner.IsRunning(); }
    bool LastTestSucceeded() const { return mLastSuccess; }

    // What the result page shows.
    const QString& ResultTypeText() const { return mResultType; }
    const QString& ResultPortText() const { return mResultPort; }
    const QString& ResultCardText() const { return mResultCard; }
    const QString& ResultCaption() const { return mResultCaption; }

    // "保存并退出": the screen's link settings and card id from the copy.
    void SaveLink();
    // "设置屏体参数": the whole screen from the copy.
    void SaveAll();

signals:
    void TestingChanged(bool testing);
    // The test ended; the result page is to be shown.
    void TestEnded(bool success);

private:
    void OnFinished(quint8 command, int tag, const TCardCommandRunner::TResultPtr& result);

    TMonitorInfo* mMonitor;
    QWidget* mOwner;
    std::unique_ptr<TMonitorInfo> mWorking;
    TCardCommandRunner mRunner;
    bool mLastSuccess = false;
    QString mResultType;
    QString mResultPort;
    QString mResultCard;
    QString mResultCaption;
};
