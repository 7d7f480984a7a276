#pragma once

#include <string>

#include "engine/GameObject.h"

// The material information dialog "window/dialog_materialInfo": a resource's icon, name and
// description; for a fusable material the description names the fusion's price, result and
// amount. Found and wired on first use. Main thread only.
namespace qm::Dialog_infoMaterial {

engine::GameObject* tr();
// Shows the dialog over everything and fills it for the resource key, at once.
void Show(const std::string& key);
void Hide();
bool isShow();
void Press_close();
void SetUI(const std::string& key);

}  // namespace qm::Dialog_infoMaterial
