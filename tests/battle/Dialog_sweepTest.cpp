// The sweep window: the count's clamp and buttons against the balances and the cap of 10,
// the refusals, the payment order (death stones, then tickets, then the grant), a refused
// payment that grants nothing, and the close on the last ticket.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogsGame.h"
#include "battle/Dialog_sweep.h"
#include "core/Toast.h"
#include "core/Waiting.h"
#include "economy/Rewards.h"

using namespace qm;

namespace {

// Text lookups take the path from the window's own folder, while a press needs the canvas in front
// of it. kPress is built from kPanel, so kPanel must stay above it: the globals of one file are
// initialised in the order they are defined.
const std::string kPanel = "window/dialog_sweep/";
const std::string kPress = "canvas/ui_new/" + kPanel;

class DialogSweep : public qmtest::DialogsGame {
  protected:
    // The wait after Show lets pending backend answers arrive before a test reads the count and
    // the texts.
    void Open() {
        Dialog_sweep::Show();
        Settle();
    }
    // Presses a button of the window and lets its steps end; answers the toast shown meanwhile.
    std::string Press(const std::string& path) {
        // A toast left over from an earlier press would otherwise be read as the answer to this
        // one.
        Toast::Hide();
        std::string toast;
        EXPECT_TRUE(game.Press(kPress + path));
        // The predicate returns false on purpose: the run then lasts its full limit of 2, and the
        // predicate only looks at the toast on the way. If the text changes, the last one seen is
        // kept.
        game.Runtime().RunUntil(
            [&] {
                if (Toast::isShow) toast = TextAt("toast/layout/btn/t");
                return false;
            },
            2);
        // The reward window of a sweep opens over this one; the player closes it first.
        Rewards::Press_close();
        return toast;
    }
    // Reduces the recorded calls to payments and grants in the order they were sent: taking 45 AP
    // becomes "-AP=45", a charge becomes "+" and its first argument, and other calls are skipped.
    // The record keeps growing until a test clears it.
    std::vector<std::string> Requests() {
        std::vector<std::string> out;
        for (const auto& s : recorder->sent)
            if (s.call == "CurrencySubtract")
                out.push_back("-" + s.args.at(0) + "=" + s.args.at(1));
            else if (s.call == "Charge")
                out.push_back("+" + s.args.at(0));
        return out;
    }
};

TEST_F(DialogSweep, OpeningLowersTheCountToWhatTheDeathStonesPayFor) {
    Stage("general", 3);
    Balances({{"AP", 35}, {"SW", 8}});
    Dialog_sweep::selected_count = 5;
    Open();
    // A sweep here costs 10 stones, so 35 stones pay for three and the 8 tickets do not limit it.
    // The wanted 5 drops to 3, and the button shows 3 x 10 = 30.
    EXPECT_EQ(Dialog_sweep::selected_count, 3);
    EXPECT_EQ(TextAt(kPanel + "layout/count/t"), "3");
    EXPECT_EQ(TextAt(kPanel + "layout/btns/btn_sweep/t_amount"), "30");
    EXPECT_EQ(TextAt(kPanel + "layout/top/resource/stone_death/t"), tool::Set_yellow("35") + "/100");
    EXPECT_EQ(TextAt(kPanel + "layout/top/t_title"), json::strUI(227));
    EXPECT_EQ(TextAt(kPanel + "layout/desc/t"), json::strUI(394));
    // Never raised by an opening.
    Balances({{"AP", 100}});
    Open();
    EXPECT_EQ(Dialog_sweep::selected_count, 3);
}

// The maximum is the smallest of the cap, the tickets and the whole sweeps the stones pay for: 45
// stones at 10 each give 4. Stepping up stops at the cap or the tickets, stepping down stops at 1.
TEST_F(DialogSweep, CountButtonsFollowTheirRules) {
    struct Case {
        const char* button;
        int stones, tickets, from, to;
    } cases[] = {
        {"btn_max", 100, 12, 1, 10},  // the cap
        {"btn_max", 100, 3, 1, 3},    // the tickets
        {"btn_max", 45, 12, 1, 4},    // the death stones
        {"btn_up", 0, 12, 4, 5},      // "up" does not ask the death stones
        {"btn_up", 100, 12, 10, 10}, {"btn_up", 100, 4, 4, 4},   {"btn_down", 100, 12, 4, 3},
        {"btn_down", 100, 12, 1, 1}, {"btn_min", 100, 12, 7, 1},
    };
    Stage("general", 3);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
        Balances({{"AP", static_cast<double>(c.stones)}, {"SW", static_cast<double>(c.tickets)}});
        // Set while the window is already open, so the clamp of an opening cannot change the
        // starting count of the case.
        Dialog_sweep::selected_count = c.from;
        Press("layout/count/" + std::string(c.button));
        EXPECT_EQ(Dialog_sweep::selected_count, c.to);
        EXPECT_EQ(TextAt(kPanel + "layout/count/t"), std::to_string(c.to));
    }
}

// A boss sweep costs 15 stones, so three take 45 of 100 and leave 55, and 3 of the 5 tickets leave
// 2. Gems are random, 50 to 99 per sweep, so only the range 150 to 297 can be checked.
TEST_F(DialogSweep, ASweepPaysStonesThenTicketsThenGrantsABoxAndGemsPerSweep) {
    Stage("boss", 2);
    Balances({{"AP", 100}, {"SW", 5}, {"GE", 0}});
    Dialog_sweep::selected_count = 3;
    Open();
    // Drops what the opening recorded, so that the indexes below count from the press.
    recorder->sent.clear();
    EXPECT_EQ(Press("layout/btns/btn_sweep"), "");
    Settle();
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], "-AP=45");
    EXPECT_EQ(requests[1], "-SW=3");
    EXPECT_EQ(requests[2].substr(0, 1), "+") << "one grant after both payments";
    EXPECT_EQ(BackendBalance("AP"), 55);
    EXPECT_EQ(BackendBalance("SW"), 2);
    const int64_t gems = BackendBalance("GE");
    EXPECT_GE(gems, 3 * 50);
    EXPECT_LE(gems, 3 * 99);
    int boxes = 0;
    // The boxes can fall under either id, so only their sum is fixed.
    for (int id : {35, 36}) boxes += static_cast<int>(BalanceOf(id));
    EXPECT_EQ(boxes, 3) << "three boss boxes";
    EXPECT_TRUE(Dialog_sweep::tr()->activeSelf()) << "tickets are left";
    EXPECT_FALSE(Waiting::isWaiting);
}

TEST_F(DialogSweep, ASecondPressWhileASweepPaysSweepsOnce) {
    Stage("general", 3);
    Balances({{"AP", 100}, {"SW", 5}, {"GE", 0}});
    Dialog_sweep::selected_count = 2;
    Open();
    // One run of two sweeps leaves 80 stones and 3 tickets; a second run would leave 60 and 1. The
    // helper Press is not used here, so the reward window is closed by hand afterwards.
    PressTwice(kPress + "layout/btns/btn_sweep");
    Rewards::Press_close();
    EXPECT_EQ(BackendBalance("AP"), 80);
    EXPECT_EQ(BackendBalance("SW"), 3);
    EXPECT_FALSE(Waiting::isWaiting);
}

TEST_F(DialogSweep, AShortageIsRefusedWithItsToastAndPaysNothing) {
    struct Case {
        int stones, tickets, count, nameId;
    } cases[] = {{100, 2, 3, 242}, {25, 5, 3, 225}};
    Stage("general", 9);
    Open();
    for (const Case& c : cases) {
        Balances({{"AP", static_cast<double>(c.stones)}, {"SW", static_cast<double>(c.tickets)}});
        // Writing the count directly gets past the clamp, which is how a count that cannot be paid
        // reaches the button. In the second case three sweeps need 30 stones and only 25 are
        // there.
        Dialog_sweep::selected_count = c.count;
        EXPECT_EQ(Press("layout/btns/btn_sweep"), NotEnough(c.nameId));
        EXPECT_TRUE(Requests().empty());
        EXPECT_FALSE(Waiting::isWaiting);
        EXPECT_TRUE(Dialog_sweep::tr()->activeSelf());
    }
}

TEST_F(DialogSweep, ARefusedPaymentGrantsNothingAndGivesBackWhatWasTaken) {
    game.ExpectError("ZAVOD : RESOURCE DECREASE FAIL : 50001");
    game.ExpectError("SWEEP : THE DEATH STONES WERE NOT TAKEN");
    game.ExpectError("SWEEP : THE TICKETS WERE NOT TAKEN");
    game.ExpectError("RESOURCE INCREASE ALL FAIL : 50001");
    game.ExpectError("SWEEP : THE REWARDS WERE NOT GRANTED");
    Stage("general", 9);
    Open();
    for (int refused : {1, 2, 3}) {
        SCOPED_TRACE(refused == 1   ? "stones refused"
                     : refused == 2 ? "tickets refused"
                                    : "the grant refused");
        Balances({{"AP", 50}, {"SW", 5}, {"GE", 0}});
        Dialog_sweep::selected_count = 2;
        if (refused == 1) {
            // The stones are paid first, so the next subtraction to be refused is theirs.
            backend().RefuseNext("Currency.Subtract", "50001");
        } else if (refused == 3) {
            backend().RefuseNext("Currency.Charge", "50001");
        } else {
            // The stones go through; the tickets' subtraction is refused.
            recorder->rewrite = [n = 0](const std::string& call, services::Answer& a) mutable {
                // The counter lives inside the lambda, hence mutable, and starts at 0 for the
                // pass: subtraction 1 is the stones, 2 the tickets.
                if (call == "CurrencySubtract" && ++n == 2) a = services::Answer::Refused("50001");
            };
        }
        Press("layout/btns/btn_sweep");
        Settle();
        // Removed only after the wait, so the refusal covers the whole payment but does not reach
        // the next pass.
        recorder->rewrite = {};
        EXPECT_EQ(BackendBalance("GE"), 0) << "no gems granted";
        EXPECT_EQ(BackendBalance("AP"), 50) << "the stones are untouched or given back";
        // A rewritten answer does not show what the backend itself booked for the tickets, so
        // their balance is not checked in that case.
        if (refused != 2) {
            EXPECT_EQ(BackendBalance("SW"), 5) << "the tickets are untouched or given back";
        }
        EXPECT_FALSE(Waiting::isWaiting);
    }
}

TEST_F(DialogSweep, UsingTheLastTicketClosesTheWindowAndAZeroSweepPaysNothing) {
    Stage("general", 9);
    Balances({{"AP", 15}, {"SW", 2}, {"GE", 0}});
    Dialog_sweep::selected_count = 1;
    Open();
    Press("layout/btns/btn_sweep");
    Settle();
    EXPECT_EQ(Dialog_sweep::selected_count, 0) << "5 stones pay for no sweep";
    EXPECT_TRUE(Dialog_sweep::tr()->activeSelf());
    // A sweep of 0 passes both tests, pays nothing and grants an empty list.
    recorder->sent.clear();
    Press("layout/btns/btn_sweep");
    Settle();
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(BackendBalance("SW"), 1);
    Balances({{"AP", 10}, {"SW", 1}});
    // The window had lowered the count to 0, so new stones alone would not make the next press
    // sweep.
    Dialog_sweep::selected_count = 1;
    Press("layout/btns/btn_sweep");
    Settle();
    EXPECT_EQ(BackendBalance("SW"), 0);
    EXPECT_FALSE(Dialog_sweep::tr()->activeSelf()) << "the last ticket closes the window";
}

TEST_F(DialogSweep, BothCloseButtonsHideTheWindow) {
    Stage("general", 9);
    for (const char* button : {"btn_close", "layout/btns/btn_close"}) {
        // The previous pass hid the window, so it has to be shown again for the second button.
        Open();
        ASSERT_TRUE(Dialog_sweep::tr()->activeSelf());
        Press(button);
        EXPECT_FALSE(Dialog_sweep::tr()->activeSelf()) << button;
    }
}

}  // namespace
