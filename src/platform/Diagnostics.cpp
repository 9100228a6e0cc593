#include "platform/Diagnostics.h"

#include <iostream>
#include <vector>

namespace zorvin {

namespace {

// Standard error is itself process-wide; the held notes are its queue while the terminal is
// taken.
struct NoteQueue {
    bool held = false;
    std::vector<std::string> notes;
};

NoteQueue& queue() {
    static NoteQueue q;
    return q;
}

void writeNote(const std::string& text) {
    std::cerr << "zorvin: " << text << '\n' << std::flush;
}

}  // namespace

void reportNote(const std::string& text) {
    NoteQueue& q = queue();
    if (q.held) {
        q.notes.push_back(text);
    } else {
        writeNote(text);
    }
}

void holdNotes() {
    queue().held = true;
}

void releaseNotes() {
    NoteQueue& q = queue();
    q.held = false;
    for (const std::string& note : q.notes) {
        writeNote(note);
    }
    q.notes.clear();
}

}  // namespace zorvin
