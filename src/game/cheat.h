#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/cheat_flags.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/Task.h"
#include "engine/input/Key.h"

namespace engine::ui {
class Text;
}

// The developer console on the service host, attached once per run by the per-run start.
// It offers a hidden panel of test buttons in the settings window, unlocked by pressing two
// hidden buttons in a fixed order (in every build); keyboard shortcuts and a typed command
// line in the overlay panel "cheatHelp" (only in builds with the isCheat flag). The unlock
// and every typed command switch on test mode (the switches in core/cheat_flags.h), which
// keeps the player's stored and uploaded data out of reach for the rest of the run. All state
// is static: other modules read the switches without holding the component. Main thread only.
namespace qm {

class cheat : public engine::Component {
  public:
    // The digits the two hidden buttons must give, in order. Never logged.
    static constexpr std::string_view kUnlockSequence = "00100100100100100100";
    // The prompt that starts the typed line.
    static constexpr const char* kPrompt = "> ";

    // The overlay panel "cheatHelp" under the canvas, its input line and its help text.
    static inline engine::Ref<engine::GameObject> tr;
    static inline engine::Ref<engine::ui::Text> t_inputStr;
    static inline engine::Ref<engine::ui::Text> t_key;
    // The typed line as fragments, the prompt first; shown joined with nothing between them.
    static inline std::vector<std::string> inputStr{kPrompt};
    // The overlay panel is open and takes key input.
    static inline bool isInput = false;
    // The help lines shown in the overlay panel.
    static inline std::vector<std::string> commands;
    static inline const engine::StartValues startValues{tr, t_inputStr, t_key, inputStr, isInput, commands};

    // Set-up on the first frame: wires the hidden buttons, resets the state, fills the help
    // and hides the test-button panel.
    void Start() override;
    // Reads the shortcuts and, while the overlay panel is open, the key-down events of the
    // frame; nothing in builds without the isCheat flag.
    void Update() override;

    // Append one digit to cheatPass, then CheckEnable.
    static void Press_cheat_0();
    static void Press_cheat_1();
    // Shows and wires the test-button panel and switches on test mode when cheatPass equals
    // the unlock sequence; any other text changes nothing.
    static void CheckEnable();
    // Hides the test-button panel "cheat_btns" of the settings window's content.
    static void DisableCheat();
    // Runs one test-button action by name; an unknown name does nothing.
    static void Press_cheat(const std::string& action);
    // Shows the canvas object "debug_log" exactly when b, and remembers b in isLog.
    static void Set_logWindow(bool b);
    // The build flag isCheat: whether the shortcuts and the command line work.
    static bool isAbleInput();
    // Appends the fragment of one key, chosen by the key code (shift ignored); keys without
    // a fragment add nothing.
    static void AddInputCharacter(engine::input::Key key);
    // Runs the typed line as a command; started by the Return key and not awaited. A step
    // that fails ends the run there with an error in the log and keeps the line.
    static engine::Task<void> CheckKey();
    // The typed line as shown: the fragments joined with nothing between them.
    static std::string InputText();
};

}  // namespace qm
