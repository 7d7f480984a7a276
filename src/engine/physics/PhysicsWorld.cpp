#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::detail {
namespace {

std::unique_ptr<PhysicsWorld>& Slot() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// Captured by the world's fixed-step hook: when the runtime drops its hooks (as it is
// destroyed, after its scene), the world goes with them.
struct WorldGuard {
    ~WorldGuard() { Slot().reset(); }
};

b2BodyType ToB2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

bool MaskHas(unsigned mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Welds points closer than Box2D's slop and answers their convex hull, counter-clockwise,
// without collinear points: exactly what b2PolygonShape::Set accepts without complaint.
bool ConvexHull(std::vector<b2Vec2>& pts) {
    std::vector<b2Vec2> u;
    const float weld = b2_linearSlop * b2_linearSlop;
    for (const b2Vec2& p : pts) {
        bool dup = false;
        for (const b2Vec2& q : u)
            if (b2DistanceSquared(p, q) < weld) dup = true;
        if (!dup) u.push_back(p);
    }
    if (u.size() < 3) return false;
    std::sort(u.begin(), u.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> h(2 * u.size());
    size_t k = 0;
    for (size_t i = 0; i < u.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], u[i]) <= 0) --k;
        h[k++] = u[i];
    }
    for (size_t i = u.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], u[i - 1]) <= 0) --k;
        h[k++] = u[i - 1];
    }
    h.resize(k - 1);
    if (h.size() < 3 || h.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    float area = 0;
    for (size_t i = 1; i + 1 < h.size(); ++i) area += Cross(h[0], h[i], h[i + 1]);
    if (area * 0.5f <= 1e-6f) return false;
    pts = std::move(h);
    return true;
}

// Whether the fixture's shape comes within `r` of the point `c` (metres).
bool CircleTouches(const b2Fixture& f, const b2Vec2& c, float r) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    const b2Shape* s = f.GetShape();
    if (s->GetType() == b2Shape::e_circle) {
        auto* cs = static_cast<const b2CircleShape*>(s);
        return b2Distance(b2Mul(xf, cs->m_p), c) <= r + cs->m_radius;
    }
    auto* ps = static_cast<const b2PolygonShape*>(s);
    b2Vec2 lc = b2MulT(xf, c);
    bool inside = true;
    float best = std::numeric_limits<float>::max();
    for (int32 i = 0; i < ps->m_count; ++i) {
        const b2Vec2& v1 = ps->m_vertices[i];
        const b2Vec2& v2 = ps->m_vertices[(i + 1) % ps->m_count];
        if (b2Dot(ps->m_normals[i], lc - v1) > 0) inside = false;
        b2Vec2 e = v2 - v1;
        float t = b2Clamp(b2Dot(lc - v1, e) / b2Dot(e, e), 0.0f, 1.0f);
        best = std::min(best, b2DistanceSquared(lc, v1 + t * e));
    }
    return inside || best <= r * r;
}

class CollectFixtures : public b2QueryCallback {
  public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

class CollectRayHits : public b2RayCastCallback {
  public:
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        hits.push_back({f, point, normal, fraction});
        return 1.0f;  // keep the whole ray: every collider along it is wanted
    }
};

const char* HookName(bool trigger, int kind) {
    static const char* names[2][3] = {{"OnCollisionExit", "OnCollisionEnter", "OnCollisionStay"},
                                      {"OnTriggerExit", "OnTriggerEnter", "OnTriggerStay"}};
    return names[trigger ? 1 : 0][kind];
}

template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

// --- lifetime ---

PhysicsWorld& PhysicsWorld::Current() {
    auto& w = Slot();
    if (!w) {
        Runtime* rt = Runtime::Current();
        assert(rt && "physics needs a running engine::Runtime");
        w.reset(new PhysicsWorld());
        auto guard = std::make_shared<WorldGuard>();
        rt->AddHook(FramePhase::FixedStep, [guard] {
            if (PhysicsWorld* world = IfExists()) world->Step(static_cast<float>(Time::fixedDeltaTime()));
        });
    }
    return *w;
}

PhysicsWorld* PhysicsWorld::IfExists() {
    return Slot().get();
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(ToB2({0, -9.81f}))) {
    world_->SetAllowSleeping(false);
    world_->SetContactFilter(&filter_);
    matrix_.fill(~0u);
}

PhysicsWorld::~PhysicsWorld() {
    for (ColliderRec* r : colliders_) {
        r->collider->rec_ = nullptr;
        delete r;
    }
    for (BodyRec* b : bodies_) {
        if (b->rb) b->rb->rec_ = nullptr;
        delete b;
    }
    colliders_.clear();
    bodies_.clear();
    pairs_.clear();
    world_.reset();
}

bool PhysicsWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return world_.LayersInteract(RecOf(a)->layer, RecOf(b)->layer);
}

// --- transforms ---

PhysicsWorld::WorldEntry PhysicsWorld::WorldOf(const GameObject& o) {
    // Only objects with children are memoised: they are the ones asked for again.
    bool memo = cacheOn_ && o.childCount() > 0;
    if (memo) {
        if (auto it = cache_.find(&o); it != cache_.end()) return it->second;
    }
    WorldEntry e{Affine2::Local(o), o.localRotation(), reinterpret_cast<uintptr_t>(&o)};
    if (const GameObject* p = o.parent()) {
        WorldEntry pe = WorldOf(*p);
        e.world = pe.world.Then(e.world);
        e.degrees = pe.degrees + e.degrees;
        e.chain = (pe.chain ^ e.chain) * 0x9E3779B97F4A7C15ull;
        e.chain ^= e.chain >> 32;
    }
    if (memo) cache_.emplace(&o, e);
    return e;
}

Pose PhysicsWorld::PoseOf(const GameObject& o) {
    WorldEntry e = WorldOf(o);
    return {{e.world.tx, e.world.ty}, e.degrees};
}

void PhysicsWorld::MatchPose(BodyRec& b, const Pose& pose) {
    if (pose == b.pose) return;
    b.pose = pose;
    float radians = pose.degrees * kDegToRad;
    b.inverse = Affine2::Pose(pose.position, radians).InversePose();
    b.body->SetTransform(ToB2(pose.position), radians);
    b.b2Position = b.body->GetPosition();
    b.b2Angle = b.body->GetAngle();
}

// --- bodies ---

BodyRec* PhysicsWorld::CreateBody(Rigidbody2D* rb, GameObject& obj) {
    auto* b = new BodyRec;
    b->rb = rb;
    b->obj = &obj;
    b->pose = PoseOf(obj);
    float radians = b->pose.degrees * kDegToRad;
    b->inverse = Affine2::Pose(b->pose.position, radians).InversePose();
    b2BodyDef def;
    def.position = ToB2(b->pose.position);
    def.angle = radians;
    def.allowSleep = false;
    def.awake = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(b);
    if (rb) {
        def.type = ToB2Type(rb->bodyType_);
        if (def.type != b2_staticBody) {
            def.linearVelocity = ToB2(rb->velocity_);
            def.angularVelocity = rb->angularVelocity_ * kDegToRad;
        }
        def.linearDamping = rb->linearDrag_;
        def.angularDamping = rb->angularDrag_;
        def.gravityScale = rb->gravityScale_;
        def.fixedRotation = rb->freezeRotation_;
    } else {
        def.type = b2_staticBody;
    }
    b->body = world_->CreateBody(&def);
    b->b2Position = b->body->GetPosition();
    b->b2Angle = b->body->GetAngle();
    b->index = bodies_.size();
    bodies_.push_back(b);
    return b;
}

void PhysicsWorld::DestroyBodyRec(BodyRec* b) {
    world_->DestroyBody(b->body);
    BodyRec* last = bodies_.back();
    bodies_[b->index] = last;
    last->index = b->index;
    bodies_.pop_back();
    delete b;
}

void PhysicsWorld::ApplyMass(BodyRec& b) {
    b.massDirty = false;
    if (!b.rb || b.body->GetType() != b2_dynamicBody) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    float mass = b.rb->mass_;
    if (md.mass > 0 && b.body->GetFixtureList()) {
        // Keep the shape's centre and spread of mass, at the body's own mass.
        md.I *= mass / md.mass;
        md.mass = mass;
    } else {
        md.mass = mass;
        md.center.SetZero();
        md.I = 0;
    }
    b.body->SetMassData(&md);
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    assert(!rb.rec_);
    BodyRec* b = CreateBody(&rb, rb.gameObject());
    rb.rec_ = b;
    ApplyMass(*b);
    // Colliders at and below the object attach to the new body at the next flush.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(false))
        if (c->rec_) c->rec_->pending = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    rb.velocity_ = FromB2(b->body->GetLinearVelocity());
    rb.angularVelocity_ = b->body->GetAngularVelocity() * kRadToDeg;
    for (ColliderRec* c : std::vector<ColliderRec*>(b->colliders)) {
        DestroyFixtures(*c);
        c->body = nullptr;
        c->pending = true;
    }
    b->colliders.clear();
    rb.rec_ = nullptr;
    DestroyBodyRec(b);
}

void PhysicsWorld::BodyChanged(Rigidbody2D& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    b2BodyType type = ToB2Type(rb.bodyType_);
    if (b->body->GetType() != type) b->body->SetType(type);
    b->body->SetFixedRotation(rb.freezeRotation_);
    b->body->SetGravityScale(rb.gravityScale_);
    b->body->SetLinearDamping(rb.linearDrag_);
    b->body->SetAngularDamping(rb.angularDrag_);
    ApplyMass(*b);
}

Rigidbody2D* PhysicsWorld::AttachedRigidbody(const Collider& c) {
    ColliderRec* rec = c.rec_;
    if (!rec) return nullptr;
    if (rec->pending) Flush();
    rec = c.rec_;
    return rec && rec->body ? rec->body->rb : nullptr;
}

// --- colliders ---

void PhysicsWorld::AddCollider(Collider& c) {
    assert(!c.rec_);
    auto* rec = new ColliderRec;
    rec->collider = &c;
    rec->serial = nextSerial_++;
    rec->order = c.creationIndex();
    rec->index = colliders_.size();
    colliders_.push_back(rec);
    c.rec_ = rec;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.rec_) c.rec_->pending = true;
}

void PhysicsWorld::DestroyFixtures(ColliderRec& rec) {
    if (rec.body) {
        for (b2Fixture* f : rec.fixtures) rec.body->body->DestroyFixture(f);
        if (rec.body->rb && !rec.fixtures.empty()) rec.body->massDirty = true;
    }
    rec.fixtures.clear();
}

void PhysicsWorld::DetachFromBody(ColliderRec& rec) {
    if (!rec.body) return;
    SwapRemove(rec.body->colliders, &rec);
    if (rec.ownBody) {
        DestroyBodyRec(rec.ownBody);
        rec.ownBody = nullptr;
    }
    rec.body = nullptr;
}

void PhysicsWorld::Build(ColliderRec& rec) {
    Collider& c = *rec.collider;
    GameObject& obj = c.gameObject();
    Rigidbody2D* rb = nullptr;
    for (GameObject* o = &obj; o && !rb; o = o->parent())
        for (Rigidbody2D* r : o->GetComponents<Rigidbody2D>())
            if (r->rec_) {
                rb = r;
                break;
            }
    DestroyFixtures(rec);
    BodyRec* target = rb ? rb->rec_ : nullptr;
    bool change = target ? rec.body != target : rec.ownBody == nullptr;
    if (change) {
        DetachFromBody(rec);
        if (target) {
            rec.body = target;
        } else {
            rec.ownBody = CreateBody(nullptr, obj);
            rec.body = rec.ownBody;
        }
        rec.body->colliders.push_back(&rec);
    }
    rec.layer = obj.layer();
    rec.trigger = c.isTrigger();
    MatchPose(*rec.body, PoseOf(*rec.body->obj));
    WorldEntry entry = WorldOf(obj);
    rec.chain = entry.chain;
    BuildFixtures(rec, entry.world);
    rec.pending = false;
}

void PhysicsWorld::BuildFixtures(ColliderRec& rec, const Affine2& objectWorld) {
    Affine2 rel = rec.body->inverse.Then(objectWorld);
    rec.rel = rel;
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.4f;
    fd.restitution = 0;
    fd.isSensor = rec.trigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    for (const Collider::Piece& piece : rec.collider->pieces()) {
        if (piece.points.empty()) {
            b2CircleShape s;
            s.m_p = ToB2(rel.Apply(piece.center));
            s.m_radius = piece.radius * rel.MaxAxisScale() * kMetersPerUnit;
            if (!(s.m_radius > 0)) continue;
            fd.shape = &s;
            rec.fixtures.push_back(rec.body->body->CreateFixture(&fd));
        } else {
            std::vector<b2Vec2> pts;
            pts.reserve(piece.points.size());
            for (Vec2 v : piece.points) pts.push_back(ToB2(rel.Apply(v)));
            if (!ConvexHull(pts)) continue;
            b2PolygonShape s;
            s.Set(pts.data(), static_cast<int32>(pts.size()));
            fd.shape = &s;
            rec.fixtures.push_back(rec.body->body->CreateFixture(&fd));
        }
    }
    if (rec.body->rb) rec.body->massDirty = true;
}

void PhysicsWorld::Flush() {
    if (refilterAll_) {
        refilterAll_ = false;
        for (ColliderRec* rec : colliders_) Refilter(*rec);
    }
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->pending) Build(*colliders_[i]);
    for (BodyRec* b : bodies_)
        if (b->massDirty) ApplyMass(*b);
}

void PhysicsWorld::Refilter(ColliderRec& rec) {
    if (rec.fixtures.empty()) return;
    for (b2Fixture* f : rec.fixtures) f->Refilter();
    // Refilter only marks the proxies as moved; re-placing the body (where it is) makes the
    // next step look for the new pairs before it updates contacts, not after.
    b2Body* body = rec.body->body;
    body->SetTransform(body->GetPosition(), body->GetAngle());
}

void PhysicsWorld::Unlink(PairRec& p) {
    SwapRemove(p.a->pairs, &p);
    SwapRemove(p.b->pairs, &p);
    PairKey key = p.key;  // p goes with the erase
    pairs_.erase(key);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool sendExits) {
    ColliderRec* rec = c.rec_;
    if (!rec) return;
    struct ExitNote {
        Ref<Collider> other;
        uint64_t otherOrder;
        bool trigger, selfFirst, enteredSelf, enteredOther;
    };
    std::vector<ExitNote> exits;
    for (PairRec* p : std::vector<PairRec*>(rec->pairs)) {
        bool selfIsA = p->a == rec;
        ColliderRec* other = selfIsA ? p->b : p->a;
        exits.push_back({Ref<Collider>(other->collider), other->order, p->key.trigger, selfIsA,
                         selfIsA ? p->enteredA : p->enteredB, selfIsA ? p->enteredB : p->enteredA});
        Unlink(*p);
    }
    Ref<Rigidbody2D> selfBody(rec->body ? rec->body->rb : nullptr);
    DestroyFixtures(*rec);
    DetachFromBody(*rec);
    ColliderRec* last = colliders_.back();
    colliders_[rec->index] = last;
    last->index = rec->index;
    colliders_.pop_back();
    c.rec_ = nullptr;
    delete rec;
    if (!sendExits) return;

    std::sort(exits.begin(), exits.end(), [](const ExitNote& x, const ExitNote& y) {
        return std::tie(x.otherOrder, x.trigger) < std::tie(y.otherOrder, y.trigger);
    });
    Ref<Collider> self(c);
    for (ExitNote& e : exits) {
        auto toSelf = [&] {
            if (e.enteredSelf && self && e.other)
                SendSide(c, selfBody.Get(), *e.other, EventKind::Exit, e.trigger, nullptr, 1);
        };
        auto toOther = [&] {
            if (e.enteredOther && self && e.other)
                SendSide(*e.other, AttachedRigidbody(*e.other), c, EventKind::Exit, e.trigger, nullptr, 1);
        };
        if (e.selfFirst) {
            toSelf();
            toOther();
        } else {
            toOther();
            toSelf();
        }
    }
}

// --- the step ---

void PhysicsWorld::Step(float seconds) {
    if (stepping_) {
        LogError(
            "A physics step was asked for while the physics events of a step were being delivered; ignored");
        return;
    }
    ++stepIndex_;
    Flush();
    SyncTransforms();
    FindKinematicPairs();
    world_->Step(seconds, 8, 3);
    WriteBack();
    stepping_ = true;
    CollectEvents();
    stepping_ = false;
}

void PhysicsWorld::SyncTransforms() {
    cacheOn_ = true;
    cache_.clear();
    for (BodyRec* b : bodies_) MatchPose(*b, PoseOf(*b->obj));
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRec& rec = *colliders_[i];
        if (!rec.body) continue;
        GameObject& obj = rec.collider->gameObject();
        WorldEntry entry = WorldOf(obj);
        if (entry.chain != rec.chain) {
            Build(rec);  // re-parented: it may belong to another body now
            continue;
        }
        if (int layer = obj.layer(); layer != rec.layer) {
            rec.layer = layer;
            Refilter(rec);
        }
        if (!rec.body->inverse.Then(entry.world).NearlyEquals(rec.rel)) {
            DestroyFixtures(rec);
            BuildFixtures(rec, entry.world);
        }
    }
    for (BodyRec* b : bodies_)
        if (b->massDirty) ApplyMass(*b);
    cacheOn_ = false;
    cache_.clear();
}

void PhysicsWorld::FindKinematicPairs() {
    // Box2D makes contacts only where one body is dynamic; trigger pairs between bodies of
    // which neither is dynamic (but one is a Rigidbody2D) are found here.
    kinematicPairs_.clear();
    CollectFixtures q;
    for (ColliderRec* rec : colliders_) {
        BodyRec* b = rec->body;
        if (!b || !b->rb || b->body->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* f : rec->fixtures) {
            q.found.clear();
            world_->QueryAABB(&q, f->GetAABB(0));
            for (b2Fixture* g : q.found) {
                ColliderRec* o = RecOf(g);
                if (o == rec || o->body == b || o->body->body->GetType() == b2_dynamicBody) continue;
                if (!f->IsSensor() && !g->IsSensor()) continue;
                if (!LayersInteract(rec->layer, o->layer)) continue;
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, b->body->GetTransform(),
                                   o->body->body->GetTransform()))
                    continue;
                if (rec->order < o->order)
                    kinematicPairs_.emplace_back(rec, o);
                else
                    kinematicPairs_.emplace_back(o, rec);
            }
        }
    }
    std::sort(kinematicPairs_.begin(), kinematicPairs_.end(), [](const auto& x, const auto& y) {
        return std::tie(x.first->order, x.second->order) < std::tie(y.first->order, y.second->order);
    });
    kinematicPairs_.erase(std::unique(kinematicPairs_.begin(), kinematicPairs_.end()), kinematicPairs_.end());
}

void PhysicsWorld::WriteBack() {
    for (BodyRec* b : bodies_) {
        if (!b->rb || b->body->GetType() == b2_staticBody) continue;
        b2Vec2 p = b->body->GetPosition();
        float angle = b->body->GetAngle();
        if (p == b->b2Position && angle == b->b2Angle) continue;
        bool turned = angle != b->b2Angle;
        b->b2Position = p;
        b->b2Angle = angle;
        GameObject& o = *b->obj;
        Vec2 wp = FromB2(p);
        o.SetPosition({wp.x, wp.y, o.position().z});
        if (turned) o.SetRotation(angle * kRadToDeg);
        b->pose = PoseOf(o);
        b->inverse = Affine2::Pose(b->pose.position, b->pose.degrees * kDegToRad).InversePose();
    }
}

void PhysicsWorld::Touch(ColliderRec* x, ColliderRec* y, bool trigger, b2Contact* contact) {
    ColliderRec* a = x->order < y->order ? x : y;
    ColliderRec* b = a == x ? y : x;
    PairKey key{a->serial, b->serial, trigger};
    auto [it, inserted] = pairs_.try_emplace(key);
    PairRec& p = it->second;
    if (inserted) {
        p.key = key;
        p.a = a;
        p.b = b;
        a->pairs.push_back(&p);
        b->pairs.push_back(&p);
    }
    if (p.seenStep != stepIndex_) {
        p.seenStep = stepIndex_;
        p.contacts.clear();
    }
    if (contact && !trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        float sign = RecOf(contact->GetFixtureA()) == a ? 1.0f : -1.0f;
        for (int32 i = 0; i < contact->GetManifold()->pointCount; ++i)
            p.contacts.push_back({FromB2(wm.points[i]), Vec2{wm.normal.x, wm.normal.y} * sign,
                                  wm.separations[i] * kUnitsPerMeter});
    }
}

void PhysicsWorld::CollectEvents() {
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Touch(RecOf(fa), RecOf(fb), fa->IsSensor() || fb->IsSensor(), c);
    }
    for (auto& [x, y] : kinematicPairs_) Touch(x, y, true, nullptr);

    std::vector<Event> events;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        PairRec& p = it->second;
        Event e;
        e.key = p.key;
        e.orderA = p.a->order;
        e.orderB = p.b->order;
        e.a = Ref<Collider>(p.a->collider);
        e.b = Ref<Collider>(p.b->collider);
        if (p.seenStep != stepIndex_) {
            e.kind = EventKind::Exit;
            e.enteredA = p.enteredA;
            e.enteredB = p.enteredB;
            SwapRemove(p.a->pairs, &p);
            SwapRemove(p.b->pairs, &p);
            it = pairs_.erase(it);
            if (e.enteredA || e.enteredB) events.push_back(std::move(e));
            continue;
        }
        e.kind = p.isNew ? EventKind::Enter : EventKind::Stay;
        p.isNew = false;
        e.contacts = p.contacts;
        events.push_back(std::move(e));
        ++it;
    }
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return std::tie(x.orderA, x.orderB, x.key.trigger, x.kind) <
               std::tie(y.orderA, y.orderB, y.key.trigger, y.kind);
    });
    Deliver(events);
}

void PhysicsWorld::Deliver(std::vector<Event>& events) {
    for (Event& e : events) {
        bool trigger = e.key.trigger;
        if (e.kind == EventKind::Exit) {
            Collider* a = e.a.Get();
            Collider* b = e.b.Get();
            if (e.enteredA && a && b)
                SendSide(*a, AttachedRigidbody(*a), *b, EventKind::Exit, trigger, nullptr, 1);
            a = e.a.Get();
            b = e.b.Get();
            if (e.enteredB && a && b)
                SendSide(*b, AttachedRigidbody(*b), *a, EventKind::Exit, trigger, nullptr, 1);
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            auto it = pairs_.find(e.key);
            if (it == pairs_.end()) break;  // a handler switched one of the two off
            PairRec& p = it->second;
            bool& entered = side == 0 ? p.enteredA : p.enteredB;
            if (e.kind == EventKind::Enter)
                entered = true;
            else if (!entered)
                continue;
            Collider& self = side == 0 ? *p.a->collider : *p.b->collider;
            Collider& other = side == 0 ? *p.b->collider : *p.a->collider;
            SendSide(self, AttachedRigidbody(self), other, e.kind, trigger, &e.contacts,
                     side == 0 ? -1.0f : 1.0f);
        }
    }
}

void PhysicsWorld::SendSide(Collider& self, Rigidbody2D* selfBody, Collider& other, EventKind kind,
                            bool trigger, const std::vector<ContactPoint2D>* contacts, float normalSign) {
    std::vector<Ref<Component>> receivers;
    auto addAll = [&](GameObject& o) {
        for (size_t i = 0; i < o.componentCount(); ++i) receivers.emplace_back(&o.component(i));
    };
    addAll(self.gameObject());
    if (selfBody && &selfBody->gameObject() != &self.gameObject()) addAll(selfBody->gameObject());

    std::optional<Collision> collision;
    if (!trigger) {
        std::vector<ContactPoint2D> points;
        if (contacts) {
            points = *contacts;
            for (ContactPoint2D& cp : points) cp.normal = cp.normal * normalSign;
        }
        Rigidbody2D* otherBody = AttachedRigidbody(other);
        Vec2 rel = (otherBody ? otherBody->velocity() : Vec2{}) - (selfBody ? selfBody->velocity() : Vec2{});
        collision.emplace(other, self, std::move(points), rel);
    }
    Ref<Collider> otherRef(other);
    const char* hook = HookName(trigger, static_cast<int>(kind));
    for (Ref<Component>& r : receivers) {
        Component* comp = r.Get();
        if (!comp || !comp->isActiveAndEnabled() || !otherRef) continue;
        try {
            if (trigger) {
                switch (kind) {
                    case EventKind::Enter:
                        comp->OnTriggerEnter(other);
                        break;
                    case EventKind::Stay:
                        comp->OnTriggerStay(other);
                        break;
                    case EventKind::Exit:
                        comp->OnTriggerExit(other);
                        break;
                }
            } else {
                switch (kind) {
                    case EventKind::Enter:
                        comp->OnCollisionEnter(*collision);
                        break;
                    case EventKind::Stay:
                        comp->OnCollisionStay(*collision);
                        break;
                    case EventKind::Exit:
                        comp->OnCollisionExit(*collision);
                        break;
                }
            }
        } catch (const std::exception& ex) {
            LogError(std::string("Unhandled exception in ") + hook + " of '" + comp->gameObject().Path() +
                     "': " + ex.what());
        } catch (...) {
            LogError(std::string("Unhandled exception in ") + hook + " of '" + comp->gameObject().Path() +
                     "'");
        }
    }
}

// --- queries ---

namespace {
std::vector<Collider*> InOrder(std::vector<ColliderRec*>& recs) {
    std::sort(recs.begin(), recs.end(), [](ColliderRec* x, ColliderRec* y) { return x->order < y->order; });
    std::vector<Collider*> out;
    out.reserve(recs.size());
    for (ColliderRec* r : recs) out.push_back(r->collider);
    return out;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, unsigned mask) {
    if (!(radius >= 0)) return {};
    Flush();
    ++queryStamp_;
    b2Vec2 c = ToB2(center);
    float r = radius * kMetersPerUnit;
    b2AABB box;
    box.lowerBound = {c.x - r, c.y - r};
    box.upperBound = {c.x + r, c.y + r};
    CollectFixtures q;
    world_->QueryAABB(&q, box);
    std::vector<ColliderRec*> hits;
    for (b2Fixture* f : q.found) {
        ColliderRec* rec = RecOf(f);
        if (rec->stamp == queryStamp_ || !MaskHas(mask, rec->collider->gameObject().layer())) continue;
        if (!CircleTouches(*f, c, r)) continue;
        rec->stamp = queryStamp_;
        hits.push_back(rec);
    }
    return InOrder(hits);
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, unsigned mask) {
    Flush();
    ++queryStamp_;
    b2Vec2 p = ToB2(point);
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    CollectFixtures q;
    world_->QueryAABB(&q, box);
    std::vector<ColliderRec*> hits;
    for (b2Fixture* f : q.found) {
        ColliderRec* rec = RecOf(f);
        if (rec->stamp == queryStamp_ || !MaskHas(mask, rec->collider->gameObject().layer())) continue;
        if (!f->TestPoint(p)) continue;
        rec->stamp = queryStamp_;
        hits.push_back(rec);
    }
    return InOrder(hits);
}

std::vector<Collider*> PhysicsWorld::OverlapCollider(const Collider& collider, unsigned mask) {
    ColliderRec* self = collider.rec_;
    if (!self) return {};
    Flush();
    ++queryStamp_;
    // The query shape stands where its object is now, in world metres.
    Affine2 world = WorldOf(collider.gameObject()).world;
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> polygons;
    for (const Collider::Piece& piece : collider.pieces()) {
        if (piece.points.empty()) {
            b2CircleShape s;
            s.m_p = ToB2(world.Apply(piece.center));
            s.m_radius = piece.radius * world.MaxAxisScale() * kMetersPerUnit;
            if (s.m_radius > 0) circles.push_back(s);
        } else {
            std::vector<b2Vec2> pts;
            for (Vec2 v : piece.points) pts.push_back(ToB2(world.Apply(v)));
            if (!ConvexHull(pts)) continue;
            b2PolygonShape s;
            s.Set(pts.data(), static_cast<int32>(pts.size()));
            polygons.push_back(s);
        }
    }
    std::vector<const b2Shape*> shapes;
    for (auto& s : circles) shapes.push_back(&s);
    for (auto& s : polygons) shapes.push_back(&s);

    b2Transform identity;
    identity.SetIdentity();
    std::vector<ColliderRec*> hits;
    CollectFixtures q;
    for (const b2Shape* shape : shapes) {
        b2AABB box;
        shape->ComputeAABB(&box, identity, 0);
        q.found.clear();
        world_->QueryAABB(&q, box);
        for (b2Fixture* f : q.found) {
            ColliderRec* rec = RecOf(f);
            if (rec == self || rec->stamp == queryStamp_ ||
                !MaskHas(mask, rec->collider->gameObject().layer()))
                continue;
            if (!b2TestOverlap(shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) continue;
            rec->stamp = queryStamp_;
            hits.push_back(rec);
        }
    }
    return InOrder(hits);
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   unsigned mask) {
    float len = direction.Length();
    if (!(len > 0) || !(distance >= 0)) return {};
    Flush();
    Vec2 dir = direction / len;
    std::unordered_map<ColliderRec*, RaycastHit2D> best;
    auto offer = [&](ColliderRec* rec, const RaycastHit2D& hit) {
        if (!MaskHas(mask, rec->collider->gameObject().layer())) return;
        auto [it, inserted] = best.try_emplace(rec, hit);
        if (!inserted && hit.distance < it->second.distance) it->second = hit;
    };
    // A ray that starts inside a collider meets it at once.
    b2Vec2 p1 = ToB2(origin);
    b2AABB box;
    box.lowerBound = p1;
    box.upperBound = p1;
    CollectFixtures q;
    world_->QueryAABB(&q, box);
    for (b2Fixture* f : q.found)
        if (f->TestPoint(p1)) offer(RecOf(f), {RecOf(f)->collider, origin, -dir, 0, 0});

    b2Vec2 p2 = ToB2(origin + dir * distance);
    if ((p2 - p1).LengthSquared() > 0) {
        CollectRayHits r;
        world_->RayCast(&r, p1, p2);
        for (auto& h : r.hits) {
            ColliderRec* rec = RecOf(h.fixture);
            offer(rec, {rec->collider, FromB2(h.point), Vec2{h.normal.x, h.normal.y}, h.fraction * distance,
                        h.fraction});
        }
    }
    std::vector<std::pair<uint64_t, RaycastHit2D>> sorted;
    sorted.reserve(best.size());
    for (auto& [rec, hit] : best) sorted.emplace_back(rec->order, hit);
    std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) {
        return std::tie(x.second.distance, x.first) < std::tie(y.second.distance, y.first);
    });
    std::vector<RaycastHit2D> out;
    out.reserve(sorted.size());
    for (auto& [order, hit] : sorted) out.push_back(hit);
    return out;
}

// --- settings ---

void PhysicsWorld::SetLayersInteract(int a, int b, bool interact) {
    if (interact) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    refilterAll_ = true;
}

void PhysicsWorld::SetLayerMask(int layer, unsigned mask) {
    for (int other = 0; other < 32; ++other) SetLayersInteract(layer, other, (mask >> other) & 1u);
}

}  // namespace engine::detail
