// The texts of one section of the language file: a window's or a frame's (its class name) or
// "Messages", which every window shares. Each text is looked up by its key with the built-in
// Simplified Chinese text as default; a text is trimmed, and a missing or empty one gives the
// default, so switching back to a language without the entry shows the built-in text.
#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

class QObject;

class TextSection
{
public:
    explicit TextSection(QString name) : mName(std::move(name)) {}

    // The section "Messages".
    static TextSection Messages();
    // The section of an object's class: a window's or a frame's class name.
    static TextSection Of(const QObject* owner);

    const QString& Name() const { return mName; }

    // The text at `key` (a dotted path below the section).
    QString Text(QAnyStringView key, QAnyStringView defaultText) const;
    // The text filled with the arguments; where it does not fit them, the default filled
    // with them.
    QString Format(QAnyStringView key, QAnyStringView defaultText,
                   const QVariantList& arguments) const;
    // The items of a list key as the language gives them; the defaults when it gives none.
    QStringList List(QAnyStringView key, const QStringList& defaults) const;
    // One text for each default, by position: the language's item at that place where it is
    // not empty, else the default.
    QStringList Items(QAnyStringView key, const QStringList& defaults) const;
    // The same for a list control, at "<name>.Items".
    QStringList Items(const QObject* control, const QStringList& defaults) const;

    // A control's texts by its object name: "<name>.Caption" and "<name>.Hint".
    QString Caption(const QObject* control, QAnyStringView defaultText) const;
    QString Caption(QAnyStringView controlName, QAnyStringView defaultText) const;
    QString Hint(const QObject* control, QAnyStringView defaultText) const;

private:
    QString mName;
};
