// Language texts of the colony dialogs.
#include "ui/dialogs/colony/ColonyTexts.h"

#include "core/language/TLanguageHandler.h"

namespace ColonyTexts {

QString Text(const QString& section, const QString& key, const QString& defaultValue)
{
    // An empty text from the language file also falls back to the built-in default.
    const QString text = TLanguageHandler::Current().GetText(section, key, defaultValue);
    return text.isEmpty() ? defaultValue : text;
}

QString Message(const QString& key, const QString& defaultValue)
{
    const QString text = TLanguageHandler::Current().GetMessage(key, defaultValue);
    return text.isEmpty() ? defaultValue : text;
}

QStringList List(const QString& section, const QString& key, const QStringList& defaults)
{
    QStringList items;
    // An empty default is passed here, so a missing key gives an empty list and the defaults are
    // applied below.
    TLanguageHandler::Current().GetList(section, key, items, QString());
    return items.isEmpty() ? defaults : items;
}

QStringList Columns(const QString& section, const QString& key, const QStringList& defaults)
{
    QStringList items = List(section, key, defaults);
    // A short list is padded from the defaults: with defaults [A,B,C] and a file list [X], the
    // result is [X,B,C].
    for (int i = items.size(); i < defaults.size(); ++i)
        items.append(defaults.at(i));
    // Empty entries take their default: [X,"",Y] becomes [X,B,Y].
    for (int i = 0; i < defaults.size(); ++i)
        if (items.at(i).isEmpty())
            items[i] = defaults.at(i);
    // A list longer than the defaults is cut to their length.
    return items.mid(0, defaults.size());
}

} // namespace ColonyTexts
