// What the card journeys share: a user who answers every modal dialog the window opens (also
// one opened from inside another, and one that opens at the address of the one before), closes
// a dialog that stays up too long so a journey fails instead of hanging, and the texts the
// window's status bar showed, in order.
#pragma once

#include "core/config/TSystemConfigHandler.h"
#include "core/helpers/StatusPoster.h"
#include "model/regions/TTextRegionInfo.h"
#include "tests/journeys/JourneySupport.h"

#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <ostream>

// Readable lists of texts in failure messages.
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *os << (i ? ", \"" : "\"") << texts[i].toStdString() << '"';
    *os << ']';
}

namespace journey {

// The texts the window's status bar showed, one for every status code posted to it (an empty
// text for the code that clears it).
class StatusTexts : public QObject
{
public:
    // The window listens from its start, so each code reaches it first and the text is read
    // right after the window showed it.
    explicit StatusTexts(TMainForm& form) : mForm(form)
    {
        StatusPoster::Connect(this, [this](int) { mTexts.append(mForm.StatusPanel()->text()); });
    }

    const QStringList& Texts() const { return mTexts; }
    void Clear() { mTexts.clear(); }

private:
    TMainForm& mForm;
    QStringList mTexts;
};

// The control of that object name inside a dialog (null when missing).
template <typename T> T* Control(const QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Clicks a dialog's button as the mouse does. False when the button is missing or disabled.
inline bool Click(const QObject* parent, const char* name)
{
    auto* button = Control<QAbstractButton>(parent, name);
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// A screen with one program and one text region that shows something, made as the window
// makes them.
inline void FillWithText(TMainForm& form, TLedFactory& screen)
{
    TProgramInfo* program = AddProgram(form, screen, QStringLiteral("P1"));
    auto* text = static_cast<TTextRegionInfo*>(
        AddRegion(form, *program, rtText, QStringLiteral("T1"), 0, 0, 64, 16));
    text->SetRtf(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello}"));
}

} // namespace journey
