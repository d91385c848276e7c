// The rules of the picture region's frame: entry captions, the entry kind of an added picture,
// moving entries, and what opening an entry does — which editor, or the system's program for a
// document, and only for a file that is what its entry says it is.
#pragma once

#include <QString>
#include <QStringList>

class TRtfRegion;

namespace PictureEntryRules {

// The type labels by entry type code (0 .. 10), from "Comm.RegionFileTypeList".
QStringList TypeLabels();
// The label of the entry's type (its low seven bits) followed by the file's full name or its
// name alone.
QString Caption(const TRtfRegion& entry, bool showPath, const QStringList& labels);

// The name a library-picture entry stores for picture `index` (0-based) of a category:
// "<label>_<category>_<index>", the label naming the category (no underscore in it).
QString StockPictureName(int category, int index);

// A GIF animation for the extension ".gif" in any letter case, else a still picture.
int PictureEntryType(const QString& fileName);

// The open dialogs' filters (Qt form): the translated description with its patterns, every
// pattern in both letter cases.
QString RtfFilter();
QString PictureFilter();
QString WordFilter();
QString ExcelFilter();

// The index an entry moves to, or -1 when it cannot move (at the end, or no selection).
int MoveTarget(int count, int index, bool up);

enum class OpenAction
{
    EditRtf,        // the rich-text editor
    EditPicture,    // the picture editor
    EditGrid,       // the grid editor
    OpenWithSystem, // a GIF, Word or Excel file, opened by the system's program for it
    Missing,        // the file does not exist: warn
    Refused,        // not a file the program may hand to the system: say so
    Nothing,        // a stock-library picture: nothing to open
};

struct OpenDecision
{
    OpenAction action = OpenAction::Nothing;
    QString file; // the entry's full file name (canonical for OpenWithSystem)
};

// A name from a project file can point anywhere, so the system opens only an existing regular
// file, not executable, whose extension fits the entry's type (GIF, Word, Excel).
OpenDecision DecideOpen(const TRtfRegion& entry);

} // namespace PictureEntryRules
