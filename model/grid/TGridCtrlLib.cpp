// The grid library over our grid editor.
#include "model/grid/TGridCtrlLib.h"

#include "core/log/TLogHandler.h"
#include "model/regions/TRtfRegion.h"
#include "platform/gridctrl/GridDocument.h"
#include "platform/text/TextDecoder.h"

#include <QFile>

#include <algorithm>
#include <cassert>

namespace {

TGridCtrlLib::Callback& Target()
{
    // The one callback shared by every call: SetCallback replaces it and Forward reads it.
    static TGridCtrlLib::Callback target;
    return target;
}

void Forward(const QImage& bitmap, int left, int top)
{
    // With no callback set, the rendered image is dropped.
    if (Target())
        Target()(bitmap, left, top);
}

} // namespace

void TGridCtrlLib::SetCallback(Callback callback)
{
    Target() = std::move(callback);
}

// The stored grid is loaded, its texts are replaced from the source file, it is optionally edited
// and saved, and the result is rendered and forwarded at (0, 0); true only when an image reached
// Forward's call.
bool TGridCtrlLib::ShowGridDialog(const QString& gridFile, const QString&,
                                  const QString& sourceTextFile, bool showEditor, int colorMode,
                                  const GridEditorTexts& texts)
{
    GridDocument document;
    QString error;
    // Load runs only when the file exists, so a missing file leaves error empty and is not logged.
    const bool stored = QFile::exists(gridFile) && document.Load(gridFile, &error);
    if (!stored && !error.isEmpty())
        TLogHandler::Log(QStringLiteral("Grid \"%1\": %2").arg(gridFile, error));
    const QList<QStringList> table = ReadTable(sourceTextFile);
    // The file's rows replace the document's texts only when at least one line was read.
    if (!table.isEmpty())
        document.SetTexts(table);
    if (showEditor) {
        // The edited grid is written back where it came from, and a project writes only
        // inside its own folder, like the pictures it makes.
        if (!ProjectPaths::IsInsideProject(gridFile)) {
            TLogHandler::Log(
                QStringLiteral("Grid \"%1\" is outside the project folder: not edited").arg(gridFile));
            return false;
        }
        GridEditorDialog dialog(document, colorMode, nullptr, texts);
        // A cancelled dialog returns false without saving or rendering.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The edited document replaces the loaded one, so both the save and the render use the
        // edits.
        document = dialog.Document();
        if (!document.Save(gridFile, &error)) {
            TLogHandler::Log(QStringLiteral("Grid \"%1\" not saved: %2").arg(gridFile, error));
            return false;
        }
    } else if (!stored && table.isEmpty()) {
        // Without the editor, no stored grid and no texts means nothing to render: false, and the
        // callback is not called.
        return false;
    }
    const QImage image = document.Render();
    // Render gives a null image when the grid is too large; the pixel count is logged.
    if (image.isNull()) {
        TLogHandler::Log(QStringLiteral("Grid \"%1\": its image of %2 pixels is too large")
                             .arg(gridFile)
                             .arg(document.ImagePixels()));
        return false;
    }
    Forward(image, 0, 0);
    return true;
}

QList<QStringList> TGridCtrlLib::ReadTable(const QString& fileName)
{
    QList<QStringList> table;
    // An empty name, a missing file or one that cannot be opened gives an empty table.
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return table;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QString text = TextDecoder::DecodeAuto(file.readAll());
    // Windows line endings become plain ones; a lone carriage return stays inside its cell.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Example: "a\tb\nc\n" splits into "a\tb", "c" and a final empty string, which is removed
    // here.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the ending of the last line
    if (lines.isEmpty())
        return table;
    // The grid keeps at most kMaxRows x kMaxColumns cells: the rest of the file is not kept.
    if (lines.size() > GridDocument::kMaxRows)
        lines.resize(GridDocument::kMaxRows);
    QList<Part> parts;
    // No trimming, so spaces inside cells are kept.
    SplitText(lines.first(), &parts, QStringLiteral("\t"), false);
    // The first line fixes the column count, capped at kMaxColumns. Example: first line "a\tb" and
    // second line "c" give the rows ["a","b"] and ["c",""]; longer lines lose their extra cells.
    const int columns = std::min(int(parts.size()), GridDocument::kMaxColumns);
    for (const QString& line : lines) {
        SplitText(line, &parts, QStringLiteral("\t"), false);
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row.append(i < parts.size() ? parts.at(i).text : QString());
        table.append(row);
    }
    return table;
}

void TGridCtrlLib::SplitText(const QString& text, QList<Part>* list, const QString& separator,
                             bool trim)
{
    // Debug builds stop on a null list; release builds return with nothing appended.
    assert(list && "TGridCtrlLib::SplitText needs a list");
    if (!list)
        return;
    list->clear();
    // With no separator, the whole text is one part at position 1, and empty text gives no parts.
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            list->append({trim ? text.trimmed() : text, 1});
        return;
    }
    qsizetype start = 0;
    // Each part records its 1-based start. Example: "a\tbc\t" gives ("a",1) and ("bc",3); a
    // trailing separator adds no empty last part, because start then equals the text size.
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, start)) {
        const QString part = text.mid(start, at - start);
        list->append({trim ? part.trimmed() : part, int(start) + 1});
        start = at + separator.size();
    }
    if (start < text.size()) {
        const QString rest = text.mid(start);
        list->append({trim ? rest.trimmed() : rest, int(start) + 1});
    }
}
