// The two editors and the three option frames follow a language switch both ways.
#include "tests/ui/frames/LanguageScope.h"
#include "ui/editors/TDlgRtfEditor.h"
#include "ui/editors/TFormPicEdit.h"
#include "ui/frames/TFrameOptionFlashText.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/frames/TFrameOptionText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(EditorsLanguageTest, TextsFollowTheLanguageBothWays)
{
    LanguageScope language;
    TDlgRtfEditor editor;
    TFormPicEdit picture;
    TFrameOptionText text;
    TFrameOptionFlashText flash;
    TFrameOptionPicture pictures;
    // Reads the texts on each call, so after Switch it sees the retranslated widgets.
    const auto texts = [&] {
        return QStringList{
            editor.windowTitle(),
            editor.findChild<QLabel*>(QStringLiteral("LabelWordSpace"))->text(),
            picture.windowTitle(),
            picture.findChild<QPushButton*>(QStringLiteral("btnSave"))->text(),
            text.findChild<QGroupBox*>(QStringLiteral("GroupBoxRegionInfo"))->title(),
            flash.findChild<QGroupBox*>(QStringLiteral("GroupBoxFlashText"))->title(),
            pictures.findChild<QCheckBox*>(QStringLiteral("chkShowPath"))->text(),
        };
    };
    // In the same order as texts(): editor title and letter-spacing label, picture title and save
    // button, then the three frame texts.
    const QStringList chinese = {
        QString::fromUtf8("编辑器"),   QString::fromUtf8("字间距："),
        QString::fromUtf8("图片编辑"), QString::fromUtf8("确定"),
        QString::fromUtf8("字幕编辑"), QString::fromUtf8("炫动字编辑"),
        QString::fromUtf8("显示路径")};
    EXPECT_EQ(texts(), chinese);
    language.Switch(QStringLiteral("en"));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Editor"), QStringLiteral("Letter spacing:"),
                                    QStringLiteral("Picture editor"), QStringLiteral("OK"),
                                    QStringLiteral("Caption text"), QStringLiteral("Flash text"),
                                    QStringLiteral("Show path")}));
    // Comparing with the same list again shows that the switch works in both directions.
    language.Switch(QStringLiteral("zh-CN"));
    EXPECT_EQ(texts(), chinese);
}
