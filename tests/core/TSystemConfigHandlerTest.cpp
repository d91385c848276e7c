// The version text and the fixed values of the installation.
#include "core/config/TSystemConfigHandler.h"

#include "core/Version.h"

#include <gtest/gtest.h>

TEST(TSystemConfigHandlerTest, VersionTextIsTheBuildsVersion)
{
    EXPECT_EQ(TSystemConfigHandler::GetFileVersion(), QStringLiteral(DORVESSA_VERSION_TEXT));
    EXPECT_FALSE(TSystemConfigHandler::GetFileVersion().isEmpty());
}

TEST(TSystemConfigHandlerTest, FixedValues)
{
    EXPECT_EQ(TSystemConfigHandler::GetMaxFontSize(), 500);
    EXPECT_EQ(TSystemConfigHandler::GetBackgroundColor(), 0u);
}
