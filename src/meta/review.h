#pragma once

// The store-review prompt, asked for after some cleared battles (the battle's clear calls
// Show on a coin flip). The platform decides whether and how often a prompt shows and gives
// the game no answer; the game only stamps "review" with the other time stamps.
namespace qm::review {

// Asks for the prompt when isAble, at once; nothing otherwise.
void Show();
// The player's last cleared general stage id is above 5 (general stage 7 or later cleared).
bool isAble();
// Requests a review flow from the platform's review service and, without waiting for it,
// stamps "review" (saved, not awaited) and logs the ask; a flow that arrives without an error
// is launched, not awaited; an error ends it silently.
void Process();

}  // namespace qm::review
