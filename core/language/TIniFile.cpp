// Reading and writing of INI files.
#include "core/language/TIniFile.h"

#include "platform/text/TextDecoder.h"

#include <QFile>
#include <QSaveFile>

namespace {

// A blank line, or one whose first character after trimming is ';' or '#', is skipped by every
// reader and never matched by WriteString. The caller passes the line already trimmed.
bool IsComment(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) ||
           trimmed.startsWith(QLatin1Char('#'));
}

// The name of a "name=value" line, trimmed; empty for a line without "=".
QString NameOf(const QString& line)
{
    // Only the first '=' splits, so in "a=b=c" the name is "a" and ValueOf gives "b=c".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

QString ValueOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1).trimmed();
}

} // namespace

// Lines go into mLeading until the first "[...]" header, then into the latest section. A header's
// name is trimmed inside the brackets, so "[ Main ]" names "Main". A repeated header makes a
// second section that FindSection never reaches.
TIniFile::TIniFile(const QString& fileName) : mFileName(fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = TextDecoder::DecodeAuto(file.readAll());
    Section* current = nullptr;
    // Splitting on '\n' and chopping a trailing '\r' accepts both CRLF and LF files.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            mSections.push_back({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            current = &mSections.back();
            continue;
        }
        if (current)
            current->lines << line;
        else
            mLeading << line;
    }
    // A file ending with a line end leaves one empty line behind; drop trailing blanks.
    for (Section& section : mSections) {
        while (!section.lines.isEmpty() && section.lines.last().trimmed().isEmpty())
            section.lines.removeLast();
    }
}

const TIniFile::Section* TIniFile::FindSection(const QString& name) const
{
    for (const Section& section : mSections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& name,
                             const QString& defaultValue) const
{
    const Section* found = FindSection(section);
    if (!found)
        return defaultValue;
    // Comment lines are skipped before the name test, so ";x=1" never answers for "x". The first
    // matching line wins over later duplicates.
    for (const QString& line : found->lines) {
        if (IsComment(line.trimmed()))
            continue;
        if (NameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return ValueOf(line);
    }
    return defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& name, int defaultValue) const
{
    bool ok = false;
    // The empty default makes a missing key fail toInt, so a missing key and a text like "12a"
    // both give defaultValue.
    const int value = ReadString(section, name, QString()).toInt(&ok);
    return ok ? value : defaultValue;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    QStringList values;
    const Section* found = FindSection(section);
    if (!found)
        return values;
    for (const QString& line : found->lines) {
        const QString trimmed = line.trimmed();
        if (!IsComment(trimmed))
            values << trimmed;
    }
    return values;
}

bool TIniFile::WriteString(const QString& section, const QString& name, const QString& value)
{
    const QString entry = name + QLatin1Char('=') + value;
    // A missing section is appended at the end. An existing key is replaced in place, keeping its
    // position and the comments around it. A new key goes after the section's last line.
    Section* target = const_cast<Section*>(FindSection(section));
    if (!target) {
        mSections.push_back({section, {}});
        target = &mSections.back();
    }
    bool replaced = false;
    for (QString& line : target->lines) {
        if (!IsComment(line.trimmed()) && NameOf(line).compare(name, Qt::CaseInsensitive) == 0) {
            line = entry;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        target->lines << entry;
    return Save();
}

bool TIniFile::WriteInteger(const QString& section, const QString& name, int value)
{
    return WriteString(section, name, QString::number(value));
}

// Blank leading lines are dropped, while section lines are written as kept. Every line ends with
// CRLF, and the text is written as UTF-8.
bool TIniFile::Save() const
{
    QString text;
    for (const QString& line : mLeading) {
        if (!line.trimmed().isEmpty())
            text += line + QStringLiteral("\r\n");
    }
    for (const Section& section : mSections) {
        text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        for (const QString& line : section.lines)
            text += line + QStringLiteral("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile file(mFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}
