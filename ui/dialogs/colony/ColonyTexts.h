// Language texts of the colony dialogs: a key of a window's section or of "Messages", the
// built-in text when the language file has none (or an empty one).
#pragma once

#include <QString>
#include <QStringList>

#include <utility>

namespace ColonyTexts {

QString Text(const QString& section, const QString& key, const QString& defaultValue);
QString Message(const QString& key, const QString& defaultValue);
// The items of a list key; the defaults when the key is missing or empty.
QStringList List(const QString& section, const QString& key, const QStringList& defaults);
// Column captions by position: as many as the defaults, a missing or empty one the default.
QStringList Columns(const QString& section, const QString& key, const QStringList& defaults);

// The texts of one window's section: Text(section, key, defaultValue) for a key given in Latin-1.
class Section
{
public:
    explicit Section(QString name) : mName(std::move(name)) {}

    QString operator()(const char* key, const QString& defaultValue) const
    {
        return Text(mName, QString::fromLatin1(key), defaultValue);
    }

private:
    QString mName;
};

} // namespace ColonyTexts
