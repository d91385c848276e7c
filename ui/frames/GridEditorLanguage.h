// The grid editor's texts in the program's current language, from the language file's section
// of the editor ("GridEditorDialog"), for the windows that open it.
#pragma once

#include "platform/gridctrl/GridEditorDialog.h"

namespace GridEditorLanguage
{
GridEditorTexts Texts();
} // namespace GridEditorLanguage
