// What the journeys share: the real main window started as the program starts it in a
// temporary installation, its message boxes and file dialogs answered through their services,
// the modal dialogs it opens seen and answered as a user would, and waits on conditions.
#pragma once

#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "ui/mainwindow/TMainCommandTable.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace journey {

using namespace mainformtest;

// Runs the event loop until `done` holds or `ms` passed; true when it holds.
inline bool WaitFor(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Watches the modal dialogs the window opens. Each new one is handed to `handle`, called
// again (every few milliseconds) until it returns true; what it does is up to the journey (fill
// fields, press a button, wait for a worker). The class names are recorded in order.
class ModalUser
{
public:
    explicit ModalUser(std::function<bool(QDialog*)> handle) : mHandle(std::move(handle))
    {
        mTimer.setInterval(10);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                // A dialog made later may take the same address.
                mCurrent = nullptr;
                return;
            }
            if (dialog != mCurrent) {
                mCurrent = dialog;
                mDone = false;
                mSeen.append(QString::fromLatin1(dialog->metaObject()->className()));
            }
            if (!mDone)
                mDone = mHandle(dialog);
        });
        mTimer.start();
    }
    const QStringList& Seen() const { return mSeen; }

private:
    std::function<bool(QDialog*)> mHandle;
    QTimer mTimer;
    QDialog* mCurrent = nullptr;
    bool mDone = false;
    QStringList mSeen;
};

// The program's window in a fresh installation, shown and active.
class Journey : public ::testing::Test
{
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start()
    {
        mForm = std::make_unique<TMainForm>(QuietOptions());
        ASSERT_TRUE(mForm->Created());
        mForm->show();
        mForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mForm.get()));
    }
    void Stop()
    {
        if (mForm)
            mForm->SetModified(false);
        mForm.reset();
    }
    // Presses a key on the window, as its shortcut.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QAction* found = nullptr;
        const QKeySequence sequence(int(modifiers) | key);
        for (QAction* action : mForm->Commands().Actions())
            if (action->shortcut() == sequence)
                found = action;
        ASSERT_NE(found, nullptr) << sequence.toString().toStdString();
        ASSERT_TRUE(found->isEnabled()) << found->objectName().toStdString();
        // Windows take shortcut keys only while active (a closed dialog may leave none so).
        mForm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(mForm.get()));
        bool triggered = false;
        const QMetaObject::Connection watch =
            QObject::connect(found, &QAction::triggered, [&triggered] { triggered = true; });
        QTest::keyClick(mForm.get(), Qt::Key(key), modifiers);
        QObject::disconnect(watch);
        EXPECT_TRUE(triggered) << sequence.toString().toStdString();
    }
    // Chooses a menu entry by its command name, as a click on it does.
    void Choose(const char* command)
    {
        QAction* action = mForm->Commands().Action(QLatin1String(command));
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }
    TLedFactory& Screen(int index = 0) { return *mForm->Screens()[index]; }

    Installation mInstallation;
    FakeMessageBoxService mBoxes;
    FakeFileDialogService mFiles;
    std::unique_ptr<TMainForm> mForm;
};

} // namespace journey
