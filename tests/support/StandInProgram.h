// A stand-in for a program the system starts (an office, its Python, a scan tool): a script
// written whole and made executable by its owner, as the system finds such programs.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes `text` (a script with its #! line) to `path`; false when the file cannot be written.
inline bool WriteStandInProgram(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
