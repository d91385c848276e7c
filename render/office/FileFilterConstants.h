// The extension lists of the files a region can take, by kind: each a run of wildcard
// extensions, each followed by a semicolon. The Office import reads list 6 (Excel workbooks)
// and list 9 (HTML pages); every other document counts as a Word document.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <array>

namespace uFileFilterConstants {

constexpr int kPictureFilter = 1;
constexpr int kVideoFilter = 4;
constexpr int kWordFilter = 5;
constexpr int kExcelFilter = 6;
constexpr int kTextFilter = 7;
constexpr int kSoundFilter = 8;
constexpr int kHtmlFilter = 9;

// The lists as the program has always shown them, repeated entries included.
inline const std::array<QString, 10>& FileFilters()
{
    static const std::array<QString, 10> filters = {
        QString(),
        QStringLiteral("*.bmp;*.jpg;*.gif;*.png;"),
        QString(),
        QString(),
        QStringLiteral("*.flv;*.mpeg;*.mpg;*.asf;*.dat;*.mpga;*.avi;*.mov;*.ra;*.rm;*.rmvb;*.wmv;"
                       "*.swf;*.vob;*.flv;*.swf;*.ts;"),
        QStringLiteral("*.rtf;*.doc;*.docx;"),
        QStringLiteral("*.xls;*.xlsx;"),
        QStringLiteral("*.txt;"),
        QStringLiteral("*.mid;*.rmi;*.midi;*.wav;*.snd;*.au;*.wma;*.wmx;*.asx;*.mp2;*.mp3;*.mid;"
                       "*.rmi;*.midi;*.wav;*.snd;*.au;*.wma;*.wmx;*.asx;*.mp2;*.mp3;"),
        QStringLiteral("*.htm;*.html;*.mht;"),
    };
    return filters;
}

// List `index`; empty outside 0..9.
inline QString FileFilter(int index)
{
    return index >= 0 && index < int(FileFilters().size()) ? FileFilters()[std::size_t(index)]
                                                           : QString();
}

// True when the file's extension is one of list `index`, compared whole and without case
// ("BOOK.XLSX" is a workbook). A name without an extension is in no list.
inline bool HasFilterExtension(int index, const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return false;
    const QString wanted = QStringLiteral("*.") + suffix;
    const QStringList entries = FileFilter(index).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace uFileFilterConstants
