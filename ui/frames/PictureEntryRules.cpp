/*
 * Holds the rules behind the picture region's frame, with no widgets: entry captions, the kind of
 * an added picture, the open dialogs' filters and where an entry moves. DecideOpen turns an entry
 * into an action. For files handed to the system it checks type, existence, the link target, the
 * extension and the execute bits. Texts come from the language file's Messages section, each with
 * a built-in default.
 */
#include "ui/frames/PictureEntryRules.h"

#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"
#include "model/regions/TRtfRegion.h"
#include "render/office/FileFilterConstants.h"

#include <QFileInfo>

#include <iterator>

namespace PictureEntryRules {

namespace {

// Read once, at static initialisation, and shared by all the filter functions.
const TextSection kMessages = TextSection::Messages();

// "Label(*.A;*.B)" with the patterns again in Qt's form, lower and upper case.
QString QtFilter(const QString& label, const QStringList& extensions)
{
    // Each extension gives two patterns, so {"doc", "docx"} yields "*.doc *.DOC *.docx *.DOCX".
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension.toLower()
                 << QStringLiteral("*.") + extension.toUpper();
    // The result is the label followed by the patterns in parentheses. For example, the label
    // "Word (*.doc;*.docx)" becomes "Word (*.doc;*.docx) (*.doc *.DOC *.docx *.DOCX)".
    return label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

QStringList TypeLabels()
{
    QStringList labels;
    // When the Messages section has no such list, the literal given here is the default.
    TLanguageHandler::Current().GetList(
        QStringLiteral("Messages"), QStringLiteral("Comm.RegionFileTypeList"), labels,
        QString::fromUtf8("{'(rtf)','(图片)','(GIF动画)',,'(系统)','(视频)','(WORD)','(EXCEL)',"
                          "'(文本)','(音乐)','(网页)','(表格)'}"));
    return labels;
}

QString Caption(const TRtfRegion& entry, bool showPath, const QStringList& labels)
{
    // The high bit of the type byte is masked off, so 0x81 and 0x01 get the same label. A code
    // beyond the list gets no label, only the file name.
    const int type = entry.GetRtfType() & 0x7F;
    QString caption = type < labels.size() ? labels[type] : QString();
    const QString full = entry.GetFullFileName();
    caption += showPath ? full : QFileInfo(full).fileName();
    return caption;
}

// Categories that are negative or past the ten labels take "Library". For example, category 2 with
// index 5 gives "Transport_2_5", and category 12 with index 0 gives "Library_12_0".
QString StockPictureName(int category, int index)
{
    static const char* const labels[] = {"Faces",  "Plants",  "Transport", "Animals",
                                         "Sky",    "Food",    "Objects",   "People",
                                         "AnimatedAnimals", "AnimatedSymbols"};
    const char* label =
        category >= 0 && category < int(std::size(labels)) ? labels[category] : "Library";
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(label)).arg(category).arg(index);
}

int PictureEntryType(const QString& fileName)
{
    // Only the last suffix counts, so "a.gif.png" is a still picture and "a.GIF" is an animation.
    return QFileInfo(fileName).suffix().toUpper() == QLatin1String("GIF") ? rtfGif : rtfPicture;
}

QString RtfFilter()
{
    return QtFilter(kMessages.Text("Comm.FileFilterRTF", "RTF文件(*.rtf)"),
                    {QStringLiteral("rtf")});
}

QString PictureFilter()
{
    return QtFilter(kMessages.Text("Comm.FileFilterPicture", "图片文件(*.BMP;*.JPG;*.GIF;*.PNG)"),
                    {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                     QStringLiteral("gif"), QStringLiteral("png")});
}

QString WordFilter()
{
    return QtFilter(kMessages.Text("Comm.FileFilterWord", "Word文档(*.doc;*.docx)"),
                    {QStringLiteral("doc"), QStringLiteral("docx")});
}

QString ExcelFilter()
{
    return QtFilter(kMessages.Text("Comm.FileFilterExcel", "Excel文档(*.xls;*.xlsx)"),
                    {QStringLiteral("xls"), QStringLiteral("xlsx")});
}

int MoveTarget(int count, int index, bool up)
{
    // An index outside the list, such as -1 for no selection, cannot move.
    if (index < 0 || index >= count)
        return -1;
    const int target = up ? index - 1 : index + 1;
    // With 3 entries, index 0 moving up gives -1, index 2 moving down gives -1, and index 1 moving
    // up gives 0.
    return target >= 0 && target < count ? target : -1;
}

OpenDecision DecideOpen(const TRtfRegion& entry)
{
    OpenDecision decision;
    // Uses the same mask as Caption, so bits above the low seven do not change the decision.
    const int type = entry.GetRtfType() & 0x7F;
    // Returns the default decision: action Nothing and an empty file name.
    if (type == rtfSystem)
        return decision; // a picture of the program's own library, not a file
    decision.file = entry.GetFullFileName();
    const QFileInfo info(decision.file);
    // Missing is decided before the type, so rich-text, picture and grid entries also warn when
    // their file is gone.
    if (!info.exists()) {
        decision.action = OpenAction::Missing;
        return decision;
    }
    switch (type) {
    case rtfRtf:
        decision.action = OpenAction::EditRtf;
        return decision;
    case rtfPicture:
        decision.action = OpenAction::EditPicture;
        return decision;
    case rtfGrid:
        decision.action = OpenAction::EditGrid;
        return decision;
    default:
        break;
    }
    // Stays Refused unless every check below passes. GIF, Word and Excel entries that fail any
    // check, and every other type, end up refused.
    decision.action = OpenAction::Refused;
    // The file itself, not a link's name: what the system opens is the target, so the target
    // must fit the entry too.
    const QString canonical = info.canonicalFilePath();
    const QFileInfo target(canonical);
    // Both the stored name and the resolved name must fit. A link named "a.docx" that points to
    // "a.sh" is refused, and so is a link named "a.sh" that points to "a.docx".
    const auto fits = [type](const QString& name) {
        if (type == rtfGif)
            return QFileInfo(name).suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) ==
                   0;
        if (type == rtfWord)
            return uFileFilterConstants::HasFilterExtension(uFileFilterConstants::kWordFilter,
                                                            name);
        if (type == rtfExcel)
            return uFileFilterConstants::HasFilterExtension(uFileFilterConstants::kExcelFilter,
                                                            name);
        return false;
    };
    // Any one of the three execute bits is enough to refuse the file.
    const bool executable =
        target.permissions() & (QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther);
    // isFile on the resolved path also rejects directories and other entries that are not regular
    // files.
    if (fits(decision.file) && fits(canonical) && target.isFile() && !executable) {
        decision.action = OpenAction::OpenWithSystem;
        // The resolved path is handed on, so the system opens the very file that was checked.
        decision.file = canonical;
    }
    return decision;
}

} // namespace PictureEntryRules
