/*
 * Registers component types under text names. Most go through RegisterPlain; Wheel and ButtonHold
 * get their own factories, which read text properties from JSON through TextProps. Both factories
 * read into locals first and add the component only after every property was accepted, so refused
 * data leaves the object without it.
 */
#include "core/AnimTrigger.h"
#include "core/ButtonHold.h"
#include "core/Callbacker.h"
#include "core/Counter_loot.h"
#include "core/Damage_soldier.h"
#include "core/Damage_zombie.h"
#include "core/DelayToResult.h"
#include "core/ExpBar.h"
#include "core/FillAmount_animator.h"
#include "core/Finger_positioner.h"
#include "core/FixedFont_number.h"
#include "core/Fx_dropResource.h"
#include "core/Fx_spawn.h"
#include "core/GameTypes.h"
#include "core/Id_card.h"
#include "core/Identifier_trShoot.h"
#include "core/Init_hideLayout.h"
#include "core/IsBlockTouch.h"
#include "core/Knockback.h"
#include "core/MaskActivator.h"
#include "core/ObjectMover.h"
#include "core/PositionCenterer.h"
#include "core/ScrollItem_hider.h"
#include "core/SelfDeactiver.h"
#include "core/SelfDestroyer.h"
#include "core/SelfHider.h"
#include "core/SelfHider_window.h"
#include "core/SelfMover.h"
#include "core/SelfScrollItemHider.h"
#include "core/ShakeCamera.h"
#include "core/SpriteHider.h"
#include "core/SpriteOrders.h"
#include "core/SpriteRed.h"
#include "core/Wheel.h"
#include "core/identifier_product.h"
#include "core/identifier_tempItem.h"
#include "core/self_hider.h"

namespace qm::GameTypes {
namespace {

// Reads the text properties a component takes; any other property is an error.
bool TextProps(const nlohmann::json& props,
               std::initializer_list<std::pair<const char*, std::string*>> fields, std::string& error) {
    // Absent properties leave their targets untouched, so defaults survive, and empty props are
    // accepted. Checking stops at the first bad property; targets filled before it keep their new
    // values, so callers must discard them on false.
    for (auto it = props.begin(); it != props.end(); ++it) {
        // These two keys are skipped for every component, so a field listed under either name
        // would never be filled.
        if (it.key() == "type" || it.key() == "enabled") continue;
        // Stays false when no listed name matches, which turns a misspelt key into an error
        // instead of silently ignoring it.
        bool known = false;
        for (const auto& [name, field] : fields) {
            if (it.key() != name) continue;
            known = true;
            // For example "buttonType": 5 stops here with "buttonType: expected a text"; numbers
            // are not converted.
            if (!it.value().is_string()) {
                error = std::string(name) + ": expected a text";
                return false;
            }
            *field = it.value().get<std::string>();
        }
        if (!known) {
            error = "unknown property " + it.key();
            return false;
        }
    }
    return true;
}

}  // namespace

void RegisterCore() {
    RegisterPlain<Identifier_trShoot>("Identifier_trShoot");
    RegisterPlain<AnimTrigger>("AnimTrigger");
    RegisterPlain<self_hider>("self_hider");
    RegisterPlain<Init_hideLayout>("Init_hideLayout");
    RegisterPlain<PositionCenterer>("PositionCenterer");
    RegisterPlain<MaskActivator>("MaskActivator");
    RegisterPlain<SelfDestroyer>("SelfDestroyer");
    RegisterPlain<SpriteHider>("SpriteHider");
    RegisterPlain<identifier_product>("identifier_product");
    RegisterPlain<IsBlockTouch>("IsBlockTouch");
    RegisterPlain<SelfHider>("SelfHider");
    RegisterPlain<SelfDeactiver>("SelfDeactiver");
    RegisterPlain<SelfHider_window>("SelfHider_window");
    RegisterPlain<ScrollItem_hider>("ScrollItem_hider");
    RegisterPlain<SelfScrollItemHider>("SelfScrollItemHider");
    RegisterPlain<Finger_positioner>("Finger_positioner");
    RegisterPlain<ExpBar>("ExpBar");
    RegisterPlain<FillAmount_animator>("FillAmount_animator");
    RegisterPlain<ObjectMover>("ObjectMover");
    RegisterPlain<ShakeCamera>("ShakeCamera");
    RegisterPlain<SpriteOrders>("SpriteOrders");
    RegisterPlain<Fx_spawn>("Fx_spawn");
    RegisterPlain<SpriteRed>("SpriteRed");
    engine::ComponentTypes::Register(
        "Wheel", [](engine::GameObject& obj, const nlohmann::json& props, std::string& error) {
            // A scratch Wheel supplies the default paths as well as the targets: props holding
            // only trWheel_mid change path_mid and pass the other two on as they were constructed.
            Wheel w;
            if (!TextProps(props,
                           {{"trWheel_right", &w.path_right},
                            {"trWheel_mid", &w.path_mid},
                            {"trWheel_left", &w.path_left}},
                           error))
                return false;
            // Just the three paths are copied over, so a further text property needs a line here
            // as well as in the list above.
            Wheel& added = obj.AddComponent<Wheel>();
            added.path_right = w.path_right;
            added.path_mid = w.path_mid;
            added.path_left = w.path_left;
            return true;
        });
    engine::ComponentTypes::Register(
        "ButtonHold", [](engine::GameObject& obj, const nlohmann::json& props, std::string& error) {
            // Starts empty, so a ButtonHold without buttonType gets an empty type, replacing
            // whatever default the class has.
            std::string type;
            if (!TextProps(props, {{"buttonType", &type}}, error)) return false;
            obj.AddComponent<ButtonHold>().type = type;
            return true;
        });
    RegisterPlain<Callbacker>("Callbacker");
    RegisterPlain<identifier_tempItem>("identifier_tempItem");
    RegisterPlain<Id_card>("Id_card");
    RegisterPlain<Counter_loot>("Counter_loot");
    RegisterPlain<Damage_soldier>("Damage_soldier");
    RegisterPlain<Damage_zombie>("Damage_zombie");
    RegisterPlain<DelayToResult>("DelayToResult");
    RegisterPlain<Fx_dropResource>("Fx_dropResource");
    RegisterPlain<Knockback>("Knockback");
    RegisterPlain<FixedFont_number>("FixedFont_number");
    RegisterPlain<SelfMover>("SelfMover");
}

}  // namespace qm::GameTypes
