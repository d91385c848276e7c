// Qt's own texts in the program's language: the standard buttons of the message boxes (是,
// 否, 取消), the file dialogs and the edit menus Qt builds itself. They come from Qt's
// translation of its base module, when it is installed beside Qt.
#pragma once

class QString;

namespace QtOwnTexts {

// Puts Qt's translation for the language code ("zh-CN", "en") in place of the one before;
// English, a code without a translation and a missing file leave Qt's English texts.
void Use(const QString& languageCode);

} // namespace QtOwnTexts
