/*
 * Checks the small helpers of the core folder: weighted rolls, the extension functions, list
 * cursors, shared waits, the offset-holding integer and typed events. Plain TEST cases need no
 * running engine, while those on a fixture create game objects or step frames. Tests that draw
 * random numbers seed the shared generator first, so their results repeat from run to run. Much of
 * the checking concerns edges: empty lists, null entries, wrap-around, integer limits and missing
 * events.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/Extensions.h"
#include "core/ListIterator.h"
#include "core/ListIteratorBehaivor.h"
#include "core/SInt.h"
#include "core/WaitFor.h"
#include "core/WeightRoll.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Registry.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"

namespace CoreTests {

namespace Ext = Tollvane::Helpers::Extensions;

struct Row : Default::IHaveWeight {
    // Roll returns T{} for an empty list, so an element type rolled by value needs a default
    // constructor.
    Row() = default;
    Row(std::string n, float w) : name(std::move(n)), weight(w) {}
    float Weight() const override { return weight; }
    std::string name;
    float weight = 0;
};

TEST(WeightRollTest, SeededRollsFollowTheWeights) {
    engine::Random::Seed(1234);
    // The weights add up to 10, and a roll walks down the list subtracting them: r = 7 is above 6,
    // leaves 1, and 1 <= 3 picks "rare".
    const std::vector<Row> rows = {{"common", 6}, {"rare", 3}, {"epic", 1}, {"never", 0}};
    std::map<std::string, int> picks;
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++picks[Default::WeightRoll::Roll(rows).name];
    // With 20000 rolls the standard deviation of this share is about 0.0035, so a tolerance of
    // 0.02 leaves a wide margin.
    EXPECT_NEAR(picks["common"] / double(n), 0.6, 0.02);
    EXPECT_NEAR(picks["rare"] / double(n), 0.3, 0.02);
    EXPECT_NEAR(picks["epic"] / double(n), 0.1, 0.02);
    EXPECT_EQ(picks["never"], 0);

    // The same seed draws the same sequence.
    auto sequence = [&] {
        // Seeding inside the lambda restarts the generator on both calls; seeding once outside
        // would make the second list continue the first.
        engine::Random::Seed(99);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(Default::WeightRoll::RollIndex(rows));
        return out;
    };
    EXPECT_EQ(sequence(), sequence());
}

TEST(WeightRollTest, EdgeListsPickSafely) {
    const std::vector<Row> none;
    EXPECT_EQ(Default::WeightRoll::RollIndex(none), -1);
    EXPECT_EQ(Default::WeightRoll::Roll(none).name, "");
    // All weights 0: r is 0, so the first element is taken.
    const std::vector<Row> zeros = {{"a", 0}, {"b", 0}};
    EXPECT_EQ(Default::WeightRoll::Roll(zeros).name, "a");
    // Pointers work too; a missing element weighs nothing.
    auto only = std::make_shared<Row>("only", 1.0f);
    const std::vector<std::shared_ptr<Row>> pointers = {nullptr, only};
    // The null entry weighs 0, so any r above 0 passes it and lands on the second entry.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Default::WeightRoll::Roll(pointers), only);
}

TEST(ExtensionsTest, ModIsNonNegative) {
    struct Case {
        int value, period, expected;
    };
    // A negative remainder is moved up by one period: -1 % 4 is -1 and becomes 3. INT_MIN is 3 *
    // -715827883 + 1, hence 1. INT_MIN with -1 needs care because the plain C++ remainder
    // overflows there, and a period of 0 gives 0 instead of dividing.
    const Case cases[] = {
        {-1, 4, 3},
        {5, 4, 1},
        {-8, 4, 0},
        {0, 3, 0},
        {7, -1, 0},
        {INT_MIN, -1, 0},
        {INT_MIN, 3, 1},
        {INT_MAX, INT_MAX, 0},
        {-1, INT_MAX, INT_MAX - 1},
        {5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ext::Mod(c.value, c.period), c.expected) << c.value << " mod " << c.period;
}

TEST(ExtensionsTest, NamePostfixReplacesTheLastBracketPart) {
    struct Case {
        const char* name;
        const char* postfix;
        const char* expected;
    };
    // Only a closed bracket part at the end, with some name before it, is replaced. "(3)" has
    // nothing in front and "Enemy(3" is not closed, so both get a new part appended. An empty
    // postfix removes the old part and adds no empty brackets.
    const Case cases[] = {
        {"Enemy(3)", "7", "Enemy(7)"},
        {"Enemy(3)", "", "Enemy"},
        {"Enemy", "2", "Enemy(2)"},
        {"(3)", "1", "(3)(1)"},
        {"A(b)(c)", "d", "A(b)(d)"},
        {"Enemy(3", "4", "Enemy(3(4)"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ext::WithNamePostfix(c.name, c.postfix), c.expected) << c.name;
}

TEST(ExtensionsTest, VectorHelpers) {
    using engine::Vector2;
    // A quarter turn asked, at most 0.5 rad given; the length moves by at most 1.
    Vector2 turned = Ext::RotateTowards({2, 0}, {0, 5}, 0.5f, 1.0f);
    EXPECT_NEAR(std::atan2(turned.y, turned.x), 0.5f, 1e-5f);
    // The length starts at 2 and wants to reach 5, but may change by only 1, so it stops at 3.
    EXPECT_NEAR(turned.Magnitude(), 3.0f, 1e-5f);
    // Across the -pi/pi seam it turns the short way.
    Vector2 seam = Ext::RotateTowards({-1, 0.01f}, {-1, -0.01f}, 0.1f, 0);
    // The two directions are about 0.02 rad apart across the seam, within the 0.1 rad limit, so y
    // reaches its negative target. Turning the long way round would leave y positive.
    EXPECT_LT(seam.x, 0);
    EXPECT_LT(seam.y, 0);
    EXPECT_EQ(Ext::Div(engine::Vector3{6, 8, 9}, Default::Vector3Int{2, 4, 3}),
              (engine::Vector3{3, 2, 3}));
    // SubY and SubA substitute a component and subtract nothing: y becomes 7 whatever it was
    // before.
    EXPECT_EQ(Ext::SubY(engine::Vector3{1, 2, 3}, 7), (engine::Vector3{1, 7, 3}));
    EXPECT_EQ(Ext::SubA(engine::Color{1, 0.5f, 0, 1}, 0.25f), (engine::Color{1, 0.5f, 0, 0.25f}));
    EXPECT_FLOAT_EQ(Ext::GetManhattanDistance(engine::Vector3{1, 2, 3}, {-1, 2, 0}), 5);
    // Alpha counts like the other channels: 1 + 0.5 + 0 + 1 = 2.5.
    EXPECT_FLOAT_EQ(Ext::GetManhattanDistance(engine::Color{1, 1, 1, 1}, {0, 0.5f, 1, 0}), 2.5f);
}

TEST(ExtensionsTest, RandomPicksAndShufflesKeepTheElements) {
    engine::Random::Seed(7);
    std::vector<int> empty;
    // An empty list gives the element type's default value, which for int cannot be told from a
    // stored 0.
    EXPECT_EQ(Ext::GetRandom(empty), 0);
    std::vector<int> list = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 30; ++i) {
        int v = Ext::GetRandom(list);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 6);
    }
    std::vector<int> shuffled = list;
    Ext::Shuffle(shuffled);
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy shows that no element was lost or doubled; the shuffled order itself is not
    // checked.
    EXPECT_EQ(sorted, list);
}

TEST(ExtensionsTest, AddListenerCallsOnceAtOnceWithTheInitialValues) {
    engine::Event<int, float> changed;
    std::vector<std::pair<int, float>> seen;
    Ext::AddListener(
        &changed,
        [&](int a, float b) {
            seen.push_back({a, b});
        },
        3, 0.5f);
    changed.Invoke(4, 1.5f);
    // Two entries mean one immediate call with the initial values and one from Invoke, in that
    // order.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(3, 0.5f));
    EXPECT_EQ(seen[1], std::make_pair(4, 1.5f));
    // Without an event the listener is still told the initial values.
    Ext::AddListener(
        static_cast<engine::Event<int>*>(nullptr),
        [&](int a) {
            seen.push_back({a, 0});
        },
        9);
    EXPECT_EQ(seen.back().first, 9);
}

TEST(ListIteratorTest, CursorWrapsBothWays) {
    auto shared = std::make_shared<std::vector<int>>(std::vector<int>{10, 20, 30});
    Tollvane::ListIterator<int> it(shared);
    // The cursor starts on index 0 and moves before it reads, so the first next() gives the second
    // element.
    EXPECT_EQ(it.next(), 20);
    EXPECT_EQ(it.next(), 30);
    EXPECT_EQ(it.next(), 10);
    EXPECT_EQ(it.prev(), 30);
    EXPECT_EQ(it.prev(), 20);
    shared->push_back(40);  // shared with the creator
    // The iterator holds the same vector as the test rather than a copy, so an element added later
    // is counted.
    EXPECT_EQ(it.count(), 4);
    ::ListIterator<int> empty;
    // An iterator without elements returns the default value in both directions, with no index to
    // wrap.
    EXPECT_EQ(empty.next(), 0);
    EXPECT_EQ(empty.prev(), 0);
}

class Source : public engine::Behaviour {};

class ListIteratorBehaivorTest : public engine::testing::EngineTest {};

TEST_F(ListIteratorBehaivorTest, SeeksTheNextInactiveElement) {
    auto list = std::make_shared<std::vector<Source*>>();
    for (int i = 0; i < 4; ++i)
        list->push_back(&engine::GameObject::Create().AddComponent<Source>());
    Tollvane::ListIteratorBehaivor<Source*> it(list);
    (*list)[2]->SetEnabled(false);
    // From index 0 the search passes the enabled element 1 and stops at the disabled element 2,
    // leaving the cursor there.
    EXPECT_EQ(it.nextInactive(), (*list)[2]);
    EXPECT_EQ(it.Index(), 2);
    // None free: the plain next.
    (*list)[2]->SetEnabled(true);
    EXPECT_EQ(it.nextInactive(), (*list)[3]);
    (*list)[1]->GetGameObject().SetActive(false);
    // An element also counts as inactive when its game object is switched off, even though the
    // component itself stays enabled.
    EXPECT_EQ(it.prevInactive(), (*list)[1]);
    (*list)[1]->GetGameObject().SetActive(true);
    // Everything is active again, so this falls back to a plain step back from index 1 to 0.
    EXPECT_EQ(it.prevInactive(), (*list)[0]);
}

class Field : public engine::Behaviour {
public:
    SF_TYPE_NAME()
    int value = 0;
};

class GetChildOrCloneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Makes the value field known to the registry; the clone test below relies on copies
        // carrying it.
        engine::Registry::Type<Field>("CoreTestsField").Field("value", &Field::value);
    }
};

TEST_F(GetChildOrCloneTest, GrowsTheRowsByCloningTheFirst) {
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    // The rows hang under List, one level below the panel handed to GetChildOrClone, so the lookup
    // has to search deeper than direct children.
    engine::GameObject& list = engine::GameObject::Create("List", &panel.GetTransform());
    for (int i = 0; i < 2; ++i) {
        auto& f = engine::GameObject::Create("Row", &list.GetTransform()).AddComponent<Field>();
        f.value = 10 + i;
    }
    engine::GameObject::Create("Hidden", &list.GetTransform(), false).AddComponent<Field>();
    std::optional<std::vector<Field*>> cache;
    // The index -1 selects no row, yet the call still fills the cache, so it can serve to collect
    // the rows up front.
    EXPECT_EQ(Ext::GetChildOrClone(panel.GetTransform(), -1, cache), nullptr);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->size(), 2u);  // active ones only
    EXPECT_EQ(Ext::GetChildOrClone(panel.GetTransform(), 1, cache)->value, 11);
    // Index 3 with two cached rows makes two clones, for indices 2 and 3, not just the one asked
    // for.
    Field* fourth = Ext::GetChildOrClone(panel.GetTransform(), 3, cache);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(cache->size(), 4u);
    EXPECT_EQ(fourth->value, 10);  // a copy of the first row
    // Clones go under the first row's own parent, not under the transform passed in.
    EXPECT_EQ(fourth->GetTransform().Parent(), &list.GetTransform());
    // Two original rows, the hidden one and two clones make five; the hidden row stays a child
    // although the cache leaves it out.
    EXPECT_EQ(list.GetTransform().ChildCount(), 5);

    // Several children are named "Row" by now, and the first of them is returned.
    EXPECT_EQ(Ext::Find<Field>(list.GetTransform(), "Row")->value, 10);
    EXPECT_EQ(Ext::Find<Field>(list.GetTransform(), "Nobody"), nullptr);

    // Copies keep the source's name; the menus number them.
    Ext::SetNamePostfix(*fourth, "3");
    EXPECT_EQ(fourth->GetGameObject().Name(), "Row(3)");
    Ext::SetNamePostfix(fourth->GetGameObject(), "");
    EXPECT_EQ(fourth->GetGameObject().Name(), "Row");

    engine::GameObject& empty = engine::GameObject::Create("Empty");
    std::optional<std::vector<Field*>> none;
    // With no first row to copy, the list cannot grow, so even index 0 gives null.
    EXPECT_EQ(Ext::GetChildOrClone(empty.GetTransform(), 0, none), nullptr);
}

class Waiter : public engine::Behaviour {
public:
    int seconds = 0, ends = 0;
    // The endless loop awaits the same static wait object on every round, so a wait that kept
    // state from an earlier use would show up as a wrong count.
    engine::Routine Run() {
        co_await Default::WaitFor::EndOfFrame;
        ++ends;
        while (true) {
            co_await Default::WaitFor::Second;
            ++seconds;
        }
    }
};

class WaitForTest : public engine::testing::EngineTest {};

TEST_F(WaitForTest, SharedWaitsCanBeAwaitedAgainAndAgain) {
    auto& w = engine::GameObject::Create("W").AddComponent<Waiter>();
    w.StartRoutine(w.Run());
    Frames(1);
    EXPECT_EQ(w.ends, 1);
    Seconds(2.5);
    // The waits end after about one and two seconds; the third would need three, so 2.5 seconds
    // give two.
    EXPECT_EQ(w.seconds, 2);
}

TEST(SIntTest, StoresNeitherHalfAsTheNumberAndReadsItBack) {
    engine::Random::Seed(5);
    // The two int limits leave no spare room on one side, so adding or removing an offset must
    // still give back the exact number.
    const int values[] = {0, 1, -1, 123456, INT_MAX, INT_MIN};
    for (int v : values) {
        Tollvane::SInt s = v;
        EXPECT_EQ(static_cast<int>(s), v);
        EXPECT_EQ(s.ToString(), std::to_string(v));
        // The offset lies in the half-open range from -2^30 up to, but not including, 2^30.
        EXPECT_GE(s.Offset(), -1073741824);
        EXPECT_LT(s.Offset(), 1073741824);
        int before = s.Offset();
        s = v;  // every write draws a fresh offset
        EXPECT_EQ(static_cast<int>(s), v);
        // A fresh draw could by chance equal the old offset; the fixed seed keeps the outcome the
        // same on each run.
        if (s.Offset() == before) ADD_FAILURE() << "offset not redrawn for " << v;
    }
}

TEST(TypedEventsTest, ListenersRunInOrderAndTwiceWhenAddedTwice) {
    Tollvane::Helpers::Events::IntEvent ev;
    std::vector<int> seen;
    engine::Delegate<void(int)> a = [&](int v) { seen.push_back(v); };
    engine::Delegate<void(int)> b = [&](int v) { seen.push_back(-v); };
    ev.AddListener(a);
    ev.AddListener(b);
    ev.AddListener(a);
    ev.Invoke(2);
    // Both listeners run in the order they were added, and the second registration of a gives it a
    // second call at the end.
    EXPECT_EQ(seen, (std::vector<int>{2, -2, 2}));
    Tollvane::Helpers::Events::TypedEvent<int, float, bool, const std::string&> four;
    int calls = 0;
    four.AddListener([&](int, float, bool, const std::string& s) { calls += s == "x"; });
    four.Invoke(1, 2, true, std::string("x"));
    EXPECT_EQ(calls, 1);
}

}  // namespace CoreTests
