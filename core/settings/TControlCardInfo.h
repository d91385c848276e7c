// What a screen's control card reported about itself: model, firmware version, free capacity,
// id, colour count and grey setting. The screen looks up its card model by model name, colour
// count and grey code.
#pragma once

#include "core/settings/ChangeHandler.h"

#include <QString>

#include <array>

class TControlCardInfo
{
public:
    static constexpr int kIdLength = 15;
    // The further reply keys whose numbers are kept as they came.
    static constexpr std::array<char, 8> kReplyValueKeys = {'H', 'I', 'T', 'W', 'b', 'd', 'i', 'w'};

    TControlCardInfo() = default;
    // A copy carries the values only, no change handler.
    TControlCardInfo(const TControlCardInfo& other);
    TControlCardInfo& operator=(const TControlCardInfo&) = delete;

    const QString& Model() const { return mModel; }
    void SetModel(const QString& value);
    const QString& Version() const { return mVersion; }
    void SetVersion(const QString& value);
    // Free capacity in bytes.
    int Capacity() const { return mCapacity; }
    void SetCapacity(int bytes);
    const QString& Id() const { return mId; }
    void SetId(const QString& value);
    // 1 single colour, 2 dual colour, 3 full colour.
    int ColorCount() const { return mColorCount; }
    void SetColorCount(int value);
    // The grey code: 0 none, 1 for 32 levels, 2 for 256 levels, whoever sets it.
    int GreyScale() const { return mGreyScale; }
    void SetGreyScale(int greyCode);
    // The number of grey levels of GreyScale (0, 32 or 256).
    int GreyLevels() const;

    // The number the card reported for one of kReplyValueKeys; 0 for any other key.
    int ReplyValue(char key) const;
    // Stores the number of one of kReplyValueKeys and fires the change event; other keys are
    // ignored.
    void SetReplyValue(char key, int value);

    const TChangeHandler& OnChange() const { return mOnChange; }
    void SetOnChange(TChangeHandler handler) { mOnChange = std::move(handler); }

    // Copies every field directly, without events.
    void Assign(const TControlCardInfo& other);

    // The card's grey number: 5 gives 32 levels, 8 gives 256, anything else 0.
    static int GreyCodeToLevels(int cardCode);
    // The grey code of a number of levels: 32 gives 1, 256 gives 2, anything else 0.
    static int GreyLevelsToGreyCode(int levels);

    // Parses the card's reply to the card query (items P, V, D, S, c, g and the further keys,
    // separated by ","). The whole reply is read first; only when every item is good are the
    // values set, through the setters in item order. An unreadable reply raises ECardReplyError
    // and changes nothing.
    void ParseCardInfo(const QString& text);

    // Inserts the row under Id; a failed insert raises EDatabaseError.
    void SaveToDb(int id) const;
    // Reads the row with Id and sets the stored fields without events; errors leave the values.
    void LoadFromDb(int id);

private:
    void DoChange();
    static int ReplyIndex(char key);

    QString mModel = QStringLiteral("MA2");
    QString mVersion;
    int mCapacity = 0;
    QString mId;
    int mColorCount = 0;
    int mGreyScale = 0;
    std::array<int, kReplyValueKeys.size()> mReplyValues{};
    TChangeHandler mOnChange;
};
