// The program's registrations, made once per process.
#include "ui/RegisterProgramKinds.h"

#include "comm/transports/RegisterTransports.h"
#include "content/matrices/TypeMatrixPickerManager.h"
#include "render/effects/RegisterAnimators.h"
#include "render/effects/dynamic/EffectsManager.h"
#include "render/makers/FontAliases.h"
#include "ui/RegionKindTable.h"
#include "ui/controls/FormTranslator.h"

#include <mutex>

void RegisterProgramKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTransports();
        RegisterAnimators();
        RegisterDynamicEffects();
        RegisterMatrixKinds();
        RegisterRegionKinds();
        // Face names stored in projects resolve to installed fonts before anything is drawn.
        FontAliases::Install();
        // A language file that cannot be read is reported in a warning box.
        ShowLanguageFileWarnings();
    });
}
