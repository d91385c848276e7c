// The card and its links tried as a user would: the link settings and the card search, the card
// commands, the batch send with one screen failing, and the GPRS colony through the relay. The
// real main window, keys and menu entries, the simulated card on 127.0.0.1 (over UDP and over a
// pseudo-terminal pair) and the fake relay. Each journey is a few steps with one verdict.
#include "tests/journeys/CardJourneySupport.h"

#include "core/colony/GprsColonySettingsInfo.h"
#include "core/colony/TGprsColonyCardGroupsInfo.h"
#include "core/helpers/DorvessaHelper.h"
#include "core/language/TLanguageHandler.h"
#include "model/regions/TPictureRegionInfo.h"
#include "tests/send/SendTestSupport.h"
#include "tests/support/relay/FakeGprsRelay.h"
#include "tests/support/serial/PtyPair.h"
#include "tests/support/serial/SimulatedSerialCard.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/dialogs/colony/TColonyManager.h"
#include "ui/dialogs/colony/TDlgColonyAddDevice.h"
#include "ui/dialogs/colony/TDlgGprsColony.h"
#include "ui/dialogs/link/SerialPortNames.h"
#include "ui/dialogs/link/TDlgNetworkSetting.h"
#include "ui/dialogs/link/TDlgSearchCard.h"
#include "ui/dialogs/send/TDlgSend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeView>

#include <array>
#include <string_view>

using namespace journey;

namespace {

const QString kConnecting = QStringLiteral(u"正在连接控制卡，请稍候...");
const QString kSucceeded = QStringLiteral(u"连接控制卡成功。");

// The card answers the query with the screen's own model, a version and a serial number.
void AnswerAsTheScreensCard(simcard::SimulatedCard& card, TLedFactory& screen)
{
    card.SetCardInfoText("P" + screen.Settings().ControlCardInfo().Model().toLatin1() +
                         ",V3.1,D1048576,S000000000000042,c1,g0,");
}

class CardJourney : public Journey
{
protected:
    void SetUp() override
    {
        Journey::SetUp();
        mForm->Tree()->setCurrentItem(mForm->Tree()->topLevelItem(0));
    }
};

} // namespace

// 11. The card commands F5 to F8 on a screen linked to the card over UDP: the clock, the
// brightness, the model query, screen on, screen off and the on/off timer. Each shows its status
// texts in the window and the card received exactly that command.
TEST_F(CardJourney, CardCommandsReachTheCardAndShowTheirStatus)
{
    sendtest::CardOnLink card(sendtest::Link::Udp, Screen().Settings());
    ASSERT_TRUE(card.Ready());
    AnswerAsTheScreensCard(card.Card(), Screen());
    const QString model = Screen().Settings().ControlCardInfo().Model();
    QStringList shown; // what the model query's dialog showed

    struct Case
    {
        const char* name;
        Qt::Key key;
        std::function<bool(QDialog*)> answer;
        QStringList requests;
        QStringList statuses;
    };
    const QString timerMask = QStringLiteral("1-0-0-0-1-1-1-1-1-1-1-1-1-1-");
    const Case cases[] = {
        {"clock",
         Qt::Key_F5,
         [](QDialog* dialog) {
             Control<QDateEdit>(dialog, "dtDate")->setDate(QDate(2024, 2, 29));
             Control<QTimeEdit>(dialog, "dtTime")->setTime(QTime(13, 14, 15));
             return Click(dialog, "btnOK");
         },
         {QStringLiteral("50 D2024-2-29-4,T13:14:15,"), QStringLiteral("52 SAVE_DISPLAY_PARA")},
         {kConnecting, kSucceeded}},
        {"brightness",
         Qt::Key_F6,
         [](QDialog* dialog) {
             Control<QRadioButton>(dialog, "optManual")->setChecked(true);
             Control<QSlider>(dialog, "tbLightValue")->setValue(9);
             return Click(dialog, "btnOK");
         },
         {QStringLiteral("50 l0,L9,"), QStringLiteral("52 SAVE_DISPLAY_PARA")},
         {kConnecting, kSucceeded, QString()}},
        {"model",
         Qt::Key_F7,
         [&shown](QDialog* dialog) {
             // The query starts by itself; OK is enabled again once it is over.
             auto* ok = Control<QPushButton>(dialog, "btnOK");
             if (!WaitFor([ok] { return ok->isEnabled(); }))
                 return false;
             for (const char* label :
                  {"LabelCardModelNote", "LabelCardVersionNote", "LabelCardGuidNote"})
                 shown.append(Control<QLabel>(dialog, label)->text());
             return Click(dialog, "btnOK");
         },
         {QStringLiteral("54 P,V,D,d,w,b,T,I,i,S,W,H,c,g,")},
         {kConnecting, kSucceeded, QString()}},
        {"on, off and the timer",
         Qt::Key_F8,
         [](QDialog* dialog) {
             auto* on = Control<QPushButton>(dialog, "btnOn");
             const auto ready = [on] { return on->isEnabled(); };
             if (!Click(dialog, "btnOn") || !WaitFor(ready))
                 return false;
             if (!Click(dialog, "btnOff") || !WaitFor(ready))
                 return false;
             Control<QCheckBox>(dialog, "chkAutoOnOff")->setChecked(true);
             Control<QTimeEdit>(dialog, "tmOn")->setTime(QTime(7, 30, 0));
             Control<QTimeEdit>(dialog, "tmOff")->setTime(QTime(22, 15, 0));
             return Click(dialog, "btnOK");
         },
         {QStringLiteral("50 S1"), QStringLiteral("50 S0"), QStringLiteral("50 N") + timerMask,
          QStringLiteral("52 SAVE_DISPLAY_PARA")},
         {kConnecting, kSucceeded, QStringLiteral(u"开屏成功！"), kConnecting, kSucceeded,
          QStringLiteral(u"关屏成功！"), kConnecting, kSucceeded,
          QStringLiteral(u"设置定时开关屏成功。"), QString()}},
    };
    StatusTexts status(*mForm);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card.Card().ClearRecords();
        status.Clear();
        {
            DialogUser user(c.answer);
            Press(c.key);
            ASSERT_EQ(user.Seen().size(), 1);
        }
        // The statuses posted as the dialog closed arrive a moment later.
        WaitFor([&] { return status.Texts().size() >= c.statuses.size(); });
        EXPECT_EQ(status.Texts(), c.statuses);
        QStringList requests = card.Card().RequestSequence();
        // The timer's times carry the date part the screen's timer had; only the mask is fixed.
        for (QString& request : requests)
            if (request.startsWith(QStringLiteral("50 N"))) {
                EXPECT_TRUE(request.contains(QStringLiteral("-07-30-00,F") + timerMask))
                    << request.toStdString();
                EXPECT_TRUE(request.endsWith(QStringLiteral("-22-15-00,")))
                    << request.toStdString();
                request.truncate(4 + timerMask.size());
            }
        EXPECT_EQ(requests, c.requests);
    }
    EXPECT_EQ(shown,
              (QStringList{model, QStringLiteral("3.1"), QStringLiteral("000000000000042")}));
    EXPECT_TRUE(card.Card().Problems().isEmpty())
        << card.Card().Problems().join(u'|').toStdString();
    // The screen knows the card's serial number, and that the clock, the brightness and the
    // timer reached the card (a USB export leaves them out).
    const TMonitorInfo& settings = Screen().Settings();
    EXPECT_EQ(settings.CardId(), QStringLiteral("000000000000042"));
    EXPECT_EQ(settings.TimingStatus(), 1);
    EXPECT_EQ(settings.BrightnessStatus(), 1);
    EXPECT_EQ(settings.OcStatus(), 1);
}

// 13. Batch send over three screens whose second card stays silent: three send dialogs, each
// closing by itself, then one warning naming exactly the second screen; the first and third
// cards hold their content.
TEST_F(CardJourney, BatchSendNamesTheOneScreenThatFailed)
{
    for (int added = 0; added < 2; ++added) {
        DialogUser user([](QDialog* dialog) { return Click(dialog, "btnOK"); });
        Choose("ActionAddMonitor");
        ASSERT_EQ(user.Seen(), QStringList{QStringLiteral("TdlgMonitorSetting")});
    }
    ASSERT_EQ(mForm->Screens().Count(), 3);
    std::vector<std::unique_ptr<sendtest::CardOnLink>> cards;
    for (int i = 0; i < 3; ++i) {
        FillWithText(*mForm, Screen(i));
        cards.push_back(
            std::make_unique<sendtest::CardOnLink>(sendtest::Link::Udp, Screen(i).Settings()));
        ASSERT_TRUE(cards.back()->Ready());
        AnswerAsTheScreensCard(cards.back()->Card(), Screen(i));
    }
    cards[1]->Card().SetSilent(true);
    mForm->Tree()->setCurrentItem(mForm->Tree()->topLevelItem(0));
    mBoxes.Clear();

    QStringList outcomes;
    {
        DialogUser user([&outcomes](QDialog* dialog) {
            auto* send = qobject_cast<TDlgSend*>(dialog);
            if (!send)
                return false;
            // Batch mode: the dialog closes by itself, also after a failure.
            if (!WaitFor([send] { return send->Outcome() != nullptr; }))
                return false;
            outcomes.append(send->Screen()->Settings().Name() + (send->Outcome()->Success
                                                                     ? QStringLiteral(" sent")
                                                                     : QStringLiteral(" failed")));
            return true;
        });
        Choose("ActionBatchSend");
        EXPECT_EQ(user.Seen(), QStringList(3, QStringLiteral("TDlgSend")));
    }
    const QString first = Screen(0).Settings().Name();
    const QString second = Screen(1).Settings().Name();
    const QString third = Screen(2).Settings().Name();
    EXPECT_EQ(outcomes,
              (QStringList{first + QStringLiteral(" sent"), second + QStringLiteral(" failed"),
                           third + QStringLiteral(" sent")}));
    // The warning names the screen that failed with its reason, as its own send said it.
    const QString reason = QStringLiteral(u"发送失败，错误原因：查询控制卡时控制卡没有回复。");
    ASSERT_EQ(mBoxes.Shown().size(), 1);
    EXPECT_EQ(mBoxes.Last().icon, MessageBoxService::Icon::Warning);
    EXPECT_EQ(mBoxes.Last().text, QStringLiteral(u"以下屏幕发送失败：") + QStringLiteral("\r\n") +
                                      second + QStringLiteral(u"：") + reason +
                                      QStringLiteral("\r\n"));
    // The status bar keeps the batch's outcome, not the last screen's, and says it again in
    // the language the user switches to.
    const struct
    {
        const char* language;
        QString outcome;
    } steps[] = {
        {"zh-CN",
         QStringLiteral(u"发送所有屏幕：2 个屏幕发送成功（共 3 个），发送失败：") + second},
        {"en", QStringLiteral("Send all screens: 2 of 3 screens sent; failed: ") + second},
        {"zh-CN",
         QStringLiteral(u"发送所有屏幕：2 个屏幕发送成功（共 3 个），发送失败：") + second},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        const TLanguageHandler& language = TLanguageHandler::Current();
        QAction* choice = nullptr;
        for (int i = 1; i < language.LanguageFiles().size(); ++i)
            if (QFileInfo(language.LanguageFiles()[i]).fileName() ==
                QLatin1String(step.language) + QStringLiteral(".xml"))
                choice =
                    mForm->findChild<QAction*>(QStringLiteral("ActionSelectLanguage%1").arg(i));
        ASSERT_NE(choice, nullptr);
        choice->trigger();
        // "hh:mm:ss " before the outcome.
        EXPECT_EQ(mForm->OutcomePanel()->text().mid(9), step.outcome);
    }
    // A send that reached its end saved the content and switched the screen on again.
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        const QStringList requests = cards[i]->Card().RequestSequence();
        EXPECT_EQ(requests.contains(QStringLiteral("21 SAVE_CONTENT")), i != 1)
            << requests.join(u'|').toStdString();
        if (i != 1) {
            ASSERT_FALSE(requests.isEmpty());
            EXPECT_EQ(requests.last(), QStringLiteral("50 S1"));
            ExpectHelloPage(cards[i]->Card().ReceivedFile(QStringLiteral("p0_r0.acf")), 64, 16, 8,
                            false);
        }
    }
}

namespace {

// The serial ports the window lists are the test's own pseudo-terminals, and the direct
// network's broadcast goes to a card on 127.0.0.1, for the fixture's life.
class LinkJourney : public CardJourney
{
protected:
    void SetUp() override
    {
        SetSerialPortSource([this](QStringList& names) {
            names = mPorts;
            return true;
        });
        CardJourney::SetUp();
    }
    void TearDown() override
    {
        CardJourney::TearDown();
        TDlgNetworkSettingLogic::ResetDirectNetworkTarget();
        SetSerialPortSource({});
    }

    QStringList mPorts;
};

} // namespace

// 9. The link settings (F4) tested over the network, the direct network and a serial line, each
// to the simulated card, and kept ("保存并退出"; the serial one by "设置屏体参数", which goes on to
// the screen parameters); then the card search finds the card on the second of two serial
// ports, stores that port, and goes on to the screen parameters the same way; a search that
// finds nothing goes on to the link settings by "自定义".
TEST_F(LinkJourney, LinkTestsSucceedAndTheSearchFindsTheCard)
{
    simcard::SimulatedUdpCard udp;
    ASSERT_TRUE(udp.Start());
    AnswerAsTheScreensCard(udp.Card(), Screen());
    TDlgNetworkSettingLogic::SetDirectNetworkTarget(QStringLiteral("127.0.0.1"), udp.Port());
    PtyPair line;
    ASSERT_TRUE(line.IsValid()) << line.ErrorText().toStdString();
    simcard::SimulatedSerialCard serial;
    ASSERT_TRUE(serial.Start(line.PortB()));
    AnswerAsTheScreensCard(serial.Card(), Screen());
    mPorts = {line.PortA()};
    const QString model = Screen().Settings().ControlCardInfo().Model();

    struct Case
    {
        const char* name;
        const char* option;
        std::function<void(QDialog*)> fill;
        quint8 type;
        const char* typeName; // as the result page names the link
        QString port;
        simcard::SimulatedCard* card;
        // "保存并退出", or "设置屏体参数", which goes on to the screen parameters.
        const char* leave = "btnSave";
    };
    const QString udpPort = QString::number(udp.Port());
    const Case cases[] = {
        {"network", "optNet",
         [&udp](QDialog* dialog) {
             Control<QLineEdit>(dialog, "edtNetIp")->setText(QStringLiteral("127.0.0.1"));
             Control<TEasySpinEdit>(dialog, "edtNetPort")->SetValue(udp.Port());
         },
         TCommunicationParameter::kNetWork, "网口", udpPort, &udp.Card()},
        {"direct network", "optDirectNet", [](QDialog*) {}, TCommunicationParameter::kDirectNetWork,
         "网口直连", udpPort, &udp.Card()},
        {"serial", "optSerialPort",
         [&line](QDialog* dialog) {
             auto* ports = Control<QComboBox>(dialog, "cmbSerialPortComs");
             ports->setCurrentIndex(ports->findText(line.PortA()));
         },
         TCommunicationParameter::kSerialPort, "串口", line.PortA(), &serial.Card(),
         "btnSetMonitor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.card->ClearRecords();
        QStringList result;
        {
            DialogUser user([&](QDialog* dialog) {
                auto* wizard = qobject_cast<TDlgNetworkSetting*>(dialog);
                if (!wizard) {
                    // The screen parameters: looked at and left with Esc.
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    return true;
                }
                Control<QRadioButton>(dialog, c.option)->setChecked(true);
                Click(dialog, "btnChooseTypeNextStep");
                c.fill(dialog);
                if (!Click(dialog, "btnTest") ||
                    !WaitFor([wizard] { return !wizard->Logic().IsTesting(); }))
                    return false;
                for (const char* label : {"LabelTestResult", "LabelTestResult_Type",
                                          "LabelTestResult_Port", "LabelTestResult_Card"})
                    result.append(Control<QLabel>(dialog, label)->text());
                return Click(dialog, c.leave);
            });
            Press(Qt::Key_F4);
            QStringList seen{QStringLiteral("TDlgNetworkSetting")};
            if (c.leave != std::string_view("btnSave"))
                seen.append(QStringLiteral("TdlgMonitorSetting"));
            EXPECT_EQ(user.Seen(), seen);
        }
        EXPECT_EQ(result, (QStringList{QStringLiteral(u"通讯测试成功！"),
                                       QString::fromUtf8(c.typeName), c.port, model}));
        EXPECT_EQ(c.card->RequestSequence(),
                  QStringList{QStringLiteral("54 P,V,D,d,w,b,T,I,i,S,W,H,c,g,")});
        const TCommunicationParameter& link = Screen().Settings().CommunicationParameter();
        EXPECT_EQ(link.ProtocolType(), c.type);
        if (c.type == TCommunicationParameter::kSerialPort)
            EXPECT_EQ(link.SerialPort().PortName(), c.port);
        else
            EXPECT_EQ(QString::number(link.NetWork().Port()), c.port);
    }

    // The search: the first port has nothing on it, the card answers on the second.
    PtyPair empty;
    ASSERT_TRUE(empty.IsValid()) << empty.ErrorText().toStdString();
    mPorts = {empty.PortA(), line.PortA()};
    Screen().Settings().CommunicationParameter().SetProtocolType(TCommunicationParameter::kNetWork);
    QStringList found;
    {
        DialogUser user([&](QDialog* dialog) {
            if (auto* search = qobject_cast<TDlgSearchCard*>(dialog)) {
                // The search starts a moment after the dialog is up; the query on the empty
                // port is cancelled once the card answered.
                if (!WaitFor([search] {
                        return search->CurrentPage() == TDlgSearchCardLogic::kSuccessPage &&
                               search->Logic().Closable();
                    }))
                    return false;
                for (const char* label : {"txtType", "txtPort", "txtCardType"})
                    found.append(Control<QLabel>(dialog, label)->text());
                return Click(dialog, "btnSetMonitor");
            }
            // The screen parameters: looked at and left with Esc.
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        });
        Choose("ActionSearchCard");
        EXPECT_EQ(user.Seen(), (QStringList{QStringLiteral("TDlgSearchCard"),
                                            QStringLiteral("TdlgMonitorSetting")}));
    }
    EXPECT_EQ(found, (QStringList{QStringLiteral(u"串口"), line.PortA(), model}));
    const TCommunicationParameter& link = Screen().Settings().CommunicationParameter();
    EXPECT_EQ(link.ProtocolType(), TCommunicationParameter::kSerialPort);
    EXPECT_EQ(link.SerialPort().PortName(), line.PortA());

    // With no port to search the search fails at once, and "自定义" goes on to the link
    // settings.
    mPorts.clear();
    {
        DialogUser user([](QDialog* dialog) {
            if (auto* search = qobject_cast<TDlgSearchCard*>(dialog))
                return search->CurrentPage() == TDlgSearchCardLogic::kFailPage &&
                       Click(dialog, "btnManualSetting");
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        });
        Choose("ActionSearchCard");
        EXPECT_EQ(user.Seen(), (QStringList{QStringLiteral("TDlgSearchCard"),
                                            QStringLiteral("TDlgNetworkSetting")}));
    }
}

namespace {

// The installation's GPRS colony settings are the program's own; the journey gives them back.
class ColonyJourney : public CardJourney
{
protected:
    void SetUp() override
    {
        mSavedGprs = DorvessaHelper::GetGprsColonySettings();
        CardJourney::SetUp();
    }
    void TearDown() override
    {
        CardJourney::TearDown();
        DorvessaHelper::GetGprsColonySettings() = mSavedGprs;
    }

    // Fills the screen with one picture region as large as the screen (a clone master).
    void FillWithPicture(TLedFactory& screen)
    {
        // Red all over, at the region's own size: every pixel of the page is lit.
        const QString picture = mInstallation.Folder().File(QStringLiteral("east.png"));
        QImage image(screen.Settings().Width(), screen.Settings().Height(),
                     QImage::Format_ARGB32);
        image.fill(0xFFFF0000u);
        ASSERT_TRUE(image.save(picture));
        TProgramInfo* program = AddProgram(*mForm, screen, QStringLiteral("P1"));
        auto* region = static_cast<TPictureRegionInfo*>(
            AddRegion(*mForm, *program, rtPicture, QStringLiteral("R1"), 0, 0,
                      screen.Settings().Width(), screen.Settings().Height()));
        region->AddRtfRegion(rtfPicture, picture, false, false);
    }

    GprsColonySettingsInfo mSavedGprs;
};

} // namespace

// 17. The GPRS colony through the relay on 127.0.0.1: the relay's address set in the server
// settings; in the colony dialog a group, a terminal for each of two screens of different
// sizes, both ticked; the status query finds both online, the regular send takes each screen to
// its own terminal (each screen then keeps its terminal's id, a change the project
// knows of), and the clone send takes the first screen to both, fitted to each size.
TEST_F(ColonyJourney, GroupTerminalsStatusAndBothGroupSendsThroughTheRelay)
{
    {
        DialogUser user([](QDialog* dialog) {
            Control<TEasySpinEdit>(dialog, "edtMonitorWidth")->SetValue(128);
            return Click(dialog, "btnOK");
        });
        Choose("ActionAddMonitor");
        ASSERT_EQ(user.Seen(), QStringList{QStringLiteral("TdlgMonitorSetting")});
    }
    ASSERT_EQ(mForm->Screens().Count(), 2);
    ASSERT_EQ(Screen(1).Settings().Width(), 128);
    ASSERT_NE(Screen(0).Settings().Width(), 128);
    FillWithPicture(Screen(0));
    FillWithText(*mForm, Screen(1));
    const QString east = Screen(0).Settings().Name();
    const QString west = Screen(1).Settings().Name();

    FakeGprsRelay relay;
    std::array<simcard::SimulatedCard, 2> terminals;
    const QStringList ids{QStringLiteral("1001"), QStringLiteral("1002")};
    for (int i = 0; i < 2; ++i) {
        const TMonitorInfo& settings = Screen(i).Settings();
        terminals[i].SetGprsStatusText(QStringLiteral("P%1,W%2,H%3,B-1,t0,A0,D1048576,")
                                           .arg(settings.ControlCardInfo().Model())
                                           .arg(settings.Width())
                                           .arg(settings.Height())
                                           .toLatin1());
        relay.AttachCard(ids[i], terminals[i]);
    }

    // The relay's address, in the server settings.
    {
        DialogUser user([&relay](QDialog* dialog) {
            Control<QLineEdit>(dialog, "edtGprsServerIp")->setText(QStringLiteral("127.0.0.1"));
            Control<QSpinBox>(dialog, "edtGprsServerPort")->setValue(relay.Port());
            return Click(dialog, "btnOK");
        });
        Choose("ActionGprsColonySetting");
        ASSERT_EQ(user.Seen(), QStringList{QStringLiteral("TDlgGprsColonySetting")});
    }

    // What each run showed in the terminals' operation column, and what each terminal got.
    struct Run
    {
        QHash<QString, QStringList> operations; // by terminal id
        QStringList online;                     // the online column after the run
        std::array<QStringList, 2> requests;
        std::array<QHash<QString, QByteArray>, 2> files;
    };
    QHash<QString, Run> runs;
    QStringList newTerminals = ids;
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(mForm->Modified());
    {
        DialogUser user([&](QDialog* dialog) {
            if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
                input->setTextValue(QStringLiteral(u"东区"));
                input->accept();
                return true;
            }
            if (qobject_cast<TDlgColonyAddDevice*>(dialog)) {
                const QString id = newTerminals.takeFirst();
                Control<QLineEdit>(dialog, "edtDeviceId")->setText(id);
                auto* screens = Control<QComboBox>(dialog, "cmbScreenName");
                screens->setCurrentIndex(screens->findText(id == ids[0] ? east : west));
                auto* groups = Control<QComboBox>(dialog, "cmbGroupName");
                groups->setCurrentIndex(groups->findText(QStringLiteral(u"东区")));
                return Click(dialog, "btnOK");
            }
            auto* colony = qobject_cast<TDlgGprsColony*>(dialog);
            if (!colony)
                return false;
            QAbstractItemModel* rows = colony->CardList()->model();
            const auto text = [rows](int row, int column) {
                return rows->index(row, column).data().toString();
            };
            Run* current = nullptr;
            QObject::connect(rows, &QAbstractItemModel::dataChanged, dialog,
                             [&](const QModelIndex& from, const QModelIndex& to) {
                                 const int column = TColonyManager::kOperation;
                                 if (!current || from.column() > column || to.column() < column)
                                     return;
                                 for (int row = from.row(); row <= to.row(); ++row)
                                     if (!text(row, column).isEmpty())
                                         current->operations[text(row, TColonyManager::kId)].append(
                                             text(row, column));
                             });
            const auto run = [&](const char* option) {
                for (simcard::SimulatedCard& terminal : terminals)
                    terminal.ClearRecords();
                current = &runs[QLatin1String(option)];
                Control<QRadioButton>(dialog, option)->setChecked(true);
                // The run ends before the click returns.
                const bool ran = Click(dialog, "btnSendProtocol");
                for (int row = 0; row < rows->rowCount(); ++row)
                    current->online.append(text(row, TColonyManager::kOnlineState));
                for (int i = 0; i < 2; ++i) {
                    current->requests[i] = terminals[i].RequestSequence();
                    for (const QString& request : std::as_const(current->requests[i])) {
                        const qsizetype at = request.indexOf(u'@');
                        if (request.contains(u':') && at > 0) {
                            const QString name = request.mid(request.indexOf(u':') + 1,
                                                             at - request.indexOf(u':') - 1);
                            current->files[i][name] = terminals[i].ReceivedFile(name);
                        }
                    }
                }
                current = nullptr;
                return ran && !colony->Controller().IsBusy();
            };
            // A group, and a terminal for each screen in it, both ticked.
            if (!Click(dialog, "btnAddGroup") || !Click(dialog, "btnAddDevice") ||
                !Click(dialog, "btnAddDevice") || !Click(dialog, "chkSelectAll"))
                return false;
            if (!run("optQueryStatus") || !run("optRegularSend"))
                return false;
            auto* master = Control<QComboBox>(dialog, "cmbCloneScreens");
            master->setCurrentIndex(master->findText(east));
            if (!run("optCloneSend"))
                return false;
            dialog->reject();
            return true;
        });
        Choose("ActionGprsColonySend");
        EXPECT_EQ(user.Seen(),
                  (QStringList{QStringLiteral("TDlgGprsColony"), QStringLiteral("QInputDialog"),
                               QStringLiteral("TDlgColonyAddDevice"),
                               QStringLiteral("TDlgColonyAddDevice")}));
    }
    EXPECT_TRUE(mBoxes.Shown().isEmpty());

    // Each screen sent regularly keeps its terminal's id as its card id, and the project knows
    // it changed.
    EXPECT_EQ(Screen(0).Settings().CardId(), ids[0]);
    EXPECT_EQ(Screen(1).Settings().CardId(), ids[1]);
    EXPECT_TRUE(mForm->Modified());

    // Closing kept the group and its two terminals, each reached through the relay.
    TSystemConfigHandler config;
    TGprsColonyCardGroupsInfo saved;
    saved.Load(config);
    int group = -1;
    for (const TColonyCardGroupInfo& info : saved.Groups())
        if (info.Name == QStringLiteral(u"东区"))
            group = info.Id;
    EXPECT_GT(group, 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TColonyCardInfo* card = saved.FindCardById(ids[i]);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Name, Screen(i).Settings().Name());
        EXPECT_EQ(card->GroupId, group);
        EXPECT_EQ(card->GprsParameter().Ip(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(card->GprsParameter().Port(), relay.Port());
    }

    const QString online = QStringLiteral(u"在线");
    const QStringList sent{QStringLiteral(u"发送中"), QStringLiteral(u"成功")};
    EXPECT_EQ(runs[QStringLiteral("optQueryStatus")].online, (QStringList{online, online}));
    for (const char* name : {"optRegularSend", "optCloneSend"}) {
        SCOPED_TRACE(name);
        const Run& run = runs[QLatin1String(name)];
        EXPECT_EQ(run.operations.value(ids[0]), sent);
        EXPECT_EQ(run.operations.value(ids[1]), sent);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            // The configuration first, then the content, and the screen on again at the end.
            ASSERT_FALSE(run.requests[i].isEmpty());
            EXPECT_EQ(run.requests[i].first(), QStringLiteral("0:ALL.SCF@0"));
            EXPECT_EQ(run.requests[i].last(), QStringLiteral("50 S1"));
            EXPECT_TRUE(terminals[i].Problems().isEmpty());
        }
    }
    const Run& regular = runs[QStringLiteral("optRegularSend")];
    const Run& clone = runs[QStringLiteral("optCloneSend")];
    // What the terminals show, worked out by hand: the picture lights all of its page, every
    // row whole; the other screen's text is the "Hello" of every journey.
    {
        const int width = Screen(0).Settings().Width();
        const int height = Screen(0).Settings().Height();
        ASSERT_EQ(QSize(width, height), QSize(1024, 128));
        const QByteArray page =
            xvfbcheck::PageWords(regular.files[0].value(QStringLiteral("p0_r0.acf")), 0);
        ASSERT_EQ(page.size(), 16384);
        EXPECT_EQ(xvfbcheck::LitPixels(page), 131072);
        EXPECT_EQ(xvfbcheck::PlaneRow(page, width, height - 1, false), QString(width, u'#'));
        ExpectHelloPage(regular.files[1].value(QStringLiteral("p0_r0.acf")), 64, 16, 8, false);
    }
    // Each screen went to its own terminal: two different contents.
    EXPECT_NE(regular.files[0], regular.files[1]);
    // The clone to the master's own terminal is the master as it is ...
    EXPECT_EQ(clone.files[0], regular.files[0]);
    // ... and the other terminal got the master's content, fitted to its own screen: the
    // configuration file's width and height (body offsets 16 and 18, low byte first).
    const auto size = [](const QByteArray& scf) {
        return scf.size() < 30
                   ? QSize()
                   : QSize(CardFileStructure::U16(scf, 26), CardFileStructure::U16(scf, 28));
    };
    EXPECT_EQ(size(clone.files[0].value(QStringLiteral("ALL.SCF"))),
              QSize(Screen(0).Settings().Width(), Screen(0).Settings().Height()));
    EXPECT_EQ(size(clone.files[1].value(QStringLiteral("ALL.SCF"))),
              QSize(Screen(1).Settings().Width(), Screen(1).Settings().Height()));
    EXPECT_EQ(clone.files[1].keys().size(), clone.files[0].keys().size());
    EXPECT_NE(clone.files[1], regular.files[1]);
}
