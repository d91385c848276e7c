// Catches the lines the dialogs leave in the main window's status bar while it lives.
#pragma once

#include "ui/dialogs/OutcomeRules.h"

#include <QList>
#include <QPair>
#include <QString>

class StatusBarLines
{
public:
    StatusBarLines()
    {
        OutcomeRules::SetStatusBarSink([this](const OutcomeRules::Entry& entry) {
            mLines << qMakePair(OutcomeRules::StatusBarLine(entry), entry.failed);
        });
    }
    ~StatusBarLines() { OutcomeRules::SetStatusBarSink({}); }
    StatusBarLines(const StatusBarLines&) = delete;
    StatusBarLines& operator=(const StatusBarLines&) = delete;

    // Each line with whether it told of a failure.
    const QList<QPair<QString, bool>>& Lines() const { return mLines; }

private:
    QList<QPair<QString, bool>> mLines;
};
