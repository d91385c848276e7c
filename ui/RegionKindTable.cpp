// The program's region kinds, one row each, and their registration in the model, the card data
// and the window.
#include "ui/RegionKindTable.h"

#include "content/cardfiles/ACFBinaryFile.h"
#include "content/matrices/ClockBinaryMatrixInfo.h"
#include "content/matrices/DialBinaryMatrixInfo.h"
#include "content/matrices/HyperTextMatrixInfo.h"
#include "content/matrices/TempretureBinaryMatrixInfo.h"
#include "content/matrices/TimingBinaryMatrixInfo.h"
#include "model/regions/TClockRegionInfo.h"
#include "model/regions/TFlashTextRegionInfo.h"
#include "model/regions/TPictureRegionInfo.h"
#include "model/regions/TTempretureRegionInfo.h"
#include "model/regions/TTextRegionInfo.h"
#include "model/regions/TTimingRegionInfo.h"
#include "model/regions/TWatchRegionInfo.h"
#include "ui/frames/TFrameOptionClock.h"
#include "ui/frames/TFrameOptionFlashText.h"
#include "ui/frames/TFrameOptionPicture.h"
#include "ui/frames/TFrameOptionTempreture.h"
#include "ui/frames/TFrameOptionText.h"
#include "ui/frames/TFrameOptionTiming.h"
#include "ui/frames/TFrameOptionWatch.h"
#include "ui/mainwindow/TSendActions.h"

namespace RegionKindTable {

// Builds the table on the first call as a function-local static and returns that same list on
// every later call. Each row joins a type code and its add command to three parts. Model gives the
// name key and a default with %d, the factory, the per-card maximum and an optional enable test.
// Content gives the matrix kind and the functions that make the result and the card file. Window
// gives the tree image, colour, pictogram, Insert command, tool button and option frame.
const QList<TRegionKindRow>& Rows()
{
    using namespace RegionContentKinds;
    using namespace RegionKindsUi;
    using RegionKinds::Make;
    using Card = TCardModelInfo;
    using Kind = Pictograms::Kind;
    using C = TRegionKindUi::Continuous;
    // The Insert menu lists the kinds' commands in the order of their ids, the tool bar their
    // buttons likewise; the temperature command stays out of sight, with no button.
    static const QList<TRegionKindRow> rows = {
        {.TypeCode = rtText,
         .NamedCommand = TCommandId::ActionAddText,
         .Model = {.NameKey = "Messages.RegionNameText",
                   .NameDefault = u"字幕%d",
                   .Create = &Make<TTextRegionInfo>,
                   .MaxOfType = &Card::MaxText,
                   .Enabled = &Card::TextEnabled},
         .Content = {.Matrix = mtText,
                     .MakeResult = &ResultOf<TTextRegionInfo>,
                     .MakeContentFile = &FileOf<TeleTextACFBinaryFile, HyperTextMatrixInfo>},
         .Window = {.TreeImage = 4,
                    .Color = QColor(30, 120, 150),
                    .Pictogram = Kind::Text,
                    .InsertCommand = {.Name = "ActionAddText",
                                      .Caption = u"字幕",
                                      .Shortcut = "Ctrl+2",
                                      .SeparatorBefore = true},
                    .ToolButton = {.Name = "btnAddText", .Caption = u"字幕"},
                    .FrameName = "frmOptionText",
                    .MakeFrame = &NewFrame<TFrameOptionText>,
                    .ShowRegion = &ShowIn<TFrameOptionText, TTextRegionInfo>,
                    .SetColors = &ColorsOf<TFrameOptionText, true>,
                    .DisplayGroup = true,
                    .ContinuousCheck = C::Left,
                    .HasContent = &TSendActions::TextRegionHasContent}},
        {.TypeCode = rtPicture,
         .NamedCommand = TCommandId::ActionAddPicture,
         .Model = {.NameKey = "Messages.RegionNamePicture",
                   .NameDefault = u"图文%d",
                   .Create = &Make<TPictureRegionInfo>,
                   .MaxOfType = &Card::MaxPicture,
                   .Enabled = &Card::PictureEnabled},
         .Content = {.Matrix = mtTeleText,
                     .MakeResult = &ResultOf<TPictureRegionInfo>,
                     .MakeContentFile = &FileOf<TeleTextACFBinaryFile, HyperTextMatrixInfo>},
         .Window = {.TreeImage = 3,
                    .Color = QColor(170, 90, 30),
                    .Pictogram = Kind::Picture,
                    .InsertCommand = {.Name = "ActionAddPicture",
                                      .Caption = u"图文",
                                      .Shortcut = "Ctrl+3"},
                    .ToolButton = {.Name = "btnAddPicture", .Caption = u"图文"},
                    .FrameName = "frmOptionPicture",
                    .MakeFrame = &NewFrame<TFrameOptionPicture>,
                    .ShowRegion = &ShowIn<TFrameOptionPicture, TPictureRegionInfo>,
                    .SetColors = &ColorsOf<TFrameOptionPicture, false>,
                    .DisplayGroup = true,
                    .ContinuousCheck = C::Top,
                    .HasContent = &TSendActions::PictureRegionHasContent}},
        {.TypeCode = rtClock,
         .NamedCommand = TCommandId::ActionAddClock,
         .Model = {.NameKey = "Messages.RegionNameClock",
                   .NameDefault = u"时钟%d",
                   .Create = &Make<TClockRegionInfo>,
                   .MaxOfType = &Card::MaxClock,
                   .Enabled = &Card::ClockEnabled},
         .Content = {.Matrix = mtClock,
                     .MakeResult = &ResultOf<TClockRegionInfo>,
                     .MakeContentFile = &FileOf<ClockACFBinaryFile, ClockBinaryMatrixInfo>},
         .Window = {.TreeImage = 6,
                    .Color = QColor(150, 110, 20),
                    .Pictogram = Kind::Clock,
                    .InsertCommand = {.Name = "ActionAddClock",
                                      .Caption = u"时钟",
                                      .Shortcut = "Ctrl+5"},
                    .ToolButton = {.Name = "btnAddClock", .Caption = u"时钟"},
                    .FrameName = "frmOptionClock",
                    .MakeFrame = &NewFrame<TFrameOptionClock>,
                    .ShowRegion = &ShowIn<TFrameOptionClock, TClockRegionInfo>,
                    .SetColors = &ColorsOf<TFrameOptionClock, true>}},
        {.TypeCode = rtWatch,
         .NamedCommand = TCommandId::ActionAddWatch,
         .Model = {.NameKey = "Messages.RegionNameWatch",
                   .NameDefault = u"表盘%d",
                   .Create = &Make<TWatchRegionInfo>,
                   .MaxOfType = &Card::MaxWatch,
                   .Enabled = &Card::WatchEnabled},
         .Content = {.Matrix = mtDial,
                     .MakeResult = &ResultOf<TWatchRegionInfo>,
                     .MakeContentFile = &FileOf<DialACFBinaryFile, DialBinaryMatrixInfo>},
         .Window = {.TreeImage = 7,
                    .Color = QColor(90, 60, 160),
                    .Pictogram = Kind::Watch,
                    .InsertCommand = {.Name = "ActionAddWatch",
                                      .Caption = u"表盘",
                                      .Shortcut = "Ctrl+6"},
                    .ToolButton = {.Name = "btnAddWatch", .Caption = u"表盘"},
                    .FrameName = "frmOptionWatch",
                    .MakeFrame = &NewFrame<TFrameOptionWatch>,
                    .ShowRegion = &ShowIn<TFrameOptionWatch, TWatchRegionInfo>,
                    .SetColors = &ColorsOf<TFrameOptionWatch, true>}},
        {.TypeCode = rtFlashText,
         .NamedCommand = TCommandId::ActionAddFlashText,
         .Model = {.NameKey = "Messages.RegionNameFlashText",
                   .NameDefault = u"炫动字%d",
                   .Create = &Make<TFlashTextRegionInfo>,
                   .MaxOfType = &Card::MaxFlashText,
                   .Enabled = &Card::FlashTextEnabled},
         .Content = {.Matrix = mtDynamicText,
                     .MakeResult = &FlashTextResult,
                     .MakeContentFile = &FlashTextFile},
         .Window = {.TreeImage = 5,
                    .Color = QColor(150, 40, 140),
                    .Pictogram = Kind::FlashText,
                    .InsertCommand = {.Name = "ActionAddFlashText",
                                      .Caption = u"炫动字",
                                      .Shortcut = "Ctrl+4"},
                    .ToolButton = {.Name = "btnAddFlashText", .Caption = u"炫动字"},
                    .ToolSeparatorBefore = true,
                    .FrameName = "frmOptionFlashText",
                    .MakeFrame = &NewFrame<TFrameOptionFlashText>,
                    .ShowRegion = &ShowIn<TFrameOptionFlashText, TFlashTextRegionInfo>,
                    .SetColors = &ColorsOf<TFrameOptionFlashText, true>,
                    .DisplayGroup = true,
                    .StyleList = true}},
        {.TypeCode = rtTiming,
         .NamedCommand = TCommandId::ActionAddTiming,
         .Model = {.NameKey = "Messages.RegionNameTiming",
                   .NameDefault = u"计时%d",
                   .Create = &Make<TTimingRegionInfo>,
                   .MaxOfType = &Card::MaxTiming},
         .Content = {.Matrix = mtTiming,
                     .MakeResult = &ResultOf<TTimingRegionInfo>,
                     .MakeContentFile = &FileOf<TimingACFBinaryFile, TimingBinaryMatrixInfo>},
         .Window = {.TreeImage = 8,
                    .Color = QColor(160, 50, 50),
                    .Pictogram = Kind::Timer,
                    .InsertCommand = {.Name = "ActionAddTiming",
                                      .Caption = u"计时",
                                      .Shortcut = "Ctrl+7"},
                    .ToolButton = {.Name = "btnAddTiming", .Caption = u"计时"},
                    .FrameName = "frmOptionTiming",
                    .MakeFrame = &NewFrame<TFrameOptionTiming>,
                    .ShowRegion = &ShowIn<TFrameOptionTiming, TTimingRegionInfo>,
                    .SetColors = &ColorsOf<TFrameOptionTiming, true>}},
        {.TypeCode = rtTempreture,
         .NamedCommand = TCommandId::ActionAddTempreture,
         .Model = {.NameKey = "Messages.RegionNameTempreture",
                   .NameDefault = u"温度%d",
                   .Create = &Make<TTempretureRegionInfo>,
                   .MaxOfType = &Card::MaxTempreture},
         .Content = {.Matrix = mtTempreture,
                     .MakeResult = &ResultOf<TTempretureRegionInfo>,
                     .MakeContentFile =
                         &FileOf<TempretureACFBinaryFile, TempretureBinaryMatrixInfo>},
         .Window = {.TreeImage = 9,
                    .Color = QColor(200, 90, 20),
                    .Pictogram = Kind::Temperature,
                    .InsertCommand = {.Name = "ActionAddTempreture",
                                      .Caption = u"温度",
                                      .Shortcut = "Ctrl+8",
                                      .Hidden = true},
                    .FrameName = "frmOptionTempreture",
                    .MakeFrame = &NewFrame<TFrameOptionTempreture>,
                    .ShowRegion = &ShowIn<TFrameOptionTempreture, TTempretureRegionInfo>,
                    .SetColors = &ColorsOf<TFrameOptionTempreture, true>}},
    };
    // No part in the rows sets its own TypeCode; Register fills it in from the row. Timing and
    // temperature have no Enabled test, and temperature has no ToolButton. Only flash text sets
    // StyleList and ToolSeparatorBefore and uses its own result and file functions instead of
    // ResultOf and FileOf. Only text and picture set ContinuousCheck and HasContent. Text and
    // picture both build TeleTextACFBinaryFile with HyperTextMatrixInfo, though their matrices
    // differ. Shortcuts run Ctrl+2 to Ctrl+8 but not in row order: flash text, the fifth row,
    // takes Ctrl+4.
    return rows;
}

// Copies each part of the row, stamps the row's type code into the copy, and registers model,
// content and window in that order. Only the window part also receives NamedCommand. The row
// itself is left unchanged.
void Register(const TRegionKindRow& row)
{
    TRegionKind model = row.Model;
    model.TypeCode = row.TypeCode;
    RegionKinds::Register(model);
    TRegionContentKind content = row.Content;
    content.TypeCode = row.TypeCode;
    RegionContentKinds::Register(content);
    TRegionKindUi window = row.Window;
    window.TypeCode = row.TypeCode;
    RegionKindsUi::Register(window, row.NamedCommand);
}

// Removes a type code in the reverse of Register's order: window first, then content, then model.
void Unregister(int typeCode)
{
    RegionKindsUi::Unregister(typeCode);
    RegionContentKinds::Unregister(typeCode);
    RegionKinds::Unregister(typeCode);
}

} // namespace RegionKindTable

// Registers every row of Rows() in table order: text, picture, clock, watch, flash text, timing,
// then temperature.
void RegisterRegionKinds()
{
    for (const TRegionKindRow& row : RegionKindTable::Rows())
        RegionKindTable::Register(row);
}
