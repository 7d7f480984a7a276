#pragma once

#include <string>

// What a read of the player's stored data found. Every reader of a save group's copies (the
// cloud value, the group's local file, a value of an earlier version in the key-value store)
// answers one of these with the text beside it, so that no caller can take a read that failed,
// or bytes that are not a value, for a copy that does not exist: only Absent lets defaults in.
namespace qm {

enum class Read {
    Found,    // a stored text is there (its fit to the group is checked by whoever applies it)
    Absent,   // the place answered and holds nothing
    Damaged,  // bytes are stored, but they are no value of the group (cut, garbage, too deep, empty)
    Failed,   // the place could not be read (no answer from the backend, a file that cannot be opened)
};

// A read with what it found: the stored text when Found or Damaged, why when Damaged or Failed.
struct Stored {
    Read read = Read::Failed;
    std::string text;
    std::string error;
};

// "Found", "Absent", "Damaged" or "Failed", for log lines.
inline const char* ReadName(Read r) {
    switch (r) {
        case Read::Found:
            return "Found";
        case Read::Absent:
            return "Absent";
        case Read::Damaged:
            return "Damaged";
        case Read::Failed:
            break;
    }
    return "Failed";
}

}  // namespace qm
