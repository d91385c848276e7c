// Reading and lookups of the card-model table.
#include "core/cardmodels/TCardModelInfoHandler.h"

#include "core/cardmodels/CardModelFile.h"
#include "core/language/TLanguageHandler.h"

#include <QFile>

namespace {

// Set by every constructor to the newest handler, and cleared only when that same handler is
// destroyed, so destroying an older handler leaves the newer one current.
TCardModelInfoHandler* gInstance = nullptr;

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The colour-mode names of the user interface, single to full colour.
QStringList ColorModeNames()
{
    QStringList names;
    TLanguageHandler::Current().GetColorList(names);
    return names;
}

} // namespace

TCardModelInfoHandler::TCardModelInfoHandler(QString fileName) : mFileName(std::move(fileName))
{
    // The table is read before this handler becomes the one Instance() answers.
    LoadCardModels();
    gInstance = this;
}

TCardModelInfoHandler::~TCardModelInfoHandler()
{
    if (gInstance == this)
        gInstance = nullptr;
}

TCardModelInfoHandler* TCardModelInfoHandler::Instance()
{
    return gInstance;
}

void TCardModelInfoHandler::LoadCardModels()
{
    // Both lists are emptied first, so a reload whose file fails to open leaves an empty table
    // rather than the previous one.
    mCardModels.clear();
    mModelNames.clear();
    QFile file(mFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    mCardModels = CardModelFile::Decode(file.readAll());
    for (const TCardModelInfo& info : mCardModels) {
        // Records with a zero or negative limit stay in mCardModels and can still be found, but
        // their names are not offered. A name already listed in another case is skipped: "abc"
        // after "ABC" keeps "ABC".
        if (info.MaxWidth > 0 && info.MaxHeight > 0 && info.MaxPixels > 0 &&
            !mModelNames.contains(info.Name, Qt::CaseInsensitive))
            mModelNames.append(info.Name);
    }
}

TCardModelInfo TCardModelInfoHandler::FindCardModel(const QString& name, int colorMode,
                                                    int greyCode) const
{
    // Negative inputs count as 0, so (-1, -5) looks for colour mode 0 and grey code 0.
    colorMode = std::max(colorMode, 0);
    greyCode = std::max(greyCode, 0);
    for (const TCardModelInfo& info : mCardModels) {
        if (SameName(info.Name, name) && info.ColorMode == colorMode && info.GreyLevels == greyCode)
            return info;
    }
    // The fallback ignores colour mode and grey code.
    return FindCardModelByName(name);
}

TCardModelInfo TCardModelInfoHandler::FindCardModelByName(const QString& name) const
{
    for (const TCardModelInfo& info : mCardModels) {
        if (SameName(info.Name, name))
            return info;
    }
    return TCardModelInfo();
}

bool TCardModelInfoHandler::GetCardModel(int index, TCardModelInfo& destination) const
{
    // The negative check comes first, so the cast to size_t only ever sees non-negative indexes.
    if (index < 0 || static_cast<size_t>(index) >= mCardModels.size())
        return false;
    destination = mCardModels[static_cast<size_t>(index)];
    return true;
}

int TCardModelInfoHandler::GetMaxColorMode(const QString& name, QStringList& colorNames) const
{
    colorNames.clear();
    int maxMode = 0;
    for (const TCardModelInfo& info : mCardModels) {
        if (SameName(info.Name, name))
            maxMode = std::max(maxMode, info.ColorMode);
    }
    colorNames = ColorModeNames();
    // With three names and maxMode 2, the first two are kept. An unknown name (0) or a mode at or
    // above the list size keeps every name.
    if (maxMode > 0 && maxMode < colorNames.size())
        colorNames.resize(maxMode);
    return maxMode;
}

QString TCardModelInfoHandler::GetColorModeName(int index) const
{
    return TLanguageHandler::Current().GetColorModeName(index);
}
