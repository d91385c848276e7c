// Picks the matrix kind of a matrix type: each kind is made once, by its registered class name
// ("%sMatrix" of the type's name less "mt"), and kept for the picker's life. A picker belongs to
// one build (ContentBuilder makes one per build), so builds never share a matrix.
#pragma once

#include "content/matrices/IMatrix.h"
#include "content/matrices/MatrixType.h"
#include "core/ClassRegistry.h"
#include "core/lists/TAutoFreeValueDictionary.h"

#include <QMutex>

using MatrixRegistry = ClassRegistry<IMatrix>;

// Registers the matrix kinds of MatrixType's rows under their class names; called once at
// start-up (and by tests).
void RegisterMatrixKinds();

class TypeMatrixPickerManager
{
public:
    TypeMatrixPickerManager() = default;
    TypeMatrixPickerManager(const TypeMatrixPickerManager&) = delete;
    TypeMatrixPickerManager& operator=(const TypeMatrixPickerManager&) = delete;

    // The kept matrix of the type, made on first use; a type without a registered kind raises
    // EClassNotFound.
    IMatrix& GetMatrix(MatrixType type);
    // SetDisplayParams (monitor), then Make (source, colour mode, rectangle) of the type's kind.
    std::unique_ptr<BinaryMatrixInfo> Make(MatrixType type, const MatrixSource& source,
                                           const TMonitorInfo* monitor, const QRect& bounds,
                                           quint8 colorMode);

private:
    QMutex mMutex;
    TAutoFreeValueDictionary<int, IMatrix> mMatrices;
};
