// The key of every project file, assembled at run time from the build's mixed bytes.
#pragma once

#include <QByteArray>

namespace ProjectKey {

// The 12 key bytes. Callers wipe their copy when done (Wipe).
QByteArray Build();
// Overwrites the bytes with zeros.
void Wipe(QByteArray& key);

} // namespace ProjectKey
