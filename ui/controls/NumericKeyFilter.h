// The key filter of the numeric edits.
#pragma once

#include <QChar>

class QLineEdit;

// The key filter of numeric edits: backspace and digits pass; "-" only as the first character
// of a text without one; "." only once, and not before a leading "-". Any other key becomes
// QChar(0) (swallowed). Returns whether the key passed.
bool FilterNumericKey(const QLineEdit& edit, QChar& key);
// Applies FilterNumericKey to the characters typed into `edit` (editing and shortcut keys are
// left alone).
void InstallNumericKeyFilter(QLineEdit* edit);
