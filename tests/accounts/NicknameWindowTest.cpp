// The nickname window and its input box on the whole game with a signed-in guest against the
// backend stand-in: what opening shows, the refusals, the taken test and the commit.
#include <gtest/gtest.h>

#include <string>

#include "accounts/Dialog_nickname.h"
#include "accounts/InputText.h"
#include "accounts/InputText_email.h"
#include "accounts/InputText_password.h"
#include "accounts/Inputbox.h"
#include "accounts/zavod_nickname.h"
#include "backend/zavod.h"
#include "core/tool.h"
#include "economy/EconomyGame.h"
#include "engine/Scene.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/ui/InputField.h"
#include "playerdata/userData.h"
#include "playerdata/userData_quests.h"
#include "services/LocalPlugin.h"
#include "sheets/json.h"
#include "sheets/json_quest.h"

using namespace qm;

namespace {

// A full path from the scene root, as FindPath needs. TextAt takes paths that start below
// canvas/ui_new, so its calls spell out "window/dialog_nickname" instead of using this constant.
const std::string kWindow = "canvas/ui_new/window/dialog_nickname";
const std::string kBox = kWindow + "/layout/inputbox";

class NicknameWindowTest : public qmtest::EconomyGame {
  protected:
    // Each test begins with the session named "alice". Setting the name this way does not touch
    // the count of changes, which stays 0 until a test sets it or a commit raises it.
    NicknameWindowTest() { Run(zavod_nickname::SetNickname("alice")); }

    // Another device's guest takes `name`.
    void NameTakenElsewhere(const std::string& name) {
        services::LocalPlugin other(backend(), {"other-device", 0.0});
        bool done = false;
        other.Account().GuestSignIn([&](const services::Answer&) {
            other.Account().NicknamePut(name, true, [&](const services::Answer&) { done = true; });
        });
        // The callbacks refer to locals of this helper, so it runs the game until the put is
        // answered, for at most 10 seconds.
        game.Runtime().RunUntil([&] { return done; }, 10);
        ASSERT_TRUE(done);
    }
    std::string Toast() { return TextAt("toast/layout/btn/t"); }
    engine::ui::InputField& Field() {
        return *engine::FindPath(kBox)->GetComponent<engine::ui::InputField>();
    }
    // Reads the object's own flag, not that of its parents, so parts of the window can be checked
    // even while the window itself is hidden.
    bool Active(const std::string& path) { return engine::FindPath(kWindow + "/" + path)->activeSelf(); }
    // Waits for the flag to fall. Call it once the commit has begun, since with the flag still
    // down it returns at once.
    void WaitCommitted() {
        game.Runtime().RunUntil([] { return !Dialog_nickname::isCommit; }, 20);
        ASSERT_FALSE(Dialog_nickname::isCommit);
    }
};

TEST_F(NicknameWindowTest, OpeningShowsTheNameAndTheChangesLeft) {
    struct Case {
        int count;
        bool button;
        const char* left;
    } cases[] = {{0, true, "5"}, {4, true, "1"}, {5, false, "0"}, {7, false, "-2"}};
    // The sheet text holds "##" where the limit goes. The limit is the same for all cases, so the
    // line is built once. Without the marker, `replace` would throw std::out_of_range.
    std::string limitLine = json::strUI(7008);
    limitLine.replace(limitLine.find("##"), 2, tool::Set_yellow("5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The changes left are 5 minus this count and are not held at zero: 4 leaves 1, 5 leaves 0
        // and 7 leaves -2. The change button shows only while the count is below 5.
        userData::count_nicknameChanged(c.count);
        Dialog_nickname::Show();
        EXPECT_TRUE(game.ExpectActive(kWindow));
        EXPECT_EQ(TextAt("window/dialog_nickname/layout/inputbox/nickname/t"), "alice");
        EXPECT_EQ(Active("layout/btns/btn_change_nickname"), c.button);
        EXPECT_FALSE(Active("layout/btns/btn_submit"));
        EXPECT_EQ(TextAt("window/dialog_nickname/layout/t_desc"),
                  limitLine + "\n" + json::strUI(7009) + " : " + tool::Set_yellow(c.left));
        // Called directly because the button is hidden at the limit, which shows that the handler
        // checks the limit itself. Below the limit the block and the name label give way to the
        // input box.
        Dialog_nickname::Press_change_nickname();
        EXPECT_EQ(Active("layout/block"), !c.button) << "the box opens only below the limit";
        EXPECT_EQ(Active("layout/inputbox/nickname"), !c.button);
    }
}

// A blocked string refuses a name wherever it occurs, so "myunknown1" and "classic" fail. Case
// matters: "unknown" is refused and "Unknown" passes. A space or an underscore is enough to refuse
// a name, while quotes, backslashes, bars and angle brackets pass.
TEST_F(NicknameWindowTest, TheBlockedStrings) {
    const auto blocked = Inputbox::BlockedStrings();
    EXPECT_EQ(blocked.size(), 63u);
    struct Case {
        const char* name;
        bool refused;
    } cases[] = {{"Knight", false},    {"Unknown", false}, {"unknown", true},  {"myunknown1", true},
                 {"sir knight", true}, {"x_y", true},      {"\"\\|<>", false}, {"classic", true},
                 {"ASS", false},       {"Assa", true},     {"fuck", true},     {"sh1t", true}};
    for (const Case& c : cases) EXPECT_EQ(Inputbox::ContainsBlocked(c.name, blocked), c.refused) << c.name;
}

TEST_F(NicknameWindowTest, RefusalsPutTheNameBackAndATakenNameStaysTyped) {
    NameTakenElsewhere("taken");
    Dialog_nickname::Show();
    game.WaitFrames(1);
    // Pressed through the scene, so the button's own wiring is tested along with the handler.
    ASSERT_TRUE(game.Press(kWindow + "/layout/btns/btn_change_nickname"));
    EXPECT_FALSE(Active("layout/block"));
    EXPECT_FALSE(Active("layout/btns/btn_change_nickname"));
    EXPECT_EQ(TextAt("window/dialog_nickname/layout/inputbox/Placeholder"), json::strUI(7014));
    EXPECT_EQ(Field().characterLimit(), 15);

    struct Case {
        const char* typed;
        std::string toast;
        std::string fieldAfter;
    } cases[] = {
        {"", json::strUI(6019), "alice"},
        {"alice", "The same nickname has been entered", "alice"},
        {"un known", "This nickname is not available. Please enter a different one", "alice"},
        {"taken", json::strUI(4008), "taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears what the previous case left without invoking the field's handlers, so no extra
        // end of editing runs between cases.
        Field().SetTextWithoutNotify("");
        ASSERT_TRUE(game.Type(kBox, c.typed));
        // The taken test needs an answer from the backend, so its toast comes some frames after
        // the typing.
        game.WaitFrames(10);
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(Field().text(), c.fieldAfter);
    }
    EXPECT_EQ(zavod::nickname(), "alice");
    EXPECT_EQ(userData::count_nicknameChanged(), 0);
}

TEST_F(NicknameWindowTest, ACommitRenamesCountsAndRefreshesEvenBehindAHiddenWindow) {
    Dialog_nickname::Show();
    Dialog_nickname::Press_change_nickname();
    game.WaitFrames(1);
    // The typed name has 21 characters and the field keeps the first 15, so the shortened name is
    // the one that gets tested and committed.
    ASSERT_TRUE(game.Type(kBox, "knightoftheroundtable"));
    EXPECT_EQ(Field().text(), "knightoftheroun") << "no 16th character";
    // The taken test and the commit take backend round trips: a close press meanwhile waits.
    game.Runtime().RunUntil([] { return Dialog_nickname::isCommit; }, 10);
    ASSERT_TRUE(Dialog_nickname::isCommit);
    EXPECT_TRUE(Active("layout/waiting"));
    // The second name is turned away while the first commit runs on, as the final nickname shows.
    ASSERT_TRUE(game.Type(kBox, "secondname"));
    EXPECT_EQ(Toast(), "Can not edit now") << "one commit at a time";
    ASSERT_TRUE(game.Press(kWindow + "/btn_close"));
    EXPECT_TRUE(game.ExpectActive(kWindow)) << "closing is ignored during a commit";
    // Unlike the close button, Hide takes effect during a commit. The commit must still finish and
    // update the labels, both in the hidden window and in the HUD.
    Dialog_nickname::Hide();
    WaitCommitted();

    EXPECT_EQ(zavod::nickname(), "knightoftheroun");
    // The count goes from 0 to 1, because the name set by the fixture was not counted.
    EXPECT_EQ(userData::count_nicknameChanged(), 1);
    EXPECT_EQ(TextAt("window/dialog_nickname/layout/inputbox/nickname/t"), "knightoftheroun");
    EXPECT_EQ(TextAt("window/hud/top/btn_account/t_nickname"), "knightoftheroun");
    EXPECT_FALSE(Active("layout/waiting"));
    EXPECT_TRUE(Active("layout/block"));
    // Guards the index on the next line, as element 0 of an empty list must not be read.
    ASSERT_FALSE(json_quest::ids_nickname.empty());
    EXPECT_EQ(userData::GetQuest_state(json_quest::ids_nickname[0]), 1) << "the nickname quest advanced";
}

// The name passes the window's own tests but the backend refuses to put it: nothing changes,
// and none of the five changes is used up.
TEST_F(NicknameWindowTest, ARenameTheBackendRefusesUsesUpNoChange) {
    // A count that is neither 0 nor the limit keeps the rename open and would reveal a reset as
    // well as an extra step.
    const int changes = 2;
    userData::count_nicknameChanged(changes);
    ASSERT_FALSE(json_quest::ids_nickname.empty());
    const int quest = userData::GetQuest_state(json_quest::ids_nickname[0]);
    Dialog_nickname::Show();
    Dialog_nickname::Press_change_nickname();
    game.WaitFrames(1);
    // Only the put is refused. The existence check before it still succeeds, so the name gets as
    // far as the commit.
    backend().RefuseNext("Account.NicknamePut", "50001");
    ASSERT_TRUE(game.Type(kBox, "knight"));
    // The commit starts only after the taken test is answered. Waiting for the flag to rise first
    // keeps WaitCommitted from returning before there is a commit to wait for.
    game.Runtime().RunUntil([] { return Dialog_nickname::isCommit; }, 10);
    WaitCommitted();
    EXPECT_EQ(zavod::nickname(), "alice");
    EXPECT_EQ(userData::count_nicknameChanged(), changes);
    EXPECT_EQ(TextAt("window/dialog_nickname/layout/inputbox/nickname/t"), "alice");
    // With a limit of 5 and 2 changes used, the description must still show 3 left. It is searched
    // for as a part because the limit line stands before it.
    const std::string left = tool::Set_yellow(std::to_string(Dialog_nickname::kChangeLimit - changes));
    EXPECT_NE(TextAt("window/dialog_nickname/layout/t_desc").find(json::strUI(7009) + " : " + left),
              std::string::npos)
        << "as many changes left as before";
    EXPECT_EQ(userData::GetQuest_state(json_quest::ids_nickname[0]), quest) << "no nickname quest progress";
}

// The older nickname field: a field two levels below the holder of its block button and
// label, as a layout would carry it.
TEST_F(NicknameWindowTest, TheOlderFieldRenamesWithoutCountingAndBlocksAfterwards) {
    // The component finds the block button and the label from the field's position, so the nesting
    // and the names here must match what it looks for.
    const char* kLayout = R"({"name": "holder", "children": [
        {"name": "btn_block", "active": false, "components": [{"type": "Button"}]},
        {"name": "desc", "children": [{"name": "t_leftsec", "components": [{"type": "Text"}]}]},
        {"name": "row", "children": [{"name": "field", "components": [{"type": "Image"},
            {"type": "InputField", "textComponent": "t", "placeholder": "Placeholder"}], "children": [
            {"name": "t", "components": [{"type": "Text"}]},
            {"name": "Placeholder", "components": [{"type": "Text"}]}]}]}]})";
    int errors = 0;
    auto built = engine::assets::LayoutLoader::Build(nlohmann::json::parse(kLayout), "test", errors);
    ASSERT_EQ(errors, 0);
    // The built tree moves into the scene, which owns it from here on. The returned reference is
    // used for the lookups below.
    engine::GameObject& holder = engine::FindPath("canvas/ui_new")->AddChild(std::move(built));
    engine::GameObject& field = *engine::Find(holder, "row/field");
    auto& old = field.AddComponent<InputText>();
    // One frame passes before the checks so that the added component can set up its field: a limit
    // of 12 instead of the window's 15, the current name as placeholder and a hidden label.
    game.WaitFrames(1);
    auto& input = *field.GetComponent<engine::ui::InputField>();
    EXPECT_EQ(input.characterLimit(), 12);
    EXPECT_EQ(TextAt("holder/row/field/Placeholder"), "alice");
    EXPECT_FALSE(engine::Find(holder, "desc/t_leftsec")->activeSelf());

    // EndEdit is called directly and run to its end, so the toast and the field can be checked at
    // once. An empty entry puts the name back and leaves the field open for another try.
    Run(old.EndEdit(""));
    EXPECT_EQ(Toast(), "No nickname entered");
    EXPECT_FALSE(old.isBlock);
    EXPECT_EQ(input.text(), "alice");

    // A successful rename blocks the field afterwards, both in the flag and through the button
    // laid over it.
    Run(old.EndEdit("bob"));
    EXPECT_EQ(zavod::nickname(), "bob");
    EXPECT_EQ(userData::count_nicknameChanged(), 0) << "the older field counts nothing";
    EXPECT_TRUE(old.isBlock);
    EXPECT_TRUE(engine::Find(holder, "btn_block")->activeSelf());
    EXPECT_EQ(input.text(), "bob");

    // The password field keeps what was typed to itself: no hint shows it.
    auto& password = field.AddComponent<InputText_password>();
    // Pre is called by hand, with no frame in between. It works on the same input field, whose
    // limit goes from 12 to 30.
    password.Pre();
    EXPECT_EQ(input.characterLimit(), 30);
    // Ends the editing without typing, so the text reaches the component through the event's
    // argument.
    input.onEndEdit().Invoke("secret-1");
    EXPECT_EQ(password.strInput, "secret-1");
    EXPECT_EQ(TextAt("holder/row/field/Placeholder"), json::strUI(7000));
}

// The check is a static function of the text alone, so no game is started. Text is needed before
// the at sign, between it and a dot, and after that dot: "a@.c" and "a@b." fail. Doubled dots do
// not matter, so "a@b..c" is kept, while a space, tab or line break anywhere refuses the address.
TEST(InputText_email, KeepsOnlyAnAddressWithOneAtSignAndADotAfterIt) {
    struct Case {
        const char* text;
        bool kept;
    } cases[] = {{"a@b.c", true},    {"first.last@mail.example.org", true},
                 {"a@b", false},     {"a@@b.c", false},
                 {"a@b@c.d", false}, {"a b@c.d", false},
                 {"a@b.c\t", false}, {"a@b.c\n", false},
                 {"@b.c", false},    {"a@b..c", true},
                 {"a@.c", false},    {"a@b.", false},
                 {"", false}};
    for (const Case& c : cases) EXPECT_EQ(InputText_email::IsAddress(c.text), c.kept) << c.text;
}

}  // namespace
