#pragma once

#include <string>
#include <string_view>
#include <vector>

// Opens web pages and mail drafts for the player. Only "https:" addresses (with a host)
// and "mailto:" addresses are accepted; any other scheme, an address with white space or
// control characters, and an empty one are refused with an information line, so an
// address from a remote setting cannot start a program or open a local file. Accepted
// addresses are recorded; on the desktop they are also handed to xdg-open, started
// directly with the address as its one argument (no shell). Headless runs only record.
// Log lines name the scheme and host, never the rest (a mailto: body may carry ids).
namespace engine::UrlOpener {

// Answers whether the address was accepted.
bool Open(std::string_view url);

// Hand accepted addresses to the desktop (true) or only record them (false, the default).
void SetDesktop(bool handToDesktop);

// Every accepted address so far, oldest first.
const std::vector<std::string>& Opened();

}  // namespace engine::UrlOpener
