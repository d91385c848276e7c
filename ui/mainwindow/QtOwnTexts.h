// Qt's own texts in the program's language: the standard buttons of the message boxes (是,
// 否, 取消), the file, colour and font dialogs and the edit menus Qt builds itself. They come
// from Qt's translation of its base module, when it is installed beside Qt, and from the
// program's default locale (file kinds, dates and numbers in those dialogs).
#pragma once

class QString;

namespace QtOwnTexts {

// Makes the language code's locale ("zh-CN" zh_CN, "en" en_US; an empty code, the built-in
// texts, zh_CN) the default one and puts Qt's translation for it in place of the one before;
// English, a code without a translation and a missing file leave Qt's English texts, and a code
// that names no language leaves the system's locale.
void Use(const QString& languageCode);

} // namespace QtOwnTexts
