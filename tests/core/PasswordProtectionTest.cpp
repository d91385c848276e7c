// Stored-password protection and the project key: round trips, tampering, clear values still
// read, and the key's text absent from the built library.
#include "core/Exception.h"
#include "core/security/PasswordProtection.h"
#include "core/security/ProjectKey.h"
#include "tests/support/DefaultProjectKey.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(PasswordProtectionTest, ProtectedValuesRoundTripAndNeverShowTheClearText)
{
    const QString passwords[] = {QStringLiteral("729"), QString(), QStringLiteral("pä§§ 密码 ✓"),
                                 QString(200, QLatin1Char('x'))};
    for (const QString& password : passwords) {
        SCOPED_TRACE(password.toStdString());
        const QString stored = PasswordProtection::Protect(password);
        EXPECT_TRUE(PasswordProtection::IsProtected(stored));
        if (!password.isEmpty()) {
            EXPECT_FALSE(stored.contains(password));
        }
        EXPECT_EQ(PasswordProtection::Reveal(stored), password);
        // A fresh nonce each time: the same password is never stored the same way twice.
        EXPECT_NE(PasswordProtection::Protect(password), stored);
    }
}

TEST(PasswordProtectionTest, KnownAnswerOfTheDefaultKey)
{
    // Worked out apart from the program, with Python's cryptography package: HKDF-SHA256 of
    // the default project key (salt "Dorvessa stored password", info "AES-256-GCM v1"), then
    // AES-256-GCM with the nonce 01 02 ... 0C and the marker as associated data, of the UTF-8
    // text "relay 密码". A change of algorithm, derivation or layout fails here.
    if (!testsupport::BuiltWithDefaultProjectKey())
        GTEST_SKIP() << "built with a project key of its own";
    const QString stored =
        QStringLiteral("{dvp1}AQIDBAUGBwgJCgsMK/gCum+v2LbBf8F6rb/vayh3O6LgRasOuKRHsA==");
    EXPECT_EQ(PasswordProtection::Reveal(stored), QStringLiteral(u"relay 密码"));
}

TEST(PasswordProtectionTest, ClearValuesAreReadAsTheyAre)
{
    EXPECT_EQ(PasswordProtection::Reveal(QStringLiteral("729")), QStringLiteral("729"));
    EXPECT_EQ(PasswordProtection::Reveal(QString()), QString());
    EXPECT_FALSE(PasswordProtection::IsProtected(QStringLiteral("729")));
}

TEST(PasswordProtectionTest, DamagedValuesRaise)
{
    const QString stored = PasswordProtection::Protect(QStringLiteral("secret"));
    const QString marker = PasswordProtection::Marker();
    QString flipped = stored;
    // A character inside the Base64 text, every bit of it significant (the tag's bytes).
    const int inside = flipped.size() - 8;
    flipped[inside] = flipped[inside] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString cases[] = {
        flipped,
        stored.left(marker.size() + 10),
        marker,
        marker + QStringLiteral("not base64 !!"),
        marker + QString::fromLatin1(QByteArray(40, 'z').toBase64()),
    };
    for (const QString& value : cases) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_THROW(PasswordProtection::Reveal(value), Exception);
    }
}

TEST(ProjectKeyTest, KeyIsTwelveCharactersAndNotInTheLibraryText)
{
    QByteArray key = ProjectKey::Build();
    ASSERT_EQ(key.size(), 12);
    EXPECT_EQ(ProjectKey::Build(), key);
    QFile library(QStringLiteral(DORVESSA_BUILD_DIR "/core/libdorvessa_core.a"));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    const QByteArray contents = library.readAll();
    EXPECT_FALSE(contents.contains(key));
    ProjectKey::Wipe(key);
    EXPECT_TRUE(key.isEmpty());
}
