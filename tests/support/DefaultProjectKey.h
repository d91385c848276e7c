// Whether the build uses the default project key, for tests whose fixtures were worked out
// with it (a build for real use sets its own key, and those fixtures are skipped there).
#pragma once

#include "core/security/ProjectKey.h"

#include <QCryptographicHash>

namespace testsupport {

inline bool BuiltWithDefaultProjectKey()
{
    QByteArray key = ProjectKey::Build();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    ProjectKey::Wipe(key);
    // SHA-256 of the default key; the key's own text stays out of the test programs.
    return hash == "3319b7a17cd51a2bdd2c867f825a8556bef428722f87d58128a8cf2e9e977718";
}

} // namespace testsupport
