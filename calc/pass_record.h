#pragma once

// What each design pass of a run did: the record the design detail reads
// after the run. Written by the run and the section routines alongside the
// design state; it never feeds back into the calculation.

namespace kesit {

enum class SectionCase {
    Rectangle, // a rectangle of width Bw (every reversal pass)
    TFlange,   // T section, compression zone within the flange
    TWeb,      // T section, flange overhangs with the web
    TDoubly,   // T section, doubly reinforced with the overhangs
};

enum class Reinforcement { Singly, Doubly };

struct PassRecord {
    double Md = 0; // the moment the pass designed for
    SectionCase section = SectionCase::Rectangle;
    Reinforcement reinforcement = Reinforcement::Singly;
    // Doubly reinforced passes: whether Kc >= Klim held in the last iteration.
    bool compressionYields = false;
    int iterations = 0; // passes of the pass's iteration
    double Ast = 0;
    double Asb = 0; // compression steel this pass designed; 0 when singly
};

struct RunRecord {
    // Filled by the section routine under way; the run copies it out.
    PassRecord current;
    bool positiveDone = false; // false after a data error or a fault in it
    PassRecord positive;
    bool reversalRan = false;
    PassRecord reversal;
};

// The record of the latest run, next to the one design state.
extern thread_local RunRecord Passes;

} // namespace kesit
