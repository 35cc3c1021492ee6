/*
 * Checks the event, random, time and math helpers of the core folder, with one test for each and
 * no shared fixture. Ticks, lists and integers are compared exactly, while rotations get a small
 * tolerance because they go through floating-point trigonometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

TEST(EventTest, SnapshotDuplicatesAndMethodIdentity) {
    struct Counter {
        int n = 0;
        void Hit() { ++n; }
    } c;
    Event<> e;
    e.AddListener(Delegate<void()>::Bind(&c, &Counter::Hit));
    e.AddListener(Delegate<void()>::Bind(&c, &Counter::Hit));  // twice: runs twice
    e.Invoke();
    EXPECT_EQ(c.n, 2);
    // A fresh delegate of the same object and method removes one registration.
    EXPECT_TRUE(e.RemoveListener(Delegate<void()>::Bind(&c, &Counter::Hit)));
    e.Invoke();
    // Two calls from the first raise and one from the second, as one registration is left.
    EXPECT_EQ(c.n, 3);

    // Listeners that add and remove during the raise do not change this raise.
    Event<int> ev;
    std::vector<int> seen;
    // Declared before the listener that removes it, because that one captures this delegate by
    // reference.
    Delegate<void(int)> second = [&](int v) { seen.push_back(v * 10); };
    Delegate<void(int)> first = [&](int v) {
        seen.push_back(v);
        ev.RemoveListener(second);
        ev.AddListener([&](int x) { seen.push_back(x * 100); });
    };
    ev.AddListener(first);
    ev.AddListener(second);
    ev.Invoke(1);
    // The first listener removes the second and adds a third, yet the second still runs in this
    // raise and gives 10. The third would have added 100.
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
}

TEST(RandomTest, SeededSourceRepeatsAndRangesHoldTheirBounds) {
    RandomSource a(42), b(42);
    // Equal seeds have to give the same sequence, not just the same first number.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
    RandomSource r(7);
    bool sawLow = false, sawHigh = false;
    // An integer draw has only the results 3, 4 and 5, so 20000 rounds make a miss of either end
    // practically impossible.
    for (int i = 0; i < 20000; ++i) {
        float v = r.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        int k = r.Range(3, 6);
        ASSERT_GE(k, 3);
        ASSERT_LT(k, 6);
        sawLow |= k == 3;
        // The upper bound of an integer range is exclusive, so 5 is the highest result of Range(3,
        // 6).
        sawHigh |= k == 5;
        float f = r.Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        // A float range may return its upper bound, unlike the integer one.
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range returns its bound.
    EXPECT_EQ(r.Range(5, 5), 5);
}

// The cases cover tick zero, the Unix epoch, a leap day in a year divisible by 400 and a time one
// second before midnight.
TEST(TimeTest, TicksRoundTripCivilDates) {
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t ticks;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks},
        {2000, 2, 29, 12, 30, 15, 630'874'242'150'000'000},
        {2026, 12, 22, 23, 59, 59, 639'335'807'990'000'000},
    };
    for (const auto& c : cases) {
        DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.ticks, c.ticks) << c.y;
        auto back = t.ToCivil();
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.mo);
        EXPECT_EQ(back.day, c.d);
        EXPECT_EQ(back.second, c.s);
    }
    // Covers the hour and minute fields as well as the seven fraction digits.
    EXPECT_EQ(DateTime::FromCivil(2000, 2, 29, 12, 30, 15).ToIso(), "2000-02-29T12:30:15.0000000");
}

TEST(MathTest, RotationsFollowTheYUpConvention) {
    // A quarter turn about Y takes the forward vector onto +X.
    Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    struct Case {
        Vector3 euler;
    } cases[] = {{{10, 20, 30}}, {{0, 270, 0}}, {{-45, 0, 0}}, {{5, 359, 1}}};
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        // Rotations are compared instead of angles, because -45 and 315 degrees describe the same
        // turn.
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f);
    }
    Quaternion look = Quaternion::LookRotation({1, 0, 1});
    EXPECT_NEAR(look.EulerAngles().y, 45, 1e-3);
    // The full turn is 90 degrees, so a limit of 30 stops a third of the way.
    Quaternion step =
        Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 30);
    EXPECT_NEAR(step.EulerAngles().y, 30, 1e-3);
    // The short way from 350 to 10 crosses 360 and is +20, not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-5);
}

}  // namespace
