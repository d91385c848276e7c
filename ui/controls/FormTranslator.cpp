// The translation of whole windows and frames: walks a widget tree and gives each named
// control its texts from the language file, by the control's kind.
#include "ui/controls/FormTranslator.h"

#include "core/language/TLanguageHandler.h"
#include "ui/services/MessageBoxService.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Only the direct child elements, in document order; a null element has no children, so it gives
// an empty list.
QList<QDomElement> ChildElements(const QDomElement& element)
{
    QList<QDomElement> elements;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        elements << child;
    return elements;
}

bool IsHidden(const QDomElement& element)
{
    // A node marked with attribute V equal to "0" hides its control; a missing (null) node never
    // does.
    return !element.isNull() && element.attribute(QStringLiteral("V")) == QLatin1String("0");
}

// A frame is translated in the section of its own class.
bool IsFrame(const QObject* object)
{
    // Walks the whole class chain, so a class derived from one whose name starts with TFrame also
    // counts as a frame.
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (QLatin1String(meta->className()).startsWith(QLatin1String("TFrame")))
            return true;
    }
    return false;
}

} // namespace

FormTranslator::FormTranslator(const TLanguageHandler& language) : mLanguage(language) {}

bool FormTranslator::TranslateForm(QWidget* form) const
{
    // Nothing is changed and false is returned when no language is active or there is no form.
    if (!mLanguage.IsActive() || !form)
        return false;
    const QString section = TLanguageHandler::ClassSection(form);
    // An empty or missing caption leaves the window title as it is, and the same holds for every
    // other text below.
    const QString caption = mLanguage.ReadValue(section, QStringLiteral("Caption"));
    if (!caption.isEmpty())
        form->setWindowTitle(caption);
    TranslateChildren(section, form);
    return true;
}

bool FormTranslator::TranslateFrame(const QString& section, QWidget* frame) const
{
    // Does not check whether a language is active; on the path from TranslateForm that check has
    // already been made.
    if (!frame)
        return false;
    TranslateChildren(section, frame);
    return true;
}

void FormTranslator::TranslateChildren(const QString& section, QObject* parent) const
{
    // Only direct children are visited here; TranslateComponent recurses into them, and a frame
    // switches to the section of its own class for everything inside it.
    for (QObject* child : parent->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            if (IsFrame(widget)) {
                TranslateFrame(TLanguageHandler::ClassSection(widget), widget);
                continue;
            }
            // Another window (a dialog parented to this one) has its own section; menus
            // and file dialogs are windows that belong to their owner.
            if (widget->isWindow() && !qobject_cast<QMenu*>(widget) &&
                !qobject_cast<QFileDialog*>(widget))
                continue;
        }
        TranslateComponent(section, child);
    }
}

bool FormTranslator::TranslateComponent(const QString& section, QObject* component) const
{
    if (!component)
        return false;
    // Only named objects read texts, but unnamed ones are still descended into, so named controls
    // inside an unnamed container are found.
    if (!component->objectName().isEmpty())
        TranslateKind(section, component);
    // Kinds whose inner objects are their own parts; everything else may hold controls.
    if (qobject_cast<QComboBox*>(component) || qobject_cast<QMenu*>(component) ||
        qobject_cast<QMenuBar*>(component) || qobject_cast<QFileDialog*>(component) ||
        qobject_cast<QToolBar*>(component))
        return true;
    // Every kind not listed above is searched for controls with the same section.
    TranslateChildren(section, component);
    return true;
}

void FormTranslator::TranslateKind(const QString& section, QObject* component) const
{
    const QString name = component->objectName();
    // Each key is the object's name plus a suffix; for example an object named Save reads
    // "Save.Caption" and "Save.Hint".
    auto text = [&](const char* suffix) {
        return mLanguage.ReadValue(section, name + QLatin1String(suffix));
    };
    auto setCaptionAndHint = [&](auto* control) {
        const QString caption = text(".Caption");
        if (!caption.isEmpty())
            control->setText(caption);
        const QString hint = text(".Hint");
        if (!hint.isEmpty())
            control->setToolTip(hint);
    };

    // A tool button is also a QAbstractButton, so it must be tested first; it is the only button
    // kind that honours the hidden mark on its node.
    if (auto* button = qobject_cast<QToolButton*>(component)) {
        const QString caption = text(".Caption");
        if (!caption.isEmpty())
            button->setText(caption);
        if (IsHidden(mLanguage.FindNode(section, name)))
            button->setVisible(false);
        const QString hint = text(".Hint");
        if (!hint.isEmpty())
            button->setToolTip(hint);
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        setCaptionAndHint(button);
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(component)) {
        setCaptionAndHint(label);
        return;
    }
    if (auto* group = qobject_cast<QGroupBox*>(component)) {
        const QString caption = text(".Caption");
        if (!caption.isEmpty())
            group->setTitle(caption);
        return;
    }
    // Each action of the bar has its own keys in the same section, named after the action; unnamed
    // actions and separators are skipped.
    if (auto* bar = qobject_cast<QToolBar*>(component)) {
        for (QAction* action : bar->actions()) {
            const QString actionName = action->objectName();
            if (actionName.isEmpty() || action->isSeparator())
                continue;
            const QString caption =
                mLanguage.ReadValue(section, actionName + QStringLiteral(".Caption"));
            if (!caption.isEmpty())
                action->setText(caption);
            if (IsHidden(mLanguage.FindNode(section, actionName)))
                action->setVisible(false);
            const QString hint = mLanguage.ReadValue(section, actionName + QStringLiteral(".Hint"));
            if (!hint.isEmpty())
                action->setToolTip(hint);
        }
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(component)) {
        const QDomElement items = mLanguage.FindNode(section, name + QStringLiteral(".Items"));
        if (items.isNull())
            return;
        const QStringList list = TLanguageHandler::ChildTexts(items);
        const int count = combo->count();
        // "first, *-*, last": only the two ends of a longer list change.
        if (list.size() == 3 && list[1] == QLatin1String("*-*")) {
            if (count > 0) {
                combo->setItemText(0, list[0]);
                combo->setItemText(count - 1, list[2]);
            }
            return;
        }
        // Otherwise texts go to items by position, up to the shorter of the two lists, so extra
        // texts or extra items are left alone.
        for (int i = 0; i < std::min<int>(count, static_cast<int>(list.size())); ++i)
            combo->setItemText(i, list[i]);
        return;
    }
    if (auto* pages = qobject_cast<QTabWidget*>(component)) {
        const QDomElement items = mLanguage.FindNode(section, name + QStringLiteral(".Items"));
        if (items.isNull())
            return;
        const QStringList list = TLanguageHandler::ChildTexts(items);
        // Tab titles are matched to pages by position, the same way as combo box items.
        for (int i = 0; i < std::min<int>(pages->count(), static_cast<int>(list.size())); ++i)
            pages->setTabText(i, list[i]);
        return;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(component)) {
        const QDomElement items = mLanguage.FindNode(section, name + QStringLiteral(".Items"));
        // The whole text is replaced by the item texts, one per line; without an Items node the
        // text stays.
        if (!items.isNull())
            memo->setPlainText(TLanguageHandler::ChildTexts(items).join(QLatin1Char('\n')));
        return;
    }
    if (auto* memo = qobject_cast<QTextEdit*>(component)) {
        const QDomElement items = mLanguage.FindNode(section, name + QStringLiteral(".Items"));
        // setPlainText drops any formatting the rich text editor held.
        if (!items.isNull())
            memo->setPlainText(TLanguageHandler::ChildTexts(items).join(QLatin1Char('\n')));
        return;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(component)) {
        const QDomElement items = mLanguage.FindNode(section, name + QStringLiteral(".Items"));
        // Top-level item i takes the Text child of node i, and its children take the texts of that
        // node's Items child; deeper levels are not translated.
        if (tree->topLevelItemCount() > 0 && !items.isNull()) {
            const QList<QDomElement> nodes = ChildElements(items);
            for (int i = 0;
                 i < std::min<int>(tree->topLevelItemCount(), static_cast<int>(nodes.size()));
                 ++i) {
                QTreeWidgetItem* top = tree->topLevelItem(i);
                const QDomElement textNode = nodes[i].firstChildElement(QStringLiteral("Text"));
                if (!textNode.isNull() && !textNode.text().isEmpty())
                    top->setText(0, textNode.text());
                const QStringList children = TLanguageHandler::ChildTexts(
                    nodes[i].firstChildElement(QStringLiteral("Items")));
                for (int j = 0;
                     j < std::min<int>(top->childCount(), static_cast<int>(children.size())); ++j)
                    top->child(j)->setText(0, children[j]);
            }
        }
        const QDomElement columns = mLanguage.FindNode(section, name + QStringLiteral(".Columns"));
        if (tree->columnCount() > 0 && !columns.isNull()) {
            const QStringList list = TLanguageHandler::ChildTexts(columns);
            QTreeWidgetItem* header = tree->headerItem();
            // Column titles go to the tree's header item, by position.
            for (int c = 0; c < std::min<int>(tree->columnCount(), static_cast<int>(list.size()));
                 ++c)
                header->setText(c, list[c]);
        }
        return;
    }
    if (auto* grid = qobject_cast<QTableWidget*>(component)) {
        // The grid's fixed header row, and the list view's columns, are the header cells.
        for (const char* key : {".Headers", ".Columns"}) {
            const QDomElement headers = mLanguage.FindNode(section, name + QLatin1String(key));
            if (grid->columnCount() == 0 || headers.isNull())
                continue;
            const QStringList list = TLanguageHandler::ChildTexts(headers);
            for (int c = 0; c < std::min<int>(grid->columnCount(), static_cast<int>(list.size()));
                 ++c) {
                QTableWidgetItem* item = grid->horizontalHeaderItem(c);
                // A column without a header item gets a new one, which the table then owns.
                if (!item) {
                    item = new QTableWidgetItem;
                    grid->setHorizontalHeaderItem(c, item);
                }
                item->setText(list[c]);
            }
        }
        return;
    }
    if (auto* menu = qobject_cast<QMenu*>(component)) {
        // Actions are matched to nodes by position, separators included, so the language file must
        // list the menu's entries in the same order.
        const QList<QAction*> actions = menu->actions();
        const QList<QDomElement> nodes =
            ChildElements(mLanguage.FindNode(section, name + QStringLiteral(".Items")));
        for (int i = 0; i < std::min<int>(actions.size(), static_cast<int>(nodes.size())); ++i)
            TranslateMenuItem(actions[i], nodes[i]);
        return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(component)) {
        const QString title = text(".Title");
        if (!title.isEmpty())
            dialog->setWindowTitle(title);
        return;
    }
    if (auto* bar = qobject_cast<QMenuBar*>(component)) {
        // A menu bar's texts sit under one fixed key path below the bar's name.
        TranslateMenuBar(
            bar, mLanguage.FindNode(section, name + QStringLiteral(".ActionBars.ActionBar.Items")));
        return;
    }
}

// Handles three levels: the bar's menus, their entries, and the entries of their submenus;
// anything deeper is not translated.
void FormTranslator::TranslateMenuBar(QMenuBar* bar, const QDomElement& items) const
{
    if (items.isNull())
        return;
    auto applyCaption = [](QAction* action, const QDomElement& element) {
        if (element.isNull())
            return;
        const QString caption = element.text();
        if (!caption.isEmpty())
            action->setText(caption);
        if (IsHidden(element))
            action->setVisible(false);
    };
    const QList<QAction*> tops = bar->actions();
    const QList<QDomElement> topNodes = ChildElements(items);
    for (int i = 0; i < std::min<int>(tops.size(), static_cast<int>(topNodes.size())); ++i) {
        QAction* top = tops[i];
        applyCaption(top, topNodes[i].firstChildElement(QStringLiteral("Caption")));
        // A top entry without a menu has only its caption.
        if (!top->menu())
            continue;
        const QList<QAction*> seconds = top->menu()->actions();
        const QList<QDomElement> secondNodes =
            ChildElements(topNodes[i].firstChildElement(QStringLiteral("Items")));
        for (int j = 0; j < std::min<int>(seconds.size(), static_cast<int>(secondNodes.size()));
             ++j) {
            QAction* second = seconds[j];
            const QDomElement node = secondNodes[j];
            // A plain entry's node holds its caption as text; an entry with a submenu holds it in
            // a Caption child, next to an Items child.
            if (!second->menu()) {
                applyCaption(second, node);
                continue;
            }
            applyCaption(second, node.firstChildElement(QStringLiteral("Caption")));
            const QList<QAction*> thirds = second->menu()->actions();
            const QList<QDomElement> thirdNodes =
                ChildElements(node.firstChildElement(QStringLiteral("Items")));
            for (int k = 0; k < std::min<int>(thirds.size(), static_cast<int>(thirdNodes.size()));
                 ++k)
                applyCaption(thirds[k], thirdNodes[k]);
        }
    }
}

void FormTranslator::TranslateMenuItem(QAction* item, const QDomElement& node) const
{
    if (!item || node.isNull())
        return;
    // A node with more than one child holds a Caption child next to its sub-items; otherwise the
    // node's own text is the caption.
    if (node.childNodes().size() > 1) {
        const QDomElement caption = node.firstChildElement(QStringLiteral("Caption"));
        if (!caption.isNull() && !caption.text().isEmpty())
            item->setText(caption.text());
    } else if (!node.text().isEmpty()) {
        item->setText(node.text());
    }
    QMenu* sub = item->menu();
    const QDomElement items = node.firstChildElement(QStringLiteral("Items"));
    // Only an item that has both a submenu and an Items node goes one level deeper, recursively,
    // matching by position again.
    if (!sub || items.isNull())
        return;
    const QList<QAction*> actions = sub->actions();
    const QList<QDomElement> nodes = ChildElements(items);
    for (int j = 0; j < std::min<int>(actions.size(), static_cast<int>(nodes.size())); ++j)
        TranslateMenuItem(actions[j], nodes[j]);
}

void ShowLanguageFileWarnings()
{
    TLanguageHandler::SetWarningReporter(
        [](QObject* owner, const QString& text, const QString& caption) {
            // A warning whose owner is not a widget is shown without a parent window.
            ShowWarning(qobject_cast<QWidget*>(owner), text, caption);
        });
}
