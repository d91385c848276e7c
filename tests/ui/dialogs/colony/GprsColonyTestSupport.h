// What the GPRS colony tests share: a base folder of their own with the built-in scan set, the
// installation's GPRS colony settings pointed at a fake relay on 127.0.0.1, screens the dialog
// looks up, and terminals written into gprsgroups.xml.
#pragma once

#include "comm/transports/LinkTiming.h"
#include "comm/transports/RegisterTransports.h"
#include "core/colony/GprsColonySettingsInfo.h"
#include "core/colony/TGprsColonyCardGroupsInfo.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/DorvessaHelper.h"
#include "tests/core/ProjectDatabaseFixture.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/card/SimulatedCard.h"
#include "tests/support/relay/FakeGprsRelay.h"
#include "tests/ui/dialogs/colony/FakeScreenLookup.h"
#include "ui/dialogs/colony/GprsColonyController.h"
#include "ui/dialogs/colony/TColonyManager.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTcpServer>

#include <deque>
#include <memory>

class GprsColonyTest : public ProjectDatabaseTest
{
protected:
    void SetUp() override
    {
        ProjectDatabaseTest::SetUp();
        InstallFolders::SetAppPath(mFolder.Path());
        // The config folder must exist before the scan sets are loaded and before gprsgroups.xml
        // is saved or read there.
        ASSERT_TRUE(QDir().mkpath(InstallFolders::ConfigPath()));
        mConfig.LoadScanSets();
        RegisterTransports();
        // Link delays run in units of kUnitMs (50 ms) during the tests. TearDown sets them back to
        // 0.
        LinkTiming::SetDelayUnitMs(kUnitMs);
        GprsColonySettingsInfo& gprs = DorvessaHelper::GetGprsColonySettings();
        // The GPRS settings are one shared object returned by reference. The copy lets TearDown
        // restore them, so these edits don't carry into other tests.
        mSavedGprs = gprs;
        gprs.Ip = QStringLiteral("127.0.0.1");
        // The controller connects to the fake relay's port on 127.0.0.1.
        gprs.Port = mRelay.Port();
        gprs.Account = QStringLiteral("colony-acc");
        gprs.Password = QStringLiteral("relay-pass");
        gprs.EnableAuthen = false;
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, with the base fixture last.
        DorvessaHelper::GetGprsColonySettings() = mSavedGprs;
        LinkTiming::SetDelayUnitMs(0);
        InstallFolders::SetAppPath(QString());
        ProjectDatabaseTest::TearDown();
    }

    static GprsColonySettingsInfo& Gprs() { return DorvessaHelper::GetGprsColonySettings(); }

    static QString GroupsFile()
    {
        return InstallFolders::ConfigPath() + QStringLiteral("gprsgroups.xml");
    }
    static QByteArray GroupsBytes()
    {
        QFile file(GroupsFile());
        // Gives an empty array when the file is missing or can't be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A terminal for gprsgroups.xml.
    static TColonyCardInfo* Terminal(const QString& id, const QString& name, int group,
                                     int width = 64, int height = 32, int capacity = 1 << 20)
    {
        // Returns a raw pointer for WriteGroups to pass to AddCard. The default capacity is 1 <<
        // 20 = 1048576.
        auto* card = new TColonyCardInfo;
        card->Id = id;
        card->Name = name;
        card->GroupId = group;
        card->Model = QStringLiteral("MA2");
        card->Width = width;
        card->Height = height;
        card->Capcity = capacity;
        return card;
    }

    // Writes the groups (ids from 1) and the terminals into gprsgroups.xml.
    void WriteGroups(const QStringList& groupNames, std::initializer_list<TColonyCardInfo*> cards)
    {
        TGprsColonyCardGroupsInfo groups;
        // Group ids start at 1, so {"A", "B"} gives ids 1 and 2.
        for (int i = 0; i < groupNames.size(); ++i)
            groups.Groups().append({i + 1, groupNames[i]});
        for (TColonyCardInfo* card : cards)
            groups.AddCard(card);
        mConfig.SaveGprsGroups(groups);
    }

    // A terminal of the relay wired to a simulated card of its own.
    simcard::SimulatedCard& Online(const QString& id)
    {
        // The deque owns each card through a unique_ptr, so a returned reference stays valid as
        // more terminals come online.
        mCards.push_back(std::make_unique<simcard::SimulatedCard>());
        // The relay gets the card by reference, so the card must stay in mCards while the relay
        // uses it.
        mRelay.AttachCard(id, *mCards.back());
        return *mCards.back();
    }

    std::unique_ptr<GprsColonyController> Make()
    {
        // Load runs here, so the rows show gprsgroups.xml as it was written. WriteGroups must
        // therefore be called before Make.
        auto controller = std::make_unique<GprsColonyController>(mConfig, Gprs(), &mScreens);
        controller->Load();
        return controller;
    }

    static QString Cell(GprsColonyController& c, int row, int column)
    {
        const QStandardItem* item = c.Rows().item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // Ticks the rows of the ids, clears the others.
    static void Check(GprsColonyController& c, const QStringList& ids)
    {
        // Every row is set, so rows ticked earlier but not in ids are cleared.
        for (int row = 0; row < c.Rows().rowCount(); ++row)
            c.SetRowChecked(row, ids.contains(c.RowId(row)));
    }

    // Points the installation's relay at a port where nothing listens.
    static void RelayUnreachable()
    {
        QTcpServer closed;
        // Port 0 lets the system pick a free port. Closing after reading it leaves a port where
        // nothing listens.
        closed.listen(QHostAddress::LocalHost, 0);
        Gprs().Port = closed.serverPort();
        closed.close();
    }

    static constexpr int kUnitMs = 50;
    FakeGprsRelay mRelay;
    std::deque<std::unique_ptr<simcard::SimulatedCard>> mCards;
    FakeMessageBoxService mBoxes;
    TSystemConfigHandler mConfig;
    GprsColonySettingsInfo mSavedGprs;
    FakeScreenLookup mScreens;
};
