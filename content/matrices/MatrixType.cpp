// The matrix kinds, one row each: type, name and factory.
#include "content/matrices/MatrixType.h"

#include "content/matrices/ClockMatrix.h"
#include "content/matrices/DialMatrix.h"
#include "content/matrices/DynamicBackgroundMatrix.h"
#include "content/matrices/DynamicTextMatrix.h"
#include "content/matrices/ProgramMatrix.h"
#include "content/matrices/TeleTextMatrix.h"
#include "content/matrices/TempretureMatrix.h"
#include "content/matrices/TextMatrix.h"
#include "content/matrices/TimingMatrix.h"

#include <iterator>

namespace {

// Each kind gets its own instantiation, so the table can hold plain function pointers; every call
// returns a new default-constructed matrix that the caller owns.
template <typename T>
std::unique_ptr<IMatrix> Make()
{
    return std::make_unique<T>();
}

// In type order: a type is its row's index. The lunar calendar has a type but no kind.
const TMatrixKind kMatrixKinds[] = {
    {mtProgram, "mtProgram", &Make<ProgramMatrix>},
    {mtText, "mtText", &Make<TextMatrix>},
    {mtTeleText, "mtTeleText", &Make<TeleTextMatrix>},
    {mtClock, "mtClock", &Make<ClockMatrix>},
    {mtDial, "mtDial", &Make<DialMatrix>},
    {mtDynamicText, "mtDynamicText", &Make<DynamicTextMatrix>},
    {mtDynamicBackground, "mtDynamicBackground", &Make<DynamicBackgroundMatrix>},
    {mtTiming, "mtTiming", &Make<TimingMatrix>},
    {mtLunar, "mtLunar", nullptr},
    {mtTempreture, "mtTempreture", &Make<TempretureMatrix>},
};

} // namespace

const TMatrixKind* FindMatrixKind(MatrixType type)
{
    // The lookup depends on the table being in enum order: the type's value is the row index, so
    // mtClock (3) reads row 3.
    const int index = int(type);
    // A value cast from outside 0..9 returns null instead of reading past the table's ten rows.
    if (index < 0 || index >= int(std::size(kMatrixKinds)))
        return nullptr;
    return &kMatrixKinds[index];
}

const TMatrixKind* MatrixKindsBegin()
{
    return std::begin(kMatrixKinds);
}

const TMatrixKind* MatrixKindsEnd()
{
    return std::end(kMatrixKinds);
}

QString MatrixTypeName(MatrixType type)
{
    const TMatrixKind* kind = FindMatrixKind(type);
    return kind ? QString::fromLatin1(kind->Name) : QString();
}

QString MatrixClassName(MatrixType type)
{
    const QString name = MatrixTypeName(type);
    if (name.isEmpty())
        return QString();
    // mid(2) drops the two-character prefix: "mtClock" becomes "Clock" and then "ClockMatrix".
    // mtLunar still yields "LunarMatrix", even though its row has no factory.
    return QStringLiteral("%1Matrix").arg(name.mid(2));
}
