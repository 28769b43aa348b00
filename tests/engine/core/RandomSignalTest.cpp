/*
 * Checks the random generator's bounds and repeatability, and the signal's rules for its listener
 * list. Two generators with one seed are stepped side by side. The signal tests count handler
 * calls to show how duplicates, changes made during an emit and exceptions affect the list.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "engine/core/Signal.h"

namespace {

TEST(RandomTest, RangesHonourTheirBoundsAndSeedsReplay) {
    engine::Random a(42), b(42);
    std::map<int, int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = a.Range(0, 3);
        ASSERT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "max is exclusive for integers";
        ++seen[v];
        float f = a.Range(-1.0f, 2.0f);
        // The result is dropped: the call only keeps `b` at the same point of the sequence as `a`,
        // so that the next integers can be compared.
        b.Range(-1.0f, 2.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(glm::length(a.InsideUnitSphere()), 1.0f);
        b.InsideUnitSphere();
    }
    EXPECT_EQ(seen.size(), 3u);
    for (auto& [v, n] : seen)
        EXPECT_NEAR(n, 3333, 300) << v;
    // An empty or reversed range returns its lower argument.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

struct Listener {
    int hits = 0;
    void OnHit(int amount) { hits += amount; }
    void OnOther(int) {}
};

TEST(SignalTest, ListenersAreKeyedByObjectAndMethod) {
    engine::Signal<int> signal;
    Listener l1, l2;
    signal.Add(&l1, &Listener::OnHit);
    signal.Add(&l1, &Listener::OnHit);  // same pair: ignored
    signal.Add(&l1, &Listener::OnOther);
    signal.Add(&l2, &Listener::OnHit);
    EXPECT_EQ(signal.Count(), 3u);
    signal.Emit(2);
    // The ignored duplicate shows here: a second registration would have made this 4.
    EXPECT_EQ(l1.hits, 2);
    EXPECT_EQ(l2.hits, 2);
    signal.Remove(&l1, &Listener::OnHit);
    signal.Emit(1);
    EXPECT_EQ(l1.hits, 2);
    EXPECT_EQ(l2.hits, 3);
}

TEST(SignalTest, HandlersMayChangeTheListWhileItIsWalked) {
    engine::Signal<> signal;
    int a = 0, b = 0, c = 0;
    int keyA = 0, keyB = 0, keyC = 0;
    signal.Add(engine::ListenerKey::Of(&keyA), [&] {
        ++a;
        signal.Remove(engine::ListenerKey::Of(&keyB));             // removed before it runs: skipped
        signal.Add(engine::ListenerKey::Of(&keyC), [&] { ++c; });  // added: waits for the next emit
    });
    // Registered after the handler that removes it, so the removal comes before its turn.
    signal.Add(engine::ListenerKey::Of(&keyB), [&] { ++b; });
    signal.Emit();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    // The first handler adds keyC again during this emit, yet its handler runs just once.
    signal.Emit();
    EXPECT_EQ(c, 1);
}

TEST(SignalTest, ExceptionsReachThePublisherAndLeaveTheListUsable) {
    engine::Signal<> signal;
    int key = 0, after = 0;
    signal.Add(engine::ListenerKey::Of(&key), [] { throw std::runtime_error("x"); });
    EXPECT_THROW(signal.Emit(), std::runtime_error);
    // Both changes are made after a walk that ended by an exception, and must still take effect
    // before the next emit.
    signal.Remove(engine::ListenerKey::Of(&key));
    signal.Add(engine::ListenerKey::Of(&after), [&] { ++after; });
    signal.Emit();
    EXPECT_EQ(after, 1);
}

}  // namespace
