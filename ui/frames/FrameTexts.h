// The texts of a frame or dialog, looked up in the window's section of the language file by each
// control's object name ("optOneLine.Caption", "btnTextLeft.Hint", "cmbWeekFormat.Items"), with
// the built-in Simplified Chinese text as default. Every call sets the text again, so switching
// back to a language without the entry shows the default, never the last language's text.
#pragma once

#include <QString>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QWidget;

class FrameTexts
{
public:
    explicit FrameTexts(QString section) : mSection(std::move(section)) {}

    const QString& Section() const { return mSection; }
    // The text at `keyPath` of the section, or the default.
    QString Text(const QString& keyPath, const QString& defaultValue) const;

    void Caption(QAbstractButton* control, const QString& defaultValue) const;
    void Caption(QLabel* control, const QString& defaultValue) const;
    void Caption(QGroupBox* control, const QString& defaultValue) const;
    void Hint(QWidget* control, const QString& defaultValue) const;
    // The items' texts in place, the selection kept; the defaults when the file has no list
    // for the control, each default where the file's list is shorter.
    void Items(QComboBox* control, const QStringList& defaults) const;

    // A date edit in the program's language, not the system's: its locale, the long date
    // format of that locale, and room for the longest day and month names. Called again on
    // every language switch.
    static void DateInLanguage(QDateEdit* edit);

private:
    QString mSection;
};
