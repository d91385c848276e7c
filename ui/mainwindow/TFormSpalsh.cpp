/*
 * Makes the borderless splash window at a fixed 560×280 and paints its picture scaled to that
 * size. The picture is the installation's file when it loads as a PNG, otherwise one drawn by
 * BuiltInPicture, whose title size TitlePixelSize chooses. The version label is made but kept
 * hidden, and the window is centred on the primary screen.
 */
#include "ui/mainwindow/TFormSpalsh.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TFormSpalsh::TFormSpalsh(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSpalsh"));
    mPicture = BuiltInPicture();
    // A picture the installation brings replaces the built-in one; any failure keeps it.
    const QString fileName = InstallFolders::ConfigPath() + QStringLiteral("qdhm.cvz");
    if (QFile::exists(fileName)) {
        QImage installed;
        if (installed.load(fileName, "PNG") && !installed.isNull()) {
            mPicture = installed;
            mInstalled = true;
        }
    }
    setFixedSize(kWidth, kHeight);

    // The version label is made, placed with its right edge at x = 476 and left hidden.
    mVersion = new QLabel(this);
    mVersion->setObjectName(QStringLiteral("LabelVersion"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(19);
    mVersion->setFont(font);
    mVersion->setText(QStringLiteral("Ver %1").arg(TSystemConfigHandler::GetFileVersion()));
    QPalette palette = mVersion->palette();
    palette.setColor(QPalette::WindowText, QColor(30, 70, 96));
    mVersion->setPalette(palette);
    mVersion->adjustSize();
    // adjustSize comes first so width() is the text's width; a 60-pixel label thus starts at x =
    // 416.
    mVersion->move(476 - mVersion->width(), 200);
    mVersion->hide();

    // Without a primary screen the window keeps its default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

int TFormSpalsh::TitlePixelSize(const QString& title, QFont font)
{
    // A longer name (the English one) is made smaller until it fits between the margins.
    constexpr int kLargest = 34;
    constexpr int kSmallest = 12;
    // Sizes from 34 down to 13 are measured, and the first whose advance fits 560 − 2 × 16 = 528
    // pixels is returned; when none fits, 12 is returned without being measured.
    for (int size = kLargest; size > kSmallest; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(title) <= kWidth - 2 * kTitleMargin)
            return size;
    }
    return kSmallest;
}

QImage TFormSpalsh::BuiltInPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0, QColor(18, 44, 84));
    gradient.setColorAt(1, QColor(6, 14, 30));
    painter.fillRect(image.rect(), gradient);
    // A strip of LED dots, lit in the program's three colours.
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lit[] = {QColor(255, 40, 40), QColor(40, 255, 40), QColor(255, 220, 40)};
    // Forty dots at x = 20 + 13.2·i along y = 210 cycle red, green and yellow; the last sits at
    // 534.8, inside the 560-pixel width.
    for (int x = 0; x < 40; ++x) {
        painter.setBrush(lit[x % 3]);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(20 + x * 13.2, 210), 4, 4);
    }
    QFont font = painter.font();
    font.setBold(true);
    // The title is the current language's main window caption, so the picture shows the name in
    // whichever language is current when it is drawn.
    const QString title =
        TLanguageHandler::Current().GetText(QStringLiteral("TMainForm"), QStringLiteral("Caption"),
                                            QStringLiteral(u"Zelnor图文编辑软件"));
    // The title is sized with the bold font it is drawn in, so the measured width matches the
    // drawn one.
    font.setPixelSize(TitlePixelSize(title, font));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 60, kWidth, 80), Qt::AlignCenter, title);
    font.setPixelSize(15);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(170, 190, 220));
    painter.drawText(QRect(0, 130, kWidth, 30), Qt::AlignCenter,
                     QStringLiteral("Ver %1").arg(TSystemConfigHandler::GetFileVersion()));
    return image;
}

void TFormSpalsh::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // drawImage stretches the picture to the window's fixed size, so an installed picture of
    // another size is scaled, not cropped.
    painter.drawImage(rect(), mPicture);
}
