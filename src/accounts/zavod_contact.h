#pragma once

// The backend client's own help-desk screen, opened for the signed-in account.
namespace qm::zavod_contact {

// Opens the help desk in player mode with the account's uuid ("-" before any sign-in); the
// game neither waits for the screen nor reads what it answers.
void Show();

}  // namespace qm::zavod_contact
