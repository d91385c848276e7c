// The matrix picker and the registration of the kinds.
#include "content/matrices/TypeMatrixPickerManager.h"

#include "content/matrices/ClockMatrix.h"
#include "content/matrices/DialMatrix.h"
#include "content/matrices/DynamicBackgroundMatrix.h"
#include "content/matrices/DynamicTextMatrix.h"
#include "content/matrices/ProgramMatrix.h"
#include "content/matrices/TeleTextMatrix.h"
#include "content/matrices/TempretureMatrix.h"
#include "content/matrices/TextMatrix.h"
#include "content/matrices/TimingMatrix.h"

void RegisterMatrixKinds()
{
    MatrixRegistry::Instance().Register<ProgramMatrix>(QStringLiteral("ProgramMatrix"));
    MatrixRegistry::Instance().Register<TextMatrix>(QStringLiteral("TextMatrix"));
    MatrixRegistry::Instance().Register<TeleTextMatrix>(QStringLiteral("TeleTextMatrix"));
    MatrixRegistry::Instance().Register<ClockMatrix>(QStringLiteral("ClockMatrix"));
    MatrixRegistry::Instance().Register<DialMatrix>(QStringLiteral("DialMatrix"));
    MatrixRegistry::Instance().Register<DynamicTextMatrix>(QStringLiteral("DynamicTextMatrix"));
    MatrixRegistry::Instance().Register<DynamicBackgroundMatrix>(
        QStringLiteral("DynamicBackgroundMatrix"));
    MatrixRegistry::Instance().Register<TimingMatrix>(QStringLiteral("TimingMatrix"));
    MatrixRegistry::Instance().Register<TempretureMatrix>(QStringLiteral("TempretureMatrix"));
}

IMatrix& TypeMatrixPickerManager::GetMatrix(MatrixType type)
{
    QMutexLocker lock(&mMutex);
    if (IMatrix* matrix = mMatrices.Value(int(type)))
        return *matrix;
    std::unique_ptr<IMatrix> matrix = MatrixRegistry::Instance().Create(MatrixClassName(type));
    IMatrix& kept = *matrix;
    mMatrices.Add(int(type), std::move(matrix));
    return kept;
}

std::unique_ptr<BinaryMatrixInfo>
TypeMatrixPickerManager::Make(MatrixType type, const MatrixSource& source,
                              const TMonitorInfo* monitor, const QRect& bounds, quint8 colorMode)
{
    IMatrix& matrix = GetMatrix(type);
    matrix.SetDisplayParams(monitor);
    return matrix.Make(source, colorMode, bounds);
}
