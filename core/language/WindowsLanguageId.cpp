// The table from locales to language ids.
#include "core/language/WindowsLanguageId.h"

namespace WindowsLanguageId {

namespace {

// One row of the table. A language can have several rows, and FromLocale reads them in table
// order.
struct Entry
{
    QLocale::Language language;
    QLocale::Territory territory; // AnyTerritory: the language's main id
    // The number FromLocale returns when this row is chosen.
    int id;
};

// Per language: the main id first (AnyTerritory), then the listed countries.
const Entry kEntries[] = {
    {QLocale::Chinese, QLocale::AnyTerritory, 2052},
    {QLocale::Chinese, QLocale::China, 2052},
    {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::Chinese, QLocale::HongKong, 3076},
    {QLocale::Chinese, QLocale::Singapore, 4100},
    {QLocale::Chinese, QLocale::Macau, 5124},
    {QLocale::English, QLocale::AnyTerritory, 1033},
    {QLocale::English, QLocale::UnitedStates, 1033},
    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},
    {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::NewZealand, 5129},
    {QLocale::English, QLocale::Ireland, 6153},
    {QLocale::English, QLocale::SouthAfrica, 7177},
    {QLocale::English, QLocale::India, 16393},
    {QLocale::English, QLocale::Singapore, 18441},
    {QLocale::Japanese, QLocale::AnyTerritory, 1041},
    {QLocale::Korean, QLocale::AnyTerritory, 1042},
    {QLocale::German, QLocale::AnyTerritory, 1031},
    {QLocale::German, QLocale::Switzerland, 2055},
    {QLocale::German, QLocale::Austria, 3079},
    {QLocale::French, QLocale::AnyTerritory, 1036},
    {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},
    {QLocale::Spanish, QLocale::AnyTerritory, 3082},
    {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Italian, QLocale::AnyTerritory, 1040},
    {QLocale::Portuguese, QLocale::AnyTerritory, 2070},
    {QLocale::Portuguese, QLocale::Brazil, 1046},
    {QLocale::Russian, QLocale::AnyTerritory, 1049},
    {QLocale::Ukrainian, QLocale::AnyTerritory, 1058},
    {QLocale::Polish, QLocale::AnyTerritory, 1045},
    {QLocale::Czech, QLocale::AnyTerritory, 1029},
    {QLocale::Dutch, QLocale::AnyTerritory, 1043},
    {QLocale::Dutch, QLocale::Belgium, 2067},
    {QLocale::Swedish, QLocale::AnyTerritory, 1053},
    {QLocale::Danish, QLocale::AnyTerritory, 1030},
    {QLocale::NorwegianBokmal, QLocale::AnyTerritory, 1044},
    {QLocale::Finnish, QLocale::AnyTerritory, 1035},
    {QLocale::Greek, QLocale::AnyTerritory, 1032},
    {QLocale::Hungarian, QLocale::AnyTerritory, 1038},
    {QLocale::Romanian, QLocale::AnyTerritory, 1048},
    {QLocale::Bulgarian, QLocale::AnyTerritory, 1026},
    {QLocale::Turkish, QLocale::AnyTerritory, 1055},
    {QLocale::Arabic, QLocale::AnyTerritory, 1025},
    {QLocale::Hebrew, QLocale::AnyTerritory, 1037},
    {QLocale::Persian, QLocale::AnyTerritory, 1065},
    {QLocale::Thai, QLocale::AnyTerritory, 1054},
    {QLocale::Vietnamese, QLocale::AnyTerritory, 1066},
    {QLocale::Indonesian, QLocale::AnyTerritory, 1057},
    {QLocale::Malay, QLocale::AnyTerritory, 1086},
    {QLocale::Hindi, QLocale::AnyTerritory, 1081},
};

} // namespace

// Scans only the rows of the locale's language. A row with the exact territory returns at once;
// otherwise the id of the AnyTerritory row is kept as the fallback. Example: German in Austria
// returns 3079 at its own row, while German in Germany has no row, so the loop ends and returns
// 1031.
int FromLocale(const QLocale& locale)
{
    const QLocale::Language language = locale.language();
    QLocale::Territory territory = locale.territory();
    // A Chinese locale that gives the traditional script but no territory is read as Taiwan, so it
    // gets 1028 instead of the 2052 of the AnyTerritory row.
    if (language == QLocale::Chinese && territory == QLocale::AnyTerritory &&
        locale.script() == QLocale::TraditionalChineseScript)
        territory = QLocale::Taiwan;
    // Stays 0 when no row has the locale's language.
    int main = 0;
    for (const Entry& entry : kEntries) {
        if (entry.language != language)
            continue;
        // A locale whose territory is AnyTerritory matches its language's AnyTerritory row here,
        // so it returns the main id directly.
        if (entry.territory == territory)
            return entry.id;
        // Remembered, not returned, because a later row of the same language may still match
        // exactly. Example: Portuguese in Brazil passes the 2070 row and then returns 1046.
        if (entry.territory == QLocale::AnyTerritory)
            main = entry.id;
    }
    return main;
}

int System()
{
    // Uses the same table, so a system locale in an unlisted language gives 0.
    return FromLocale(QLocale::system());
}

} // namespace WindowsLanguageId
