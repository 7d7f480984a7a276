// The grade groups of the unit and artifact deck pickers and of the magic-stone dialog carry
// the grade names every other screen uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasecampGame.h"
#include "basecamp/Lobby_basecamp.h"
#include "basecamp/Lobby_lifestone.h"
#include "core/keys.h"
#include "core/tool.h"

namespace {

using namespace qm;

class GradeHeaders : public qmtest::BasecampGame {};

// The same walk runs for three windows: open the window, press through to the dialog, compare each
// grade header with the shared grade name, close the dialog.
TEST_F(GradeHeaders, EachGroupOfAGradeSortedListIsHeadedByThatGradesName) {
    const std::string ui = "canvas/ui_new/window/";
    struct Case {
        const char* name;
        void (*window)();
        // The order matters: the artifact case opens its tab first and only then presses a deck
        // slot inside that tab's layout.
        std::vector<std::string> presses;  // under the interface's window folder
        std::string list;                  // the dialog's grade-sorted list
        std::string close;
    } const cases[] = {
        {"unit deck picker",
         Lobby_basecamp::Show,
         {"base/layout/layout_unit/deck/0"},
         "dialog_deck_unit/layout/items/viewport/content/",
         "dialog_deck_unit/layout/btns/btn_close"},
        {"artifact deck picker",
         Lobby_basecamp::Show,
         {"base/layout/tap/btn_artifact", "base/layout/layout_artifact/deck/0"},
         "dialog_deck_artifact/layout/items/viewport/content/",
         "dialog_deck_artifact/layout/btns/btn_close"},
        {"magic-stone dialog",
         Lobby_lifestone::Show,
         {"lifestone/layout/tower/slot/0"},
         "dialog_magicstones/layout/items/viewport/content/",
         "dialog_magicstones/layout/btns/btn_close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.window();
        // A failed press ends the whole test here, because the headers below would otherwise be
        // read from a dialog that never opened.
        for (const std::string& press : c.presses) ASSERT_TRUE(game.Press(ui + press));
        const auto& grades = keys_class::grades();
        // The index is the grade number and grades[g] is the name of the group's node, so the
        // order of keys_class::grades() has to follow the grade numbers.
        for (size_t g = 0; g < grades.size(); ++g)
            EXPECT_EQ(TextAt("window/" + c.list + grades[g] + "/tap/t"),
                      tool::GetGradeName(static_cast<int>(g)))
                << grades[g];
        // Closing is checked too, so the next case does not start with this dialog still open.
        EXPECT_TRUE(game.Press(ui + c.close));
    }
}

}  // namespace
