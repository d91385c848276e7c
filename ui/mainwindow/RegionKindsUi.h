// The region kinds as the window knows them: one row per type code with the kind's picture
// (its tree image and tool button), its insert command, its option frame and how the region
// panel shows it. The type codes are those of the model's kinds (RegionKinds).
#pragma once

#include "ui/mainwindow/Pictograms.h"
#include "ui/mainwindow/TMainCommandTable.h"

#include <QColor>
#include <QList>

class QWidget;
class TRegionInfo;

struct TRegionKindUi
{
    // Which of the panel's continuous check boxes the kind shows in the moving display modes.
    enum class Continuous
    {
        None,
        Left, // the text region's run to the left
        Top,  // a picture region's rich-text entry's run upwards
    };

    int TypeCode;
    // The image of the kind's nodes in the project tree (TProjectTree's image numbers).
    int TreeImage;
    // The colour and pictogram of the kind's tree image and tool button.
    QColor Color;
    Pictograms::Kind Pictogram;
    // The command that inserts a region of the kind, and its tool button (null for none).
    TCommandId InsertCommand;
    const char* ToolButton;
    // The option frame: its object name, a new one, the region it shows (null: it lets go of
    // the one it shows), and the screen's colour mode and grey setting.
    const char* FrameName;
    QWidget* (*MakeFrame)();
    void (*ShowRegion)(QWidget* frame, TRegionInfo* region);
    void (*SetColors)(QWidget* frame, quint8 colorMode, quint8 colorGrayed);
    // The panel's display group: shown at all, and with the style list in place of the mode
    // list.
    bool DisplayGroup;
    bool StyleList;
    Continuous ContinuousCheck;
};

namespace RegionKindsUi {

// Every kind, in type-code order.
const QList<TRegionKindUi>& All();
// The kind of a type code; null for a code this program does not know.
const TRegionKindUi* Find(int typeCode);

} // namespace RegionKindsUi
