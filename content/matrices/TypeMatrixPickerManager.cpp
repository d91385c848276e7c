// The matrix picker and the registration of the kinds.
#include "content/matrices/TypeMatrixPickerManager.h"

#include "content/matrices/IMatrix.h"

// Kinds with a null Make are not registered here. Registering a name again replaces its earlier
// factory.
void RegisterMatrixKinds()
{
    for (const TMatrixKind* kind = MatrixKindsBegin(); kind != MatrixKindsEnd(); ++kind) {
        if (kind->Make)
            MatrixRegistry::Instance().Register(MatrixClassName(kind->Type), kind->Make);
    }
}

IMatrix& TypeMatrixPickerManager::GetMatrix(MatrixType type)
{
    // The lock covers both lookup and creation, so two threads asking for one type get the same
    // matrix.
    QMutexLocker lock(&mMutex);
    if (IMatrix* matrix = mMatrices.Value(int(type)))
        return *matrix;
    std::unique_ptr<IMatrix> matrix = MatrixRegistry::Instance().Create(MatrixClassName(type));
    // The reference is taken before the dictionary takes ownership. If Create throws, nothing is
    // stored.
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
