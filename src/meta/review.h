#pragma once

// The store-review prompt, asked for after some cleared battles; the platform decides
// whether it shows.
namespace qm::review {

// Asks for the prompt when isAble.
void Show();
// The last cleared general stage id is above 5.
bool isAble();
// Asks the platform's review service for the prompt.
void Process();

}  // namespace qm::review
