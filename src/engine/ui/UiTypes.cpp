/*
 * Turns the JSON settings of interface components in a layout file into components on a
 * GameObject. RegisterUiTypes ties each type name to a builder, which finds or adds its component,
 * passes the values it could read to the setters and answers with PropReader's Finish. References
 * to other objects and listeners cannot be settled while objects are still being built, so ReadRef
 * and ReadPersistentCalls queue them with LayoutLoader::AfterBuild. The queued functions hold
 * plain pointers to the object and its component, so both must still exist when they run.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {
namespace {

using assets::LayoutLoader;
using assets::PropReader;

// Shared by the text's "alignment" and the layout groups' "childAlignment", so both accept the
// same nine names. At namespace scope the list's array lives as long as the list itself, so it can
// be handed to Enum repeatedly.
const std::initializer_list<std::pair<const char*, render::TextAnchor>> kAnchors = {
    {"UpperLeft", render::TextAnchor::UpperLeft},       {"UpperCenter", render::TextAnchor::UpperCenter},
    {"UpperRight", render::TextAnchor::UpperRight},     {"MiddleLeft", render::TextAnchor::MiddleLeft},
    {"MiddleCenter", render::TextAnchor::MiddleCenter}, {"MiddleRight", render::TextAnchor::MiddleRight},
    {"LowerLeft", render::TextAnchor::LowerLeft},       {"LowerCenter", render::TextAnchor::LowerCenter},
    {"LowerRight", render::TextAnchor::LowerRight},
};

// Adds a RectTransform only when the object has none, so the file may list "RectTransform" before
// or after "Image": whichever builder comes first adds it and the other works on the same one.
RectTransform& EnsureRect(GameObject& obj) {
    if (auto* rt = obj.GetComponent<RectTransform>()) return *rt;
    return obj.AddComponent<RectTransform>();
}

// Without the key the component keeps the enabled state it has; the starting value of `on` is
// never applied as a default.
void ReadEnabled(PropReader& p, Component& c) {
    bool on = true;
    if (p.Bool("enabled", on)) c.SetEnabled(on);
}

// The settings shared by Image and Text. It also reads "enabled", which is why BuildImage and
// BuildText do not call ReadEnabled themselves.
void ReadGraphic(PropReader& p, Graphic& g) {
    Color c = g.color();
    if (p.Color("color", c)) g.SetColor(c);
    bool rt = g.raycastTarget();
    if (p.Bool("raycastTarget", rt)) g.SetRaycastTarget(rt);
    ReadEnabled(p, g);
}

// An object reference of the file, linked after the build; `apply` gets the target (null
// when the key is absent and `fallback` names no object either).
void ReadRef(PropReader& p, const char* key, GameObject& owner, const std::string& fallback,
             std::function<bool(GameObject*, std::string&)> apply) {
    std::string path;
    // Remembers whether the key was there at all, because a path that was written must lead to an
    // object while an absent one may quietly lead to none.
    bool given = p.String(key, path);
    if (p.failed()) return;
    // The queued function outlives this call, so it takes its own copies of the key, path and
    // fallback instead of pointing at the caller's.
    std::string k = key;
    GameObject* o = &owner;
    LayoutLoader::AfterBuild([o, path, given, fallback, k, apply](std::string& error) {
        GameObject* target = nullptr;
        if (given) {
            // A written path that finds nothing is an error. For key "graphic", path "Check" and
            // an owner named "Row" the message is "/graphic: no object 'Check' from 'Row'".
            target = LayoutLoader::Resolve(*o, path);
            if (!target) {
                error = "/" + k + ": no object '" + path + "' from '" + o->name() + "'";
                return false;
            }
        } else if (!fallback.empty()) {
            // A fallback that finds nothing is no error: `apply` gets null and decides for itself
            // what that means.
            target = LayoutLoader::Resolve(*o, fallback);
        }
        return apply(target, error);
    });
}

// The settings shared by Button, Toggle and InputField, including "enabled". The target graphic is
// only queued here, so it is not yet set when this returns.
void ReadSelectable(PropReader& p, GameObject& obj, Selectable& s) {
    bool inter = true;
    if (p.Bool("interactable", inter)) s.SetInteractable(inter);
    ReadEnabled(p, s);
    if (const nlohmann::json* colors = p.Raw("colors")) {
        // Works on a copy of the present colours. A block naming only "pressed" leaves the other
        // two as they were, and a bad block changes none of them, since SetColors runs only when
        // the whole block was good.
        Selectable::ColorBlock cb = s.colors();
        bool ok = colors->is_object();
        if (ok)
            for (auto it = colors->begin(); it != colors->end() && ok; ++it) {
                Color* dst = it.key() == "normal"     ? &cb.normal
                             : it.key() == "pressed"  ? &cb.pressed
                             : it.key() == "disabled" ? &cb.disabled
                                                      : nullptr;
                // An unknown key gives a null `dst`, which fails the block just as an unreadable
                // colour does; the loop then stops at that entry.
                ok = dst && assets::ColorFromJson(it.value(), *dst);
            }
        if (ok)
            s.SetColors(cb);
        else
            p.Fail("colors", "expected {\"normal\", \"pressed\", \"disabled\"} colours");
    }
    Selectable* sel = &s;
    ReadRef(p, "targetGraphic", obj, "", [sel, &obj](GameObject* target, std::string& error) {
        // With no "targetGraphic" key the object's own graphic is used. As this runs after the
        // build, an Image listed after the Button in the file is found too. Having no graphic is
        // an error only for an object the file named; otherwise the target is set to null.
        GameObject* t = target ? target : &obj;
        Graphic* g = t->GetComponent<Graphic>();
        if (!g && target) {
            error = "/targetGraphic: '" + target->name() + "' has no Image or Text";
            return false;
        }
        sel->SetTargetGraphic(g);
        return true;
    });
}

// For types whose existing component is to be reused: when the object already has a Canvas or
// CanvasScaler, the file's values are applied to that one instead of adding a second.
template <class T>
T& GetOrAdd(GameObject& obj) {
    if (auto* c = obj.GetComponent<T>()) return *c;
    return obj.AddComponent<T>();
}

bool BuildRectTransform(GameObject& obj, const nlohmann::json& j, std::string& error) {
    RectTransform& rt = EnsureRect(obj);
    PropReader p(j);
    // Starts from the present values because the setters below run whether or not a key was given;
    // a missing key thus writes back what was already there.
    Vec2 aMin = rt.anchorMin(), aMax = rt.anchorMax(), pivot = rt.pivot(), size = rt.sizeDelta(),
         pos = rt.anchoredPosition(), oMin, oMax;
    p.Vec2("anchorMin", aMin);
    p.Vec2("anchorMax", aMax);
    p.Vec2("pivot", pivot);
    p.Vec2("sizeDelta", size);
    p.Vec2("anchoredPosition", pos);
    // The offsets have no present value loaded, so these flags decide whether they are applied at
    // all.
    bool hasMin = p.Vec2("offsetMin", oMin), hasMax = p.Vec2("offsetMax", oMax);
    rt.SetAnchors(aMin, aMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    // Offsets go last, once the anchors, pivot, size and position they are combined with are in
    // place. Moving them up would let the later setters work over them.
    if (hasMin) rt.SetOffsetMin(oMin);
    if (hasMax) rt.SetOffsetMax(oMax);
    return p.Finish(error);
}

bool BuildCanvas(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& c = GetOrAdd<Canvas>(obj);
    PropReader p(j);
    int order = c.sortingOrder();
    if (p.Int("sortingOrder", order)) c.SetSortingOrder(order);
    ReadEnabled(p, c);
    return p.Finish(error);
}

bool BuildCanvasScaler(GameObject& obj, const nlohmann::json& j, std::string& error) {
    auto& s = GetOrAdd<CanvasScaler>(obj);
    PropReader p(j);
    CanvasScaler::ScaleMode mode = s.uiScaleMode();
    if (p.Enum("uiScaleMode", mode,
               {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}}))
        s.SetUiScaleMode(mode);
    Vec2 ref = s.referenceResolution();
    if (p.Vec2("referenceResolution", ref)) s.SetReferenceResolution(ref);
    // Scratch for both numbers below, not a default: each setter runs only when its own key was
    // read, so a missing key leaves the scaler's own value.
    float f = 0;
    if (p.Float("matchWidthOrHeight", f)) s.SetMatchWidthOrHeight(f);
    if (p.Float("scaleFactor", f)) s.SetScaleFactor(f);
    ReadEnabled(p, s);
    return p.Finish(error);
}

bool BuildCanvasGroup(GameObject& obj, const nlohmann::json& j, std::string& error) {
    auto& g = obj.AddComponent<CanvasGroup>();
    PropReader p(j);
    float a = 1;
    // One variable serves three keys. With "interactable" false and "blocksRaycasts" absent, `b`
    // stays false, but SetBlocksRaycasts is not called, so the old value does not leak into it.
    bool b = true;
    if (p.Float("alpha", a)) g.SetAlpha(a);
    if (p.Bool("interactable", b)) g.SetInteractable(b);
    if (p.Bool("blocksRaycasts", b)) g.SetBlocksRaycasts(b);
    if (p.Bool("ignoreParentGroups", b)) g.SetIgnoreParentGroups(b);
    ReadEnabled(p, g);
    return p.Finish(error);
}

bool BuildMask(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& m = obj.AddComponent<Mask>();
    PropReader p(j);
    bool show = true;
    if (p.Bool("showMaskGraphic", show)) m.SetShowMaskGraphic(show);
    ReadEnabled(p, m);
    return p.Finish(error);
}

bool BuildImage(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& img = obj.AddComponent<Image>();
    PropReader p(j);
    ReadGraphic(p, img);
    std::string sprite;
    // An empty name is skipped, so the image keeps the sprite state it was created with and no
    // lookup by name is made.
    if (p.String("sprite", sprite) && !sprite.empty()) img.SetSprite(std::string_view(sprite));
    Image::Type type = img.type();
    if (p.Enum("imageType", type,
               {{"Simple", Image::Type::Simple},
                {"Sliced", Image::Type::Sliced},
                {"Filled", Image::Type::Filled}}))
        img.SetType(type);
    Image::FillMethod fm = img.fillMethod();
    if (p.Enum("fillMethod", fm,
               {{"Horizontal", Image::FillMethod::Horizontal},
                {"Vertical", Image::FillMethod::Vertical},
                {"Radial360", Image::FillMethod::Radial360}}))
        img.SetFillMethod(fm);
    Image::FillOrigin fo = img.fillOrigin();
    if (p.Enum("fillOrigin", fo,
               {{"Left", Image::FillOrigin::Left},
                {"Right", Image::FillOrigin::Right},
                {"Bottom", Image::FillOrigin::Bottom},
                {"Top", Image::FillOrigin::Top}}))
        img.SetFillOrigin(fo);
    float f = 1;
    if (p.Float("fillAmount", f)) img.SetFillAmount(f);
    bool b = true;
    if (p.Bool("fillClockwise", b)) img.SetFillClockwise(b);
    if (p.Bool("preserveAspect", b)) img.SetPreserveAspect(b);
    return p.Finish(error);
}

bool BuildText(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& t = obj.AddComponent<Text>();
    PropReader p(j);
    ReadGraphic(p, t);
    std::string s;
    if (p.String("text", s)) t.SetText(s);
    if (p.String("font", s)) {
        // With a font library present, an unknown name is reported as an error in the layout.
        // Without one the name cannot be checked here, so it goes to SetFont, which looks it up
        // itself.
        auto* lib = render::FontLibrary::Current();
        if (lib && !lib->Find(s))
            p.Fail("font", "unknown font '" + s + "'");
        else
            t.SetFont(std::string_view(s));
    }
    float f = 14;
    if (p.Float("fontSize", f)) t.SetFontSize(f);
    Text::FontStyle fs = t.fontStyle();
    if (p.Enum("fontStyle", fs,
               {{"Normal", Text::FontStyle::Normal},
                {"Bold", Text::FontStyle::Bold},
                {"Italic", Text::FontStyle::Italic},
                {"BoldAndItalic", Text::FontStyle::BoldAndItalic}}))
        t.SetFontStyle(fs);
    render::TextAnchor a = t.alignment();
    if (p.Enum("alignment", a, kAnchors)) t.SetAlignment(a);
    bool b = true;
    if (p.Bool("richText", b)) t.SetSupportRichText(b);
    Text::HorizontalOverflow ho = t.horizontalOverflow();
    if (p.Enum("horizontalOverflow", ho,
               {{"Wrap", Text::HorizontalOverflow::Wrap}, {"Overflow", Text::HorizontalOverflow::Overflow}}))
        t.SetHorizontalOverflow(ho);
    Text::VerticalOverflow vo = t.verticalOverflow();
    if (p.Enum(
            "verticalOverflow", vo,
            {{"Truncate", Text::VerticalOverflow::Truncate}, {"Overflow", Text::VerticalOverflow::Overflow}}))
        t.SetVerticalOverflow(vo);
    // `f` may still hold the font size here. With "fontSize" 20 and no "lineSpacing" it is 20, yet
    // the spacing keeps its own value because the setter is skipped.
    if (p.Float("lineSpacing", f)) t.SetLineSpacing(f);
    return p.Finish(error);
}

bool BuildButton(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& btn = obj.AddComponent<Button>();
    PropReader p(j);
    ReadSelectable(p, obj, btn);
    // Listeners are queued for after the build as well, so a button may name a target that appears
    // later in the file.
    ReadListeners(p, "onClick", obj, btn.onClick());
    return p.Finish(error);
}

bool BuildToggle(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& t = obj.AddComponent<Toggle>();
    PropReader p(j);
    ReadSelectable(p, obj, t);
    bool on = true;
    // Set quietly, so building a layout does not run listeners for the starting state. The new
    // toggle has no group yet either, so the rule that keeps a group's last toggle on cannot
    // refuse a starting "isOn" of false.
    if (p.Bool("isOn", on)) t.SetIsOnWithoutNotify(on);
    Toggle* tp = &t;
    ReadRef(p, "graphic", obj, "", [tp](GameObject* g, std::string& err) {
        // Here a missing key is fine and leaves the toggle without a graphic; only a named object
        // lacking an Image or Text is an error.
        if (!g) return true;
        Graphic* gr = g->GetComponent<Graphic>();
        if (!gr) {
            err = "/graphic: '" + g->name() + "' has no Image or Text";
            return false;
        }
        tp->SetGraphic(gr);
        return true;
    });
    ReadRef(p, "group", obj, "", [tp](GameObject* g, std::string& err) {
        if (!g) return true;
        auto* group = g->GetComponent<ToggleGroup>();
        if (!group) {
            err = "/group: '" + g->name() + "' has no ToggleGroup";
            return false;
        }
        // Joining happens after "isOn" was applied. If two active toggles of one group both start
        // on, the one linked later turns the earlier one off, so one remains on.
        tp->SetGroup(group);
        return true;
    });
    ReadListeners(p, "onValueChanged", obj, t.onValueChanged());
    return p.Finish(error);
}

bool BuildToggleGroup(GameObject& obj, const nlohmann::json& j, std::string& error) {
    auto& g = obj.AddComponent<ToggleGroup>();
    PropReader p(j);
    bool b = false;
    if (p.Bool("allowSwitchOff", b)) g.SetAllowSwitchOff(b);
    ReadEnabled(p, g);
    return p.Finish(error);
}

bool BuildInputField(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& f = obj.AddComponent<InputField>();
    PropReader p(j);
    ReadSelectable(p, obj, f);
    int limit = 0;
    if (p.Int("characterLimit", limit)) f.SetCharacterLimit(limit);
    std::string text;
    // Kept apart from the text itself, so that an empty text written in the file is still applied
    // while an absent key leaves the field alone.
    bool hasText = p.String("text", text);
    InputField* fp = &f;
    // Without the key, an object found under the path "t" is used. If there is none the field gets
    // no text component here, but its text is still set.
    ReadRef(p, "textComponent", obj, "t", [fp, text, hasText](GameObject* g, std::string& err) {
        if (g) {
            auto* t = g->GetComponent<Text>();
            if (!t) {
                err = "/textComponent: '" + g->name() + "' has no Text";
                return false;
            }
            fp->SetTextComponent(t);
        }
        // Done in the same queued step, after SetTextComponent, so the field already knows its
        // text component when the text arrives. The quiet setter keeps listeners from running for
        // it.
        if (hasText) fp->SetTextWithoutNotify(text);
        return true;
    });
    // Falls back to the path "Placeholder". If nothing is there the field has no placeholder, but
    // an object that is found, even through the fallback, must carry a Graphic.
    ReadRef(p, "placeholder", obj, "Placeholder", [fp](GameObject* g, std::string& err) {
        if (!g) return true;
        auto* gr = g->GetComponent<Graphic>();
        if (!gr) {
            err = "/placeholder: '" + g->name() + "' has no Image or Text";
            return false;
        }
        fp->SetPlaceholder(gr);
        return true;
    });
    ReadListeners(p, "onValueChanged", obj, f.onValueChanged());
    ReadListeners(p, "onEndEdit", obj, f.onEndEdit());
    return p.Finish(error);
}

bool BuildScrollRect(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& s = obj.AddComponent<ScrollRect>();
    PropReader p(j);
    bool b = true;
    if (p.Bool("horizontal", b)) s.SetHorizontal(b);
    if (p.Bool("vertical", b)) s.SetVertical(b);
    if (p.Bool("inertia", b)) s.SetInertia(b);
    ScrollRect::MovementType m = s.movementType();
    if (p.Enum("movementType", m,
               {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                {"Elastic", ScrollRect::MovementType::Elastic},
                {"Clamped", ScrollRect::MovementType::Clamped}}))
        s.SetMovementType(m);
    float f = 0;
    if (p.Float("elasticity", f)) s.SetElasticity(f);
    if (p.Float("decelerationRate", f)) s.SetDecelerationRate(f);
    ReadEnabled(p, s);
    ScrollRect* sp = &s;
    // Makes the function ReadRef needs for a RectTransform target, so "content" and "viewport"
    // share one check and message. `key` is kept as a bare pointer until after the build, so pass
    // a string literal.
    auto rectRef = [](const char* key, std::function<void(RectTransform*)> set) {
        return [key, set](GameObject* g, std::string& err) {
            if (!g) return true;
            auto* rt = g->GetComponent<RectTransform>();
            if (!rt) {
                err = std::string("/") + key + ": '" + g->name() + "' has no RectTransform";
                return false;
            }
            set(rt);
            return true;
        };
    };
    ReadRef(p, "content", obj, "", rectRef("content", [sp](RectTransform* rt) { sp->SetContent(rt); }));
    ReadRef(p, "viewport", obj, "", rectRef("viewport", [sp](RectTransform* rt) { sp->SetViewport(rt); }));
    return p.Finish(error);
}

// The settings common to the linear and grid groups, "enabled" included. `v` has no starting
// values and may be used only when Vec4 succeeded; its four numbers go to SetPadding in the order
// the file gives them.
void ReadPadding(PropReader& p, LayoutGroup& g) {
    float v[4];
    if (p.Vec4("padding", v)) g.SetPadding({v[0], v[1], v[2], v[3]});
    render::TextAnchor a = g.childAlignment();
    if (p.Enum("childAlignment", a, kAnchors)) g.SetChildAlignment(a);
    ReadEnabled(p, g);
}

// One body for the vertical and horizontal groups, so both accept the same keys. T must be a
// LayoutGroup, for ReadPadding, and have the spacing and child setters used below.
template <class T>
bool BuildLinearGroup(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& g = obj.AddComponent<T>();
    PropReader p(j);
    ReadPadding(p, g);
    float s = 0;
    if (p.Float("spacing", s)) g.SetSpacing(s);
    bool b = true;
    if (p.Bool("childControlWidth", b)) g.SetChildControlWidth(b);
    if (p.Bool("childControlHeight", b)) g.SetChildControlHeight(b);
    if (p.Bool("childForceExpandWidth", b)) g.SetChildForceExpandWidth(b);
    if (p.Bool("childForceExpandHeight", b)) g.SetChildForceExpandHeight(b);
    return p.Finish(error);
}

bool BuildGrid(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& g = obj.AddComponent<GridLayoutGroup>();
    PropReader p(j);
    ReadPadding(p, g);
    // Both keys take a pair of numbers here, unlike the linear groups, whose "spacing" is a single
    // number.
    Vec2 v;
    if (p.Vec2("cellSize", v)) g.SetCellSize(v);
    if (p.Vec2("spacing", v)) g.SetSpacing(v);
    GridLayoutGroup::Corner c = g.startCorner();
    if (p.Enum("startCorner", c,
               {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                {"LowerRight", GridLayoutGroup::Corner::LowerRight}}))
        g.SetStartCorner(c);
    GridLayoutGroup::Axis a = g.startAxis();
    if (p.Enum("startAxis", a,
               {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                {"Vertical", GridLayoutGroup::Axis::Vertical}}))
        g.SetStartAxis(a);
    GridLayoutGroup::Constraint k = g.constraint();
    if (p.Enum("constraint", k,
               {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}}))
        g.SetConstraint(k);
    int n = 2;
    if (p.Int("constraintCount", n)) g.SetConstraintCount(n);
    return p.Finish(error);
}

bool BuildLayoutElement(GameObject& obj, const nlohmann::json& j, std::string& error) {
    auto& e = obj.AddComponent<LayoutElement>();
    PropReader p(j);
    bool b = false;
    if (p.Bool("ignoreLayout", b)) e.SetIgnoreLayout(b);
    // The -1 is only a starting value for reading and is not applied when a key is missing; each
    // size left out of the file keeps the LayoutElement's own setting.
    float f = -1;
    if (p.Float("minWidth", f)) e.SetMinWidth(f);
    if (p.Float("minHeight", f)) e.SetMinHeight(f);
    if (p.Float("preferredWidth", f)) e.SetPreferredWidth(f);
    if (p.Float("preferredHeight", f)) e.SetPreferredHeight(f);
    if (p.Float("flexibleWidth", f)) e.SetFlexibleWidth(f);
    if (p.Float("flexibleHeight", f)) e.SetFlexibleHeight(f);
    ReadEnabled(p, e);
    return p.Finish(error);
}

bool BuildFitter(GameObject& obj, const nlohmann::json& j, std::string& error) {
    EnsureRect(obj);
    auto& f = obj.AddComponent<ContentSizeFitter>();
    PropReader p(j);
    using M = ContentSizeFitter::FitMode;
    M m = M::Unconstrained;
    if (p.Enum("horizontalFit", m,
               {{"Unconstrained", M::Unconstrained},
                {"MinSize", M::MinSize},
                {"PreferredSize", M::PreferredSize}}))
        f.SetHorizontalFit(m);
    // `m` still holds the horizontal choice here. With "horizontalFit" PreferredSize and no
    // "verticalFit", the vertical fit is left alone rather than following it.
    if (p.Enum("verticalFit", m,
               {{"Unconstrained", M::Unconstrained},
                {"MinSize", M::MinSize},
                {"PreferredSize", M::PreferredSize}}))
        f.SetVerticalFit(m);
    ReadEnabled(p, f);
    return p.Finish(error);
}

}  // namespace

// Checks the form of each listener at once but looks up its target only after the build, then
// hands the finished call to `add`. Checking stops at the first bad entry; entries before it are
// already queued by then. `add` is copied into each queued function, so whatever it refers to must
// live until those have run.
void ReadPersistentCalls(PropReader& p, const char* key, GameObject& owner,
                         std::function<void(PersistentCall)> add) {
    const nlohmann::json* list = p.Raw(key);
    if (!list) return;
    if (!list->is_array()) {
        p.Fail(key, "expected a list of listeners");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& l = (*list)[i];
        // Names the entry in messages: the second listener of "onClick" is "onClick/1", and a bad
        // target there is reported under "/onClick/1/target".
        std::string at = std::string(key) + "/" + std::to_string(i);
        if (!l.is_object() || !l.contains("action") || !l["action"].is_string()) {
            p.Fail(at, "a listener needs an \"action\" text");
            return;
        }
        // Other keys are refused rather than ignored, so a misspelt "dynamic" shows up as an error
        // instead of silently leaving the listener with its default. A new listener key must be
        // added to this test as well as read below.
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it.key() != "action" && it.key() != "target" && it.key() != "arg" && it.key() != "dynamic") {
                p.Fail(at + "/" + it.key(), "unknown listener key");
                return;
            }
        if (l.contains("target") && !l["target"].is_string()) {
            p.Fail(at + "/target", "expected an object path");
            return;
        }
        if (l.contains("dynamic") && !l["dynamic"].is_boolean()) {
            p.Fail(at + "/dynamic", "expected true or false");
            return;
        }
        PersistentCall call;
        call.action = l["action"].get<std::string>();
        // "arg" may be any JSON value, so its type is not checked here; it is null when absent.
        call.arg = l.value("arg", nlohmann::json());
        call.dynamic = l.value("dynamic", false);
        std::string target = l.value("target", std::string());
        GameObject* o = &owner;
        // Declared mutable because it fills in its own copy of `call` and then moves it into
        // `add`. After a successful run that copy is spent, so the function is meant to run once.
        LayoutLoader::AfterBuild([o, call, target, at, add](std::string& error) mutable {
            GameObject* t = LayoutLoader::Resolve(*o, target);
            if (!t) {
                error = "/" + at + "/target: no object '" + target + "' from '" + o->name() + "'";
                return false;
            }
            call.target = Ref<GameObject>(t);
            call.where = o->name();
            add(std::move(call));
            return true;
        });
    }
}

// The strings are the type names that layout files use, so renaming one breaks the files that
// mention it. Call this before building a layout that uses these types.
void RegisterUiTypes() {
    ComponentTypes::Register("RectTransform", BuildRectTransform);
    ComponentTypes::Register("Canvas", BuildCanvas);
    ComponentTypes::Register("CanvasScaler", BuildCanvasScaler);
    ComponentTypes::Register("CanvasGroup", BuildCanvasGroup);
    ComponentTypes::Register("Mask", BuildMask);
    ComponentTypes::Register("Image", BuildImage);
    ComponentTypes::Register("Text", BuildText);
    ComponentTypes::Register("Button", BuildButton);
    ComponentTypes::Register("Toggle", BuildToggle);
    ComponentTypes::Register("ToggleGroup", BuildToggleGroup);
    ComponentTypes::Register("InputField", BuildInputField);
    ComponentTypes::Register("ScrollRect", BuildScrollRect);
    ComponentTypes::Register("VerticalLayoutGroup", BuildLinearGroup<VerticalLayoutGroup>);
    ComponentTypes::Register("HorizontalLayoutGroup", BuildLinearGroup<HorizontalLayoutGroup>);
    ComponentTypes::Register("GridLayoutGroup", BuildGrid);
    ComponentTypes::Register("LayoutElement", BuildLayoutElement);
    ComponentTypes::Register("ContentSizeFitter", BuildFitter);
}

}  // namespace engine::ui
