// A date edit in the program's language, not the system's.
#pragma once

class QDateEdit;

// The edit's locale is the language's, its format that locale's long date format, and it has
// room for the longest day and month names. Called again on every language switch.
void DateInLanguage(QDateEdit* edit);
