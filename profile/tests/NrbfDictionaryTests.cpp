#include <gtest/gtest.h>

#include "profile/NrbfDictionary.h"

namespace Tollvane {
namespace {

using E = NrbfDictionary::Entry;

TEST(NrbfDictionary, BucketCountGrowsThroughDotNetsPrimes) {
    NrbfDictionary d;
    EXPECT_EQ(d.HashSize(), 0);
    std::vector<int32_t> sizes;
    for (int i = 0; i < 5000; ++i) {
        d.Add("k" + std::to_string(i), int32_t{i});
        if (sizes.empty() || sizes.back() != d.HashSize()) sizes.push_back(d.HashSize());
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{3, 7, 17, 37, 89, 197, 431, 919, 1931, 4049, 8419}));
    EXPECT_EQ(d.Version(), 5000);
    // Past .NET's table the size is the next prime p >= 2n with (p - 1) % 101 != 0.
    EXPECT_EQ(NextHashSize(7199369), 14398753);
}

TEST(NrbfDictionary, MutationsCountAsDotNetCountsThem) {
    NrbfDictionary d;
    d.Set("a", int32_t{1});
    d.Set("a", int32_t{1});  // an overwrite with the same value counts
    EXPECT_EQ(d.Version(), 2);
    EXPECT_FALSE(d.Remove("absent"));  // a failed remove does not
    EXPECT_EQ(d.Version(), 2);
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_EQ(d.Version(), 3);
    d.Clear();  // slots were used, so it counts even though nothing is left
    EXPECT_EQ(d.Version(), 4);
    d.Clear();
    EXPECT_EQ(d.Version(), 4);
    EXPECT_EQ(d.HashSize(), 3);  // buckets stay allocated
    EXPECT_THROW(d.Add("b", int32_t{1}); d.Add("b", int32_t{2}), std::invalid_argument);

    auto wrap = NrbfDictionary::FromStored(INT32_MAX, 3, {});
    wrap.Set("x", int32_t{0});
    EXPECT_EQ(wrap.Version(), INT32_MIN);
}

TEST(NrbfDictionary, RemovedSlotsAreReusedMostRecentFirst) {
    NrbfDictionary d;
    for (const char* k : {"a", "b", "c", "d"}) d.Add(k, int32_t{0});
    d.Remove("b");
    d.Remove("c");
    d.Add("x", int32_t{1});  // takes c's slot
    d.Add("y", int32_t{2});  // then b's
    std::vector<std::string> order;
    for (const auto& [k, v] : d.Entries()) order.push_back(k);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "y", "x", "d"}));
    EXPECT_EQ(d.HashSize(), 7);
}

TEST(NrbfDictionary, StoredFormKeepsItsNumbersAndRejectsWhatDotNetRejects) {
    auto d = NrbfDictionary::FromStored(41, 17, {{"a", int32_t{1}}, {"b", std::string("x")}});
    EXPECT_EQ(d.Version(), 41);
    EXPECT_EQ(d.HashSize(), 17);
    EXPECT_EQ(d.Entries(), (std::vector<E>{{"a", int32_t{1}}, {"b", std::string("x")}}));
    // More entries than buckets grows the table as .NET's loader would.
    EXPECT_EQ(NrbfDictionary::FromStored(9, 3, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}).HashSize(),
              7);
    EXPECT_THROW(NrbfDictionary::FromStored(1, 3, {{"a", 1}, {"a", 2}}), std::invalid_argument);
    EXPECT_THROW(NrbfDictionary::FromStored(1, 0, {{"a", 1}}), std::invalid_argument);
    EXPECT_THROW(NrbfDictionary::FromStored(1, -3, {}), std::invalid_argument);
}

}  // namespace
}  // namespace Tollvane
