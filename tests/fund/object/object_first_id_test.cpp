// Runs alone in its executable, so no object exists before it.
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/Ptr.h"

#include <gtest/gtest.h>

TEST(ObjectFirstId, FirstObjectOfTheRunGetsIdZeroAndTheNextOne)
{
    auto& manager = tz2::ObjectManager::instance();
    ASSERT_EQ(manager.getCreatedCount(), 0);
    tz2::Ptr first(new tz2::Object);
    tz2::Ptr second(new tz2::Object);
    EXPECT_EQ(first->getId(), 0u);
    EXPECT_EQ(second->getId(), 1u);
}
