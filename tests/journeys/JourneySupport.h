// What the journeys share: the real main window started as the program starts it in a
// temporary installation, its message boxes and file dialogs answered through their services,
// the modal dialogs it opens seen and answered as a user would, and waits on conditions.
#pragma once

#include "tests/support/EventWait.h"
#include "tests/ui/mainwindow/MainFormTestSupport.h"
#include "tests/xvfb/CardFileFacts.h"
#include "ui/mainwindow/TMainCommandTable.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace journey {

using namespace mainformtest;

// Runs the event loop until `done` holds or `ms` passed; true when it holds.
inline bool WaitFor(const std::function<bool()>& done, int ms = kEventWaitMs)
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

// Answers the modal dialogs opened while it lives. Each dialog is handed to `handle` once it is
// the active modal window, again every few milliseconds until it returns true; the handler may
// wait (WaitFor) and may open further dialogs, which are answered meanwhile. A dialog is new
// when it is shown, so dialogs made one after another at the same address are each seen. One
// still up after `limitMs` fails the journey and is closed, so a journey never hangs.
class DialogUser : public QObject
{
public:
    using Handler = std::function<bool(QDialog*)>;

    explicit DialogUser(Handler handle, int limitMs = 30000)
        : mHandle(std::move(handle)), mLimitMs(limitMs)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(10, this, [this] { Tick(); });
    }
    ~DialogUser() override { qApp->removeEventFilter(this); }

    // The class names of the dialogs shown, in order.
    const QStringList& Seen() const { return mSeen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && dialog->isModal()) {
            if (event->type() == QEvent::Show) {
                mSeen.append(QString::fromLatin1(dialog->metaObject()->className()));
                State& state = mStates[dialog];
                state = State();
                state.shown.start();
            } else if (event->type() == QEvent::Hide) {
                mStates.remove(dialog);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct State
    {
        QElapsedTimer shown;
        bool done = false;
        bool inHandler = false;
    };

    void Tick()
    {
        // The next look is planned first, so a handler waiting in an inner loop (or a dialog it
        // opened) does not stop the looking.
        QTimer::singleShot(10, this, [this] { Tick(); });
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !mStates.contains(dialog.data()))
            return;
        State& state = mStates[dialog.data()];
        if (state.shown.elapsed() > mLimitMs) {
            ADD_FAILURE() << dialog->metaObject()->className() << " stayed open longer than "
                          << mLimitMs << " ms";
            mStates.remove(dialog.data());
            // Past the dialog's own refusal to close: the journey has failed anyway.
            dialog->QDialog::done(QDialog::Rejected);
            return;
        }
        if (state.done || state.inHandler)
            return;
        state.inHandler = true;
        const bool done = mHandle(dialog.data());
        if (dialog && mStates.contains(dialog.data())) {
            State& after = mStates[dialog.data()];
            after.inHandler = false;
            after.done = done;
        }
    }

    Handler mHandle;
    int mLimitMs;
    QStringList mSeen;
    QHash<QDialog*, State> mStates;
};

// The program's window in a fresh installation, shown and active.
class Journey : public ::testing::Test
{
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start()
    {
        mServices = QuietServices();
        mForm = std::make_unique<TMainForm>(*mServices, QuietOptions());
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
        mServices.reset();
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
    std::unique_ptr<ProgramServices> mServices;
    std::unique_ptr<TMainForm> mForm;
};

// The page a card gets for "Hello" in DejaVu Sans at 12 points (16 pixels), the pinned font
// of the journeys, in a text region without border on a one-colour screen, from the left edge,
// vertically centred. Counted once by hand from the glyphs drawn without antialiasing (rows 2
// to 13 of a page 16 high):
//   H: two stems of 12 and the bar of 8 between them, 32; e: 3 2 2 2 7 1 1 2 4 from its top
//   row down, 24; l, l: stems of 12, 24; o: 4 2 2 2 2 2 2 2 4, 22; together 102.
// and the row through the middle of the letters (row 8 of a page 16 high), the rest of the row
// dark. The line of text, 19 pixels high in this font, is centred: in a page 128 high it starts
// (128 - 19) / 2 = 54 rows down instead of (16 - 19) / 2 = -1, and the middle row is 63.
inline constexpr int kHelloLitPixels = 102;
inline const char* const kHelloMiddleRow = ".#........#..#.....#..#....#...#......#";

inline void ExpectHelloPage(const QByteArray& contentFile, int width, int height, int middleRow,
                            bool swapped)
{
    const QByteArray page = xvfbcheck::PageWords(contentFile, 0);
    ASSERT_EQ(page.size(), width * height / 8);
    const QString row = xvfbcheck::PlaneRow(page, width, middleRow, swapped);
    const bool same = xvfbcheck::LitPixels(page) == kHelloLitPixels &&
                      row.toStdString() == kHelloMiddleRow +
                                               std::string(width - std::strlen(kHelloMiddleRow), '.');
    EXPECT_EQ(xvfbcheck::LitPixels(page), kHelloLitPixels);
    EXPECT_EQ(row.toStdString(),
              kHelloMiddleRow + std::string(width - std::strlen(kHelloMiddleRow), '.'));
    // The page as the card would show it, to see what differs.
    for (int y = 0; !same && y < height; ++y)
        std::fprintf(stderr, "%3d %s\n", y,
                     xvfbcheck::PlaneRow(page, width, y, swapped).toUtf8().constData());
}

} // namespace journey
