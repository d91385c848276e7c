// Translates whole windows and frames by the object names of their children, with the texts
// of a language handler.
#pragma once

#include "core/language/TLanguageHandler.h"

#include <QDomElement>
#include <QString>

class QAction;
class QMenuBar;
class QObject;
class QWidget;

class FormTranslator
{
public:
    // Translates with the handler's texts (the program's handler unless another is given).
    explicit FormTranslator(const TLanguageHandler& language = TLanguageHandler::Current());

    // A window's section is its class name and a frame's (a class whose name, or whose base
    // class's name, starts with "TFrame") its own, so both declare Q_OBJECT. By kind:
    // QLabel and buttons: ".Caption" text, ".Hint" tool tip; QGroupBox: ".Caption" title;
    // QToolButton: also hidden by V="0"; QToolBar: each named action the same way;
    // QComboBox, QTabWidget, QPlainTextEdit/QTextEdit: ".Items"; QTreeWidget: ".Items"
    // nodes and ".Columns" header; QTableWidget: ".Headers" (or ".Columns") header;
    // QMenu: ".Items" by TranslateMenuItem; QFileDialog: ".Title"; QMenuBar:
    // ".ActionBars.ActionBar.Items". Containers are walked in the same section; child
    // windows other than menus and file dialogs are left to their own translation.

    // Caption from "Caption" of the window's class section, then every child. False when no
    // language file is loaded.
    bool TranslateForm(QWidget* form) const;
    // Every child of the frame in the given section.
    bool TranslateFrame(const QString& section, QWidget* frame) const;
    // The one object by its kind, then (for containers) its children.
    bool TranslateComponent(const QString& section, QObject* component) const;
    void TranslateMenuItem(QAction* item, const QDomElement& node) const;

private:
    void TranslateChildren(const QString& section, QObject* parent) const;
    void TranslateKind(const QString& section, QObject* component) const;
    void TranslateMenuBar(QMenuBar* bar, const QDomElement& items) const;

    const TLanguageHandler& mLanguage;
};

// Makes the language handler show its warnings about unreadable language files as warning
// boxes (MessageBoxService); the program and the test programs call it once at their start.
void ShowLanguageFileWarnings();
