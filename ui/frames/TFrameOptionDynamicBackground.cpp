// The program's animated background.
#include "ui/frames/TFrameOptionDynamicBackground.h"

#include "core/language/TextSection.h"
#include "model/project/TProgramInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QVBoxLayout>

namespace {

// In the order of the background effect kinds 0 to 11.
QStringList StyleTexts()
{
    // Translate replaces these item by item by position, so the list's item i stays style i.
    return {QStringLiteral("圆环"),     QStringLiteral("五角星"),   QStringLiteral("满天星"),
            QStringLiteral("雪花"),     QStringLiteral("左右箭头"), QStringLiteral("竖条侧移"),
            QStringLiteral("竖条对移"), QStringLiteral("菱形"),     QStringLiteral("方块"),
            QStringLiteral("圆圈"),     QStringLiteral("双线扫描"), QStringLiteral("单线扫描")};
}

// The highlight that points the user at the settings beside it: an orange arrow pointing left.
QPixmap HighlightPicture()
{
    // A 32 x 48 transparent picture; the arrow's tip is at the left middle (2, 24), its head spans
    // heights 8 to 40 at x 16, and its shaft runs right to x 30 between heights 17 and 31.
    QPixmap pixmap(32, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow({QPointF(2, 24), QPointF(16, 8), QPointF(16, 17), QPointF(30, 17),
                           QPointF(30, 31), QPointF(16, 31), QPointF(16, 40)});
    painter.setPen(QPen(QColor(160, 60, 0), 1.5));
    painter.setBrush(QColor(255, 140, 0));
    painter.drawPolygon(arrow);
    return pixmap;
}

} // namespace

TFrameOptionDynamicBackground::TFrameOptionDynamicBackground(QWidget* parent)
    : QFrame(parent), mGroup(new QGroupBox(this)), mEnabled(new QCheckBox(mGroup)),
      mStyleLabel(new QLabel(mGroup)), mStyle(new QComboBox(mGroup)),
      mSpeedLabel(new QLabel(mGroup)), mSpeed(new QComboBox(mGroup)), mImageLight(new QLabel(mGroup))
{
    // The rules ask through this callback whether the frame is visible.
    mRules.SetVisibleQuery([this] { return isVisible(); });
    mGroup->setObjectName(QStringLiteral("GroupBoxInfo"));
    mEnabled->setObjectName(QStringLiteral("chkEnabledDynamicBackground"));
    mStyleLabel->setObjectName(QStringLiteral("LabelDynamicBackgroundStyle"));
    mStyle->setObjectName(QStringLiteral("cmbDynamicBackgroundStyle"));
    mSpeedLabel->setObjectName(QStringLiteral("LabelDynamicBackgroundSpeed"));
    mSpeed->setObjectName(QStringLiteral("cmbDynamicBackgroundSpeed"));
    mImageLight->setObjectName(QStringLiteral("ImageLight"));
    mImageLight->setPixmap(HighlightPicture());
    mImageLight->hide();
    mStyle->addItems(StyleTexts());
    // One item per speed, from the lowest up: item 0 is kMinSpeed, so with speeds 1 to 20 item 4
    // is speed 5.
    for (int speed = DynamicBackgroundRules::kMinSpeed; speed <= DynamicBackgroundRules::kMaxSpeed;
         ++speed)
        mSpeed->addItem(QString::number(speed));
    mStyleLabel->setBuddy(mStyle);
    mSpeedLabel->setBuddy(mSpeed);

    auto* grid = new QGridLayout(mGroup);
    grid->addWidget(mEnabled, 0, 0, 1, 2);
    grid->addWidget(mStyleLabel, 1, 0);
    grid->addWidget(mStyle, 1, 1);
    grid->addWidget(mSpeedLabel, 2, 0);
    grid->addWidget(mSpeed, 2, 1);
    // The highlight takes column 2 over the first three rows, right of the settings.
    grid->addWidget(mImageLight, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mGroup);

    // The style and speed lists follow the box before the rules get the change.
    connect(mEnabled, &QCheckBox::toggled, this, [this](bool on) {
        ApplyEnabled();
        mRules.EnabledChanged(on);
    });
    connect(mStyle, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int item) { mRules.StyleChosen(item); });
    connect(mSpeed, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int item) { mRules.SpeedChosen(item); });

    // Starts with no program: the box is unchecked, so style and speed start disabled, and the
    // rules are left active.
    SetProgram(nullptr);
    Translate();
}

void TFrameOptionDynamicBackground::Translate()
{
    const TextSection texts = TextSection::Of(this);
    mGroup->setTitle(texts.Caption(mGroup, QStringLiteral("动态背景")));
    mEnabled->setText(texts.Caption(mEnabled, QStringLiteral("使用动态背景")));
    mStyleLabel->setText(texts.Caption(mStyleLabel, QStringLiteral("样式")));
    mSpeedLabel->setText(texts.Caption(mSpeedLabel, QStringLiteral("速度")));
    // Items gives translated names for the list; the loop stops at the shorter of the two, so a
    // short translation leaves the later items unchanged.
    const QStringList styles = texts.Items(mStyle, StyleTexts());
    for (int i = 0; i < mStyle->count() && i < styles.size(); ++i)
        mStyle->setItemText(i, styles.at(i));
}

void TFrameOptionDynamicBackground::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange to the widget when a translator is installed or removed; the texts
    // are redone before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QFrame::changeEvent(event);
}

void TFrameOptionDynamicBackground::ApplyEnabled()
{
    const bool on = mEnabled->isChecked();
    mStyle->setEnabled(on);
    mSpeed->setEnabled(on);
}

// The rules take the program and are made inactive while the controls are set, so the toggled and
// index signals this raises write nothing into the program. With null the controls keep their last
// values; only the enabled states are recomputed.
void TFrameOptionDynamicBackground::SetProgram(TProgramInfo* program)
{
    mRules.SetProgram(program);
    mRules.SetActive(false);
    if (program) {
        mEnabled->setChecked(program->EnabledDynamicBackground());
        mStyle->setCurrentIndex(DynamicBackgroundRules::StyleItem(program->DynamicBackgroundStyle()));
        mSpeed->setCurrentIndex(DynamicBackgroundRules::SpeedItem(program->DynamicBackgroundSpeed()));
    }
    ApplyEnabled();
    mRules.SetActive(true);
}
