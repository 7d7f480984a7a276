#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/Affine2.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics2D.h"

// The physics world of the running engine, behind the collider and body components. Made
// on first use, stepped at every fixed step and dropped with the runtime (see Physics2D.h);
// game code talks to it through Physics2D and the components.
//
// Box2D 2.4 moves the Rigidbody2Ds and resolves solid contacts: it holds every body and the
// fixtures of solid colliders (a solid collider without a body gets a static one of its
// own). Trigger pairs and all queries are answered here, over every collider's world shape,
// with a sorted sweep along x, so triggers cost Box2D nothing however many fly about.
//
// One step, in order:
//   1. colliders that came on or changed shape are built; bodies and solid fixtures are moved
//      to their objects' world transforms where the objects moved (a teleport);
//   2. Box2D steps (velocities, forces, solid contacts), and dynamic and kinematic bodies
//      that moved write their pose back to their objects;
//   3. every collider's world shape is brought to where its object now stands, and the
//      touching pairs are found there: new pairs enter, continuing ones stay (once per step),
//      vanished ones exit. The events are sorted by the creation order of the pair's earlier
//      collider, then the later one, and delivered in that order: first to the earlier
//      collider's side, then to the later one's.
// So events describe the end of the step, and queries between steps see the colliders where
// the last step (or a collider's last shape change) left them. Shapes are exact: touching
// counts as overlapping, for triggers and queries alike. A step asked for from an event
// handler is refused with an error line.
//
// A continuing pair makes its stay event only when a component of either side declares the
// stay handler (Component::hooks); an event reaches only the components that declare it.
//
// Who meets whom: a trigger pair needs at least one trigger and at least one of the two
// colliders attached to a Rigidbody2D (of any type); a solid contact needs a dynamic body on
// one side. Colliders of the same Rigidbody2D never meet. The layer matrix must let the two
// layers interact.
//
// A side's event goes to the enabled components of the collider's object (the collider
// included), then to those of its body's object when that is another object. A handler may
// do anything: a collider it switches off sends its exits at once (below), and events still
// queued for it are dropped.
//
// Switching a collider off (component disabled, object deactivated or destroyed) sends at
// once, in the creation order of the other colliders, OnTriggerExit / OnCollisionExit for
// each of its pairs that had entered, to both sides (its own side's components hear them
// only where they are still enabled and active); nothing more is reported for it. This also
// holds while the runtime tears its scene down. A body switched off leaves its colliders to
// be attached anew (to the next body above, or none) before the next step; their pairs go on
// where the rules still allow them.
//
// Box2D works in metres; the world maps 16 world units to one metre (a power of two, so that
// positions convert exactly). That keeps the game's sizes (cells of 10 units, enemies of a
// few) in Box2D's good range and its speed limit (2 metres per step) at 1,600 world units
// per second.
namespace engine {

class Collider;
class GameObject;
class Rigidbody2D;

namespace detail {

inline constexpr float kMetersPerUnit = 0.0625f;
inline constexpr float kUnitsPerMeter = 16.0f;
inline b2Vec2 ToB2(Vec2 v) {
    return {v.x * kMetersPerUnit, v.y * kMetersPerUnit};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x * kUnitsPerMeter, v.y * kUnitsPerMeter};
}

// Where an object stands: world position and world rotation in degrees.
struct Pose {
    Vec2 position;
    float degrees = 0;
    bool operator==(const Pose&) const = default;
};

struct ColliderRec;
struct PairRec;

// Body and collider records are kept in the object blocks, beside the objects they serve.
struct BodyRec : InObjectBlocks {
    b2Body* body = nullptr;
    Rigidbody2D* rb = nullptr;  // null for the static body of a solid collider without one
    GameObject* obj = nullptr;  // the object whose pose the body takes
    std::vector<ColliderRec*> colliders;
    Pose pose;                // the object's pose the body matches
    Affine2 inverse;          // the inverse of that pose
    b2Vec2 b2Position{0, 0};  // the body's pose after the last sync, to see what the step moved
    float b2Angle = 0;
    bool massDirty = false;
    size_t index = 0;  // in PhysicsWorld::bodies_
    // The hooks the components of obj declare, as worked out in step hooksStep: shared by
    // the body's colliders.
    uint16_t objHooks = 0;
    uint64_t hooksStep = 0;
};

// One convex piece of a collider's shape in world units, where its object stood at the last
// step; polygons have no skin, so tests on them are exact. What a circle uses sits first.
struct WorldPiece {
    bool circle = false;
    b2CircleShape circleShape;
    b2AABB box;
    b2PolygonShape polygonShape;
    const b2Shape& shape() const {
        return circle ? static_cast<const b2Shape&>(circleShape) : static_cast<const b2Shape&>(polygonShape);
    }
};

// Whether two pieces overlap, touching included: Box2D's answer, worked out without Box2D's
// distance routine where the two are plainly apart or plainly overlapping.
bool PiecesTouch(const WorldPiece& a, const WorldPiece& b);

// Point lists a convex hull is worked out in, kept so that moving shapes need no allocation.
struct HullScratch {
    std::vector<b2Vec2> points, u, h;
};

// The collider's convex pieces placed by `world`, in world units, and the box around them
// (left as it was when there are none): pieces without area or not finite are left out.
void MakeWorldPieces(const Collider& c, const Affine2& world, std::vector<WorldPiece>& out, b2AABB& box,
                     HullScratch& scratch);
// The circle of centre `center` and radius `radius` (object space) placed by `world`, with its
// box: the piece and box MakeWorldPieces makes of it, float for float. False when it has none.
bool PlaceCircle(const Affine2& world, Vec2 center, float radius, WorldPiece& out);

// The convex polygon of `count` points (object space, at most b2_maxPolygonVertices) placed
// by `world`, with its box: the piece and box MakeWorldPieces makes of a polygon piece with
// those points, float for float, worked out on the stack. False when it has none.
bool PlacePolygon(const Affine2& world, const Vec2* points, size_t count, WorldPiece& out,
                  HullScratch& scratch);

// A collider's record. What every step reads of it (the sweep, the shape update) sits together
// in its first two cache lines.
struct alignas(64) ColliderRec : InObjectBlocks {
    // The box and what the trigger sweep reads with it.
    b2AABB box;                 // around all pieces, world units
    uint64_t order = 0;         // the component's creation index
    Rigidbody2D* rb = nullptr;  // the Rigidbody2D it is attached to, if any
    int layer = 0;
    bool trigger = false;
    // The shape is one circle (its centre and radius below), one other piece, or more.
    enum class Narrow : uint8_t { Circle, Piece, Pieces } narrow = Narrow::Pieces;
    // The hooks its side declares (PhysicsWorld::Hears), as worked out in step hooksStep.
    uint16_t sideHooks = 0;
    float circleX = 0, circleY = 0, circleR = 0;
    bool pending = true;  // to be (re)attached and built at the next flush
    enum class Sweep : uint8_t { Out, New, Sorted, Wide } sweep = Sweep::Out;
    // The collider's pieces were one circle when last built: its centre and radius in object
    // space, which a move places without reading the collider.
    bool oneCircle = false;
    GameObject* object = nullptr;  // the collider's object
    uint64_t hooksStep = 0;
    uint64_t worldStamp = 0;  // the object's GameObject::worldStamp when the shape was last checked
    Affine2 shapeAt;
    Vec2 localCenter;
    float localRadius = 0;
    uint32_t sweepIndex = 0;
    BodyRec* body = nullptr;  // the Box2D body holding its fixtures; null for triggers without rb
    // The world shape.
    std::vector<WorldPiece> shape;
    Collider* collider = nullptr;
    BodyRec* ownBody = nullptr;  // the static body made for a solid collider without rb
    std::vector<b2Fixture*> fixtures;
    Affine2 rel;         // the collider's object relative to its body's pose, as built
    uint64_t chain = 0;  // its ancestry when built (PhysicsWorld::WorldEntry::chain)
    std::vector<PairRec*> pairs;
    size_t index = 0;  // in PhysicsWorld::colliders_
    // The collider's pieces were one polygon when last built: its points in object space,
    // which a move places without reading the collider.
    uint8_t polygonCount = 0;
    std::array<Vec2, b2_maxPolygonVertices> localPoints{};
};

// Every pair sits in the lists of both its colliders (ColliderRec::pairs), so that a collider
// switched off finds its pairs; a step finds a pair through PhysicsWorld's pair table.
struct PairRec {
    ColliderRec* a = nullptr;  // the earlier-created collider
    ColliderRec* b = nullptr;
    bool trigger = false;
    bool enteredA = false, enteredB = false;  // the side's enter has been delivered
    uint64_t id = 0;                       // unique while the pair lasts, 0 once it is given back to the pool
    size_t live = 0;                       // index in PhysicsWorld::livePairs_
    std::vector<ContactPoint2D> contacts;  // solid contacts of the step, normals from a to b
};

// What a step marks on a live pair, kept beside PhysicsWorld::livePairs_ in a flat array: a
// pair that goes on unheard costs a write here and nothing more.
struct PairMark {
    uint64_t seenStep = 0;
    bool isNew = true;
    bool stayHeard = false;  // a side declares the stay hook (worked out when seen)
};

class PhysicsWorld {
  public:
    // The world of the running runtime, made now when there is none.
    static PhysicsWorld& Current();
    // The world when one exists, else null.
    static PhysicsWorld* IfExists();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Called by the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool sendExits);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void BodyChanged(Rigidbody2D& rb);
    // The collider's body, attaching it first when it came on since the last flush.
    Rigidbody2D* AttachedRigidbody(const Collider& c);
    // Attaches and builds colliders that came on or changed, and applies pending masses.
    void Flush();

    // One step of `seconds` with its events (see the file comment).
    void Step(float seconds);

    // Queries (Physics2D.h).
    std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, unsigned mask);
    std::vector<Collider*> OverlapPointAll(Vec2 point, unsigned mask);
    std::vector<Collider*> OverlapCollider(const Collider& collider, unsigned mask);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, unsigned mask);

    // The collision matrix and gravity (Physics2D.h).
    bool LayersInteract(int a, int b) const { return (matrix_[a] >> b) & 1u; }
    unsigned LayerMask(int layer) const { return matrix_[layer]; }
    void SetLayersInteract(int a, int b, bool interact);
    void SetLayerMask(int layer, unsigned mask);
    Vec2 gravity() const { return FromB2(world_->GetGravity()); }
    void SetGravity(Vec2 g) { world_->SetGravity(ToB2(g)); }

  private:
    PhysicsWorld();

    enum class EventKind { Exit, Enter, Stay };
    struct Event {
        EventKind kind;
        bool trigger = false;
        PairRec* pair = nullptr;  // still that pair while pair->id == pairId
        uint64_t pairId = 0;
        uint64_t orderA = 0, orderB = 0;
        Ref<Collider> a, b;
        bool enteredA = false, enteredB = false;  // exits: which sides had entered
        std::vector<ContactPoint2D> contacts;
    };
    class Filter : public b2ContactFilter {
      public:
        explicit Filter(PhysicsWorld& w) : world_(w) {}
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

      private:
        PhysicsWorld& world_;
    };

    void Build(ColliderRec& rec);
    void BuildFixtures(ColliderRec& rec, const Affine2& objectWorld);
    void DestroyFixtures(ColliderRec& rec);
    void DetachFromBody(ColliderRec& rec);
    BodyRec* CreateBody(Rigidbody2D* rb, GameObject& obj);
    void DestroyBodyRec(BodyRec* body);
    void MatchPose(BodyRec& body, const Pose& pose);
    void ApplyMass(BodyRec& body);
    // Mark a collider to be built and a body's mass to be applied at the next flush.
    void MarkPending(ColliderRec& rec);
    void MarkMass(BodyRec& body);
    void ApplyMasses();
    void SyncTransforms();
    void WriteBack();
    void CollectEvents();
    void Touch(ColliderRec* x, ColliderRec* y, bool trigger, b2Contact* contact);
    // Touch with the pair already looked for: `known`, or null when a and b have none yet.
    void TouchPair(ColliderRec* a, ColliderRec* b, PairRec* known, bool trigger, b2Contact* contact);
    // The pair table: the live pairs by their two colliders (earlier first) and kind, open
    // addressing with linear probing; a slot holds the pair's index in livePairs_.
    struct PairSlot {
        const ColliderRec* a = nullptr;  // null: empty
        const ColliderRec* b = nullptr;
        uint32_t live = 0;
        bool trigger = false;
    };
    static constexpr uint32_t kNoPair = ~0u;
    static constexpr size_t kNoSlot = ~size_t{0};
    size_t PairSlotOf(const ColliderRec* a, const ColliderRec* b, bool trigger) const;
    // The slot holding the pair of a and b, or kNoSlot.
    size_t FindSlot(const ColliderRec* a, const ColliderRec* b, bool trigger) const;
    // The live index of the pair of a and b (a the earlier), or kNoPair.
    uint32_t FindPair(const ColliderRec* a, const ColliderRec* b, bool trigger) const;
    void TableInsert(const PairRec& p);
    void TableErase(const PairRec& p);
    void TableGrow();
    void Refilter(ColliderRec& rec);
    void UpdateShape(ColliderRec& rec, const Affine2& objectWorld, bool force);
    void SweepRemove(ColliderRec& rec);
    void SweepAdd(ColliderRec& rec);
    void EnsureSorted();
    // A sorted collider's circle as the last sweep (or query) found it: ColliderRec's
    // circleX, circleY, circleR, and whether its shape is that one circle.
    struct KeptCircle {
        float x = 0, y = 0, r = 0;
        bool circle = false;
    };
    // Copies the sorted colliders' boxes and circles into the flat arrays (sweepKept_).
    void KeepSweep();
    // The flat copies (boxes and one-circle shapes) of the sorted colliders: sized, and one
    // collider's written at its place.
    void SizeFlatCopies(size_t n);
    void KeepFlatCopy(size_t i, const ColliderRec& r);
    // Visits the colliders whose box overlaps `box`, in no particular order, with their kept
    // circle when they were visited through the flat arrays (else null).
    template <class F>
    void Candidates(const b2AABB& box, F&& visit);
    void FindTriggerPairs();
    void UpdateShapes();
    PairRec& NewPair(ColliderRec* a, ColliderRec* b, bool trigger);
    // Takes the pair out of its colliders' lists and gives it back to the pool.
    void Unlink(PairRec& pair);
    void Deliver(std::vector<Event>& events);
    // Whether a component of the collider's side (its object, then its body's) declares the hook.
    bool Hears(ColliderRec& rec, uint16_t hook);
    // Works out the hooks the collider's side declares for this step (ColliderRec::sideHooks).
    void SideHooks(ColliderRec& rec);
    void SendSide(Collider& self, Rigidbody2D* selfBody, Collider& other, EventKind kind, bool trigger,
                  const std::vector<ContactPoint2D>* contacts, float normalSign);

    struct WorldEntry {
        Affine2 world;
        float degrees;
        uint64_t chain;  // a hash of the object and its ancestors: changes when re-parented
    };
    // The object's world map and rotation; memoised for the length of one transform sync.
    WorldEntry WorldOf(const GameObject& o);
    Pose PoseOf(const GameObject& o);
    static ColliderRec* RecOf(b2Fixture* f) {
        return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
    }

    std::unique_ptr<b2World> world_;
    Filter filter_{*this};
    std::vector<BodyRec*> bodies_;         // registration order, owned
    std::vector<ColliderRec*> colliders_;  // registration order, owned
    // The pairs: records kept in place (a deque) and reused through the free list; the live
    // ones listed densely, so that the events are gathered by one walk of a flat list.
    std::deque<PairRec> pairStore_;
    std::vector<PairRec*> freePairs_;
    std::vector<PairRec*> livePairs_;
    std::vector<PairMark> liveMarks_;  // side by side with livePairs_
    std::vector<PairSlot> pairTable_;  // a power of two long, at most half full
    uint64_t nextPairId_ = 1;
    // The sweep: colliders of ordinary width sorted by the left edge of their box (then
    // creation order), new ones waiting to be merged in, and the wide ones on their own.
    std::vector<ColliderRec*> sorted_;
    std::vector<ColliderRec*> fresh_;
    std::vector<ColliderRec*> wide_;
    // The trigger sweep meets only colliders that may make a pair. Each sorted collider falls
    // in a class of one layer, trigger or solid, with a body or without; whether two classes
    // may meet follows from the layer matrix and the trigger rules, so the sweep walks only
    // the pairs of classes that may meet. A class lists its members in the sweep's order, with
    // their boxes and bodies side by side in flat arrays.
    // What the narrow test and the pair lookup need sits there too: the member's record,
    // creation order, whether its side hears the trigger stay, and a one-circle shape's circle,
    // so that a continuing pair of circles reads no record.
    struct SweepClass {
        std::vector<float> lowX, lowY, highX, highY;
        std::vector<const Rigidbody2D*> rb;
        std::vector<uint32_t> at;  // index in sorted_
        std::vector<ColliderRec*> rec;
        std::vector<uint64_t> order;
        std::vector<uint8_t> narrow;   // ColliderRec::Narrow
        std::vector<uint8_t> staying;  // its side declares OnTriggerStay
        std::vector<float> circleX, circleY, circleR;
        size_t size() const { return at.size(); }
        void clear();
        void push(ColliderRec& r, size_t sortedIndex, bool hearsStay);
    };
    // Classes by layer * 4 + trigger * 2 + body; a layer outside the matrix gets the last
    // layer's place, which meets nothing.
    static constexpr size_t kClasses = 33 * 4;
    static size_t ClassOf(const ColliderRec& r) {
        const size_t layer = r.layer >= 0 && r.layer < 32 ? static_cast<size_t>(r.layer) : 32;
        return layer * 4 + (r.trigger ? 2 : 0) + (r.rb ? 1 : 0);
    }
    // Whether members of the two classes may make a trigger pair.
    bool ClassesMeet(size_t x, size_t y) const;
    // Touches the trigger pairs of member `i` of class `xs` with the members of `cls` from
    // `from` on whose left edge is not right of its box; they all come after it in sorted_.
    void SweepAgainst(const SweepClass& xs, size_t i, const SweepClass& cls, size_t from);
    void SweepClasses(size_t x, size_t y);
    std::array<SweepClass, kClasses> classes_;
    std::vector<size_t> liveClasses_;  // the classes with members, ascending
    // The sorted colliders' box edges, one array each; sweepKept_ while they still match the sorted
    // colliders and their boxes (queries between steps read them then).
    // Colliders that went off since leave holes (null) in sorted_, which the queries skip.
    std::vector<float> sweepLowX_, sweepLowY_, sweepHighX_, sweepHighY_;
    std::vector<KeptCircle> sweepCircle_;
    bool sweepKept_ = false;
    std::vector<uint32_t> sweepNear_;  // scratch: the candidates of one collider
    bool sortedHoles_ = false;
    bool sortedMoved_ = false;
    std::array<unsigned, 32> matrix_{};
    bool refilterAll_ = false;
    bool anyPending_ = false;    // some collider's pending is set
    bool anyMassDirty_ = false;  // some body's massDirty is set
    uint64_t stepIndex_ = 0;
    HullScratch hull_;
    std::unordered_map<const GameObject*, WorldEntry> cache_;
    bool cacheOn_ = false;
    bool stepping_ = false;
};

}  // namespace detail
}  // namespace engine
