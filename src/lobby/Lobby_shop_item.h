#pragma once

#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "playerdata/Shop_timer.h"

namespace engine::ui {
class Text;
}

// The component of one shop product card (Lobby_shop adds it the first time the card shows).
// It draws the card's name, description, amounts, price and pity line from the shop sheet,
// manages its buttons by the row's price type ("free", "ad", "diamond", "gem") and the
// reward button's cool-down (the stamp "shop_" + shop id), runs card 4's reward ladder and
// carries out purchases: the balance test, the confirmation dialog, payment, the grant and
// the pity counters of the box cards 61, 62, 64, 65, 66. A purchase grants only what the
// backend paid for. Its only state is the shop id and the found children; everything else is
// read afresh at each redraw. Main thread only.
namespace qm {

class Lobby_shop_item : public engine::Component, public Lobby_shop_item_timed {
  public:
    // Stores the id, finds the children, wires the buttons that exist, then redraws.
    void Init(int id);
    // Redraws the card; returns at its first wait.
    void SetUI();
    // The reward button and, for "gem" and "diamond", the two buy buttons; started, not awaited.
    void Show_btnTypes(const std::string& type) override;
    engine::Task<void> Await_btnTypes(std::string type);
    // Restarts the reward button's cool-down at now (saved) and redraws the card.
    engine::Task<void> ResetTimer();
    // Card 4: the done marks of the three steps and the prize button.
    void SetUI_shopId4Item();
    // The card's texts by shop id.
    void SetUI_label();
    void SetUI_label(const std::string& name, const std::string& desc);
    // The pity line of a box card.
    void SetUI_pity(int shopId);
    // The texts and icon of a daily unit offer.
    void SetUI_randomTowerBox(int tower_id, int grade_id);
    // A price button ("buy", "buy5" or "ad"); returns at its first wait. A reward or free
    // product's press is ignored while the card's payout runs.
    engine::Task<void> Press_btn(std::string type);
    // The box information dialog of the card's first reward code, from the shop.
    void Press_infoChance();
    // Card 4: a ladder step's button and the prize button; each is taken before it is paid and
    // opened again when its grant stored nothing, and a press while card 4 pays is ignored.
    engine::Task<void> Press_shopId4_ad(int index);
    engine::Task<void> Press_shopId4_reward();

    // Pays a confirmed purchase of `item_count` items of a card and grants them. Nothing is
    // granted or counted unless the backend took the payment; a grant of which nothing was
    // stored gives the payment and the pity counters back. Ignored while a payout of the card
    // runs.
    static engine::Task<void> Process_buy(int target_shopId, int item_count);
    // The pity counter of a box card after `count` more boxes: the extra item, when a step is
    // passed, is added to `rewards`; the counters are written. Cards without a counter do
    // nothing.
    static void Advance_pity(int shopId, int count, std::vector<Dict>& rewards);
    // The box cards' pity counters as they stand, to be put back when a grant that moved them
    // stored nothing.
    struct PityCounters {
        int unit = 0, unitStage = 0, magicstone = 0, part = 0, magicstoneSpecial = 0, partSpecial = 0;
    };
    static PityCounters Pity_now();
    static void Restore_pity(const PityCounters& counters);
    // The payout name of a card: its buttons' payouts run one at a time.
    static std::string Payout_name(int shopId);

    int shopId() const override { return shopId_; }
    // Seconds: 43200 for 61, 62 and 64, the sheet's cool-down otherwise.
    int cooltime() const override;
    std::string price_type() const;
    bool isAdProduct() const { return price_type() == "ad"; }
    bool isFreeProduct() const { return price_type() == "free"; }
    bool isPrice_gem() const { return price_type() == "gem"; }

    engine::GameObject* trBtn_buy() const { return trBtn_buy_.Get(); }
    engine::GameObject* trBtn_buy5() const { return trBtn_buy5_.Get(); }
    engine::GameObject* trBtn_ad() const { return trBtn_ad_.Get(); }

  private:
    engine::Task<void> Draw();
    void Text(engine::Ref<engine::ui::Text>& label, const std::string& text);
    void ChildText(const std::string& path, const std::string& text);

    int shopId_ = -1;
    engine::Ref<engine::GameObject> trBtn_buy_, trBtn_buy5_, trBtn_ad_;
    engine::Ref<engine::ui::Text> t_name_, t_desc_, t_amount_, t_amount_0_, t_amount_1_, t_pity_;
};

}  // namespace qm
