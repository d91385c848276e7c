/*
 * Builds the About dialog: a picture at the left, and the name, version, a read-only notice and an
 * OK button stacked at the right. The picture is drawn in code unless the installation's file
 * loads as a PNG. Every text is read from the language's TDlgAbout section in Translate, which the
 * constructor calls last, with the built-in Chinese texts as fallbacks.
 */
#include "ui/mainwindow/TDlgAbout.h"

#include "core/config/InstallFolders.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/TLanguageHandler.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kSection = QStringLiteral("TDlgAbout");

QPixmap BuiltInPicture()
{
    // Draws a 160×260 field with a grid of 8 by 12 dots, 16 pixels apart. A dot is lit only where
    // (x + y) % 4 == 0, in the colour lit[(x + y) % 3]: x = 1, y = 3 gives sum 4 and the green
    // dot, while x = 1, y = 2 stays dark.
    QImage image(160, 260, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 260);
    gradient.setColorAt(0, QColor(18, 44, 84));
    gradient.setColorAt(1, QColor(6, 14, 30));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor lit[] = {QColor(255, 40, 40), QColor(40, 255, 40), QColor(255, 220, 40)};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x) {
            painter.setBrush((x + y) % 4 == 0 ? lit[(x + y) % 3] : QColor(40, 50, 70));
            painter.drawEllipse(QPointF(24 + x * 16, 40 + y * 16), 5, 5);
        }
    return QPixmap::fromImage(image);
}

// The notice shown when the language file gives no MemoAppNote.Items entries.
QStringList DefaultNotice()
{
    return {QStringLiteral(u"本软件用于编辑和发送LED显示屏的节目内容。"),
            QStringLiteral(u"本软件受著作权法和国际条约的保护。"),
            QStringLiteral(u"未经许可，不得复制、修改或分发本软件的全部或部分。"),
            QStringLiteral(u"本软件按“现状”提供，不附带任何明示或暗示的担保。"),
            QStringLiteral(u"使用本软件即表示您同意上述条款。")};
}
} // namespace

TDlgAbout::TDlgAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgAbout"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    QPixmap picture = BuiltInPicture();
    const QString fileName = InstallFolders::ConfigPath() + QStringLiteral("qdhm3.cvz");
    if (QFile::exists(fileName)) {
        QPixmap installed;
        // The file is read as PNG whatever its extension; a failed or empty load keeps the
        // built-in picture.
        if (installed.load(fileName, "PNG") && !installed.isNull())
            picture = installed;
    }
    Image1->setPixmap(picture);
    // The label takes exactly the picture's size, so the picture's size sets the width of the
    // dialog's left column.
    Image1->setFixedSize(picture.size());

    LabelAppName = new QLabel(this);
    LabelAppName->setObjectName(QStringLiteral("LabelAppName"));
    QFont nameFont = LabelAppName->font();
    nameFont.setPointSize(nameFont.pointSize() + 4);
    nameFont.setBold(true);
    LabelAppName->setFont(nameFont);
    LabelAppVersion = new QLabel(this);
    LabelAppVersion->setObjectName(QStringLiteral("LabelAppVersion"));
    MemoAppNote = new QPlainTextEdit(this);
    MemoAppNote->setObjectName(QStringLiteral("MemoAppNote"));
    MemoAppNote->setReadOnly(true);
    MemoAppNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoAppNote->setMinimumSize(320, 140);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(LabelAppName);
    text->addWidget(LabelAppVersion);
    // The stretch factor gives the notice all the height the name and version labels leave free.
    text->addWidget(MemoAppNote, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    text->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Image1, 0, Qt::AlignTop);
    layout->addLayout(text, 1);
    Translate();
}

void TDlgAbout::Translate()
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    setWindowTitle(language.GetText(kSection, QStringLiteral("Caption"), QStringLiteral(u"关于...")));
    LabelAppName->setText(language.GetText(kSection, QStringLiteral("LabelAppName.Caption"),
                                           QStringLiteral(u"Zelnor图文编辑软件")));
    // GetTextFmt receives the file version as its one argument beside the format text, whose
    // built-in form holds a %s.
    LabelAppVersion->setText(language.GetTextFmt(kSection, QStringLiteral("LabelAppVersion.Caption"),
                                                 QStringLiteral(u"版本：%s"),
                                                 {TSystemConfigHandler::GetFileVersion()}));
    btnOK->setText(language.GetText(kSection, QStringLiteral("btnOK.Caption"), QStringLiteral(u"确定")));
    QStringList notice;
    // Each child element of the section's MemoAppNote.Items node gives one line of the notice, in
    // document order; with none, the built-in lines are used instead.
    const QDomElement items = language.FindNode(kSection, QStringLiteral("MemoAppNote.Items"));
    for (QDomElement e = items.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        notice.append(e.text());
    MemoAppNote->setPlainText((notice.isEmpty() ? DefaultNotice() : notice).join(QLatin1Char('\n')));
}
