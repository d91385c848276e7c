// The picture editor ("图片编辑"): a picture entry shown in a frame of its region's size, fitted,
// turned by quarter turns, mirrored and reduced to the screen's colours, then saved at the
// region's resolution into a new file of the project folder. The picture option frame opens it
// modally on a picture entry and points the entry at the saved file.
//
// Use:   TFormPicEdit form(owner); if (form.OpenForRegion(file, rect, colorMode)) {
//            form.SetOnChanged([&](const QString& saved) { ... }); form.exec(); }
#pragma once

#include "ui/editors/PicEditRules.h"

#include <QDialog>
#include <QImage>
#include <QRect>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TUpDown;

class TFormPicEdit : public QDialog
{
    Q_OBJECT

public:
    // Called after every save with the new file's full name.
    using ChangedHandler = std::function<void(const QString& savedFile)>;

    enum Command : int { cmdLeft90 = 0, cmdRight90 = 1, cmdMirrorH = 2, cmdMirrorV = 3 };

    explicit TFormPicEdit(QWidget* parent = nullptr);
    ~TFormPicEdit() override;

    // False when the file does not exist or holds no picture. `regionRect` gives the size the
    // picture is made for; colour mode 0 single, 1 dual, 2 full colour.
    bool OpenForRegion(const QString& fileName, const QRect& regionRect, int colorMode);
    void SetOnChanged(ChangedHandler handler) { mOnChanged = std::move(handler); }

    const QString& FileName() const { return mFileName; }
    const QImage& Loaded() const { return mLoaded; }
    const QImage& Work() const { return mWork; }
    const QImage& Output() const { return mOutput; }
    int Angle() const { return mAngle; }
    bool MirrorH() const { return mMirrorH; }
    bool MirrorV() const { return mMirrorV; }
    bool Changed() const { return mChanged; }
    QSize CropFrameSize() const;
    QSize ImageSize() const;

    void RunCommand(int command);
    void SetFitMode(int mode);
    void SetColorCount(int count);
    PicEditRules::Thresholds CurrentThresholds() const;
    // The edit of a channel (0 red, 1 green, 2 blue) after Enter or leaving it.
    void ApplyThresholdEdit(int channel);
    QLineEdit* ThresholdEdit(int channel) const;
    QSlider* ThresholdBar(int channel) const;
    QCheckBox* ThresholdCheck(int channel) const;

    // Writes the picture into a new project file; false (with a warning) when it cannot.
    bool Save();
    const QString& SavedFile() const { return mSavedFile; }

    void Retranslate();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Channel
    {
        QCheckBox* check = nullptr;
        QLineEdit* edit = nullptr;
        TUpDown* upDown = nullptr;
        QSlider* bar = nullptr;
    };

    void BuildControls();
    void Rebuild();
    void ShowOutput();
    void ApplyFit();
    void UpDownClicked(int channel, bool up);

    QString mFileName;
    QSize mRegionSize;
    QImage mLoaded;
    QImage mWork;
    QImage mOutput;
    int mAngle = 0;
    bool mMirrorH = false;
    bool mMirrorV = false;
    bool mChanged = false;
    bool mFilling = false;
    QString mSavedFile;
    ChangedHandler mOnChanged;

    QFrame* mShape1 = nullptr;
    QFrame* mShape2 = nullptr;
    QLabel* mImage1 = nullptr;
    QLabel* mSizeLabel = nullptr;
    QComboBox* mSize = nullptr;
    QLabel* mReverseLabel = nullptr;
    QComboBox* mReverse = nullptr;
    QGroupBox* mFilter = nullptr;
    Channel mChannels[3];
    QLabel* mPixelNumLabel = nullptr;
    QComboBox* mPixelNum = nullptr;
    QPushButton* mSave = nullptr;
};
