/*
 * Registers a text for one code and reads it back; codes without a text come out as eight hex
 * digits, zero-padded.
 */
#include "platform/status/statustext.h"

#include <gtest/gtest.h>

TEST(StatusText, RegisteredTextsAndTheHexFallback)
{
    platform::RegisterStatusText(-2005270524, "The device was removed.");
    EXPECT_EQ(platform::StatusText(-2005270524), "The device was removed.");
    EXPECT_EQ(platform::StatusText(static_cast<int32_t>(0x80004005u)), "Unknown error 0x80004005");
    EXPECT_EQ(platform::StatusText(0x1234), "Unknown error 0x00001234");
}
