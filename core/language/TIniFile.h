// A small INI file: sections of "name=value" lines, names compared without case as on the
// system the files come from. Files made elsewhere may be UTF-8 (with or without BOM) or in the
// legacy Chinese code page; files written here are UTF-8.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TIniFile
{
public:
    // Reads the file when it exists; a missing or unreadable file reads as empty.
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return mFileName; }

    QString ReadString(const QString& section, const QString& name,
                       const QString& defaultValue) const;
    // The value as a decimal integer, or the default when it is missing or not a number.
    int ReadInteger(const QString& section, const QString& name, int defaultValue) const;
    // Every "name=value" line of the section in file order (blank and comment lines left out).
    QStringList ReadSectionValues(const QString& section) const;

    // Sets the value and writes the whole file at once; false when the file could not be
    // written (the folder is not created).
    bool WriteString(const QString& section, const QString& name, const QString& value);
    bool WriteInteger(const QString& section, const QString& name, int value);

private:
    struct Section
    {
        QString name;
        QStringList lines; // the section's lines as read, comments and blanks included
    };

    const Section* FindSection(const QString& name) const;
    bool Save() const;

    QString mFileName;
    QStringList mLeading; // lines before the first section
    std::vector<Section> mSections;
};
