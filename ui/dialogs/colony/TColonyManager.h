// The card rows of both colony dialogs, kept in a Qt item model that the dialogs' views show:
// row number, online state, screen name, terminal id, model, width, height, board type,
// brightness, on/off timer and the operation column. The check box sits on the row number.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QStandardItemModel;
class TColonyCardInfo;

class TColonyManager
{
public:
    TColonyManager() = delete;

    enum Column
    {
        kRowNumber = 0,
        kOnlineState,
        kName,
        kId,
        kModel,
        kWidth,
        kHeight,
        kBoardType,
        kBrightness,
        kTimer,
        kOperation,
        kColumnCount
    };

    // The GPRS colony dialog's column captions.
    static QStringList ColumnTitles();
    // Sets the model's columns and their captions.
    static void SetupColumns(QStandardItemModel& view);

    // Appends a row for the card with its check box; when given, adds the card's Id to `ids`
    // and enters Id -> row in `rows` and Id -> card in `cards` (an entry already there stays).
    // Returns the row.
    static int AddCardRow(QStandardItemModel& view, TColonyCardInfo& card, bool checked,
                          QStringList* ids = nullptr, QHash<QString, int>* rows = nullptr,
                          QHash<QString, TColonyCardInfo*>* cards = nullptr);
    // Rewrites model, width, height, board type, brightness and timer of an existing row from
    // the card, and empties its operation column. A row outside the model is ignored.
    static void UpdateCardRow(QStandardItemModel& view, int row, const TColonyCardInfo& card);

    // The texts of the row: the display name of a scan set (empty outside the list), the
    // brightness and the on/off timer.
    static QString BoardTypeText(int scanSetIndex);
    static QString BrightnessText(int brightValue, bool forUpdate = false);
    static QString TimerText(int isTimingSwitchScreen);
};
