// The one protection of every password the system stores (the project file, the colony
// settings files): AES-256-GCM under a key derived from the project key, written as a marker
// followed by Base64 of nonce, cipher text and tag. It keeps passwords from casual reading of
// the files; it does not stand against someone who holds the program, which carries the key.
#pragma once

#include <QString>

namespace PasswordProtection {

// The text that starts every protected value.
QString Marker();

// The stored form of a password; a new random nonce each time.
QString Protect(const QString& password);
// The password of a stored value. A value without the marker was stored in the clear and is
// returned as it is (it is protected at the next save). A protected value that does not decrypt
// (damaged, or written with another key) raises Exception.
QString Reveal(const QString& stored);
bool IsProtected(const QString& stored);

} // namespace PasswordProtection
