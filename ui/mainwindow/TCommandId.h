// A command's typed id and the plain rows that describe it (text key, built-in text, shortcut,
// menu; its tool button). The region kinds bring rows of their own insert commands, so they read this header
// alone, not the table that makes the actions.
#pragma once

// One id per row of the command table, in the table's order; the enumerator is the row's name.
// The region kinds' insert commands are rows their kinds bring (RegionKindsUi): the kinds named
// here keep their ids, any other kind's command is given one from FirstGivenId on.
enum class TCommandId
{
    ActionNewProject,
    ActionOpenProject,
    ActionSaveProject,
    ActionSaveAsProject,
    ActionExit,

    ActionAddMonitor,
    ActionAddProgram,
    ActionAddAmimateBackground,
    ActionAddText,
    ActionAddPicture,
    ActionAddFlashText,
    ActionAddClock,
    ActionAddWatch,
    ActionAddTiming,
    ActionAddTempreture,

    ActionModifyMonitorParams,
    ActionNetworkSetting,
    mnuModifyCardIp,
    ActionConfigPelvarSet,

    ActionProtocolSetDateTime,
    ActionProtocolSetLight,
    ActionProtocolQueryModel,
    ActionProtocolOnOff,
    ActionPreview,
    ActionSend,
    ActionExportToUsb,
    mnuViewLog,
    ActionBatchSend,

    ActionGprsColonySetting,
    ActionGprsColonySend,

    ActionSelectLanguage,

    ActionShowDialogAbout,

    ActionDeleteNode,
    ActionSearchCard,
    ActionColonySend,

    // No command: the first of the ids given to region kinds' insert commands.
    FirstGivenId,
};

struct TCommandInfo
{
    TCommandId Id{};
    // The action's object name, the key of its text ("<Name>.Caption", section "TMainForm").
    const char* Name = nullptr;
    // The menu it stands in (an index into TMainCommandTable::Menus()), -1 for none.
    int Menu = -1;
    const char16_t* Caption = nullptr;
    // "Ctrl+0", "F3" ... or null.
    const char* Shortcut = nullptr;
    // A separator stands before the entry in its menu.
    bool SeparatorBefore = false;
    // The entry exists but is not shown in the menu.
    bool Hidden = false;
    // The entry does nothing when chosen: it has no handler by design.
    bool Inert = false;
};

struct TToolButtonInfo
{
    // The tool action's object name ("btn..."), the key of its caption; null for a separator.
    const char* Name = nullptr;
    // The command it runs (unused for a separator).
    TCommandId Command{};
    const char16_t* Caption = nullptr;
};
