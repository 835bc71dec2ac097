// The game's music: seven loops composed as scores, then played on the
// synthesiser.
#pragma once

#include <cstdint>
#include <vector>

#include "synth.h"

namespace artgen {

// What a note does in the tune, so that the melody can be heard against the
// chords it sounds over.
enum class Part { Melody, Chords, Bass };

struct ScoreNote {
    Part part;
    Voice voice;
    double start, seconds;  // the time the note is held
    int midi;
    double volume;
};

struct ScoreHit {
    Drum drum;
    double start, volume;
};

struct Score {
    double seconds = 0;  // one round of the loop
    double beat = 0;
    int bars = 0;        // 4/4 bars; a section is eight
    std::vector<ScoreNote> notes;
    std::vector<ScoreHit> hits;
    double echoDelay = 0, echoFeedback = 0, echoWet = 0;

    void Note(Part p, Voice v, double start, double length, int midi, double volume) {
        notes.push_back({p, v, start, length, midi, volume});
    }
    void Hit(Drum d, double start, double volume) { hits.push_back({d, start, volume}); }
};

// The loops and their file names in the music folder.
int LoopCount();
const char* LoopName(int i);

// The score of the loop of that file name; false if there is none.
bool ComposeLoop(const char* name, Score* out);

}  // namespace artgen
