// The card-file switches.
#include "core/cardfiles/BinaryFilesManager.h"

BinaryFilesManager& BinaryFilesManager::GetInstance()
{
    // Built on the first call; C++ makes that initialization thread-safe.
    static BinaryFilesManager instance;
    return instance;
}
