// Card information, the card's reply to the card query, and the `ControlCardInfo` row.
#include "core/settings/TControlCardInfo.h"

#include "core/Exception.h"
#include "core/database/DbQuery.h"
#include "core/database/Tdm.h"
#include "core/helpers/ModelThread.h"
#include "core/settings/CardReplyText.h"

#include <functional>
#include <vector>

TControlCardInfo::TControlCardInfo(const TControlCardInfo& other)
    : mModel(other.mModel), mVersion(other.mVersion), mCapacity(other.mCapacity), mId(other.mId),
      mColorCount(other.mColorCount), mGreyScale(other.mGreyScale), mReplyValues(other.mReplyValues)
{}

// ModelThread::Check runs only when a handler is set, so copies without a handler skip that check.
void TControlCardInfo::DoChange()
{
    if (mOnChange) {
        ModelThread::Check("TControlCardInfo");
        mOnChange(this);
    }
}

void TControlCardInfo::SetModel(const QString& value)
{
    mModel = value;
    DoChange();
}

void TControlCardInfo::SetVersion(const QString& value)
{
    mVersion = value;
    DoChange();
}

void TControlCardInfo::SetCapacity(int bytes)
{
    mCapacity = bytes;
    DoChange();
}

void TControlCardInfo::SetId(const QString& value)
{
    mId = value;
    DoChange();
}

void TControlCardInfo::SetColorCount(int value)
{
    mColorCount = value;
    DoChange();
}

void TControlCardInfo::SetGreyScale(int greyCode)
{
    mGreyScale = greyCode;
    DoChange();
}

// Maps the stored grey code to levels: 1 gives 32, 2 gives 256, and 0 or any other code gives 0.
int TControlCardInfo::GreyLevels() const
{
    switch (mGreyScale) {
    case 1:
        return 32;
    case 2:
        return 256;
    default:
        return 0;
    }
}

// Returns the position of key in kReplyValueKeys, which is also its slot in mReplyValues. For
// example, 'T' gives 2, 'w' gives 7, and a key not listed gives -1.
int TControlCardInfo::ReplyIndex(char key)
{
    for (std::size_t i = 0; i < kReplyValueKeys.size(); ++i)
        if (kReplyValueKeys[i] == key)
            return static_cast<int>(i);
    return -1;
}

int TControlCardInfo::ReplyValue(char key) const
{
    const int index = ReplyIndex(key);
    return index < 0 ? 0 : mReplyValues[static_cast<std::size_t>(index)];
}

void TControlCardInfo::SetReplyValue(char key, int value)
{
    const int index = ReplyIndex(key);
    // An unlisted key returns before DoChange, so no event fires.
    if (index < 0)
        return;
    mReplyValues[static_cast<std::size_t>(index)] = value;
    DoChange();
}

// mOnChange is left alone, so this object keeps its own handler.
void TControlCardInfo::Assign(const TControlCardInfo& other)
{
    mModel = other.mModel;
    mVersion = other.mVersion;
    mCapacity = other.mCapacity;
    mId = other.mId;
    mColorCount = other.mColorCount;
    mGreyScale = other.mGreyScale;
    mReplyValues = other.mReplyValues;
}

int TControlCardInfo::GreyCodeToLevels(int cardCode)
{
    switch (cardCode) {
    case 5:
        return 32;
    case 8:
        return 256;
    default:
        return 0;
    }
}

int TControlCardInfo::GreyLevelsToGreyCode(int levels)
{
    switch (levels) {
    case 32:
        return 1;
    case 256:
        return 2;
    default:
        return 0;
    }
}

// Each lambda captures a value that is already parsed, so running the steps cannot fail on reply
// text. CardReplyText::Number can throw only in the loop, before any step has run.
void TControlCardInfo::ParseCardInfo(const QString& text)
{
    using Step = std::function<void(TControlCardInfo&)>;
    std::vector<Step> steps;
    for (const QString& item : CardReplyText::Items(text)) {
        // An item of one character is a key with no value and is skipped, which keeps value from
        // being empty.
        if (item.size() < 2)
            continue;
        const QChar key = item.at(0);
        const QString value = item.mid(1);
        switch (key.unicode()) {
        case 'P':
            steps.push_back([value](TControlCardInfo& c) { c.SetModel(value); });
            break;
        case 'V':
            steps.push_back([value](TControlCardInfo& c) { c.SetVersion(value); });
            break;
        case 'D': {
            const int capacity = CardReplyText::Number(value, key);
            steps.push_back([capacity](TControlCardInfo& c) { c.SetCapacity(capacity); });
            break;
        }
        case 'S': {
            // Only the first kIdLength (15) characters of the id are kept; a shorter id is kept
            // whole.
            const QString id = value.left(kIdLength);
            steps.push_back([id](TControlCardInfo& c) { c.SetId(id); });
            break;
        }
        case 'c': {
            const int count = CardReplyText::Number(value, key);
            steps.push_back([count](TControlCardInfo& c) { c.SetColorCount(count); });
            break;
        }
        // Worked through the two maps: card number 5 gives 32 levels and code 1, 8 gives 256
        // levels and code 2, and any other number gives 0 and code 0.
        case 'g': {
            // The card reports its grey number; keep the grey code the card-model table uses.
            const int code =
                GreyLevelsToGreyCode(GreyCodeToLevels(CardReplyText::Number(value, key)));
            steps.push_back([code](TControlCardInfo& c) { c.SetGreyScale(code); });
            break;
        }
        // Any other key is kept only if it is one of kReplyValueKeys. Other keys are skipped
        // without reading their value, so a bad value there does not throw.
        default: {
            // toLatin1 gives 0 for a character outside Latin-1, and 0 is not in kReplyValueKeys,
            // so such a key is skipped.
            const char latin = key.toLatin1();
            if (ReplyIndex(latin) >= 0) {
                const int number = CardReplyText::Number(value, key);
                steps.push_back(
                    [latin, number](TControlCardInfo& c) { c.SetReplyValue(latin, number); });
            }
            break;
        }
        }
    }
    for (const Step& step : steps)
        step(*this);
}

// Only model, colour count and grey code are stored; version, capacity, id and the reply values
// are not written.
void TControlCardInfo::SaveToDb(int id) const
{
    dm.ExecSQL(QStringLiteral("insert into ControlCardInfo (ID, Model, ColorCount, GreyScale) "
                              "values (?, ?, ?, ?)"),
               {id, mModel, mColorCount, mGreyScale});
}

// The three columns are read into locals and assigned only after all reads succeed, so a read
// error leaves every field unchanged.
void TControlCardInfo::LoadFromDb(int id)
{
    try {
        DbQuery query(dm.Connection(), QStringLiteral("select * from ControlCardInfo where ID = ?"),
                      {id});
        if (!query.Next())
            return;
        const QString model = query.Text(QStringLiteral("Model"));
        const int colorCount = query.Int(QStringLiteral("ColorCount"));
        int greyScale = query.Int(QStringLiteral("GreyScale"));
        // Older files may hold the number of grey levels a card reported; keep the grey code.
        if (greyScale == 32 || greyScale == 256)
            greyScale = GreyLevelsToGreyCode(greyScale);
        // For example, a stored 256 becomes code 2 before it is assigned; stored codes 0, 1 and 2
        // pass through unchanged.
        mModel = model;
        mColorCount = colorCount;
        mGreyScale = greyScale;
    } catch (const Exception& e) {
        Tdm::LogReadError(QStringLiteral("ControlCardInfo"), id, e);
    }
}
