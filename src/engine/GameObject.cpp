/*
 * Holds the object tree and keeps three derived things in step with it: world maps, layout marks
 * and the places of children in their parents. Writes to a transform or a parent only mark the
 * maps stale, and the next reader works them out from the parent chain. A move takes the object
 * from the old parent, links it to the new one and then marks maps and layout. SceneCore is told
 * of leaving the scene before the links are cut, and of entering after they are made.
 */
#include "engine/GameObject.h"

#include "engine/Affine2.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// World z is the sum of the local z values down the chain: z only orders drawing.
float WorldZ(const GameObject* o) {
    float z = 0;
    for (; o; o = o->parent()) z += o->localPosition().z;
    return z;
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    components_.clear();
}

// The climb ends at the first marked ancestor, since those above it are marked already. The object
// itself is listed even when already marked: after a move it still has its mark but is missing
// from the new parent's list.
void GameObject::TouchLayout() {
    layoutTouched_ = true;
    ListTouched();
    for (GameObject* o = parent_; o && !o->layoutTouched_; o = o->parent_) {
        o->layoutTouched_ = true;
        o->ListTouched();
    }
}

void GameObject::ClearLayoutTouch() {
    layoutTouched_ = false;
    // A child the walk passed over (an inactive one) keeps its mark and its place.
    size_t kept = 0;
    // Packs the list in place: kept never passes the entry being read, so nothing unread is
    // overwritten.
    for (GameObject* c : touchedKids_) {
        if (c->layoutTouched_) {
            c->touchedSlot_ = static_cast<uint32_t>(kept);
            touchedKids_[kept++] = c;
        } else {
            c->touchedSlot_ = kNotListed;
        }
    }
    touchedKids_.resize(kept);
}

void GameObject::ListTouched() {
    if (!parent_ || touchedSlot_ != kNotListed) return;
    touchedSlot_ = static_cast<uint32_t>(parent_->touchedKids_.size());
    parent_->touchedKids_.push_back(this);
}

// Fills the gap with the last entry, as the list has no order. When this object is the last entry
// it is written over itself and then popped. Must run while parent_ is still the old parent.
void GameObject::UnlistTouched() {
    if (touchedSlot_ == kNotListed) return;
    auto& list = parent_->touchedKids_;
    GameObject* last = list.back();
    list[touchedSlot_] = last;
    last->touchedSlot_ = touchedSlot_;
    list.pop_back();
    touchedSlot_ = kNotListed;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Marked even outside the scene, and again if the mark was kept while inactive, so that the
    // ancestors are marked too.
    if (active) TouchLayout();
    if (!inScene_) return;
    auto* core = detail::SceneCore::Current();
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // Under an inactive parent only activeSelf_ changes; the object becomes active later, with its
    // parent.
    if (active && parentActive && !activeInHierarchy_)
        core->Activate(*this);
    else if (!active && activeInHierarchy_)
        core->Deactivate(*this);
}

void GameObject::MarkWorldStale() {
    worldStale_ = true;
    for (const auto& c : children_)
        if (c && !c->worldStale_) c->MarkWorldStale();
}

// The recursion brings stale ancestors up to date first. The counter is shared by all objects and
// starts at 1, so a stamp is not used twice and 0 is left to mean stale.
const detail::Affine2& GameObject::WorldMap() const {
    if (worldStale_) {
        detail::Affine2 local = detail::Affine2::Local(*this);
        world_ = parent_ ? parent_->WorldMap().Then(local) : local;
        worldStale_ = false;
        static uint64_t stamps = 0;
        worldStamp_ = ++stamps;
    }
    return world_;
}

// Slides the children down over the empty slots, keeping their order: A, empty, B, empty, C
// becomes A, B, C with slots 0, 1, 2.
void GameObject::CloseHoles() const {
    size_t kept = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]) continue;
        if (i != kept) children_[kept] = std::move(children_[i]);
        children_[kept]->siblingSlot_ = static_cast<uint32_t>(kept);
        ++kept;
    }
    children_.resize(kept);
    holes_ = 0;
}

// Answers the size of the parent's children_ for an object missing from them.
size_t GameObject::SlotInParent() const {
    const auto& s = parent_->children_;
    // The bound is tested first, as the list may have shrunk since the place was kept.
    if (siblingSlot_ < s.size() && s[siblingSlot_].get() == this) return siblingSlot_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) {
            siblingSlot_ = static_cast<uint32_t>(i);
            return i;
        }
    return s.size();
}

std::unique_ptr<GameObject> GameObject::TakeFromParent() {
    GameObject& p = *parent_;
    size_t at = SlotInParent();
    assert(at < p.children_.size() && "an object missing from its parent's children");
    std::unique_ptr<GameObject> self = std::move(p.children_[at]);
    // Objects taken out one after another (a pool giving back its oldest, many moved to the
    // end) shift the rest once, when the children are next looked at in order. With nothing
    // looking (a headless run) the slots are closed once they outnumber the children, which
    // costs each take a constant share.
    if (++p.holes_ > 32 && p.holes_ * 2 > p.children_.size()) p.CloseHoles();
    return self;
}

void GameObject::Append(std::unique_ptr<GameObject> child) {
    child->siblingSlot_ = static_cast<uint32_t>(children_.size());
    children_.push_back(std::move(child));
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(Kids().size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

// The object must have no parent and be outside the scene. It is linked and marked before
// SceneCore hears of it, so hooks that run then find it in place.
GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    assert(child && !child->parent_ && !child->inScene_);
    GameObject& c = *child;
    c.parent_ = this;
    Append(std::move(child));
    c.MarkWorldStale();
    c.TouchLayout();
    if (inScene_) {
        auto* core = detail::SceneCore::Current();
        core->OnEnteredScene(c);
        if (activeInHierarchy_ && c.activeSelf_) core->Activate(c);
    }
    return c;
}

GameObject& GameObject::CreateChild(std::string name) {
    return AddChild(std::make_unique<GameObject>(std::move(name)));
}

// Answers null for an object without a parent. Otherwise the caller owns the result, and dropping
// it destroys the subtree.
std::unique_ptr<GameObject> GameObject::Detach() {
    if (!parent_) return nullptr;
    if (inScene_) {
        auto* core = detail::SceneCore::Current();
        if (activeInHierarchy_) core->Deactivate(*this);
        core->OnLeftScene(*this);
    }
    std::unique_ptr<GameObject> self = TakeFromParent();
    UnlistTouched();
    parent_ = nullptr;
    MarkWorldStale();
    return self;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject& newParent, bool keepWorld) {
    if (newParent.IsChildOf(*this)) {
        LogError("SetParent refused: '" + newParent.Path() + "' lies inside '" + Path() + "'");
        return;
    }
    if (parent_ == &newParent) {
        // The parent stays the same, so the world values do too and keepWorld has nothing to do.
        SetAsLastSibling();
        return;
    }
    // Read before the parent changes, since these values come from the old chain.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    bool wasInScene = inScene_;
    bool wasActive = activeInHierarchy_;
    bool willBeInScene = newParent.inScene_;
    bool willBeActive = willBeInScene && newParent.activeInHierarchy_ && activeSelf_;
    auto* core = detail::SceneCore::Current();

    // A move between two active parents in the scene skips both Deactivate here and Activate
    // below, so the object stays active throughout.
    if (wasInScene && (!willBeInScene || (wasActive && !willBeActive))) core->Deactivate(*this);
    if (wasInScene && !willBeInScene) core->OnLeftScene(*this);

    std::unique_ptr<GameObject> self;
    if (parent_) {
        self = TakeFromParent();
        // Uses parent_ to find the list, so it comes before parent_ is changed.
        UnlistTouched();
    } else {
        assert(false && "SetParent on an object nobody owns");
        return;
    }
    parent_ = &newParent;
    newParent.Append(std::move(self));
    MarkWorldStale();
    TouchLayout();

    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = newParent.lossyScale();
        // Turns a world scale into a local one: 6 under a parent of 2 gives 3. Under a parent
        // scale of about zero no local value could restore it, so the world value is used as it
        // is.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    if (!wasInScene && willBeInScene) core->OnEnteredScene(*this);
    if (willBeActive && !activeInHierarchy_) core->Activate(*this);
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    // With the empty slots closed, the place in the children is the index.
    parent_->Kids();
    return static_cast<int>(SlotInParent());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // SiblingIndex closes the empty slots first, so the size below counts real children: with 5 of
    // them, index 9 becomes 4 and -2 becomes 0.
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    auto self = std::move(s[from]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(self));
    // Only the slots between the two places shifted: moving A from 0 to 2 in A, B, C, D gives B,
    // C, A, D, and D keeps its slot.
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) s[i]->siblingSlot_ = static_cast<uint32_t>(i);
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    // The old slot is left empty like a destroyed child's (see TakeFromParent); the kept place
    // finds the object without a scan.
    if (SlotInParent() + 1 == parent_->children_.size()) return;
    GameObject& p = *parent_;
    // The object is taken out before Append reads the size, so its new slot is right even if the
    // holes were closed on the way.
    p.Append(TakeFromParent());
}

// The topmost object is left out, so its own path is empty.
std::string GameObject::Path() const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o && o->parent_; o = o->parent_) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

Vec3 GameObject::position() const {
    return TransformPoint({0, 0, 0});
}

void GameObject::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

// The sum is not wrapped: 200 under 200 gives 400 degrees.
float GameObject::rotation() const {
    float r = 0;
    for (const GameObject* o = this; o; o = o->parent_) r += o->localRotation_;
    return r;
}

void GameObject::SetRotation(float worldDegrees) {
    SetLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.0f));
}

// Multiplies axis by axis and leaves rotation out, so under a turned parent with uneven scale it
// can differ from what the world map does.
Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_) s = Vec3::Scale(s, o->localScale_);
    return s;
}

// The map covers only the plane; z is added separately and is neither scaled nor turned.
Vec3 GameObject::TransformPoint(Vec3 local) const {
    return {WorldMap().Apply(local.xy()), WorldZ(this) + local.z};
}
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    return {WorldMap().Invert(world.xy()), world.z - WorldZ(this)};
}

namespace detail {

Affine2 Affine2::Local(const GameObject& o) {
    Affine2 m;
    float r = o.localRotation() * kDegToRad;
    // Most objects are not turned: cos and sin of +0 are exactly 1 and +0.
    float cs = 1, sn = 0;
    // A zero of the other sign takes the long way, because sin(-0) is -0 and its sign carries into
    // b and c.
    if (r != 0 || std::signbit(r)) {
        cs = std::cos(r);
        sn = std::sin(r);
    }
    Vec3 s = o.localScale();
    Vec3 p = o.localPosition();
    // A turn of 90 degrees with scale (2, 3) gives about a = 0, b = 2, c = -3, d = 0.
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = p.x;
    m.ty = p.y;
    return m;
}

const Affine2& Affine2::World(const GameObject& o) {
    return o.WorldMap();
}

}  // namespace detail

// The cloner is null for a type that cannot be copied. Owner, cloner and hooks are set before
// SceneCore is told, so that it sees a complete component.
Component& GameObject::AttachComponent(std::unique_ptr<Component> c,
                                       std::unique_ptr<Component> (*cloner)(const Component&),
                                       uint16_t hooks) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.cloner_ = cloner;
    ref.hooks_ = hooks;
    components_.push_back(std::move(c));
    componentHooks_ |= hooks;
    TouchLayout();
    if (inScene_) detail::SceneCore::Current()->OnComponentAdded(ref);
    return ref;
}

}  // namespace engine
