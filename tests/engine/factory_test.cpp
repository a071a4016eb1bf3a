/*
 * Pins down how lookup and insertion differ in the factory template: Find only looks, Get creates
 * an empty value for an absent key, and Register never overwrites.
 */
#include "engine/factory.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

TEST(Factory, GetInsertsAnEmptyValueForAnAbsentKey)
{
    factory<std::string, std::shared_ptr<int>> f;
    EXPECT_EQ(f.Find("x"), nullptr);
    EXPECT_EQ(f.Get("x"), nullptr);
    // The pointer now leads to a stored entry that is itself a null shared_ptr, so "absent" and
    // "present but empty" stay distinguishable.
    ASSERT_NE(f.Find("x"), nullptr);
    EXPECT_EQ(*f.Find("x"), nullptr);
    EXPECT_EQ(f.Entries().size(), 1u);

    factory<int, int> counts;
    EXPECT_EQ(counts.Get(7), 0);
    counts.Get(7) = 3;
    EXPECT_EQ(counts.Get(7), 3);
}

TEST(Factory, RegisterKeepsTheFirstValue)
{
    factory<std::string, int> f;
    f.Register("a", 1);
    f.Register("a", 2);
    EXPECT_EQ(f.Get("a"), 1);
}

TEST(Factory, TheBaseListsNoKeysEvenWhenFilled)
{
    factory<std::string, int> f;
    f.Register("a", 1);
    f.Register("b", 2);
    EXPECT_TRUE(f.GetKeys().empty());
    f.Clear();
    EXPECT_TRUE(f.Entries().empty());
}
