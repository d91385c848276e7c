// The link settings wizard.
#include "ui/dialogs/link/TDlgNetworkSetting.h"

#include "core/helpers/StatusPoster.h"
#include "core/settings/TMonitorInfo.h"
#include "ui/controls/TEasySpinEdit.h"
#include "ui/dialogs/card/CardStatusCodes.h"
#include "ui/dialogs/link/LinkPictures.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/dialogs/link/SerialPortNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands back the same pointer, so a widget is created, named and stored
// in one expression. Most names equal the caption keys Retranslate passes to Texts().
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Builds the six pages, then the advanced group and bottom buttons shared by the pages. It fills
// the port list before FillFromWorking so the saved port can be found by text. All signal
// connections come after FillFromWorking, so loading the working copy into the widgets neither
// calls ChooseType nor writes values back through the logic's setters. Only the picture-to-radio
// links are made earlier, so the pictures already follow the radio FillFromWorking checks.
TDlgNetworkSetting::TDlgNetworkSetting(TMonitorInfo* monitor, QWidget* parent)
    : TCardDialogBase(parent), mLogic(monitor, this)
{
    // The stack's page indexes come from the addWidget order further down, and ShowPage passes the
    // logic's page constants straight to it.
    mPages = Named(new QStackedWidget(this), "NotebookNetworks");

    // Page 0: the link type.
    auto* choose = Named(new QWidget, "ChooseTypePage");
    mLabelNetworkType = Named(new QLabel(choose), "LabelNetworkType");
    mOptSerial = Named(new QRadioButton(choose), "optSerialPort");
    mOptNet = Named(new QRadioButton(choose), "optNet");
    mOptDirect = Named(new QRadioButton(choose), "optDirectNet");
    mOptGprs = Named(new QRadioButton(choose), "optGprs");
    mNext = Named(new QPushButton(choose), "btnChooseTypeNextStep");
    auto* chooseLayout = new QVBoxLayout(choose);
    chooseLayout->addWidget(mLabelNetworkType);
    // Two columns: the four types sit in a 2×2 grid.
    auto* options = new QGridLayout;
    // Each type shows its picture above its radio button; a click on the picture chooses it.
    const struct
    {
        QRadioButton* option;
        const char* name;
        quint8 type;
    } pictures[] = {{mOptSerial, "ImageSerialPort", TCommunicationParameter::kSerialPort},
                    {mOptNet, "ImageNet", TCommunicationParameter::kNetWork},
                    {mOptDirect, "ImageDirectNet", TCommunicationParameter::kDirectNetWork},
                    {mOptGprs, "ImageGprs", TCommunicationParameter::kGprs}};
    // i / 2 gives the row and i % 2 the column: serial (0,0), network (0,1), direct (1,0), GPRS
    // (1,1).
    for (int i = 0; i < 4; ++i) {
        QRadioButton* option = pictures[i].option;
        auto* picture = Named(new QToolButton(choose), pictures[i].name);
        // The pixmap is drawn once, at the device pixel ratio the dialog has while it is being
        // built.
        picture->setIcon(LinkPictures::LinkType(pictures[i].type, devicePixelRatioF()));
        picture->setIconSize(LinkPictures::kLinkTypeSize);
        picture->setAutoRaise(true);
        // Checkable so the picture can show the chosen state; the toggled connection below keeps
        // it in step with its radio button.
        picture->setCheckable(true);
        picture->setFocusPolicy(Qt::NoFocus);
        // A checkable tool button toggles itself on click, so clicking an already chosen picture
        // would uncheck it; forcing it back to checked undoes that. Checking the radio then emits
        // toggled, which reaches OnTypeChosen.
        connect(picture, &QToolButton::clicked, option, [picture, option] {
            picture->setChecked(true);
            option->setChecked(true);
        });
        // The radios share a parent and exclude each other, so checking one unchecks the others
        // and every picture follows its own radio, on and off.
        connect(option, &QRadioButton::toggled, picture, &QToolButton::setChecked);
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(picture, 0, Qt::AlignHCenter);
        cell->addWidget(option, 0, Qt::AlignHCenter);
        options->addLayout(cell, i / 2, i % 2);
    }
    chooseLayout->addLayout(options);
    chooseLayout->addStretch(1);
    auto* nextRow = new QHBoxLayout;
    nextRow->addStretch(1);
    nextRow->addWidget(mNext);
    chooseLayout->addLayout(nextRow);

    // Each back button is recorded so all of them can be connected to page 0 and retitled in
    // Retranslate in one loop.
    auto backButton = [this](QWidget* page, const char* name) {
        auto* back = Named(new QPushButton(page), name);
        mBackButtons << back;
        return back;
    };
    // The stretch pushes the back button to the bottom of its page, and the row's stretch keeps it
    // at the left.
    auto withBack = [](QVBoxLayout* layout, QPushButton* back) {
        layout->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addWidget(back);
        row->addStretch(1);
        layout->addLayout(row);
    };

    // Page 1: serial port.
    auto* serial = Named(new QWidget, "SerialPortPage");
    mLabelPorts = Named(new QLabel(serial), "LabelSerialPortComs");
    mPorts = Named(new QComboBox(serial), "cmbSerialPortComs");
    mPorts->setMinimumWidth(160);
    auto* serialLayout = new QVBoxLayout(serial);
    auto* serialForm = new QFormLayout;
    serialForm->addRow(mLabelPorts, mPorts);
    serialLayout->addLayout(serialForm);
    withBack(serialLayout, backButton(serial, "btnSerialPortLastStep"));

    // Page 2: network.
    auto* net = Named(new QWidget, "Net");
    mLabelNetIp = Named(new QLabel(net), "LabelNetIp");
    mNetIp = Named(new QLineEdit(net), "edtNetIp");
    mLabelNetPort = Named(new QLabel(net), "LabelNetPort");
    mNetPort = Named(new TEasySpinEdit(net), "edtNetPort");
    // Ports are held to the range 0 to 65535.
    mNetPort->SetMin(0);
    mNetPort->SetMax(65535);
    mLabelGateway = Named(new QLabel(net), "LabelNetGateway");
    mGateway = Named(new QLineEdit(net), "edtNetGateway");
    mLabelMask = Named(new QLabel(net), "LabelNetSubnetMask");
    mMask = Named(new QLineEdit(net), "edtNetSubnetMask");
    mMacPrompt = Named(new QLabel(net), "LabelEditMACPrompt");
    mMacPrompt->setWordWrap(true);
    auto* netLayout = new QVBoxLayout(net);
    auto* netForm = new QFormLayout;
    netForm->addRow(mLabelNetIp, mNetIp);
    netForm->addRow(mLabelNetPort, mNetPort);
    netForm->addRow(mLabelGateway, mGateway);
    netForm->addRow(mLabelMask, mMask);
    netLayout->addLayout(netForm);
    netLayout->addWidget(mMacPrompt);
    // The card's gateway and mask are set with the card's own tool.
    for (QWidget* hidden : {static_cast<QWidget*>(mLabelGateway), static_cast<QWidget*>(mGateway),
                            static_cast<QWidget*>(mLabelMask), static_cast<QWidget*>(mMask)})
        hidden->setVisible(false);
    withBack(netLayout, backButton(net, "btnNetLastStep"));

    // Page 3: direct network (the search preset, nothing to fill in).
    auto* direct = Named(new QWidget, "DirectNet");
    mDirectNote = new QLabel(direct);
    auto* directLayout = new QVBoxLayout(direct);
    directLayout->addWidget(mDirectNote);
    withBack(directLayout, backButton(direct, "btnDirectNetLastStep"));

    // Page 4: GPRS.
    auto* gprs = Named(new QWidget, "Gprs");
    mLabelGprsIp = Named(new QLabel(gprs), "LabelGprsIp");
    mGprsIp = Named(new QLineEdit(gprs), "edtGprsIp");
    mLabelGprsPort = Named(new QLabel(gprs), "LabelGprsPort");
    mGprsPort = Named(new TEasySpinEdit(gprs), "edtGprsPort");
    mGprsPort->SetMin(0);
    mGprsPort->SetMax(65535);
    mLabelDeviceId = Named(new QLabel(gprs), "LabelDeviceId");
    mDeviceId = Named(new QLineEdit(gprs), "edtId");
    // The device ID cannot be typed longer than the card's ID length.
    mDeviceId->setMaxLength(TControlCardInfo::kIdLength);
    mEnableAuth = Named(new QCheckBox(gprs), "chkGprsEnableAuth");
    mLabelAccount = Named(new QLabel(gprs), "LabelGprsAccount");
    mAccount = Named(new QLineEdit(gprs), "edtGprsAccount");
    mLabelPassword = Named(new QLabel(gprs), "LabelGprsPassword");
    mPassword = Named(new QLineEdit(gprs), "edtGprsPassword");
    mPassword->setEchoMode(QLineEdit::Password);
    auto* gprsLayout = new QVBoxLayout(gprs);
    auto* gprsForm = new QFormLayout;
    gprsForm->addRow(mLabelGprsIp, mGprsIp);
    gprsForm->addRow(mLabelGprsPort, mGprsPort);
    gprsForm->addRow(mLabelDeviceId, mDeviceId);
    gprsForm->addRow(mEnableAuth);
    gprsForm->addRow(mLabelAccount, mAccount);
    gprsForm->addRow(mLabelPassword, mPassword);
    gprsLayout->addLayout(gprsForm);
    // These are hidden but still filled by FillFromWorking, and GprsFields reads them, so the
    // stored account, password and auth flag go into a test unchanged.
    for (QWidget* hidden :
         {static_cast<QWidget*>(mEnableAuth), static_cast<QWidget*>(mLabelAccount),
          static_cast<QWidget*>(mAccount), static_cast<QWidget*>(mLabelPassword),
          static_cast<QWidget*>(mPassword)})
        hidden->setVisible(false);
    withBack(gprsLayout, backButton(gprs, "btnGprsLastStep"));

    // Page 5: the test result.
    auto* result = Named(new QWidget, "testResultPage");
    mTestResult = Named(new QLabel(result), "LabelTestResult");
    mTestResult->setWordWrap(true);
    mTestResultMark = Named(new QLabel(result), "ImageTestResult");
    mLabelResultType = Named(new QLabel(result), "LabelTestResultType");
    mResultType = Named(new QLabel(result), "LabelTestResult_Type");
    mLabelResultPort = Named(new QLabel(result), "LabelTestResultPort");
    mResultPort = Named(new QLabel(result), "LabelTestResult_Port");
    mLabelResultCard = Named(new QLabel(result), "LabelTestResultCard");
    mResultCard = Named(new QLabel(result), "LabelTestResult_Card");
    mSave = Named(new QPushButton(result), "btnSave");
    mSetMonitor = Named(new QPushButton(result), "btnSetMonitor");
    auto* resultLayout = new QVBoxLayout(result);
    auto* resultHeadline = new QHBoxLayout;
    resultHeadline->addWidget(mTestResultMark);
    resultHeadline->addWidget(mTestResult, 1);
    resultLayout->addLayout(resultHeadline);
    auto* resultForm = new QFormLayout;
    resultForm->addRow(mLabelResultType, mResultType);
    resultForm->addRow(mLabelResultPort, mResultPort);
    resultForm->addRow(mLabelResultCard, mResultCard);
    resultLayout->addLayout(resultForm);
    resultLayout->addStretch(1);
    auto* resultButtons = new QHBoxLayout;
    resultButtons->addStretch(1);
    resultButtons->addWidget(mSave);
    resultButtons->addWidget(mSetMonitor);
    resultLayout->addLayout(resultButtons);

    // The order here sets indexes 0 to 5, and they must agree with TDlgNetworkSettingLogic's page
    // constants, which ShowPage and NextPage use.
    for (QWidget* page : {choose, serial, net, direct, gprs, result})
        mPages->addWidget(page);

    // Outside the pages.
    mAdvanced = Named(new QGroupBox(this), "GroupBoxAdvanceParams");
    mLabelDelay = Named(new QLabel(mAdvanced), "LabelSerialPortDelay");
    mDelay = Named(new TEasySpinEdit(mAdvanced), "edtDelay");
    // Delays from 3 to 20 are accepted; the OnChange handler below passes on only values inside
    // this range.
    mDelay->SetMin(3);
    mDelay->SetMax(20);
    mLabelFrameLength = Named(new QLabel(mAdvanced), "LabelSerialPortFrameLength");
    mFrameLength = Named(new QComboBox(mAdvanced), "cmbFrameLength");
    // Frame lengths are kept as texts. The chosen text is parsed with toInt when passed to the
    // logic, and a stored length not in the list finds index -1, which leaves the box with no
    // selection.
    mFrameLength->addItems({QStringLiteral("256"), QStringLiteral("512"), QStringLiteral("1024")});
    auto* advanced = new QHBoxLayout(mAdvanced);
    advanced->addWidget(mLabelDelay);
    advanced->addWidget(mDelay);
    advanced->addSpacing(12);
    advanced->addWidget(mLabelFrameLength);
    advanced->addWidget(mFrameLength);
    advanced->addStretch(1);
    mTest = Named(new QPushButton(this), "btnTest");
    mTestExit = Named(new QPushButton(this), "btnTestExit");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(mTestExit);
    bottom->addWidget(mTest);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mPages, 1);
    layout->addWidget(mAdvanced);
    layout->addLayout(bottom);
    setMinimumSize(440, 300);

    QStringList ports;
    // A saved port that is no longer listed gets findText's -1 in FillFromWorking, so the box
    // shows no choice and OnTest sends an empty port name.
    GetSerialPortNames(ports);
    mPorts->addItems(ports);
    FillFromWorking();

    // Unchecking a radio also emits toggled(false); only the turn-on emission chooses a type, so
    // each change reaches ChooseType once.
    connect(mOptSerial, &QRadioButton::toggled, this,
            [this](bool on) { if (on) OnTypeChosen(TCommunicationParameter::kSerialPort); });
    connect(mOptNet, &QRadioButton::toggled, this,
            [this](bool on) { if (on) OnTypeChosen(TCommunicationParameter::kNetWork); });
    connect(mOptDirect, &QRadioButton::toggled, this,
            [this](bool on) { if (on) OnTypeChosen(TCommunicationParameter::kDirectNetWork); });
    connect(mOptGprs, &QRadioButton::toggled, this,
            [this](bool on) { if (on) OnTypeChosen(TCommunicationParameter::kGprs); });
    // The logic decides which page follows page 0 for the chosen type.
    connect(mNext, &QPushButton::clicked, this, [this] { ShowPage(mLogic.NextPage()); });
    // Every back button, and the return button below, goes back to the type choice.
    for (QPushButton* back : std::as_const(mBackButtons))
        connect(back, &QPushButton::clicked, this,
                [this] { ShowPage(TDlgNetworkSettingLogic::kChooseTypePage); });
    connect(mTestExit, &QPushButton::clicked, this,
            [this] { ShowPage(TDlgNetworkSettingLogic::kChooseTypePage); });
    connect(mPorts, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { mLogic.SetPortName(name); });
    connect(mNetIp, &QLineEdit::textChanged, this, [this](const QString& t) { mLogic.SetNetIp(t); });
    connect(mNetPort, &TEasySpinEdit::OnChange, this, [this] { mLogic.SetNetPort(mNetPort->Value()); });
    connect(mGateway, &QLineEdit::textChanged, this,
            [this](const QString& t) { mLogic.SetNetGateway(t); });
    connect(mMask, &QLineEdit::textChanged, this,
            [this](const QString& t) { mLogic.SetNetSubnetMask(t); });
    // A typed value outside 3 to 20 is not passed to the logic.
    connect(mDelay, &TEasySpinEdit::OnChange, this, [this] {
        if (mDelay->Value() >= mDelay->Min() && mDelay->Value() <= mDelay->Max())
            mLogic.SetDelay(mDelay->Value());
    });
    connect(mFrameLength, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { mLogic.SetFrameLength(t.toInt()); });
    // Account and password can be edited only while auth is on; FillFromWorking sets the same
    // state without this signal.
    connect(mEnableAuth, &QCheckBox::toggled, this, [this](bool on) {
        mAccount->setEnabled(on);
        mPassword->setEnabled(on);
    });
    connect(mTest, &QPushButton::clicked, this, &TDlgNetworkSetting::OnTest);
    // SaveLink stores only the link; SaveAll on the other button stores the whole copy before
    // accept.
    connect(mSave, &QPushButton::clicked, this, [this] {
        mLogic.SaveLink();
        reject();
    });
    connect(mSetMonitor, &QPushButton::clicked, this, [this] {
        mLogic.SaveAll();
        accept();
    });
    // The logic reports when a test starts and stops, and how it ended; the dialog only reacts to
    // these signals.
    connect(&mLogic, &TDlgNetworkSettingLogic::TestingChanged, this, &TDlgNetworkSetting::SetTesting);
    connect(&mLogic, &TDlgNetworkSettingLogic::TestEnded, this, &TDlgNetworkSetting::OnTestEnded);

    // Captions are set before the first page is shown, so ShowPage's visibility choices apply to
    // texts already in place.
    Retranslate();
    ShowPage(TDlgNetworkSettingLogic::kChooseTypePage);
}

// Copies the logic's working copy into the widgets. Any protocol type other than network, direct
// and GPRS checks the serial radio.
void TDlgNetworkSetting::FillFromWorking()
{
    const TMonitorInfo& working = mLogic.Working();
    const TCommunicationParameter& link = working.CommunicationParameter();
    switch (link.ProtocolType()) {
    case TCommunicationParameter::kNetWork:
        mOptNet->setChecked(true);
        break;
    case TCommunicationParameter::kDirectNetWork:
        mOptDirect->setChecked(true);
        break;
    case TCommunicationParameter::kGprs:
        mOptGprs->setChecked(true);
        break;
    default:
        mOptSerial->setChecked(true);
        break;
    }
    // A name missing from the list gives -1, which clears the selection.
    mPorts->setCurrentIndex(mPorts->findText(link.SerialPort().PortName()));
    mNetIp->setText(link.NetWork().Ip());
    mNetPort->SetValue(link.NetWork().Port());
    mGateway->setText(link.NetWork().Gateway());
    mMask->setText(link.NetWork().SubnetMask());
    const TGprsParameterInfo& gprs = link.Gprs();
    mDeviceId->setText(gprs.ModemId());
    mGprsIp->setText(gprs.Ip());
    mGprsPort->SetValue(gprs.Port());
    mAccount->setText(gprs.Account());
    mPassword->setText(gprs.Password());
    mEnableAuth->setChecked(gprs.EnableAuth());
    mAccount->setEnabled(gprs.EnableAuth());
    mPassword->setEnabled(gprs.EnableAuth());
    mDelay->SetValue(link.Delay());
    // The stored length is matched by its decimal text; for example 512 finds "512" at index 1.
    mFrameLength->setCurrentIndex(mFrameLength->findText(QString::number(link.FrameLength())));
}

// The stack's index, which matches the logic's page constants by the order the pages were added.
int TDlgNetworkSetting::CurrentPage() const
{
    return mPages->currentIndex();
}

// The pages share the advanced group and the Test and return buttons, so each page change sets
// which of these show. On page 0, Test replaces Next when direct is chosen, because direct needs
// no settings of its own. Elsewhere the advanced group shows on the serial, network and GPRS
// pages, Test on every page but the result, and return only on the result page.
void TDlgNetworkSetting::ShowPage(int page)
{
    mPages->setCurrentIndex(page);
    // The choice is read from the radio button, not from the logic.
    const bool direct = mOptDirect->isChecked();
    if (page == TDlgNetworkSettingLogic::kChooseTypePage) {
        mAdvanced->setVisible(false);
        mTestExit->setVisible(false);
        mTest->setVisible(direct);
        mNext->setVisible(!direct);
        return;
    }
    mAdvanced->setVisible(page != TDlgNetworkSettingLogic::kDirectNetPage &&
                          page != TDlgNetworkSettingLogic::kTestResultPage);
    mTest->setVisible(page != TDlgNetworkSettingLogic::kTestResultPage);
    mTestExit->setVisible(page == TDlgNetworkSettingLogic::kTestResultPage);
}

// Each time the dialog is shown it starts again at the type choice, whichever page it was left on.
void TDlgNetworkSetting::showEvent(QShowEvent* event)
{
    TCardDialogBase::showEvent(event);
    ShowPage(TDlgNetworkSettingLogic::kChooseTypePage);
}

// Passes the type to the logic first. For direct it then reloads delay and frame length from the
// working copy, with their signals blocked so the reload does not write them back through SetDelay
// and SetFrameLength.
void TDlgNetworkSetting::OnTypeChosen(quint8 type)
{
    mLogic.ChooseType(type);
    const bool direct = type == TCommunicationParameter::kDirectNetWork;
    if (direct) {
        const QSignalBlocker blockDelay(mDelay);
        const QSignalBlocker blockLength(mFrameLength);
        mDelay->SetValue(mLogic.Working().CommunicationParameter().Delay());
        mFrameLength->setCurrentIndex(mFrameLength->findText(
            QString::number(mLogic.Working().CommunicationParameter().FrameLength())));
    }
    // Direct goes straight to the test from page 0: Next is hidden and Test shown; other types
    // show Next and hide Test.
    mNext->setVisible(!direct);
    mTest->setVisible(direct);
}

// Gathers the GPRS page, hidden auth widgets included, into one value for the test.
TDlgNetworkSettingLogic::TGprsFields TDlgNetworkSetting::GprsFields() const
{
    TDlgNetworkSettingLogic::TGprsFields fields;
    fields.DeviceId = mDeviceId->text();
    fields.Ip = mGprsIp->text();
    fields.Port = mGprsPort->Value();
    fields.Account = mAccount->text();
    fields.Password = mPassword->text();
    fields.EnableAuth = mEnableAuth->isChecked();
    return fields;
}

void TDlgNetworkSetting::OnTest()
{
    // A port name the list does not hold is no choice.
    if (mLogic.LinkType() == TCommunicationParameter::kSerialPort)
        mLogic.SetPortName(mPorts->currentIndex() < 0 ? QString() : mPorts->currentText());
    // The network IP is passed as it stands in the field, besides the copy SetNetIp keeps.
    mLogic.Test(mNetIp->text(), GprsFields());
}

// While a test runs the pages, the advanced group and both bottom buttons are disabled; they come
// back when the logic reports false.
void TDlgNetworkSetting::SetTesting(bool testing)
{
    SetEnabled({mPages, mAdvanced, mTest, mTestExit}, !testing);
}

// Fills the result labels from the logic and moves to the result page. ShowPage always shows the
// return button there, so the visibility lines after it must come last. On success, save and
// set-monitor show and return hides; on failure only return is left.
void TDlgNetworkSetting::OnTestEnded(bool success)
{
    mResultType->setText(mLogic.ResultTypeText());
    mResultPort->setText(mLogic.ResultPortText());
    mResultCard->setText(mLogic.ResultCardText());
    mTestResult->setText(mLogic.ResultCaption());
    OutcomeRules::ShowMark(mTestResultMark, mTestResult, success);
    ShowPage(TDlgNetworkSettingLogic::kTestResultPage);
    mSave->setVisible(success);
    mSetMonitor->setVisible(success);
    mTestExit->setVisible(!success);
}

// The close result is ignored; only a running test blocks closing.
bool TDlgNetworkSetting::MayClose(int) const
{
    return !mLogic.IsTesting();
}

// Every close, whatever its result, clears the card status.
void TDlgNetworkSetting::Closing(int)
{
    StatusPoster::Post(CardStatus::kClear);
}

// Each control gets the caption stored under its key, or the Chinese default when the key has
// none.
void TDlgNetworkSetting::Retranslate()
{
    // The window title uses the key "Caption" through Text, not Caption.
    setWindowTitle(Texts().Text(QStringLiteral("Caption"), QStringLiteral("通讯参数")));
    auto set = [this](auto* control, const char* name, const char* text) {
        control->setText(Texts().Caption(QLatin1String(name), QString::fromUtf8(text)));
    };
    set(mLabelNetworkType, "LabelNetworkType", "选择通讯模式");
    set(mOptSerial, "optSerialPort", "串口");
    set(mOptNet, "optNet", "网口");
    set(mOptDirect, "optDirectNet", "网口直连");
    set(mOptGprs, "optGprs", "GPRS");
    set(mNext, "btnChooseTypeNextStep", "下一步");
    set(mLabelPorts, "LabelSerialPortComs", "串口号");
    // Every back button shares the serial page's caption key.
    for (QPushButton* back : std::as_const(mBackButtons))
        back->setText(
            Texts().Caption(QStringLiteral("btnSerialPortLastStep"), QStringLiteral("上一步")));
    set(mMacPrompt, "LabelEditMACPrompt", "如需修改MAC地址，请下载MAC调试工具");
    set(mLabelNetIp, "LabelNetIp", "IP地址");
    set(mLabelNetPort, "LabelNetPort", "端口号");
    set(mLabelGprsPort, "LabelGprsPort", "端口号");
    set(mLabelGateway, "LabelNetGateway", "网关");
    set(mLabelMask, "LabelNetSubnetMask", "子网掩码");
    set(mDirectNote, "LabelDirectNetPrompt", "网口直连无需设置，请点击“通讯测试”。");
    set(mLabelGprsIp, "LabelGprsIp", "GPRS服务器IP地址");
    set(mLabelAccount, "LabelGprsAccount", "账号");
    set(mLabelPassword, "LabelGprsPassword", "密码");
    set(mLabelDeviceId, "LabelDeviceId", "设备ID");
    set(mEnableAuth, "chkGprsEnableAuth", "开启权限验证");
    // The default caption is set only while the logic reports no successful test and holds no
    // caption of its own, so a caption set by OnTestEnded stays.
    if (!mLogic.LastTestSucceeded() && mLogic.ResultCaption().isEmpty())
        set(mTestResult, "LabelTestResult", "通讯测试成功！");
    set(mLabelResultType, "LabelTestResultType", "通讯模式：");
    set(mLabelResultPort, "LabelTestResultPort", "端口号：");
    set(mLabelResultCard, "LabelTestResultCard", "控制卡型号：");
    set(mSave, "btnSave", "保存并退出");
    set(mSetMonitor, "btnSetMonitor", "设置屏体参数");
    // A group box takes a title, not a text, so it cannot go through set.
    mAdvanced->setTitle(
        Texts().Caption(QStringLiteral("GroupBoxAdvanceParams"), QStringLiteral("高级参数")));
    set(mLabelDelay, "LabelSerialPortDelay", "时延");
    set(mLabelFrameLength, "LabelSerialPortFrameLength", "帧长度");
    set(mTest, "btnTest", "通讯测试");
    set(mTestExit, "btnTestExit", "返回");
}

// The body runs before the members, mLogic among them, are destroyed.
TDlgNetworkSetting::~TDlgNetworkSetting()
{
    DisconnectChildren();
}
