// The picture editor window over PicEditRules.
#include "ui/editors/TFormPicEdit.h"

#include "core/language/TextSection.h"
#include "ui/controls/TUpDown.h"
#include "ui/services/MessageBoxService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const TextSection kTexts(QStringLiteral("TFormPicEdit"));
constexpr int kShapeWidth = 360;
constexpr int kShapeHeight = 100;

// Renames the items a box already has and appends any the list adds, so the chosen index survives
// a language change; the blocker keeps the box's signals quiet while it is refilled. Items past
// the list's end stay as they are, so a box of four given three names keeps its fourth item.
void SetItems(QComboBox* box, const QStringList& items)
{
    const QSignalBlocker blocker(box);
    for (int i = 0; i < std::min<int>(box->count(), int(items.size())); ++i)
        box->setItemText(i, items[i]);
    while (box->count() < items.size())
        box->addItem(items[box->count()]);
}

} // namespace

TFormPicEdit::TFormPicEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPicEdit"));
    // The widgets must exist first, because Retranslate writes its texts straight into them.
    BuildControls();
    Retranslate();
}

TFormPicEdit::~TFormPicEdit() = default;

void TFormPicEdit::BuildControls()
{
    // The preview: a fixed frame, the crop frame of the region's size inside, the picture 1
    // pixel inside that.
    mShape1 = new QFrame(this);
    mShape1->setObjectName(QStringLiteral("Shape1"));
    mShape1->setFixedSize(kShapeWidth, kShapeHeight);
    mShape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: black; border: 1px solid gray; }"));
    mShape2 = new QFrame(mShape1);
    mShape2->setObjectName(QStringLiteral("Shape2"));
    mShape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { background: black; border: 1px solid aqua; }"));
    mShape2->move(1, 1);
    mImage1 = new QLabel(mShape2);
    mImage1->setObjectName(QStringLiteral("Image1"));
    mImage1->setScaledContents(true);
    mImage1->move(1, 1);

    mSizeLabel = new QLabel(this);
    mSizeLabel->setObjectName(QStringLiteral("LabelSize"));
    mSize = new QComboBox(this);
    mSize->setObjectName(QStringLiteral("cbbSize"));
    mReverseLabel = new QLabel(this);
    mReverseLabel->setObjectName(QStringLiteral("LabelReverse"));
    mReverse = new QComboBox(this);
    mReverse->setObjectName(QStringLiteral("cbbReverse"));

    mFilter = new QGroupBox(this);
    mFilter->setObjectName(QStringLiteral("GroupBoxFilter"));
    auto* grid = new QGridLayout(mFilter);
    const char* names[3] = {"Red", "Green", "Blue"};
    for (int c = 0; c < 3; ++c) {
        Channel& channel = mChannels[c];
        channel.check = new QCheckBox(mFilter);
        channel.check->setObjectName(QStringLiteral("chk") + QString::fromLatin1(names[c]));
        channel.check->setChecked(true);
        // Each edit starts at 128, matching its slider's start value. The validator allows digits
        // only, so it rejects signs but accepts empty text and values above 255; ReadThreshold
        // settles those when the edit is applied.
        channel.edit = new QLineEdit(QStringLiteral("128"), mFilter);
        channel.edit->setObjectName(QStringLiteral("edt") + QString::fromLatin1(names[c]));
        channel.edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*")), channel.edit));
        channel.edit->setMaximumWidth(48);
        // The dialog sees the edit's FocusOut in eventFilter, so a typed value is applied when the
        // user leaves the edit, not only on Enter.
        channel.edit->installEventFilter(this);
        channel.upDown = new TUpDown(mFilter);
        channel.bar = new QSlider(Qt::Horizontal, mFilter);
        channel.bar->setObjectName(QStringLiteral("trb") + QString::fromLatin1(names[c]));
        channel.bar->setRange(0, 255);
        channel.bar->setValue(128);
        channel.bar->setMinimumWidth(160);
        grid->addWidget(channel.check, c, 0);
        grid->addWidget(channel.edit, c, 1);
        grid->addWidget(channel.upDown, c, 2);
        grid->addWidget(channel.bar, c, 3);
        connect(channel.edit, &QLineEdit::returnPressed, this, [this, c] { ApplyThresholdEdit(c); });
        // mFilling is set while ApplyThresholdEdit or UpDownClicked moves the slider; those calls
        // set the text and rebuild themselves, so this handler stops at once instead of rewriting
        // the edit and rebuilding twice. Dragging the slider leaves the flag clear, so the edit
        // follows and the picture is rebuilt.
        connect(channel.bar, &QSlider::valueChanged, this, [this, c](int value) {
            if (mFilling)
                return;
            mFilling = true;
            mChannels[c].edit->setText(QString::number(value));
            mFilling = false;
            Rebuild();
        });
        connect(channel.upDown, &TUpDown::Clicked, this,
                [this, c](bool up) { UpDownClicked(c, up); });
    }
    grid->setColumnStretch(3, 1);

    mPixelNumLabel = new QLabel(this);
    mPixelNumLabel->setObjectName(QStringLiteral("LabelPixelNum"));
    mPixelNum = new QComboBox(this);
    mPixelNum->setObjectName(QStringLiteral("cbbPixelNum"));
    mSave = new QPushButton(this);
    mSave->setObjectName(QStringLiteral("btnSave"));
    // Kept from becoming the dialog's default button, so Enter in a threshold edit applies the
    // value and does not save.
    mSave->setAutoDefault(false);

    auto* options = new QGridLayout;
    options->addWidget(mSizeLabel, 0, 0);
    options->addWidget(mSize, 0, 1);
    options->addWidget(mReverseLabel, 1, 0);
    options->addWidget(mReverse, 1, 1);
    options->addWidget(mPixelNumLabel, 2, 0);
    options->addWidget(mPixelNum, 2, 1);
    options->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mSave);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mShape1, 0, Qt::AlignHCenter);
    layout->addLayout(options);
    layout->addWidget(mFilter);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // `activated` fires only on a user's pick, never for the setCurrentIndex calls made from code.
    // Every pick in the turn-and-mirror list runs its command again, so choosing "rotate left"
    // twice turns the picture twice.
    connect(mSize, &QComboBox::activated, this, [this](int index) { SetFitMode(index); });
    connect(mReverse, &QComboBox::activated, this, [this](int index) { RunCommand(index); });
    connect(mPixelNum, &QComboBox::activated, this, [this](int index) { SetColorCount(index); });
    connect(mSave, &QPushButton::clicked, this, &TFormPicEdit::Save);
}

void TFormPicEdit::Retranslate()
{
    // Each text is read from this dialog's language section, and the Chinese text is the default
    // when the section lacks the key.
    setWindowTitle(kTexts.Text("Caption", "图片编辑"));
    mSizeLabel->setText(kTexts.Text("LabelSize.Caption", "显示方式："));
    mReverseLabel->setText(kTexts.Text("LabelReverse.Caption", "旋转翻转："));
    SetItems(mSize,
             kTexts.List("cbbSize.Items", {QStringLiteral("原图"), QStringLiteral("高度适应"),
                                           QStringLiteral("宽度适应"), QStringLiteral("全适应")}));
    SetItems(mReverse, kTexts.List("cbbReverse.Items",
                                   {QStringLiteral("左旋90度"), QStringLiteral("右旋90度"),
                                    QStringLiteral("水平翻转"), QStringLiteral("垂直翻转")}));
    SetItems(mPixelNum,
             kTexts.List("cbbPixelNum.Items",
                         {QStringLiteral("单色"), QStringLiteral("双色"), QStringLiteral("全彩")}));
    mFilter->setTitle(kTexts.Text("GroupBoxFilter.Caption", "颜色过滤"));
    mChannels[0].check->setText(kTexts.Text("chkRed.Caption", "红"));
    mChannels[1].check->setText(kTexts.Text("chkGreen.Caption", "绿"));
    mChannels[2].check->setText(kTexts.Text("chkBlue.Caption", "蓝"));
    mPixelNumLabel->setText(kTexts.Text("LabelPixelNum.Caption", "输出颜色数"));
    mSave->setText(kTexts.Text("btnSave.Caption", "确定"));
}

void TFormPicEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

bool TFormPicEdit::OpenForRegion(const QString& fileName, const QRect& regionRect, int colorMode)
{
    // A path that is missing or names a folder gives false before anything is read, so the dialog
    // keeps its earlier state.
    if (!QFileInfo(fileName).isFile())
        return false;
    QImageReader reader(fileName);
    // The format comes from the bytes, so a picture whose file extension is wrong still loads.
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull())
        return false;
    mFileName = fileName;
    mRegionSize = regionRect.size();
    // Every later step works on one 32-bit format. The turn and mirror state is reset because
    // Rebuild always starts again from mLoaded.
    mLoaded = picture.convertToFormat(QImage::Format_RGB32);
    mWork = mLoaded;
    mAngle = 0;
    mMirrorH = mMirrorV = false;
    const QSize frame = PicEditRules::CropFrameSize(mRegionSize);
    mShape2->setFixedSize(frame);
    {
        const QSignalBlocker blocker(mPixelNum);
        // Out-of-range modes are pulled into the list: 5 becomes 2 (full colour) and -1 becomes 0.
        mPixelNum->setCurrentIndex(std::clamp(colorMode, 0, 2));
    }
    {
        const QSignalBlocker blocker(mSize);
        mSize->setCurrentIndex(PicEditRules::fmOriginal);
    }
    // The fit is applied while mWork still equals mLoaded; Rebuild then makes the reduced picture.
    ApplyFit();
    Rebuild();
    // Cleared after Rebuild, because Rebuild marks the picture as changed, and an unedited picture
    // has not changed.
    mChanged = false;
    // The screen fixes the colour count; the editor shows it and does not offer it.
    mPixelNum->hide();
    mPixelNumLabel->hide();
    return true;
}

QSize TFormPicEdit::CropFrameSize() const
{
    return mShape2->size();
}

QSize TFormPicEdit::ImageSize() const
{
    return mImage1->size();
}

void TFormPicEdit::ApplyFit()
{
    // Only the shown size changes; the picture stays as loaded.
    const QSize size = PicEditRules::FitSize(mSize->currentIndex(), mShape2->size(),
                                             mWork.isNull() ? mLoaded.size() : mWork.size(), 2);
    mImage1->setFixedSize(size);
    mImage1->move(1, 1);
}

void TFormPicEdit::SetFitMode(int mode)
{
    // Called from code, the box is moved to match with its signals blocked; called from the box,
    // the index already matches.
    if (mSize->currentIndex() != mode) {
        const QSignalBlocker blocker(mSize);
        mSize->setCurrentIndex(mode);
    }
    ApplyFit();
}

void TFormPicEdit::RunCommand(int command)
{
    switch (command) {
    case cmdLeft90:
        // The angle stays in 0, 90, 180 or 270, and a left turn adds 270: 0 becomes 270, and 90
        // becomes 0. An unknown command returns without rebuilding.
        mAngle = (mAngle + 270) % 360;
        break;
    case cmdRight90:
        mAngle = (mAngle + 90) % 360;
        break;
    case cmdMirrorH:
        mMirrorH = !mMirrorH;
        break;
    case cmdMirrorV:
        mMirrorV = !mMirrorV;
        break;
    default:
        return;
    }
    // Rebuild runs first because ApplyFit reads the size of the newly turned mWork.
    Rebuild();
    ApplyFit();
}

void TFormPicEdit::SetColorCount(int count)
{
    if (mPixelNum->currentIndex() != count) {
        const QSignalBlocker blocker(mPixelNum);
        mPixelNum->setCurrentIndex(count);
    }
    Rebuild();
}

PicEditRules::Thresholds TFormPicEdit::CurrentThresholds() const
{
    PicEditRules::Thresholds t;
    // Text that has not been applied yet is read as it stands; empty text reads as 0.
    t.red = mChannels[0].edit->text().toInt();
    t.green = mChannels[1].edit->text().toInt();
    t.blue = mChannels[2].edit->text().toInt();
    t.useRed = mChannels[0].check->isChecked();
    t.useGreen = mChannels[1].check->isChecked();
    t.useBlue = mChannels[2].check->isChecked();
    return t;
}

void TFormPicEdit::Rebuild()
{
    if (mLoaded.isNull())
        return;
    // The picture is made again from the loaded one each time, turned first, then mirrored across
    // and down, then reduced to the chosen colour count and thresholds. Steps repeated many times
    // therefore never build on an earlier reduced result.
    QImage work = PicEditRules::RotatePicture(mLoaded, mAngle);
    if (mMirrorH)
        work = PicEditRules::MirrorPicture(work, false);
    if (mMirrorV)
        work = PicEditRules::MirrorPicture(work, true);
    mWork = PicEditRules::ReducePicture(work, mPixelNum->currentIndex(), CurrentThresholds());
    mOutput = mWork;
    ShowOutput();
    mChanged = true;
}

void TFormPicEdit::ShowOutput()
{
    mImage1->setPixmap(QPixmap::fromImage(mOutput));
}

QLineEdit* TFormPicEdit::ThresholdEdit(int channel) const
{
    return mChannels[channel].edit;
}

QSlider* TFormPicEdit::ThresholdBar(int channel) const
{
    return mChannels[channel].bar;
}

QCheckBox* TFormPicEdit::ThresholdCheck(int channel) const
{
    return mChannels[channel].check;
}

void TFormPicEdit::ApplyThresholdEdit(int channel)
{
    Channel& c = mChannels[channel];
    // ReadThreshold returns the edit's settled text and whether it is a value to use. The text is
    // written back either way, and the slider moves and the picture is rebuilt only when `apply`
    // is set.
    const PicEditRules::ThresholdInput input = PicEditRules::ReadThreshold(c.edit->text());
    mFilling = true;
    c.edit->setText(input.text);
    if (input.apply)
        c.bar->setValue(input.value);
    mFilling = false;
    if (input.apply)
        Rebuild();
}

void TFormPicEdit::UpDownClicked(int channel, bool up)
{
    Channel& c = mChannels[channel];
    // One step from the edit's current text, kept in range by ClampThreshold; empty text counts as
    // 0, so up gives 1. The slider is moved under mFilling, so the picture is rebuilt only once.
    const int value = PicEditRules::ClampThreshold(c.edit->text().toInt() + (up ? 1 : -1));
    mFilling = true;
    c.edit->setText(QString::number(value));
    c.bar->setValue(value);
    mFilling = false;
    Rebuild();
}

bool TFormPicEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int c = 0; c < 3; ++c) {
            if (watched == mChannels[c].edit)
                ApplyThresholdEdit(c);
        }
    }
    // The event is only observed; it always goes on to the edit.
    return QDialog::eventFilter(watched, event);
}

bool TFormPicEdit::Save()
{
    // The shown output is turned into a picture of the region's size by the fit mode.
    // SaveRegionPicture returns the new file's name, or an empty name with the reason in `error`.
    const QImage picture =
        PicEditRules::RegionPicture(mOutput, mSize->currentIndex(), mRegionSize);
    QString error;
    const QString saved = PicEditRules::SaveRegionPicture(picture, mFileName, &error);
    if (saved.isEmpty()) {
        ShowWarning(this, kTexts.Format(QStringLiteral("SaveFail"), u"无法保存图片：%s", {error}),
                    windowTitle());
        return false;
    }
    // On success the state counts as saved, the file is recorded, and the handler is told before
    // the success box appears.
    mChanged = false;
    mSavedFile = saved;
    if (mOnChanged)
        mOnChanged(saved);
    ShowInformation(this, kTexts.Text("SaveSuccess", "保存成功"),
                    kTexts.Text("SaveSuccessTitle", "提示"));
    return true;
}
