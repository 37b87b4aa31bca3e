/*
 * Checks that failed assertions and message boxes land in lists a test can take: a true condition
 * reports nothing, a false one its exact text, and a box returns the answer set beforehand, with
 * its caption, text and type recorded.
 */
#include "fund/debug/Assert.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(Assert, ReportsThroughReplacedHandler)
{
    TZ2_ASSERT(1 + 1 == 2, "never reported");
    EXPECT_TRUE(tz2test::takeAssertions().empty());

    TZ2_ASSERT(false, "Error in Sample::method. Reason.");
    auto texts = tz2test::takeAssertions();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Error in Sample::method. Reason.");
}

TEST(Assert, MessageBoxesNeverBlockInTests)
{
    tz2test::setMessageBoxAnswer(7);
    EXPECT_EQ(tz2::messageBoxFunction(L"Caption", L"Text", 16), 7);
    auto boxes = tz2test::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Caption");
    EXPECT_EQ(boxes[0].text, L"Text");
    EXPECT_EQ(boxes[0].type, 16);
}
