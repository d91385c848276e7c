// What the send and USB export tests share: an installation in a temporary folder (scan sets,
// the scan tool's pair, the card-model table), a small screen with a picture and a clock, and a
// simulated card reached over UDP on 127.0.0.1 or over a pseudo-terminal pair.
#pragma once

#include "comm/transports/LinkTiming.h"
#include "core/cardmodels/CardModelFile.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/settings/TCommunicationParameter.h"
#include "model/project/RegionFactory.h"
#include "model/project/TLedFactory.h"
#include "model/regions/TPictureRegionInfo.h"
#include "tests/content/CardFileStructure.h"
#include "tests/support/TempFolder.h"
#include "tests/support/card/SimulatedUdpCard.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"
#include "ui/RegisterProgramKinds.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sendtest {

// Runs events until the condition holds or a generous time is up.
inline bool RunUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

inline void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes);
}

// The model every test screen's card reports, and its table entry.
inline const char* kModel = "MA2";

// An installation: configs.xml with the built-in set (list index 0), the scan tool's set
// "Tool0" (list index 1) with its .SCF and .SEF, and a card-model table with kModel in every
// colour mode.
class Installation
{
public:
    explicit Installation(qint64 capacityKB = 64, bool bigEndianWords = true)
    {
        RegisterProgramKinds();
        InstallFolders::SetAppPath(mFolder.Path());
        EXPECT_TRUE(QDir().mkpath(InstallFolders::ConfigPath()));
        EXPECT_TRUE(QDir().mkpath(InstallFolders::PelvarPath()));
        WriteFile(InstallFolders::ConfigPath() + QStringLiteral("configs.xml"),
                  "<ConfigsInfo><ScanSetInfos>"
                  "<ScanSetInfo><Name>ScanSetName1</Name><ScanType>4</ScanType>"
                  "<RowCount>16</RowCount><WindingDigit>8</WindingDigit>"
                  "<BitControl>32768</BitControl><DecodedMode>0</DecodedMode>"
                  "<ColorCount>1</ColorCount><DefaultTemplate>true</DefaultTemplate>"
                  "</ScanSetInfo></ScanSetInfos></ConfigsInfo>");
        const QString base = InstallFolders::PelvarPath() + QStringLiteral("Tool0");
        WriteFile(base + QStringLiteral(".SCF"),
                  CardFileStructure::ReadHexFixture(QStringLiteral("scf_external_set_file.hex")));
        QByteArray sef = CardFileStructure::ReadHexFixture(QStringLiteral("sef_set_file.hex"));
        sef.append(QByteArray(560 - sef.size(), '\x5A'));
        WriteFile(base + QStringLiteral(".SEF"), sef);
        mConfig = std::make_unique<TSystemConfigHandler>();
        mConfig->LoadScanSets();
        SetModels(capacityKB, bigEndianWords);
    }

    ~Installation()
    {
        mModels.reset();
        mConfig.reset();
        InstallFolders::SetAppPath(QString());
    }

    void SetModels(qint64 capacityKB, bool bigEndianWords)
    {
        std::vector<TCardModelInfo> models;
        for (int colorMode = 1; colorMode <= 3; ++colorMode) {
            TCardModelInfo model;
            model.Name = QString::fromLatin1(kModel);
            model.MaxWidth = 4096;
            model.MaxHeight = 1024;
            model.MaxPixels = 4096 * 1024;
            model.ColorMode = colorMode;
            model.CapacityKB = capacityKB;
            model.MaxPrograms = 16;
            model.MaxRegions = 16;
            model.PictureEnabled = model.ClockEnabled = model.TextEnabled = true;
            model.MaxPicture = model.MaxClock = model.MaxText = 8;
            model.BigEndianWords = bigEndianWords;
            models.push_back(model);
        }
        const QString fileName = mFolder.File(QStringLiteral("CardModels.dll"));
        mModels.reset();
        WriteFile(fileName, CardModelFile::Encode(models, 0x21));
        mModels = std::make_unique<TCardModelInfoHandler>(fileName);
    }

    const TempFolder& Folder() const { return mFolder; }
    TSystemConfigHandler& Config() { return *mConfig; }
    static constexpr int kExternalSetIndex = 1;

private:
    TempFolder mFolder;
    std::unique_ptr<TSystemConfigHandler> mConfig;
    std::unique_ptr<TCardModelInfoHandler> mModels;
};

// A 64 x 16 single-colour screen on set 0 of `scanSets` with one program holding a picture
// (left half) and a clock (right half).
inline std::unique_ptr<TLedFactory> MakeScreen(const QString& folder, const QString& name,
                                               const QList<TScanSetInfo>& scanSets)
{
    auto screen = std::make_unique<TLedFactory>();
    TMonitorInfo& settings = screen->Settings();
    settings.SetName(name);
    settings.SetWidth(64);
    settings.SetHeight(16);
    settings.SetColorMode(0);
    settings.SetColorGrayed(0);
    settings.SetScanSetIndex(0, scanSets);
    settings.ControlCardInfo().SetModel(QString::fromLatin1(kModel));

    const QString picture = folder + QStringLiteral("/picture.png");
    if (!QFile::exists(picture)) {
        QImage image(32, 16, QImage::Format_ARGB32);
        image.fill(Qt::black);
        for (int i = 0; i < 16; ++i)
            image.setPixel(i * 2, i, 0xFFFF0000u);
        image.save(picture);
    }
    auto program = std::make_unique<TProgramInfo>(nullptr, 16, 64);
    program->SetName(QStringLiteral("P0"));
    program->SetSize(64, 16);
    TProgramInfo& added = *program;
    screen->Programs().Add(std::move(program));
    auto add = [&added](int type, int x) {
        std::unique_ptr<TRegionInfo> made = RegionFactory::Create(type, nullptr, 16, 64);
        TRegionInfo* region = made.get();
        added.Regions().Add(std::move(made));
        region->BaseInfo()->SetName(QStringLiteral("R%1").arg(x));
        region->BaseInfo()->SetX(x);
        region->BaseInfo()->SetY(0);
        region->BaseInfo()->SetWidth(32);
        region->BaseInfo()->SetHeight(16);
        return region;
    };
    static_cast<TPictureRegionInfo*>(add(rtPicture, 0))
        ->AddRtfRegion(rtfPicture, picture, false, false);
    add(rtClock, 32);
    screen->ColorModeChanged(settings.ColorMode());
    return screen;
}

enum class Link
{
    Udp,
    Serial
};

// A simulated card on a link, and the screen's link settings pointed at it. Waits on a request
// the card leaves unanswered end at once (the link clock jumps past them).
class CardOnLink
{
public:
    CardOnLink(Link link, TMonitorInfo& screen)
    {
        LinkTiming::SetDelayUnitMs(LinkTiming::kSecondMs);
        TCommunicationParameter& params = screen.CommunicationParameter();
        params.SetDelay(3);
        params.SetFrameLength(512);
        if (link == Link::Udp) {
            mUdp = std::make_unique<simcard::SimulatedUdpCard>();
            mReady = mUdp->Start();
            params.SetProtocolType(TCommunicationParameter::kNetWork);
            params.NetWork().SetIp(QStringLiteral("127.0.0.1"));
            params.NetWork().SetPort(mUdp->Port());
        } else {
            mPair = std::make_unique<PtyPair>();
            mSerial = std::make_unique<simcard::SimulatedSerialCard>();
            mReady = mPair->IsValid() && mSerial->Start(mPair->PortB());
            params.SetProtocolType(TCommunicationParameter::kSerialPort);
            params.SerialPort().SetPortName(mPair->PortA());
            params.SerialPort().SetBaudRate(115200);
        }
        Card().SetOnUnanswered([] { LinkTiming::AdvanceClockMs(3600 * 1000); });
        SetCardInfo("3.1", 1 << 20);
    }
    ~CardOnLink()
    {
        mUdp.reset();
        mSerial.reset();
        mPair.reset();
        LinkTiming::SetDelayUnitMs(0);
        LinkTiming::ResetClock();
    }

    // The card's answer to the query: its model, version and free capacity in bytes.
    void SetCardInfo(const char* version, qint64 capacity)
    {
        Card().SetCardInfoText(QByteArray("P") + kModel + ",V" + version + ",D" +
                               QByteArray::number(capacity) + ",c1,g0,");
    }

    bool Ready() const { return mReady; }
    simcard::SimulatedCard& Card() { return mUdp ? mUdp->Card() : mSerial->Card(); }

private:
    bool mReady = false;
    std::unique_ptr<simcard::SimulatedUdpCard> mUdp;
    std::unique_ptr<PtyPair> mPair;
    std::unique_ptr<simcard::SimulatedSerialCard> mSerial;
};

} // namespace sendtest
