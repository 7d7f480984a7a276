#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "core/Value.h"
#include "engine/Component.h"

// One mail row of the postbox: a copy of the row template with this component, which draws
// the mail's title, text and its first three attached resources and claims all of them once.
// Made by the postbox's list rebuild and destroyed by the next one.
namespace qm {

class Postbox_item : public engine::Component {
  public:
    Postbox_item() = default;
    Postbox_item(const Postbox_item&) = default;

    // The mail's item key, its items ({"item_code", "item_count"}) and its messages
    // ({"language", "title", "content"}), as the mail list gave them.
    std::string item_key;
    List items;
    List messages;
    // Some attached resource's key carried "ad_".
    bool isAd = false;
    // Resource key -> summed count of all the mail's items, in the order the keys were first
    // met (also those after the third, which have no slot).
    tsl::ordered_map<std::string, int> rewards_temp;

    // Fills the row: wires its claim button, draws the rewards (or hides the claim button and
    // the strip for a mail without items) and the message. At once.
    void Init(std::string itemKey, List mailItems, List mailMessages);
    // Draws the three reward slots, sums the resources of every item and labels the claim
    // button.
    void SetUI_rewards();
    // Draws the first message in the player's language, else the first "default" one; with
    // neither (or no message) the template's texts stay.
    void SetUI_items();
    // Writes the row's title and content texts ("t_title", "t_content").
    void SetUI_label(const std::string& title, const std::string& content);
    // Whether a message's "language" is the one paired with the interface language ("kr" with
    // "KO", "jp" with "JA", …; "en" pairs with none).
    bool IsMatchWithUserLanguage(const Dict& message) const;
    // The claim button: starts the claim of this mail's summed resources and disarms the
    // button, so one row starts one claim. A resource the sheet lacks makes the mail
    // unclaimable: the press then starts nothing.
    void Press();

    void OnDestroy() override;
};

}  // namespace qm
