/*
 * Checks that the free message-box helpers go through whichever MessageBoxService is current. Each
 * helper asks for exactly one box with the given owner, text and caption, plus its own icon,
 * buttons and default button. A FakeMessageBoxService becomes current while it lives and gives its
 * queued answers in order. When a fake is destroyed, the service current before it returns, so
 * fakes nest.
 */
#include "tests/support/FakeMessageBoxService.h"
#include "ui/services/MessageBoxService.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using Button = QMessageBox::StandardButton;
using Icon = MessageBoxService::Icon;

TEST(MessageBoxServiceTest, EachBoxAsksForItsButtonsIconAndDefault)
{
    QWidget owner;
    // Each helper is wrapped in a lambda so one loop can call every kind, paired with the icon,
    // buttons and default button it must request.
    struct Case
    {
        const char* name;
        std::function<void()> show;
        Icon icon;
        QMessageBox::StandardButtons buttons;
        Button defaultButton;
    };
    const QString text = QStringLiteral("text");
    const QString caption = QStringLiteral("caption");
    // The two AskQuestion cases differ in both flags: one expects Yes as default without Cancel,
    // the other No as default with Cancel.
    const Case cases[] = {
        {"warning", [&] { ShowWarning(&owner, text, caption); }, Icon::Warning, QMessageBox::Ok,
         QMessageBox::Ok},
        {"error", [&] { ShowError(&owner, text, caption); }, Icon::Error, QMessageBox::Ok,
         QMessageBox::Ok},
        {"information", [&] { ShowInformation(&owner, text, caption); }, Icon::Information,
         QMessageBox::Ok, QMessageBox::Ok},
        {"yes/no", [&] { AskYesNo(&owner, text, caption); }, Icon::Question,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        {"question, yes", [&] { AskQuestion(&owner, text, caption, true, false); }, Icon::Question,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {"question, no, cancel", [&] { AskQuestion(&owner, text, caption, false, true); },
         Icon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake per case, so Shown() holds only this case's box; the ASSERT ends the case
        // before Last() is read from an empty list.
        FakeMessageBoxService boxes;
        c.show();
        ASSERT_EQ(boxes.Shown().size(), 1);
        const auto& shown = boxes.Last();
        EXPECT_EQ(shown.owner, &owner);
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.caption, caption);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.defaultButton, c.defaultButton);
    }
}

TEST(MessageBoxServiceTest, AnswersComeFromTheInstalledService)
{
    MessageBoxService* real = &MessageBoxService::Current();
    {
        FakeMessageBoxService boxes;
        EXPECT_EQ(&MessageBoxService::Current(), &boxes);
        // Answers are used in the order queued: the first box asked gets Yes, the second Cancel.
        boxes.Answer(QMessageBox::Yes);
        boxes.Answer(QMessageBox::Cancel);
        EXPECT_EQ(AskYesNo(nullptr, QString(), QString()), QMessageBox::Yes);
        EXPECT_EQ(AskQuestion(nullptr, QString(), QString(), true, true), QMessageBox::Cancel);
        // no answers left: the default button
        EXPECT_EQ(AskQuestion(nullptr, QString(), QString(), true, true), QMessageBox::Yes);
        {
            // The inner fake is installed over the outer one, so its error box is recorded by it
            // alone and the outer count stays at three.
            FakeMessageBoxService inner;
            ShowError(nullptr, QStringLiteral("inner"), QString());
            EXPECT_EQ(inner.Shown().size(), 1);
        }
        EXPECT_EQ(&MessageBoxService::Current(), &boxes);
        EXPECT_EQ(boxes.Shown().size(), 3);
    }
    // Once the outer fake is gone, the service that was current before the test is current again.
    EXPECT_EQ(&MessageBoxService::Current(), real);
}
