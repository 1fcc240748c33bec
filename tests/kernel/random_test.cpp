/*
 * Checks tRandom against a second generator that computes the same values in another way.
 * tReferenceGenerator starts from the same table and walks a 31-word array with two indexes, and
 * two tests draw from both generators in step and compare. The other tests cover how seeding
 * depends on earlier draws and how often results are negative.
 */
#include "kernel/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The same additive recurrence written with index arithmetic: word f += word r, both
// indexes moving on modulo 31, three apart.
struct tReferenceGenerator {
    u32 s[31];
    int f = 3;
    int r = 0;

    tReferenceGenerator() {
        for (int i = 0; i < 31; ++i) s[i] = tRandom::kInitialTable[i + 1];
    }
    i32 Next() {
        s[f] += s[r];
        i32 v = static_cast<i32>(s[f]);
        f = (f + 1) % 31;
        r = (r + 1) % 31;
        // Rounds down without shifting a negative number: v = -3 gives -(2 / 2) - 1 = -2. Adding 1
        // before the negation keeps the lowest i32 from overflowing.
        return v < 0 ? -((-(v + 1)) / 2) - 1 : v / 2; // floor(v / 2)
    }
    void Seed(u32 seed) {
        // This draw must come before the table is overwritten. It carries the old state into the
        // new one, so even seed 0 gives a sequence that depends on earlier draws.
        u32 first = static_cast<u32>(Next()) ^ seed;
        s[0] = first;
        for (int i = 1; i < 31; ++i) s[i] = s[i - 1] * 1103515145u + 12345u;
        f = 3;
        r = 0;
        for (int i = 0; i < 310; ++i) Next();
    }
};

TEST(RandomTest, UnseededSequenceFollowsTheRecurrenceFromTheBsdTable) {
    tRandom generator;
    tReferenceGenerator reference;
    // First draw: (0x5da1f342 + 0x9a319039) shifted right with the sign kept.
    EXPECT_EQ(generator.Next(), static_cast<i32>(0xFBE9C1BDu));
    // Brings the reference level with the generator, which has already made its first draw.
    reference.Next();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(generator.Next(), reference.Next()) << "draw " << i;
}

TEST(RandomTest, SeededSequenceFollowsTheRecurrence) {
    for (u32 seed : {0u, 1u, 42u, 0xFFFFFFFFu}) {
        tRandom generator;
        tReferenceGenerator reference;
        generator.Seed(seed);
        reference.Seed(seed);
        for (int i = 0; i < 500; ++i) ASSERT_EQ(generator.Next(), reference.Next()) << "seed " << seed << " draw " << i;
    }
}

TEST(RandomTest, SameSeedSameSequenceButSeedZeroDependsOnHistory) {
    tRandom a, b;
    a.Seed(42);
    b.Seed(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(), b.Next());

    tRandom fresh, used;
    used.Next();
    fresh.Seed(0);
    used.Seed(0);
    std::vector<i32> x, y;
    for (int i = 0; i < 10; ++i) {
        x.push_back(fresh.Next());
        y.push_back(used.Next());
    }
    EXPECT_NE(x, y);
}

TEST(RandomTest, NegativeResultsOccur) {
    tRandom generator;
    int negatives = 0;
    for (int i = 0; i < 1000; ++i) negatives += generator.Next() < 0;
    EXPECT_GT(negatives, 300);
    EXPECT_LT(negatives, 700);
}

} // namespace
