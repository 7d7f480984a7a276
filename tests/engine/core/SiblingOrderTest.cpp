// The order of siblings, as every way of reading it sees it, against a plain list kept beside
// the tree, while children are moved to the end, the front and the middle, destroyed, taken
// out, added and asked for their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

enum class Op {
    kLast,       // SetAsLastSibling
    kFirst,      // SetAsFirstSibling
    kIndex,      // SetSiblingIndex(arg2)
    kReparent,   // SetParent to its own parent: to the end as well
    kDestroy,    // destroyed through the scene (takes effect at the end of the frame)
    kDetach,     // taken out of the parent
    kAway,       // moved under another parent and back at once
    kAdd,        // a new last child
    kQuery,      // SiblingIndex of every child, without reading the order first
    kFrame,      // ends the frame
};

struct Step {
    Op op;
    int child = 0;  // place of the child acted on, counted in the plain list
    int count = 1;  // repeated this many times, each on the child now at that place
    int arg = 0;
};

struct OrderCase {
    const char* name;
    int children;
    std::vector<Step> steps;
};

const OrderCase kCases[] = {
    {"LastOfManyThenRead", 300, {{Op::kLast, 0, 250}, {Op::kQuery}}},
    {"LastRepeatedOnTheLast", 5, {{Op::kLast, 4, 3}, {Op::kLast, 2}}},
    {"LastWithoutReadingBetween", 200, {{Op::kLast, 10, 180}, {Op::kAdd}, {Op::kLast, 0, 100}}},
    {"LastThenFrontAndMiddle", 40, {{Op::kLast, 3, 20}, {Op::kFirst, 39}, {Op::kIndex, 5, 1, 20}, {Op::kLast, 0, 5}}},
    {"LastBesideDestroys", 100, {{Op::kDestroy, 7, 10}, {Op::kFrame}, {Op::kLast, 0, 50}, {Op::kQuery}, {Op::kDestroy, 3, 5}, {Op::kFrame}, {Op::kLast, 1, 30}}},
    {"DoomedMovedBeforeTheFrameEnds", 20, {{Op::kDestroy, 5}, {Op::kLast, 5}, {Op::kDestroy, 2}, {Op::kFirst, 19}, {Op::kQuery}, {Op::kFrame}, {Op::kQuery}}},
    {"DetachAndAdd", 60, {{Op::kLast, 0, 30}, {Op::kDetach, 4, 10}, {Op::kAdd}, {Op::kLast, 2, 20}, {Op::kDetach, 0, 3}}},
    {"ReparentToTheSameParent", 30, {{Op::kReparent, 0, 20}, {Op::kQuery}, {Op::kReparent, 29}}},
    {"AwayAndBack", 30, {{Op::kLast, 0, 10}, {Op::kAway, 3, 10}, {Op::kIndex, 29, 1, 0}}},
    {"QueriesBetweenEveryMove", 50, {{Op::kLast, 1}, {Op::kQuery}, {Op::kLast, 2}, {Op::kQuery}, {Op::kFirst, 49}, {Op::kQuery}}},
};

class SiblingOrder : public ::testing::TestWithParam<OrderCase> {};

// Every reading of the order agrees with the plain list.
void ExpectOrder(const GameObject& parent, const std::vector<GameObject*>& plain, const char* when) {
    ASSERT_EQ(parent.childCount(), plain.size()) << when;
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(&parent.child(i), plain[i]) << when << ": child " << i;
        ASSERT_EQ(plain[i]->SiblingIndex(), static_cast<int>(i)) << when;
    }
    EXPECT_EQ(parent.Children(), plain) << when;
    std::vector<GameObject*> walked;
    const_cast<GameObject&>(parent).Walk([&](GameObject& o) {
        if (o.parent() == &parent) walked.push_back(&o);
    });
    EXPECT_EQ(walked, plain) << when << ": walk";
}

// The tree under test and the plain list beside it.
struct World {
    Runtime rt;
    GameObject& parent = CreateObject("parent");
    GameObject& other = CreateObject("other");
    std::vector<GameObject*> plain;
    std::vector<GameObject*> doomed;  // destroyed, gone at the end of the frame
    int added = 0;
    explicit World(int children) {
        for (int i = 0; i < children; ++i) plain.push_back(&parent.CreateChild("c" + std::to_string(i)));
    }
    void Frame() {
        rt.Frame();
        for (GameObject* d : doomed) std::erase(plain, d);
        doomed.clear();
    }
};

void Apply(World& w, const Step& s) {
    GameObject& parent = w.parent;
    std::vector<GameObject*>& plain = w.plain;
    for (int r = 0; r < s.count; ++r) {
        if (s.op == Op::kFrame) {
            w.Frame();
            return;
        }
        if (s.op == Op::kAdd) {
            plain.push_back(&parent.CreateChild("added" + std::to_string(w.added++)));
            continue;
        }
        if (plain.empty()) return;
        size_t at = std::min<size_t>(s.child + (s.op == Op::kDestroy ? r : 0), plain.size() - 1);
        GameObject* o = plain[at];
        switch (s.op) {
            case Op::kLast:
            case Op::kReparent:
                if (s.op == Op::kLast)
                    o->SetAsLastSibling();
                else
                    o->SetParent(parent);
                plain.erase(plain.begin() + at);
                plain.push_back(o);
                break;
            case Op::kFirst:
                o->SetAsFirstSibling();
                plain.erase(plain.begin() + at);
                plain.insert(plain.begin(), o);
                break;
            case Op::kIndex: {
                o->SetSiblingIndex(s.arg);
                plain.erase(plain.begin() + at);
                size_t to = std::min<size_t>(s.arg, plain.size());
                plain.insert(plain.begin() + to, o);
                break;
            }
            case Op::kDestroy:
                // Gone from the order at the end of the frame; until then it is still a child
                // and may still be moved.
                if (std::find(w.doomed.begin(), w.doomed.end(), o) != w.doomed.end()) break;
                Destroy(*o);
                w.doomed.push_back(o);
                break;
            case Op::kDetach: {
                if (std::find(w.doomed.begin(), w.doomed.end(), o) != w.doomed.end()) break;
                auto held = o->Detach();
                plain.erase(plain.begin() + at);
                break;
            }
            case Op::kAway:
                o->SetParent(w.other);
                o->SetParent(parent);
                plain.erase(plain.begin() + at);
                plain.push_back(o);
                break;
            case Op::kQuery:
                for (size_t i = 0; i < plain.size(); ++i)
                    ASSERT_EQ(plain[i]->SiblingIndex(), static_cast<int>(i)) << "query";
                return;
            default:
                break;
        }
    }
}

TEST_P(SiblingOrder, EveryReadingAgreesWithAPlainList) {
    World w(GetParam().children);
    int n = 0;
    for (const Step& s : GetParam().steps) {
        Apply(w, s);
        if (::testing::Test::HasFatalFailure()) return;
        ExpectOrder(w.parent, w.plain, ("after step " + std::to_string(n++)).c_str());
    }
    w.Frame();
    ExpectOrder(w.parent, w.plain, "after the last frame");
}

INSTANTIATE_TEST_SUITE_P(Engine, SiblingOrder, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Long random runs of the same steps, the order read only now and then, as a pool that
// hands out its oldest member many times a frame does.
TEST(SiblingOrder, AgreesWithAPlainListOverRandomRuns) {
    std::mt19937 rng(77);
    for (int run = 0; run < 8; ++run) {
        World w(150);
        for (int step = 0; step < 2000; ++step) {
            int roll = std::uniform_int_distribution<int>(0, 99)(rng);
            int child = std::uniform_int_distribution<int>(0, 199)(rng);
            Step s{Op::kLast, child};
            if (roll < 55) s.op = Op::kLast;
            else if (roll < 60) s.op = Op::kFirst;
            else if (roll < 66) s = {Op::kIndex, child, 1, std::uniform_int_distribution<int>(0, 160)(rng)};
            else if (roll < 70) s.op = Op::kReparent;
            else if (roll < 74) s.op = Op::kAway;
            else if (roll < 78) s.op = Op::kDestroy;
            else if (roll < 81) s.op = Op::kDetach;
            else if (roll < 89) s.op = Op::kAdd;
            else if (roll < 95) s.op = Op::kQuery;
            else s.op = Op::kFrame;
            Apply(w, s);
            if (::testing::Test::HasFatalFailure()) return;
            if (step % 97 == 0) ExpectOrder(w.parent, w.plain, "now and then");
        }
        w.Frame();
        ExpectOrder(w.parent, w.plain, "at the end of a run");
    }
}

}  // namespace
