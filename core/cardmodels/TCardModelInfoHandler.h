// The card-model table of the installation (config/CardModels.dll), read once at start-up and
// asked for the limits of a screen's card model.
#pragma once

#include "core/cardmodels/TCardModelInfo.h"

#include <QString>
#include <QStringList>

#include <vector>

using TCardModelInfoDynArray = std::vector<TCardModelInfo>;

class TCardModelInfoHandler
{
public:
    // Reads the table from the file at once; a missing or damaged file gives an empty table.
    // The handler made last is the one Instance() answers until it is destroyed.
    explicit TCardModelInfoHandler(QString fileName);
    ~TCardModelInfoHandler();
    TCardModelInfoHandler(const TCardModelInfoHandler&) = delete;
    TCardModelInfoHandler& operator=(const TCardModelInfoHandler&) = delete;

    // The program's table, or nullptr before the main window made it.
    static TCardModelInfoHandler* Instance();

    void LoadCardModels();

    // Every record of the file in file order.
    const TCardModelInfoDynArray& CardModels() const { return mCardModels; }
    // The distinct names (without regard to case) of the records with a usable size, in file order.
    const QStringList& ModelNames() const { return mModelNames; }

    static QString GetCardModelName(const TCardModelInfo& info) { return info.Name; }

    // The record of a screen: name, colour mode (1..3) and grey code all matching, else the first
    // record of the name, else an all-zero record. Names compare without regard to case.
    TCardModelInfo FindCardModel(const QString& name, int colorMode, int greyCode) const;
    // The first record of that name; all zeros when there is none.
    TCardModelInfo FindCardModelByName(const QString& name) const;
    // Copies the record at index; false, destination untouched, when the index is outside.
    bool GetCardModel(int index, TCardModelInfo& destination) const;
    // The largest colour mode of the model (0 when unknown); colorNames gets the colour-mode
    // names, trimmed to that many when the model offers fewer than all.
    int GetMaxColorMode(const QString& name, QStringList& colorNames) const;
    // The name of the colour mode at index (0 single, 1 dual, 2 full); empty outside the list.
    QString GetColorModeName(int index) const;

private:
    QString mFileName;
    TCardModelInfoDynArray mCardModels;
    QStringList mModelNames;
};
