// The temperature region (type 6): the value the card measures with its sensor, corrected by
// `Delt`, with its unit sign, and an optional fixed text above. On the screen canvas it shows a
// sample value; it has no preview animation.
#pragma once

#include "model/regions/TRegionInfo.h"
#include "model/regions/TimerRegionTexts.h"

#include <QFont>
#include <QList>
#include <QString>

#include <array>

class TTempretureRegionInfo : public TRegionInfo
{
public:
    // The spacing of the preview's pieces.
    static constexpr int kGap = 5;

    TTempretureRegionInfo(std::unique_ptr<IRegionPreview> preview, int maxHeight, int maxWidth,
                          const TRegionBaseInfo* copyFrom);

    bool KindReady() const { return mKindReady; }

    const QFont& Font() const { return mFont; }
    quint32 FontColor() const { return mFontColor; }
    // Fires OnModified and redraws every time.
    void SetFont(const QFont& font, quint32 color);
    const QString& Text() const { return mText; }
    void SetText(const QString& value) { Change(mText, value); }
    bool EnabledText() const { return mEnabledText; }
    void SetEnabledText(bool value) { Change(mEnabledText, value); }
    // 0 Celsius, 1 Fahrenheit, any other value "度".
    int Mode() const { return mMode; }
    void SetMode(int value) { Change(mMode, quint8(value)); }
    // The correction added to the measured value, in the unit of Mode.
    double Delt() const { return mDelt; }
    void SetDelt(double value) { Change(mDelt, value); }
    quint32 NumberColor() const { return mNumberColor; }
    void SetNumberColor(quint32 value) { Change(mNumberColor, value); }
    quint32 UnitColor() const { return mUnitColor; }
    void SetUnitColor(quint32 value) { Change(mUnitColor, value); }
    bool TwoLine() const { return mTwoLine; }
    void SetTwoLine(bool value) { Change(mTwoLine, value); }

    // List 0 colours the fixed text, list 1 the value line (value, unit).
    const QList<QList<TLedColor>>& ColourLists() const { return mColourLists; }

    QString GetUnitText() const { return TimerRegionTexts::TempretureUnitText(mMode); }
    // The fixed text (when on), a line feed and "value TAB unit" with the sample value; sets the
    // colour lists. `parts`, when given, receives the value text and the unit text.
    QString GetDisplayText(std::array<QString, 2>* parts = nullptr);

    void Redraw() override;
    void UpdateContent(TEasyOleRichEdit* richEdit) override;
    std::unique_ptr<TRegionInfo> Clone() const override;
    void SaveTo(int regionParamsId) const override;
    void LoadFrom(int regionParamsId) override;

private:
    template <typename T> void Change(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        DoModified();
        Redraw();
    }

    bool mKindReady = false;
    QList<QList<TLedColor>> mColourLists;
    QFont mFont;
    quint32 mFontColor = 255;
    QString mText;
    bool mEnabledText = false;
    quint8 mMode = 0;
    double mDelt = 0;
    quint32 mNumberColor = 255;
    quint32 mUnitColor = 255;
    bool mTwoLine = false;
};
