// The main window after the user switches its language: what the status bar keeps is said again
// in the new language, and every list is measured again as a window started in that language
// measures it.
#include "ui/mainwindow/TMainForm.h"

#include "core/helpers/NowSource.h"
#include "core/language/TLanguageHandler.h"
#include "model/regions/TRegionInfo.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/dialogs/OutcomeRules.h"
#include "ui/mainwindow/TProjectTree.h"
#include "ui/mainwindow/TStatusTable.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

void SwitchTo(TMainForm& form, const QString& code)
{
    const TLanguageHandler& language = TLanguageHandler::Current();
    for (int i = 1; i < language.LanguageFiles().size(); ++i)
        if (QFileInfo(language.LanguageFiles()[i]).fileName() == code + QStringLiteral(".xml")) {
            QAction* action =
                form.findChild<QAction*>(QStringLiteral("ActionSelectLanguage%1").arg(i));
            ASSERT_NE(action, nullptr);
            action->trigger();
            return;
        }
    FAIL() << "no language file " << code.toStdString();
}

// A window with a text region selected, shown at the size a user has.
void ShowWithText(TMainForm& form)
{
    form.resize(1280, 800);
    form.show();
    TProgramInfo* program =
        mainformtest::AddProgram(form, *form.Screens()[0], QStringLiteral("P1"));
    TRegionInfo* text = mainformtest::AddRegion(form, *program, rtText, QStringLiteral("R1"));
    form.Tree()->setCurrentItem(form.Tree()->TreeNode(text));
}

} // namespace

TEST(TMainFormLanguageSwitchTest, StatusBarSaysWhatItKeepsInTheNewLanguage)
{
    mainformtest::Installation installation;
    ProgramServices services(2052);
    const NowSource::FixedScope clock(QDateTime(QDate(2026, 3, 4), QTime(7, 36, 22)));
    TMainForm form(services);
    ShowWithText(form);
    form.ShowStatus(TStatusTable::kProtocolFail);
    // A send that failed reports the send window's caption by its key, as the send window does.
    OutcomeRules send;
    send.Start();
    send.Fail(QStringLiteral("-"));
    send.Report(QStringLiteral(u"东门主屏"), QStringLiteral("TDlgSend"), QStringLiteral("Caption"),
                QStringLiteral(u"数据发送"));
    const struct
    {
        const char* language;
        QString status;
        QString outcome;
    } steps[] = {
        {"zh-CN", QStringLiteral(u"操作失败，请检查串口或网络是否正常。"),
         QStringLiteral(u"07:36:22 东门主屏：数据发送，失败")},
        {"en",
         QStringLiteral("The operation failed. Check that the serial port or the network works."),
         QStringLiteral(u"07:36:22 东门主屏: Send data, failed")},
        {"zh-CN", QStringLiteral(u"操作失败，请检查串口或网络是否正常。"),
         QStringLiteral(u"07:36:22 东门主屏：数据发送，失败")},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        SwitchTo(form, QLatin1String(step.language));
        EXPECT_EQ(form.StatusPanel()->text(), step.status);
        EXPECT_EQ(form.OutcomePanel()->text(), step.outcome);
    }
}

// Each list of a window switched to English asks for at least the room the same list of a
// window started in English asks for: none keeps the narrower measure of its Chinese items.
TEST(TMainFormLanguageSwitchTest, ListsAreMeasuredAgainAfterASwitch)
{
    QHash<QString, QPair<int, int>> fresh;
    {
        mainformtest::Installation installation;
        ProgramServices services(1033);
        TMainForm form(services);
        SwitchTo(form, QStringLiteral("en"));
        ShowWithText(form);
        for (const QComboBox* list : form.findChildren<QComboBox*>())
            if (!list->objectName().isEmpty())
                fresh.insert(list->objectName(),
                             {list->sizeHint().width(), list->minimumSizeHint().width()});
    }
    mainformtest::Installation installation;
    ProgramServices services(2052);
    TMainForm form(services);
    ShowWithText(form);
    SwitchTo(form, QStringLiteral("en"));
    int compared = 0;
    for (const QComboBox* list : form.findChildren<QComboBox*>()) {
        if (!fresh.contains(list->objectName()))
            continue;
        SCOPED_TRACE(qPrintable(list->objectName()));
        EXPECT_GE(list->sizeHint().width(), fresh[list->objectName()].first);
        EXPECT_GE(list->minimumSizeHint().width(), fresh[list->objectName()].second);
        ++compared;
    }
    EXPECT_GT(compared, 10);
}
