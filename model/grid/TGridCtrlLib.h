// The grid library: the grid editor of our own (platform/gridctrl) behind the calls the
// program makes: edit or redraw a ".cgr" grid file, optionally filled from a TAB-separated
// text file, with the drawn grid handed to the registered callback; and the text splitter.
#pragma once

#include "platform/gridctrl/GridEditorDialog.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TGridCtrlLib
{
public:
    // The drawn grid and the left and top pixel where its content begins.
    using Callback = std::function<void(const QImage& bitmap, int left, int top)>;

    struct Part
    {
        QString text;
        int position = 0; // 1-based start in the split text
        bool operator==(const Part&) const = default;
    };

    TGridCtrlLib() = delete;

    // The editor is part of the program: always there.
    static bool IsLoaded() { return true; }
    // The target of the next callbacks (replaces the one before).
    static void SetCallback(Callback callback);
    // Opens the editor on the grid file (`showEditor`) or only redraws the stored grid; a
    // `sourceTextFile` that exists fills the table. On acceptance the grid is saved (editor)
    // and drawn to the callback; true then. False when the user cancels, or when a grid file
    // to redraw cannot be read. The editor shows `texts`, which its opener takes from the
    // language file.
    static bool ShowGridDialog(const QString& gridFile, const QString& languageFile,
                               const QString& sourceTextFile, bool showEditor, int colorMode,
                               const GridEditorTexts& texts = {});

    // The table of a TAB-separated text file: the first line fixes the column count, longer
    // lines are cut, shorter ones filled with empty texts; empty when the file is missing or
    // has no line.
    static QList<QStringList> ReadTable(const QString& fileName);
    // The parts between the separators with their 1-based start; the rest after the last
    // separator only when not empty. `list` must be given.
    static void SplitText(const QString& text, QList<Part>* list, const QString& separator,
                          bool trim);
};
