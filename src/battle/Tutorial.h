#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Statics.h"

// The guided explanations: one topic at a time in a text box with a pointer, each started by
// the game event it explains and run once per player (stored as complete when its last step
// is confirmed). A topic is a chain of steps from the tutorial sheet whose first step id is
// the topic id. In a battle a step slows the game to the slow speed preset and may first
// glide the camera to what it explains. The panel "window/dialog_tutorial" is bound on first
// use. Main thread only.
namespace qm::Tutorial {

inline bool isProgress = false;  // a topic runs (possibly still gliding to its first step)
inline int process_id = -1;      // the current step id
inline int& current_step = process_id;
inline int selected_topic_id = -1;  // the topic last started
// The target of the last step shown: a point of the interface (screen pixels), or the base
// on the battle map for the base steps. The origin before the first step. Steps 30, 31, 40
// and 41 glide the camera to it first (to the map point under it for an interface point).
inline engine::Vec3 pos_target{0, 0, 0};
inline const engine::StartValues startValues{isProgress, process_id, selected_topic_id, pos_target};

// Asks for a topic: nothing happens while a deck card is lifted, while the in-battle unit
// panel or the settings window is open in a battle, while a topic runs, or when the topic is
// complete; otherwise the topic starts when its condition holds and is dropped when not.
void Show(int topic_id);
// Confirms the current step: the next step shows, or the topic is stored as complete and
// ends. Sets the engine's time scale to 1 first. Nothing while no topic runs.
void Press_next();
// Ends the shown topic (completed or not), restoring the battle's speed preset when a box was
// shown; after a completed topic 100, topic 10 is asked for at once.
void Hide();
// Shows the current step, after the camera glide that step asks for (at once otherwise).
void SetUI_label();
// Shows the box of the current step at its target point, at once.
void Set_dialog();

// The panel and its bottom text box (null without the panel).
engine::GameObject* tr();
engine::GameObject* trBox_bottom();

}  // namespace qm::Tutorial
