// The texts of one section of the language file.
#include "core/language/TextSection.h"

#include "core/language/SafeFormat.h"
#include "core/language/TLanguageHandler.h"

#include <QObject>

TextSection TextSection::Messages()
{
    return TextSection(QStringLiteral("Messages"));
}

TextSection TextSection::Of(const QObject* owner)
{
    // The section is named as TLanguageHandler::ClassSection names it. A null owner gives an empty
    // section, whose every lookup returns the default.
    return TextSection(owner ? QString::fromLatin1(owner->metaObject()->className()) : QString());
}

QString TextSection::Text(QAnyStringView key, QAnyStringView defaultText) const
{
    const QString fallback = defaultText.toString();
    // Lookups go through Current, so they give the defaults before a handler exists. An empty
    // translation counts as missing and also gives the default.
    const QString text = TLanguageHandler::Current().GetText(mName, key.toString(), fallback);
    return text.isEmpty() ? fallback : text;
}

QString TextSection::Format(QAnyStringView key, QAnyStringView defaultText,
                            const QVariantList& arguments) const
{
    const QString fallback = defaultText.toString();
    // Text has already replaced an empty translation with the fallback, so SafeFormat gets an
    // empty text only when the default itself is empty.
    return SafeFormat::Format(Text(key, fallback), fallback, arguments);
}

QStringList TextSection::List(QAnyStringView key, const QStringList& defaults) const
{
    QStringList items;
    // An empty default literal parses to no items, so a missing or empty list yields the given
    // defaults.
    TLanguageHandler::Current().GetList(mName, key.toString(), items, QString());
    return items.isEmpty() ? defaults : items;
}

// The count follows the defaults: extra translated items are dropped, and each missing or blank
// one is taken from the default at the same index. For example, defaults {A,B,C} with texts {x,"
// "} give {x,B,C}.
QStringList TextSection::Items(QAnyStringView key, const QStringList& defaults) const
{
    const QStringList texts = List(key, {});
    QStringList items;
    for (qsizetype i = 0; i < defaults.size(); ++i) {
        const QString text = i < texts.size() ? texts.at(i).trimmed() : QString();
        items.append(text.isEmpty() ? defaults.at(i) : text);
    }
    return items;
}

QStringList TextSection::Items(const QObject* control, const QStringList& defaults) const
{
    // The control must not be null. Its object name forms the key, so renaming the control makes
    // its lookups fall back to the defaults.
    return Items(control->objectName() + QStringLiteral(".Items"), defaults);
}

QString TextSection::Caption(const QObject* control, QAnyStringView defaultText) const
{
    return Caption(control->objectName(), defaultText);
}

QString TextSection::Caption(QAnyStringView controlName, QAnyStringView defaultText) const
{
    return Text(controlName.toString() + QStringLiteral(".Caption"), defaultText);
}

QString TextSection::Hint(const QObject* control, QAnyStringView defaultText) const
{
    return Text(control->objectName() + QStringLiteral(".Hint"), defaultText);
}
