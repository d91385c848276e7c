// The rules of the screen parameter dialog.
#include "ui/dialogs/screen/TdlgMonitorSettingLogic.h"

#include "comm/frames/ProtocolHelper.h"
#include "content/cardfiles/SCFBinaryFile.h"
#include "core/Exception.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/StatusPoster.h"
#include "core/language/TLanguageHandler.h"
#include "core/log/TLogHandler.h"
#include "core/settings/LinkTypes.h"
#include "core/settings/TMonitorInfo.h"
#include "ui/dialogs/card/CardStatusCodes.h"
#include "ui/dialogs/card/ScreenWorkingCopy.h"

#include <QFile>

namespace {

// The language section under which GreyNames and Validate look up their texts; each lookup also
// passes the Chinese text used when the key is absent.
const QString kSection = QStringLiteral("TdlgMonitorSetting");

// Gives an empty array both for an empty name and for a file that cannot be opened, so callers
// treat a rejected name and a missing file alike.
QByteArray ReadFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return QByteArray();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Rejects an empty part and any part with a slash, backslash, "..", or colon, so a joined name
// stays a plain file name inside the config folder.
bool IsSafeNamePart(const QString& part)
{
    return !part.isEmpty() && !part.contains(u'/') && !part.contains(u'\\') &&
           !part.contains(QStringLiteral("..")) && !part.contains(u':');
}

} // namespace

// With no handler given, the program's instances are used. The connection is made before any
// read-back can start, so no runner result is missed. With models present, the first one is
// chosen, and board 0 is selected when there is any board.
TdlgMonitorSettingLogic::TdlgMonitorSettingLogic(TSystemConfigHandler* config,
                                                 TCardModelInfoHandler* models, QObject* parent)
    : QObject(parent), mConfig(config ? config : TSystemConfigHandler::Instance()),
      mModels(models ? models : TCardModelInfoHandler::Instance()),
      mWorking(std::make_unique<TMonitorInfo>())
{
    connect(&mRunner, &TCardCommandRunner::Finished, this, &TdlgMonitorSettingLogic::OnFinished);
    if (mModels)
        mModelNames = mModels->ModelNames();
    ReloadBoards();
    if (!mModelNames.isEmpty())
        ChooseModel(mModelNames.first());
    if (mValues.BoardIndex < 0 && !mBoardNames.isEmpty())
        mValues.BoardIndex = 0;
}

TdlgMonitorSettingLogic::~TdlgMonitorSettingLogic() = default;

// Clearing mReadBackDone stops ApplyTo from copying card and network data that an earlier
// read-back put into a working copy that has now been replaced. With no screen, only the model is
// set, to "MA2"; the other values keep what the dialog held.
void TdlgMonitorSettingLogic::SetMonitor(const TMonitorInfo* monitor)
{
    mWorking = MakeWorkingCopy(monitor);
    mReadBackDone = false;
    if (mModels)
        mModelNames = mModels->ModelNames();
    ReloadBoards();
    if (monitor)
        FillFromWorking();
    else
        ChooseModel(QStringLiteral("MA2"));
    if (mValues.BoardIndex < 0 && !mBoardNames.isEmpty())
        mValues.BoardIndex = 0;
    emit Changed();
}

// ChooseModel comes first because it resets the colour and grey to 0 and fills the colour list.
// Only then are the screen's colour and grey restored and the model record looked up again with
// them.
void TdlgMonitorSettingLogic::FillFromWorking()
{
    const TMonitorInfo& w = *mWorking;
    ChooseModel(w.ControlCardInfo().Model());
    // Clamped to the model's colour list. For example, a stored mode of 5 with three names becomes
    // index 2.
    mValues.ColorIndex = qBound(0, int(w.ColorMode()), qMax(0, int(mColorNames.size()) - 1));
    mValues.GreyIndex = qBound(0, int(w.ColorGrayed()), 2);
    LookUpCardModel();
    mValues.Width = w.Width();
    mValues.Height = w.Height();
    // A scan set index that is no longer in the list becomes -1, meaning no selection.
    mValues.BoardIndex =
        (w.ScanSetIndex() >= 0 && w.ScanSetIndex() < mBoardNames.size()) ? w.ScanSetIndex() : -1;
    mValues.Threshold = w.Threshold();
    mValues.DotFrequency = w.GetDotFrequency();
    mValues.AutoDotFrequency = w.AutoDotFrequency();
    mValues.LineBlanking = w.GetLineBlanking();
    mValues.AutoLineBlanking = w.AutoLineBlanking();
    mValues.InterlaceControl = w.InterlaceControl();
    mValues.Gamma = double(w.GammaReviseValue());
    mValues.AdvancedOpen = w.UseAdvancedConfig();
    ApplyLimits();
}

QStringList TdlgMonitorSettingLogic::GreyNames() const
{
    QStringList names;
    TLanguageHandler::Current().GetList(kSection, QStringLiteral("cmbMonitorColorGrayed.Items"),
                                        names, QStringLiteral("{'无灰度','32级','256级'}"));
    return names;
}

// A model limit of 0 or less counts as none, and the form limit of 9999 is used instead.
int TdlgMonitorSettingLogic::MaxWidth() const
{
    return mCardModel.MaxWidth > 0 ? mCardModel.MaxWidth : kFormMaxSize;
}

int TdlgMonitorSettingLogic::MaxHeight() const
{
    return mCardModel.MaxHeight > 0 ? mCardModel.MaxHeight : kFormMaxSize;
}

// The colour is passed one-based and the grey zero-based. With no model handler, the record is
// empty, and Validate then refuses OK.
void TdlgMonitorSettingLogic::LookUpCardModel()
{
    mCardModel = mModels ? mModels->FindCardModel(mValues.Model, mValues.ColorIndex + 1,
                                                  mValues.GreyIndex)
                         : TCardModelInfo();
}

// Only a size of exactly 0 is replaced with the default. Other values stay as they are and are
// checked by Validate.
void TdlgMonitorSettingLogic::ApplyLimits()
{
    if (mValues.Width == 0)
        mValues.Width = kDefaultWidth;
    if (mValues.Height == 0)
        mValues.Height = kDefaultHeight;
}

// The name is matched to the list's own spelling without regard to case; if several names match,
// the last one wins. An unknown name is kept as given.
void TdlgMonitorSettingLogic::ChooseModel(const QString& name)
{
    QString model = name;
    for (const QString& known : std::as_const(mModelNames)) {
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            model = known;
    }
    mValues.Model = model;
    mColorNames.clear();
    if (mModels)
        mModels->GetMaxColorMode(model, mColorNames);
    // A model with no colour modes still gets one entry, so ColorIndex 0 always names a real item.
    if (mColorNames.isEmpty())
        mColorNames = QStringList{TLanguageHandler::Current().GetColorModeName(0)};
    mValues.ColorIndex = 0;
    mValues.GreyIndex = 0;
    LookUpCardModel();
    ApplyLimits();
    emit Changed();
}

void TdlgMonitorSettingLogic::ChooseColor(int index)
{
    mValues.ColorIndex = qBound(0, index, qMax(0, int(mColorNames.size()) - 1));
    // Full colour always has 256 levels; the other modes have none. The record is looked up
    // with the grey setting that goes with the colour.
    mValues.GreyIndex = mValues.ColorIndex == 2 ? 2 : 0;
    LookUpCardModel();
    ApplyLimits();
    emit Changed();
}

// The grey choice is ignored. The grey is set again from the current colour, so picking 256 levels
// under a single colour goes back to none.
void TdlgMonitorSettingLogic::ChooseGrey(int)
{
    ChooseColor(mValues.ColorIndex);
}

void TdlgMonitorSettingLogic::SetWidth(int width)
{
    mValues.Width = width;
}

void TdlgMonitorSettingLogic::SetHeight(int height)
{
    mValues.Height = height;
}

// Each Set call below only recomputes its value when its automatic flag is on, using the width as
// it is now. Each call emits Changed.
void TdlgMonitorSettingLogic::WidthLeft()
{
    SetAutoDotFrequency(mValues.AutoDotFrequency);
    SetAutoLineBlanking(mValues.AutoLineBlanking);
}

void TdlgMonitorSettingLogic::SetAutoDotFrequency(bool on)
{
    mValues.AutoDotFrequency = on;
    if (on)
        mValues.DotFrequency = TMonitorInfo::DefaultDotFrequency(mValues.Width);
    emit Changed();
}

void TdlgMonitorSettingLogic::SetAutoLineBlanking(bool on)
{
    mValues.AutoLineBlanking = on;
    if (on)
        mValues.LineBlanking = TMonitorInfo::DefaultLineBlanking(mValues.Width);
    emit Changed();
}

// The four setters below clamp their values without emitting Changed. For example,
// SetInterlaceControl(5) stores 3.
void TdlgMonitorSettingLogic::SetDotFrequency(int value)
{
    mValues.DotFrequency = qBound(0, value, kMaxDotFrequency);
}

void TdlgMonitorSettingLogic::SetLineBlanking(int value)
{
    mValues.LineBlanking = qBound(0, value, kMaxLineBlanking);
}

void TdlgMonitorSettingLogic::SetThreshold(int value)
{
    mValues.Threshold = qBound(0, value, kMaxThreshold);
}

void TdlgMonitorSettingLogic::SetInterlaceControl(int value)
{
    mValues.InterlaceControl = qBound(-3, value, 3);
}

// The value is not clamped here; Validate checks the range 1.0 to 4.0, and only when the advanced
// panel is open.
void TdlgMonitorSettingLogic::SetGamma(double value)
{
    mValues.Gamma = value;
}

void TdlgMonitorSettingLogic::ToggleAdvanced()
{
    mValues.AdvancedOpen = !mValues.AdvancedOpen;
    emit Changed();
}

void TdlgMonitorSettingLogic::ChooseBoard(int index)
{
    // Any index outside the names, such as an out-of-range value from BoardAdded, becomes -1.
    mValues.BoardIndex = (index >= 0 && index < mBoardNames.size()) ? index : -1;
    emit Changed();
}

// A missing model becomes the first known model, which also resets the colour and grey.
void TdlgMonitorSettingLogic::PrepareShow()
{
    ApplyLimits();
    if (mValues.Model.isEmpty() && !mModelNames.isEmpty())
        ChooseModel(mModelNames.first());
    emit Changed();
}

bool TdlgMonitorSettingLogic::CanEditBoard() const
{
    // The check runs against the config's own set list rather than mBoardNames. An Index of -1
    // marks an installation set.
    if (!mConfig || mValues.BoardIndex < 0 || mValues.BoardIndex >= mConfig->ScanSets().size())
        return false;
    return mConfig->ScanSets().at(mValues.BoardIndex).Index == -1;
}

bool TdlgMonitorSettingLogic::CanDeleteBoard() const
{
    // CanEditBoard is tested first, so mConfig is non-null and the index is valid before at() is
    // reached.
    return CanEditBoard() && !mConfig->ScanSets().at(mValues.BoardIndex).DefaultTemplate;
}

// The scan sets are reloaded from the config before their names are read. A selection that is
// still in range is kept; one past the end falls back to 0, or to -1 when there are no sets.
void TdlgMonitorSettingLogic::ReloadBoards()
{
    mBoardNames.clear();
    if (!mConfig)
        return;
    mConfig->ReloadScanSets();
    mConfig->GetScanSetNames(mBoardNames);
    if (mValues.BoardIndex >= mBoardNames.size())
        mValues.BoardIndex = mBoardNames.isEmpty() ? -1 : 0;
}

void TdlgMonitorSettingLogic::BoardAdded()
{
    ReloadBoards();
    // The new set is the last of the installation's own sets, before the scan tool's.
    if (mConfig)
        ChooseBoard(mConfig->PelvarFirstIndex() - 1);
}

// Only the names are refreshed here, without calling ReloadScanSets; the selection is left as it
// is.
void TdlgMonitorSettingLogic::BoardEdited()
{
    if (!mConfig)
        return;
    mBoardNames.clear();
    mConfig->GetScanSetNames(mBoardNames);
    emit Changed();
}

bool TdlgMonitorSettingLogic::DeleteBoard(QString& error)
{
    error.clear();
    if (!CanDeleteBoard())
        return false;
    const int index = mValues.BoardIndex;
    // The set is copied before the delete, because the list changes under it.
    const TScanSetInfo set = mConfig->ScanSets().at(index);
    if (!mConfig->SaveScanSetInfo(set, index, TSystemConfigHandler::ssaDelete)) {
        // On failure, the reason given back is the path of the config file that could not be
        // saved.
        error = InstallFolders::ConfigPath() + QStringLiteral("configs.xml");
        return false;
    }
    mBoardNames.clear();
    mConfig->GetScanSetNames(mBoardNames);
    // The set before the deleted one is selected. Deleting index 3 selects 2; deleting index 0
    // selects the new 0.
    ChooseBoard(mBoardNames.isEmpty() ? -1 : qMax(0, index - 1));
    return true;
}

QString TdlgMonitorSettingLogic::LanguageCode() const
{
    const QString code = TLanguageHandler::Current().GetLanguageCode();
    return code.isEmpty() ? QStringLiteral("zh-CN") : code;
}

// For example, model "MA2" with code "en" gives the config path followed by "MA2_en.rtf". A
// rejected part gives an empty name, which ReadFile turns into empty text.
QString TdlgMonitorSettingLogic::DescriptionFileName(const QString& model,
                                                     const QString& languageCode)
{
    if (!IsSafeNamePart(model) || !IsSafeNamePart(languageCode))
        return QString();
    return InstallFolders::ConfigPath() + model + u'_' + languageCode +
           QStringLiteral(".rtf");
}

QByteArray TdlgMonitorSettingLogic::ModelDescription() const
{
    return ReadFile(DescriptionFileName(mValues.Model, LanguageCode()));
}

// A static member cannot call LanguageCode, so the "zh-CN" fallback is repeated here.
QByteArray TdlgMonitorSettingLogic::AdvancedHelp()
{
    QString code = TLanguageHandler::Current().GetLanguageCode();
    if (code.isEmpty())
        code = QStringLiteral("zh-CN");
    return ReadFile(DescriptionFileName(QStringLiteral("parms"), code));
}

// Checks run in order, and the first failure is returned: the model record, then the size, then
// gamma. For example, 512 x 128 is 65536 pixels, which must not exceed MaxPixels. The product is
// taken in 64 bits, so 9999 x 9999 cannot overflow.
QString TdlgMonitorSettingLogic::Validate() const
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    if (mCardModel.Name.isEmpty() || mCardModel.MaxPixels <= 0)
        return language.GetTextFmt(kSection, QStringLiteral("Messages.NoCardModelInfo"),
                                   QStringLiteral("控制卡型号 %s 没有可用的参数记录，请选择其他型号。"),
                                   {mValues.Model});
    const qint64 pixels = qint64(mValues.Width) * qint64(mValues.Height);
    if (mValues.Width < kMinSize || mValues.Height < kMinSize || mValues.Width > MaxWidth() ||
        mValues.Height > MaxHeight() || pixels > mCardModel.MaxPixels)
        return language.GetText(kSection, QStringLiteral("Messages.InvalidMonitorSize"),
                                QStringLiteral("无效屏幕大小！"));
    if (mValues.AdvancedOpen && !(mValues.Gamma >= 1.0 && mValues.Gamma <= 4.0))
        return language.GetText(kSection, QStringLiteral("Messages.InvalidGammaReviseValue"),
                                QStringLiteral("无效伽马校正值！"));
    return QString();
}

void TdlgMonitorSettingLogic::ApplyTo(TMonitorInfo& screen) const
{
    // Card and network data come only from a finished read-back; otherwise the screen keeps its
    // own.
    if (mReadBackDone) {
        // What the card reported that the dialog does not show.
        screen.ControlCardInfo().Assign(mWorking->ControlCardInfo());
        screen.CommunicationParameter().NetWork().Assign(mWorking->CommunicationParameter().NetWork());
    }
    screen.SetWidth(mValues.Width);
    screen.SetHeight(mValues.Height);
    screen.SetColorMode(quint8(mValues.ColorIndex));
    screen.SetColorGrayed(quint8(mValues.GreyIndex));
    screen.ControlCardInfo().SetModel(mValues.Model);
    // With no board selected, the screen's scan set stays unchanged.
    if (mValues.BoardIndex >= 0)
        screen.SetScanSetIndex(mValues.BoardIndex,
                               mConfig ? mConfig->ScanSets() : QList<TScanSetInfo>());
    screen.SetThreshold(mValues.Threshold);
    screen.SetAutoDotFrequency(mValues.AutoDotFrequency);
    screen.SetDotFrequency(mValues.DotFrequency);
    screen.SetAutoLineBlanking(mValues.AutoLineBlanking);
    screen.SetLineBlanking(mValues.LineBlanking);
    screen.SetInterlaceControl(mValues.InterlaceControl);
    // With the advanced panel closed, the screen keeps its own gamma, which Validate did not
    // check.
    if (mValues.AdvancedOpen)
        screen.SetGammaReviseValue(float(mValues.Gamma));
    screen.SetUseAdvancedConfig(mValues.AdvancedOpen);
}

// A second request during a read-back is ignored. When the link type is unknown, the serial port
// settings are used.
void TdlgMonitorSettingLogic::ReadBack()
{
    if (IsReading())
        return;
    TCommunicationParameter& link = mWorking->CommunicationParameter();
    const quint8 type = link.ProtocolType();
    const TLinkTypeInfo* linkType = LinkTypes::Find(type);
    ProtocolParameterInfo* info = linkType ? &linkType->Settings(link) : &link.SerialPort();
    StatusPoster::Post(CardStatus::kConnecting);
    mRunner.Start(2, mWorking.get(), TLinkQueryParams{type, info});
    emit ReadingChanged(true);
}

void TdlgMonitorSettingLogic::EndReadBack(int status)
{
    StatusPoster::Post(status);
    emit ReadingChanged(false);
    emit Changed();
}

// A failed result at either step ends the read-back. A successful command 2 starts command 9 and
// returns without ending it, so the reading state lasts across both steps.
void TdlgMonitorSettingLogic::OnFinished(quint8 command, int,
                                         const TCardCommandRunner::TResultPtr& result)
{
    if (!result->IsSuccess()) {
        EndReadBack(CardStatus::kCommandFailed);
        return;
    }
    try {
        if (command == 2) {
            TControlCardInfo card;
            card.ParseCardInfo(ProtocolHelper::BytesToString(result->ReplyData()));
            // The card info is assigned only after parsing succeeded, so a parse exception leaves
            // the working copy's card info as it was.
            mWorking->ControlCardInfo().Assign(card);
            mRunner.Start(9, mWorking.get());
            return;
        }
        // The card's screen configuration: size, colour, grey, timing, network, scan set.
        SCFBinaryFile file(mWorking.get(), false);
        if (mConfig) {
            file.SetPelvarFirstIndex(mConfig->PelvarFirstIndex());
            file.SetScanSets(mConfig->ScanSets());
        }
        file.LoadFromBytes(result->ReplyData());
    } catch (const Exception& e) {
        TLogHandler::Log(e.Message());
        EndReadBack(CardStatus::kCommandFailed);
        return;
    }
    // A set of the scan tool chosen in the dialog stays chosen.
    const int board = mValues.BoardIndex;
    if (mConfig && board >= 0 && board < mConfig->ScanSets().size() &&
        mConfig->ScanSets().at(board).Index >= 0)
        mWorking->SetScanSetIndex(board, mConfig->ScanSets());
    ReloadBoards();
    // Every value the dialog held, including edits not yet written, is replaced by the working
    // copy's. mReadBackDone then lets ApplyTo copy the card and network data.
    FillFromWorking();
    mReadBackDone = true;
    EndReadBack(CardStatus::kReadBackSucceeded);
}
