// The timing region (type 5): the days, hours, minutes and seconds left until, or gone since, a
// target date-time, with an optional fixed text above.
#pragma once

#include "model/regions/TTimerRegionInfo.h"

#include <QDateTime>
#include <QList>

class TTimingRegionInfo : public TTimerRegionInfo
{
public:
    // The spacing of the preview's pieces.
    static constexpr int kGap = 5;

    TTimingRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight, int maxWidth,
                      const TRegionBaseInfo* copyFrom);
    ~TTimingRegionInfo() override;

    // 0 counts down to DestDateTime, 1 counts up from it. A change is an edit of the project:
    // stored, OnModified, redrawn.
    int Mode() const { return mMode; }
    void SetMode(int mode) { Change(mMode, quint8(mode)); }
    const QDateTime& DestDateTime() const { return mDestDateTime; }
    void SetDestDateTime(const QDateTime& value) { Change(mDestDateTime, value); }
    bool ShowDay() const { return mUnits.Day; }
    void SetShowDay(bool value) { Change(mUnits.Day, value); }
    bool ShowHour() const { return mUnits.Hour; }
    void SetShowHour(bool value) { Change(mUnits.Hour, value); }
    bool ShowMinute() const { return mUnits.Minute; }
    void SetShowMinute(bool value) { Change(mUnits.Minute, value); }
    bool ShowSecond() const { return mUnits.Second; }
    void SetShowSecond(bool value) { Change(mUnits.Second, value); }
    quint32 NumberColor() const { return mNumberColor; }
    void SetNumberColor(quint32 value) { Change(mNumberColor, value); }
    quint32 UnitColor() const { return mUnitColor; }
    void SetUnitColor(quint32 value) { Change(mUnitColor, value); }
    bool TwoLine() const { return mTwoLine; }
    void SetTwoLine(bool value) { Change(mTwoLine, value); }

    // List 0 colours the fixed text, list 1 the pieces of the counting line (9 entries each).
    const QList<QList<TLedColor>>& ColourLists() const { return mColourLists; }

    // The span at the program's current time; never negative.
    TimingAmounts GetRemaining() const;
    static QString FormatTwoDigits(qint64 number) { return TimerRegionTexts::FormatTwoDigits(number); }
    // The fixed text (when on), a line feed and the counting line; sets the colour lists. When
    // `parts` is given it receives the number and label of each shown unit by slot.
    QString GetDisplayText(std::array<QString, 8>* parts = nullptr);

    void DrawTo(QImage& target) override;
    std::unique_ptr<TRegionInfo> Clone() const override;
    void SaveTo(int regionParamsId) const override;
    void LoadFrom(int regionParamsId) override;

private:
    struct Display
    {
        QString Text;
        QList<QList<TLedColor>> Colours;
        std::array<QString, 8> Parts;
    };
    Display BuildDisplay() const;

    QList<QList<TLedColor>> mColourLists;
    quint8 mMode = 0;
    QDateTime mDestDateTime;
    TimingUnits mUnits;
    quint32 mNumberColor = 255;
    quint32 mUnitColor = 255;
    bool mTwoLine = false;
};
