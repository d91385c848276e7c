// The card rows of the colony dialogs.
#include "ui/dialogs/colony/TColonyManager.h"

#include "core/colony/TColonyCardInfo.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/language/SafeFormat.h"
#include "core/language/TLanguageHandler.h"

#include <QStandardItemModel>

namespace {

// The brightness and timer texts are read from this section, except the update variant of the
// brightness text, which reads the Messages section.
const QString kSection = QStringLiteral("TDlgUsbForm");

// A language text, the default when the file has none (or an empty one).
QString Text(const QString& section, const QString& key, const QString& defaultValue)
{
    const QString text = TLanguageHandler::Current().GetText(section, key, defaultValue);
    return text.isEmpty() ? defaultValue : text;
}

// Creates a read-only item the first time a cell is written and reuses it after that. Rewriting a
// row therefore keeps the item, including the check state on the row-number cell.
void SetText(QStandardItemModel& view, int row, int column, const QString& text)
{
    QStandardItem* item = view.item(row, column);
    if (!item) {
        item = new QStandardItem;
        item->setEditable(false);
        view.setItem(row, column, item);
    }
    item->setText(text);
}

// Shared by AddCardRow (forUpdate false) and UpdateCardRow (forUpdate true). The flag only changes
// where the brightness text is looked up, and the operation cell is emptied in both cases.
void WriteCardColumns(QStandardItemModel& view, int row, const TColonyCardInfo& card,
                      bool forUpdate)
{
    SetText(view, row, TColonyManager::kModel, card.Model);
    SetText(view, row, TColonyManager::kWidth, QString::number(card.Width));
    SetText(view, row, TColonyManager::kHeight, QString::number(card.Height));
    SetText(view, row, TColonyManager::kBoardType,
            TColonyManager::BoardTypeText(card.ScanSetIndex));
    SetText(view, row, TColonyManager::kBrightness,
            TColonyManager::BrightnessText(card.BrightValue, forUpdate));
    SetText(view, row, TColonyManager::kTimer,
            TColonyManager::TimerText(card.IsTimingSwitchScreen));
    SetText(view, row, TColonyManager::kOperation, QString());
}

} // namespace

QStringList TColonyManager::ColumnTitles()
{
    // These captions are fixed and not translated; TDlgColonySend replaces them with its own
    // translated headings.
    return {QStringLiteral("序号"),     QStringLiteral("在线状态"),   QStringLiteral("屏幕名称"),
            QStringLiteral("设备ID"),   QStringLiteral("卡型号"),     QStringLiteral("屏宽"),
            QStringLiteral("屏高"),     QStringLiteral("单元板类型"), QStringLiteral("亮度"),
            QStringLiteral("定时开关"), QStringLiteral("操作")};
}

void TColonyManager::SetupColumns(QStandardItemModel& view)
{
    view.setColumnCount(kColumnCount);
    view.setHorizontalHeaderLabels(ColumnTitles());
}

QString TColonyManager::BoardTypeText(int scanSetIndex)
{
    const TSystemConfigHandler* config = TSystemConfigHandler::Instance();
    // A missing config or an index outside the list, negative or too large, gives an empty cell.
    // For example, index 3 with three scan sets is empty.
    if (!config || scanSetIndex < 0 || scanSetIndex >= config->ScanSets().size())
        return QString();
    return config->GetScanSetDisplayName(config->ScanSets().at(scanSetIndex));
}

QString TColonyManager::BrightnessText(int brightValue, bool forUpdate)
{
    // Any negative value means automatic brightness. Zero and above are passed as the single
    // argument of the manual text, with the built-in text as the fallback format.
    if (brightValue < 0)
        return Text(kSection, QStringLiteral("Messages.AutoAlertLight"),
                    QStringLiteral("自动调节亮度"));
    const QString fallback = QStringLiteral("手动调节亮度：%d级");
    // An updated row reads the key under a TDlgUsbForm prefix in the Messages section, and a new
    // row reads it from this file's section. Both use the same fallback.
    const QString text =
        forUpdate ? Text(QStringLiteral("Messages"), QStringLiteral("TDlgUsbForm.ManualAlertLight"),
                         fallback)
                  : Text(kSection, QStringLiteral("Messages.ManualAlertLight"), fallback);
    return SafeFormat::Format(text, fallback, {brightValue});
}

QString TColonyManager::TimerText(int isTimingSwitchScreen)
{
    // Zero or any positive value shows the timer as not enabled; only a negative value counts as
    // enabled.
    if (isTimingSwitchScreen >= 0)
        return Text(kSection, QStringLiteral("Messages.MonitorTimeOnOffDisabled"),
                    QStringLiteral("未启用。"));
    // The card reports no times: both places show "--". The language text is only filled,
    // never trusted as a format with missing arguments.
    const QString fallback = QStringLiteral("已启用，%s-%s");
    const QString text =
        Text(kSection, QStringLiteral("Messages.MonitorTimeOnOffEnabled"), fallback);
    const QString missing = QStringLiteral("--");
    return SafeFormat::Format(text, fallback, {missing, missing});
}

// The card is taken by non-const reference because its address is stored in `cards`. The caller
// must keep the card alive for as long as that map is used.
int TColonyManager::AddCardRow(QStandardItemModel& view, TColonyCardInfo& card, bool checked,
                               QStringList* ids, QHash<QString, int>* rows,
                               QHash<QString, TColonyCardInfo*>* cards)
{
    // If the model was set up elsewhere with fewer columns, it gets the full set first, so every
    // column index written below exists.
    if (view.columnCount() < kColumnCount)
        SetupColumns(view);
    const int row = view.rowCount();
    // Rows are appended at the end, so the shown number is row + 1: the third row (index 2) shows
    // 3.
    view.insertRow(row);
    SetText(view, row, kRowNumber, QString::number(row + 1));
    // SetText has just created or filled this cell, so the item is not null here.
    QStandardItem* numberItem = view.item(row, kRowNumber);
    numberItem->setCheckable(true);
    numberItem->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    SetText(view, row, kOnlineState, QString());
    SetText(view, row, kName, card.Name);
    SetText(view, row, kId, card.Id);
    WriteCardColumns(view, row, card, false);

    // `ids` gets every Id appended, duplicates included.
    if (ids)
        ids->append(card.Id);
    // For a duplicate Id, the first row and the first card stay in `rows` and `cards`.
    if (rows && !rows->contains(card.Id))
        rows->insert(card.Id, row);
    if (cards && !cards->contains(card.Id))
        cards->insert(card.Id, &card);
    return row;
}

void TColonyManager::UpdateCardRow(QStandardItemModel& view, int row, const TColonyCardInfo& card)
{
    // A negative or too-large row is ignored, so a stale row number never writes outside the
    // model.
    if (row < 0 || row >= view.rowCount())
        return;
    WriteCardColumns(view, row, card, true);
}
