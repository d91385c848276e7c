// A screen's settings, its automatic scan timing and its rows of the project file.
#include "core/settings/TMonitorInfo.h"

#include "core/Exception.h"
#include "core/cardmodels/TCardModelInfoHandler.h"
#include "core/color/TColorFilter.h"
#include "core/database/DbQuery.h"
#include "core/database/EDatabaseError.h"
#include "core/database/Tdm.h"
#include "core/log/TLogHandler.h"
#include "core/settings/LinkTypes.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The scan timing a card needs for a row width: wider rows need a slower dot clock and a
// longer blanking between rows.
struct TimingStep
{
    // The widest row, in pixels, that this step serves; the steps are checked in order, so a width
    // matches the first step whose bound is at least that width.
    int maxWidth;
    int dotFrequency;
    int lineBlanking;
};
// For example, width 1500 passes 1024 and stops at 2048, giving dot frequency 2 and line blanking
// 80. Any width of 1024 or less, zero and negatives included, gets the first step.
constexpr TimingStep kTimingSteps[] = {
    {1024, 1, 20}, {2048, 2, 80}, {3072, 4, 80}, {4096, 6, 100}, {INT_MAX, 7, 100},
};

const TimingStep& StepFor(int width)
{
    for (const TimingStep& step : kTimingSteps) {
        if (width <= step.maxWidth)
            return step;
    }
    // The INT_MAX bound of the last step matches every int width inside the loop.
    return kTimingSteps[std::size(kTimingSteps) - 1];
}

// The TAB separates the card id in the stored name.
constexpr QChar kCardIdSeparator = QLatin1Char('\t');

// What the screen dialog's fields accept: sides of 8 to 9999 pixels, and the ranges of its
// advanced values.
constexpr int kMinScreenSide = 8;
// These bounds are the clamps LoadFrom applies to values read from the file.
constexpr int kMaxScreenSide = 9999;
constexpr int kMaxColorMode = 2;
constexpr int kMaxGreyCode = 2;
constexpr int kMaxThreshold = 255;
constexpr int kMaxDotFrequency = 23;
constexpr int kMaxLineBlanking = 255;
constexpr int kMaxInterlace = 3;

} // namespace

// The three owned settings are created here and the shown code never resets them, so the accessors
// and SaveTo dereference them without checks.
TMonitorInfo::TMonitorInfo()
    : mDisplayInfo(std::make_unique<TDisplayInfo>()),
      mCommunicationParameter(std::make_unique<TCommunicationParameter>()),
      mControlCardInfo(std::make_unique<TControlCardInfo>())
{}

TMonitorInfo::~TMonitorInfo() = default;

void TMonitorInfo::DoChange()
{
    if (mOnChange)
        mOnChange(this);
}

void TMonitorInfo::SetName(const QString& value)
{
    mName = value;
    // For example, "Hall<TAB>1" is stored as "Hall 1", so LoadFrom's split at the first TAB cannot
    // cut the name short.
    mName.replace(kCardIdSeparator, QLatin1Char(' '));
    DoChange();
}

void TMonitorInfo::SetWidth(int value)
{
    // An unchanged width returns here with no events. A new width fires the size handler before
    // OnChange.
    if (value == mWidth)
        return;
    mWidth = value;
    if (mOnSizeChange)
        mOnSizeChange();
    DoChange();
}

void TMonitorInfo::SetHeight(int value)
{
    if (value == mHeight)
        return;
    mHeight = value;
    if (mOnSizeChange)
        mOnSizeChange();
    DoChange();
}

void TMonitorInfo::SetColorMode(uint8_t value)
{
    // The mode handler and the filter handler fire only on a real change. OnChange below fires
    // either way.
    if (value != mColorMode) {
        mColorMode = value;
        if (mOnColorModeChange)
            mOnColorModeChange(mColorMode);
        if (mOnColorFilterChange)
            mOnColorFilterChange();
    }
    DoChange();
}

void TMonitorInfo::SetColorGrayed(uint8_t value)
{
    if (value != mColorGrayed) {
        mColorGrayed = value;
        if (mOnColorFilterChange)
            mOnColorFilterChange();
    }
    DoChange();
}

void TMonitorInfo::SetThreshold(int value)
{
    // Unlike the colour mode, an unchanged threshold returns with no event at all.
    if (value == mThreshold)
        return;
    mThreshold = value;
    if (mOnColorFilterChange)
        mOnColorFilterChange();
    DoChange();
}

int TMonitorInfo::DefaultDotFrequency(int width)
{
    return StepFor(width).dotFrequency;
}

int TMonitorInfo::DefaultLineBlanking(int width)
{
    return StepFor(width).lineBlanking;
}

int TMonitorInfo::GetDotFrequency() const
{
    // While the flag is set, the stored value is ignored. A 4096-pixel width gives 6 whatever
    // mDotFrequency holds.
    return mAutoDotFrequency ? DefaultDotFrequency(mWidth) : mDotFrequency;
}

int TMonitorInfo::GetLineBlanking() const
{
    return mAutoLineBlanking ? DefaultLineBlanking(mWidth) : mLineBlanking;
}

void TMonitorInfo::SetDotFrequency(int value)
{
    mDotFrequency = value;
    DoChange();
}

void TMonitorInfo::SetLineBlanking(int value)
{
    mLineBlanking = value;
    DoChange();
}

void TMonitorInfo::SetAutoDotFrequency(bool value)
{
    mAutoDotFrequency = value;
    DoChange();
}

void TMonitorInfo::SetAutoLineBlanking(bool value)
{
    mAutoLineBlanking = value;
    DoChange();
}

// Both flags are set before the single DoChange, so the handler sees them in step.
void TMonitorInfo::SetAutoAdvancedConfig(bool value)
{
    mAutoDotFrequency = value;
    mAutoLineBlanking = value;
    DoChange();
}

void TMonitorInfo::SetInterlaceControl(int value)
{
    mInterlaceControl = value;
    DoChange();
}

void TMonitorInfo::SetGammaReviseValue(float value)
{
    mGammaReviseValue = value;
    DoChange();
}

void TMonitorInfo::SetUseAdvancedConfig(bool value)
{
    mUseAdvancedConfig = value;
    DoChange();
}

void TMonitorInfo::SetTimingStatus(uint8_t value)
{
    mTimingStatus = value;
    DoChange();
}

void TMonitorInfo::SetBrightnessStatus(uint8_t value)
{
    mBrightnessStatus = value;
    DoChange();
}

void TMonitorInfo::SetOcStatus(uint8_t value)
{
    mOcStatus = value;
    DoChange();
}

void TMonitorInfo::SetScanSetIndex(int value, const QList<TScanSetInfo>& sets)
{
    // The check is made against the requested index. With three entries, asking for 7 stores index
    // 0 and entry 0, and a later request for 7 runs the fallback again.
    if (value == mScanSetIndex)
        return;
    if (value >= 0 && value < sets.size()) {
        mScanSetIndex = value;
        mScanSet = sets.at(value);
    } else if (!sets.isEmpty()) {
        mScanSetIndex = 0;
        mScanSet = sets.first();
    }
    DoChange();
}

void TMonitorInfo::AssignScanSet(const TMonitorInfo& other)
{
    // The index and the entry are copied even when only the entry differs, but the event depends
    // on the index alone.
    const bool changed = other.mScanSetIndex != mScanSetIndex;
    mScanSetIndex = other.mScanSetIndex;
    mScanSet = other.mScanSet;
    if (changed)
        DoChange();
}

ProtocolParameterInfo* TMonitorInfo::GetProtocolParameterInfo()
{
    // The protocol type of the link settings picks the link kind. The result is the address of
    // what that kind's Settings returns for this screen's link parameters.
    const TLinkTypeInfo* type = LinkTypes::Find(mCommunicationParameter->ProtocolType());
    return type ? &type->Settings(*mCommunicationParameter) : nullptr;
}

TCardModelInfo TMonitorInfo::GetCardModelInfo() const
{
    const TCardModelInfoHandler* models = TCardModelInfoHandler::Instance();
    // Without a model handler instance, a default record is returned.
    if (!models)
        return TCardModelInfo();
    // The colour mode is passed plus one, so mode 0 gives 1 and mode 2 gives 3, alongside the grey
    // code as stored.
    return models->FindCardModel(mControlCardInfo->Model(), mColorMode + 1, mColorGrayed);
}

QString TMonitorInfo::GetColorModeName() const
{
    const TCardModelInfoHandler* models = TCardModelInfoHandler::Instance();
    return models ? models->GetColorModeName(mColorMode) : QString();
}

TColorFilter TMonitorInfo::ApplyColorFilter() const
{
    return TColorFilter::ForScreen(mColorMode, mColorGrayed, mThreshold);
}

void TMonitorInfo::SetOnModified(const TChangeHandler& handler)
{
    // All four objects share one handler, so a change in any owned setting reaches the project's
    // modified handler.
    mOnChange = handler;
    mDisplayInfo->SetOnChange(handler);
    mControlCardInfo->SetOnChange(handler);
    mCommunicationParameter->SetOnChange(handler);
}

void TMonitorInfo::Assign(const TMonitorInfo& other)
{
    // Name, size, colour mode, grey code and threshold go through their setters, so their size,
    // colour and filter events fire as for a user's edit.
    SetName(other.mName);
    SetWidth(other.mWidth);
    SetHeight(other.mHeight);
    SetColorMode(other.mColorMode);
    SetColorGrayed(other.mColorGrayed);
    SetThreshold(other.mThreshold);
    // The timing, gamma, advanced and status values are written directly, with no events for them.
    mDotFrequency = other.mDotFrequency;
    mLineBlanking = other.mLineBlanking;
    mInterlaceControl = other.mInterlaceControl;
    mGammaReviseValue = other.mGammaReviseValue;
    mUseAdvancedConfig = other.mUseAdvancedConfig;
    mTimingStatus = other.mTimingStatus;
    mBrightnessStatus = other.mBrightnessStatus;
    mOcStatus = other.mOcStatus;
    // The display, link and card settings use their own Assign, so they fire through their own
    // handlers.
    mDisplayInfo->Assign(*other.mDisplayInfo);
    AssignScanSet(other);
    mCommunicationParameter->Assign(*other.mCommunicationParameter);
    mControlCardInfo->Assign(*other.mControlCardInfo);
}

void TMonitorInfo::SaveTo(int id) const
{
    // For example, name "Hall" and card id "A1" are stored as "Hall", a TAB and "A1". With an
    // empty card id, only the name is stored.
    const QString nameText = mCardId.isEmpty() ? mName : mName + kCardIdSeparator + mCardId;
    dm.ExecSQL(QStringLiteral("insert into ScreenInfo (ID, Name) values (?, ?)"), {id, nameText});

    // Each owned setting is saved under a new id from its own table before the ScreenParams row,
    // which refers to those ids.
    const int paramsId = dm.GetNextId(QStringLiteral("ScreenParams"));
    const int displayId = dm.GetNextId(QStringLiteral("DisplayInfo"));
    mDisplayInfo->SaveToDb(displayId);
    const int linkId = dm.GetNextId(QStringLiteral("ConnunicationParams"));
    mCommunicationParameter->SaveToDb(linkId);
    const int cardId = dm.GetNextId(QStringLiteral("ControlCardInfo"));
    mControlCardInfo->SaveToDb(cardId);

    // The timing columns hold the values in use: a value equal to the automatic one for the
    // width reads back as automatic, any other as the user's choice.
    dm.ExecSQL(QStringLiteral("insert into ScreenParams (ID, ScreenId, Width, Height, ColorMode, "
                              "ColorGrayed, Threshold, DotFrequency, LineBlanking, "
                              "InterlaceControl, GammaReviseValue, UseAdvancedConfig, "
                              "TimingStatus, BrightnessStatus, OcStatus, DisplayId, ScanSetIndex, "
                              "ConnunicationParamId, ControlCardId, BackgroundMode, "
                              "BackgroundImageFileName, BackgroundImageStyle, BackgroundColor, "
                              "EnableMove) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {paramsId,
                id,
                mWidth,
                mHeight,
                int(mColorMode),
                int(mColorGrayed),
                mThreshold,
                GetDotFrequency(),
                GetLineBlanking(),
                mInterlaceControl,
                double(mGammaReviseValue),
                mUseAdvancedConfig ? 1 : 0,
                int(mTimingStatus),
                int(mBrightnessStatus),
                int(mOcStatus),
                displayId,
                mScanSetIndex,
                linkId,
                cardId,
                0,
                QString(),
                0,
                0,
                1});
}

void TMonitorInfo::LoadFrom(int id, const QList<TScanSetInfo>& scanSets)
{
    // Set to the table about to be read before each step, so the log names the table where reading
    // stopped.
    QString table = QStringLiteral("ScreenInfo");
    try {
        {
            DbQuery query(dm.Connection(),
                          QStringLiteral("select Name from ScreenInfo where ID = ?"), {id});
            // A missing ScreenInfo row returns from the whole method. The bounds pass and the
            // capacity step below then do not run.
            if (!query.Next())
                return;
            const QString nameText = query.Text(QStringLiteral("Name"));
            const qsizetype tab = nameText.indexOf(kCardIdSeparator);
            // The name is split at the first TAB. Without a TAB, the card id keeps whatever value
            // it had.
            if (tab < 0) {
                mName = nameText;
            } else {
                mName = nameText.left(tab);
                mCardId = nameText.mid(tab + 1);
            }
        }

        table = QStringLiteral("ScreenParams");
        DbQuery query(dm.Connection(),
                      QStringLiteral("select * from ScreenParams where ScreenId = ? order by ID"),
                      {id});
        // A screen with no ScreenParams row keeps its name but also skips everything below, bounds
        // included.
        if (!query.Next())
            return;
        // A byte column outside 0 to 255 throws rather than wrapping. For example, ColorMode 300
        // gives the message "ColorMode 300".
        auto byte = [&](const char* column) {
            const int value = query.Int(QString::fromLatin1(column));
            if (value < 0 || value > 255)
                throw EDatabaseError(QStringLiteral("%1 %2").arg(QLatin1String(column)).arg(value));
            return static_cast<uint8_t>(value);
        };
        // Fields are assigned one by one, so an error part-way leaves the earlier ones already
        // read.
        mWidth = query.Int(QStringLiteral("Width"));
        mHeight = query.Int(QStringLiteral("Height"));
        mColorMode = byte("ColorMode");
        mColorGrayed = byte("ColorGrayed");
        mThreshold = query.Int(QStringLiteral("Threshold"));
        mDotFrequency = query.Int(QStringLiteral("DotFrequency"));
        mLineBlanking = query.Int(QStringLiteral("LineBlanking"));
        mInterlaceControl = query.Int(QStringLiteral("InterlaceControl"));
        mGammaReviseValue = static_cast<float>(query.Double(QStringLiteral("GammaReviseValue")));
        mUseAdvancedConfig = query.Bool(QStringLiteral("UseAdvancedConfig"));
        mTimingStatus = byte("TimingStatus");
        mBrightnessStatus = byte("BrightnessStatus");
        mOcStatus = byte("OcStatus");
        // The scan set through the list, without the change event of a user's choice.
        const int scanSetIndex = query.Int(QStringLiteral("ScanSetIndex"));
        // The handler is detached only around this call, so SetScanSetIndex's DoChange reaches no
        // one, and it is restored even when the index was unchanged.
        const TChangeHandler onChange = std::exchange(mOnChange, TChangeHandler());
        SetScanSetIndex(scanSetIndex, scanSets);
        mOnChange = onChange;
        const int displayId = query.Int(QStringLiteral("DisplayId"));
        const int linkId = query.Int(QStringLiteral("ConnunicationParamId"));
        const int cardId = query.Int(QStringLiteral("ControlCardId"));

        // Each owned setting reads its own row. The one shown here logs its own errors.
        table = QStringLiteral("DisplayInfo");
        mDisplayInfo->LoadFromDb(displayId);
        table = QStringLiteral("ConnunicationParams");
        mCommunicationParameter->LoadFromDb(linkId);
        table = QStringLiteral("ControlCardInfo");
        mControlCardInfo->LoadFromDb(cardId);
    } catch (const Exception& e) {
        Tdm::LogReadError(table, id, e);
    }

    // Bounded like the screen dialog bounds what it accepts, whatever the file holds, so no
    // stored number reaches the model's arithmetic unbounded; a replacement is logged.
    const auto bounded = [id](const char* column, qint64 value, qint64 low, qint64 high) {
        // The clamp is done in 64 bits, then narrowed. For example, Width 20000 becomes 9999 and
        // Width 0 becomes 8, and each replacement is logged.
        const qint64 used = std::clamp(value, low, high);
        if (used != value)
            TLogHandler::Log(QStringLiteral("ScreenParams of screen %1: %2 %3 replaced by %4")
                                 .arg(id)
                                 .arg(QLatin1String(column))
                                 .arg(value)
                                 .arg(used));
        return int(used);
    };
    mColorMode = uint8_t(bounded("ColorMode", mColorMode, 0, kMaxColorMode));
    mColorGrayed = uint8_t(bounded("ColorGrayed", mColorGrayed, 0, kMaxGreyCode));
    // Within the sizes the screen dialog's fields take. Not cut to the card model's own
    // limits: a screen may have been sized under another model or another version of the
    // model table, and such a file keeps its size; the dialog holds it to the model's limits
    // when the screen is next edited.
    mWidth = bounded("Width", mWidth, kMinScreenSide, kMaxScreenSide);
    mHeight = bounded("Height", mHeight, kMinScreenSide, kMaxScreenSide);
    mThreshold = bounded("Threshold", mThreshold, 0, kMaxThreshold);
    mDotFrequency = bounded("DotFrequency", mDotFrequency, 0, kMaxDotFrequency);
    mLineBlanking = bounded("LineBlanking", mLineBlanking, 0, kMaxLineBlanking);
    mInterlaceControl = bounded("InterlaceControl", mInterlaceControl, -kMaxInterlace,
                                kMaxInterlace);
    // NaN fails both comparisons of the check, so it arrives here. It gets the default 3.0 because
    // clamping NaN gives no usable number. For example, 5.5 becomes 4.0.
    if (!IsValidGammaReviseValue(mGammaReviseValue)) {
        const float used = std::isnan(mGammaReviseValue)
                               ? kDefaultGamma
                               : std::clamp(mGammaReviseValue, 1.0f, 4.0f);
        TLogHandler::Log(QStringLiteral("ScreenParams of screen %1: GammaReviseValue %2 "
                                        "replaced by %3")
                             .arg(id)
                             .arg(double(mGammaReviseValue))
                             .arg(double(used)));
        mGammaReviseValue = used;
    }
    // The automatic flags are derived after the width is bounded. For width 1500, a stored dot
    // frequency of 2 reads back as automatic and 3 as the user's choice.
    mAutoDotFrequency = mDotFrequency == DefaultDotFrequency(mWidth);
    mAutoLineBlanking = mLineBlanking == DefaultLineBlanking(mWidth);

    // The card's content capacity from its model, in bytes; 64-bit so large cards do not wrap.
    if (const TCardModelInfoHandler* models = TCardModelInfoHandler::Instance()) {
        // The lookup here uses the card's own colour count and grey scale rather than the screen's
        // colour mode.
        const TCardModelInfo model =
            models->FindCardModel(mControlCardInfo->Model(), mControlCardInfo->ColorCount(),
                                  mControlCardInfo->GreyScale());
        // For example, 4096 KB gives 4194304 bytes. 3,000,000 KB gives 3,072,000,000, which
        // exceeds INT_MAX, so 2147483647 is stored.
        const qint64 bytes = std::clamp<qint64>(model.CapacityKB, 0, INT_MAX) * 1024;
        const TChangeHandler onChange = mControlCardInfo->OnChange();
        // The card's handler is detached around SetCapacity so loading fires no change event, then
        // put back.
        mControlCardInfo->SetOnChange(TChangeHandler());
        mControlCardInfo->SetCapacity(static_cast<int>(std::min<qint64>(bytes, INT_MAX)));
        mControlCardInfo->SetOnChange(onChange);
    }
}
