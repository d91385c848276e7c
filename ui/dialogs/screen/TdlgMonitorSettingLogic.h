// The rules of the screen parameter dialog: the size limited by the card model, the colour list
// trimmed to the model with the grey setting following the colour, the board types (the scan
// sets) with their edit and delete rules, the advanced values, what OK refuses, and the
// read-back of the card's parameters (card query, then the card's screen configuration file).
//
// Everything the dialog shows and every read-back lands in a working copy of the screen; the
// screen itself changes only in ApplyTo, after OK.
#pragma once

#include "core/cardmodels/TCardModelInfo.h"
#include "ui/dialogs/card/TCardCommandRunner.h"

#include <QObject>
#include <QStringList>

#include <memory>

class TCardModelInfoHandler;
class TMonitorInfo;
class TSystemConfigHandler;

class TdlgMonitorSettingLogic : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMinSize = 8;
    static constexpr int kFormMaxSize = 9999;
    static constexpr int kDefaultWidth = 512;
    static constexpr int kDefaultHeight = 128;
    static constexpr int kMaxDotFrequency = 23;
    static constexpr int kMaxLineBlanking = 255;
    static constexpr int kMaxThreshold = 255;

    // What the controls show.
    struct TValues
    {
        int Width = 0;
        int Height = 0;
        int ColorIndex = 0;
        int GreyIndex = 0;
        QString Model;
        int BoardIndex = -1;
        int Threshold = 32;
        int DotFrequency = 0;
        bool AutoDotFrequency = true;
        int LineBlanking = 0;
        bool AutoLineBlanking = true;
        int InterlaceControl = 0;
        double Gamma = 3.0;
        bool AdvancedOpen = false;
    };

    // The handlers default to the program's; the tests give their own.
    explicit TdlgMonitorSettingLogic(TSystemConfigHandler* config = nullptr,
                                     TCardModelInfoHandler* models = nullptr,
                                     QObject* parent = nullptr);
    ~TdlgMonitorSettingLogic() override;

    // Fills the dialog from a copy of the screen; none selects the model "MA2" only.
    void SetMonitor(const TMonitorInfo* monitor);
    const TMonitorInfo& Working() const { return *mWorking; }

    const TValues& Values() const { return mValues; }
    const QStringList& ModelNames() const { return mModelNames; }
    const QStringList& ColorNames() const { return mColorNames; }
    QStringList GreyNames() const;
    const QStringList& BoardNames() const { return mBoardNames; }
    const TCardModelInfo& CardModel() const { return mCardModel; }
    // The size edits' limits: the model's, the form's 9999 when the model gives none.
    int MaxWidth() const;
    int MaxHeight() const;

    // The handlers of the controls.
    void ChooseModel(const QString& name);
    void ChooseColor(int index);
    void ChooseGrey(int index);
    void SetWidth(int width);
    void SetHeight(int height);
    // Leaving the width: the automatic dot frequency and line blanking follow it.
    void WidthLeft();
    void SetAutoDotFrequency(bool on);
    void SetAutoLineBlanking(bool on);
    void SetDotFrequency(int value);
    void SetLineBlanking(int value);
    void SetThreshold(int value);
    void SetInterlaceControl(int value);
    void SetGamma(double value);
    void ToggleAdvanced();
    void ChooseBoard(int index);
    // The shown defaults: a size of 0 becomes 512 x 128, a missing model the first one.
    void PrepareShow();

    // The edit button only for a set of the installation's own list, delete only for such a
    // set that is not built-in.
    bool CanEditBoard() const;
    bool CanDeleteBoard() const;
    // After the scan-set dialog added a set: the list again, the new set selected.
    void BoardAdded();
    // After the scan-set dialog changed the selected set.
    void BoardEdited();
    // Deletes the selected set (the question was asked); false with the reason on failure.
    bool DeleteBoard(QString& error);
    void ReloadBoards();

    // The texts of the model description and the advanced help (rich text), empty when the
    // file is missing or its name unsafe.
    QByteArray ModelDescription() const;
    static QByteArray AdvancedHelp();
    // config/<model>_<language code>.rtf; empty when the model name or the code could reach
    // outside config/ (a path separator or "..").
    static QString DescriptionFileName(const QString& model, const QString& languageCode);

    // The reason OK is refused, or empty when the values are good.
    QString Validate() const;
    // Writes the dialog's values (and what a read-back brought) into the screen.
    void ApplyTo(TMonitorInfo& screen) const;

    // Reads the card's parameters into the working copy: the card query, then the card's
    // screen configuration file.
    void ReadBack();
    bool IsReading() const { return mRunner.IsRunning(); }
    bool ReadBackDone() const { return mReadBackDone; }

signals:
    // The lists or values changed; the dialog shows them again.
    void Changed();
    void ReadingChanged(bool reading);

private:
    QString LanguageCode() const;
    void ApplyLimits();
    void LookUpCardModel();
    void FillFromWorking();
    void OnFinished(quint8 command, int tag, const TCardCommandRunner::TResultPtr& result);
    void EndReadBack(int status);

    TSystemConfigHandler* mConfig;
    TCardModelInfoHandler* mModels;
    std::unique_ptr<TMonitorInfo> mWorking;
    TValues mValues;
    QStringList mModelNames;
    QStringList mColorNames;
    QStringList mBoardNames;
    TCardModelInfo mCardModel;
    TCardCommandRunner mRunner;
    bool mReadBackDone = false;
};
