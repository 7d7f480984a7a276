#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

// The card and picker pieces the base camp's gear tabs (unit, artifact, totem, part, the
// magic-stone tower) and the unit and artifact deck pickers share: a card template taken out
// of its list, cards made from it, the deck strip with its slots and deck buttons, the tab's
// headings with the owned/pending switch, the empty notice, and a picker's rows grouped by
// grade. Each tab and picker keeps its own panels and texts; these functions only draw.
namespace qm::Gear_cards {

// Takes the template out of its list into `holder` (keeping its local place) and hides it,
// so that clearing or rebuilding the list keeps it. Returns the template, or null.
engine::GameObject* Detach_template(engine::GameObject* cardTemplate, engine::GameObject& holder);

// A copy of the template under `parent`, at scale 1, named after `id` and still inactive, so
// that the caller activates it before or after adding its card component. Null when either
// is missing.
engine::GameObject* Make_card(engine::GameObject* cardTemplate, engine::GameObject* parent, int id);

// Hides every child of the list at once and destroys it at the frame's end, so that the
// rebuilt list is the only one seen.
void Clear_cards(engine::GameObject* list);

// Shows or hides the empty notice and gives it its text.
void SetUI_empty(engine::GameObject* empty, bool shown);

// Wires the deck strip's buttons "btns/btn_deck_<d>" for d below deckCount.
void Wire_deckBtns(engine::GameObject* deck, int deckCount, const std::function<void(int)>& press);
// Wires the deck strip's slots "<s>" for s below slotCount.
void Wire_deckSlots(engine::GameObject* deck, int slotCount, const std::function<void(int)>& press);

// Whether the player's decks of the kind hold the selected deck.
bool HasDeck(const std::string& kind);

// Marks the selected deck of the kind on the strip's deck buttons.
void SetUI_deckBtns(engine::GameObject* deck, const std::string& kind, int deckCount);

// Paints the strip's slots "0".."shown-1": a slot past slotCount hides; an empty slot (a
// negative id) gets the clear icon and the dark grade; a filled one its grade colour of the
// kind and the icon `drawIcon` gives it.
void SetUI_deckSlots(engine::GameObject* deck, const std::string& kind, int shown, int slotCount,
                     const std::function<int(int)>& idAt,
                     const std::function<void(engine::GameObject& slot, int id)>& drawIcon);

// The headings of a gear tab with an owned and a pending list: the window's merge and
// dismantle buttons, the two list headers and the description naming the gear kind
// (`kindTextId`), the notice `empty` when `nothing` is owned or pending, then the lists the
// sort switch picks (0 owned only, 1 pending only, anything else both).
void SetUI_tab(engine::GameObject* tab, engine::GameObject* empty, int kindTextId, bool nothing, int sorting,
               const std::function<void()>& own, const std::function<void()>& temp);
// Shows one list of a gear tab ("own" or "temp") with its header.
void Show_list(engine::GameObject* tab, std::string_view list);

// A deck picker window: the list of grade groups and the row template.
struct Picker {
    engine::Ref<engine::GameObject> tr, content, rowTemplate;
};

// Binds the picker at `path` below the interface root: wires both close buttons to `close`
// and takes the row template out of the list. An empty picker when the layout lacks it.
Picker Bind_picker(std::string_view path, const std::function<void()>& close);

// Empties the picker's list: the rows' listeners, the rows of `pool`, and labels the grade
// headers anew. `includeInactive` also clears listeners of buttons in hidden groups.
void Clear_rows(Picker& picker, std::map<int, engine::Ref<engine::GameObject>>& pool, bool includeInactive);

// Fills the picker with a row per owned id not in `deck`, in the group of its grade of the
// kind, each wired to `press` and showing the icon at `iconPath` + id; then the empty notice.
void Fill_rows(Picker& picker, std::map<int, engine::Ref<engine::GameObject>>& pool, const std::string& kind,
               const std::vector<int>& owned, const std::vector<int>& deck, const std::string& iconPath,
               const std::function<void(int)>& press);

// What a deck picker lists: the gear kind, the text naming it in the description, the icon
// folder, the owned ids and those of the deck; `clearHidden` also clears listeners of buttons
// in hidden groups.
struct Picker_list {
    std::string kind;
    int kindText = 0;
    std::string iconPath;
    bool clearHidden = false;
    std::vector<int> owned, deck;
};

// Redraws a deck picker: empties its list, lets `drawSlot` draw the deck slot's own gear on
// "layout/item_equipped/slot", names the kind in the description, then fills the list with
// rows wired to `press`. Nothing while the picker lacks its list.
void Redraw_picker(Picker& picker, std::map<int, engine::Ref<engine::GameObject>>& pool,
                   const Picker_list& list, const std::function<void(engine::GameObject* slot)>& drawSlot,
                   const std::function<void(int)>& press);

// Puts the card of `uniqueId` into the set-aside list or takes it out, and shows its "lock"
// mark while it is set aside.
void Toggle_select(std::vector<int>& selected, std::map<int, engine::Ref<engine::GameObject>>& pool,
                   int uniqueId);

// The magic stones a merge-all may use, by attribute and then by grade, each level in the
// order of first appearance: owned stones of a known kind below the last grade, neither
// equipped nor in `setAside`.
using Merge_groups = std::vector<std::pair<std::string, std::vector<std::pair<int, std::vector<int>>>>>;
Merge_groups Magicstone_merge_groups(const std::vector<int>& setAside);

}  // namespace qm::Gear_cards
