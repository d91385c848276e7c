// The digital clock region (type 2): an optional fixed text, the date, the week day and the
// time, each on its own line in its own colour, at the current time moved by the offset.
#pragma once

#include "model/regions/TTimerRegionInfo.h"
#include "render/makers/ClockMaker.h"

#include <QList>
#include <QStringList>

#include <algorithm>

class TClockRegionInfo : public TTimerRegionInfo
{
public:
    TClockRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight, int maxWidth,
                     const TRegionBaseInfo* copyFrom);
    ~TClockRegionInfo() override;

    bool MultiLine() const { return mMultiLine; }
    void SetMultiLine(bool value) { Change(mMultiLine, value); }
    // The pixels between the fields: 0 .. kMaxFieldSpace (a stored value outside is clamped).
    static constexpr int kMaxFieldSpace = 100;
    int FieldSpace() const { return mFieldSpace; }
    void SetFieldSpace(int value) { Change(mFieldSpace, std::clamp(value, 0, kMaxFieldSpace)); }
    bool DateWeekExchange() const { return mDateWeekExchange; }
    void SetDateWeekExchange(bool value) { Change(mDateWeekExchange, value); }
    bool ShowDate() const { return mShowDate; }
    void SetShowDate(bool value) { Change(mShowDate, value); }
    const QString& DateFormat() const { return mDateFormat; }
    void SetDateFormat(const QString& value) { Change(mDateFormat, value); }
    // The position of the format in the option frame's list; stored only, set without events.
    int DateFormatIndex() const { return mDateFormatIndex; }
    void SetDateFormatIndex(int value) { mDateFormatIndex = value; }
    quint32 DateColor() const { return mDateColor; }
    void SetDateColor(quint32 value) { Change(mDateColor, value); }
    bool ShowWeek() const { return mShowWeek; }
    void SetShowWeek(bool value) { Change(mShowWeek, value); }
    // 0 Chinese names, 1 short English, 2 long English.
    int WeekFormat() const { return mWeekFormat; }
    void SetWeekFormat(int value) { Change(mWeekFormat, value); }
    quint32 WeekColor() const { return mWeekColor; }
    void SetWeekColor(quint32 value) { Change(mWeekColor, value); }
    bool ShowTime() const { return mShowTime; }
    void SetShowTime(bool value) { Change(mShowTime, value); }
    const QString& TimeFormat() const { return mTimeFormat; }
    void SetTimeFormat(const QString& value) { Change(mTimeFormat, value); }
    int TimeFormatIndex() const { return mTimeFormatIndex; }
    void SetTimeFormatIndex(int value) { mTimeFormatIndex = value; }
    quint32 TimeColor() const { return mTimeColor; }
    void SetTimeColor(quint32 value) { Change(mTimeColor, value); }

    // The four colour lists of the text lines (the first entry of each is used).
    const QList<QList<TLedColor>>& ColourLists() const { return mColourLists; }

    QString FormatDate(const QDateTime& moment) const;
    QString FormatTime(const QDateTime& moment) const;
    QString FormatWeek(const QDateTime& moment) const;
    // The 7 names of WeekFormat from Sunday; the Chinese names lose "星期" ("日", "一" ...).
    QStringList GetWeekNames() const;
    // What the glyph maker needs to make the clock's texts.
    ClockTextSettings TextSettings() const;

    // The lines at the adjusted time, joined by line feeds; sets the first colour of each
    // colour list in line order. Empty before the region is ready.
    QString GetDisplayText();

    void DrawTo(QImage& target) override;
    std::unique_ptr<TRegionInfo> Clone() const override;
    void SaveTo(int regionParamsId) const override;
    void LoadFrom(int regionParamsId) override;

private:
    ClockLineSettings LineSettings() const;

    QList<QList<TLedColor>> mColourLists;
    bool mMultiLine = true;
    int mFieldSpace = 0;
    bool mDateWeekExchange = false;
    bool mShowDate = true;
    QString mDateFormat = QStringLiteral("YYYY/MM/DD");
    int mDateFormatIndex = 0;
    quint32 mDateColor = 255;
    bool mShowWeek = true;
    int mWeekFormat = 0;
    quint32 mWeekColor = 255;
    bool mShowTime = true;
    QString mTimeFormat = QStringLiteral("HH:MM:SS");
    int mTimeFormatIndex = 0;
    quint32 mTimeColor = 255;
};
