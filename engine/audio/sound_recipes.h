/*
 * Declares one function per sound, each taking the SynthBuffer to work on by reference and
 * returning nothing, so any result stays with the caller. A SynthBuffer's length is fixed when it
 * is constructed, so a caller needs the duration first; for the music loops, the functions
 * returning float can be asked before a buffer exists.
 */
#pragma once
// Recipes of the catalogue's sounds (internal to engine/audio).
#include "engine/audio/synth.h"

namespace gr::recipes {

void button(SynthBuffer& b);
void victory(SynthBuffer& b);
void victory2(SynthBuffer& b);
void victory3(SynthBuffer& b);
void lose(SynthBuffer& b);
void slap(SynthBuffer& b);
void bigSlap(SynthBuffer& b);
void hit(SynthBuffer& b);
void bigHit(SynthBuffer& b);
void attackMiss(SynthBuffer& b);
void knockout(SynthBuffer& b);
void finishHim(SynthBuffer& b);
void jump(SynthBuffer& b);
void toilet(SynthBuffer& b);
void lift(SynthBuffer& b);
void squat(SynthBuffer& b);
void punch(SynthBuffer& b);
void punch2(SynthBuffer& b);
void treadmill(SynthBuffer& b);
void coin(SynthBuffer& b);
void upgrade(SynthBuffer& b);
void eating(SynthBuffer& b);
void loveProtein(SynthBuffer& b);
void footstep(SynthBuffer& b);
void exitBlip(SynthBuffer& b);
void whistle(SynthBuffer& b);
void smile(SynthBuffer& b);

// Music loops; their lengths follow from tempo and bar count.
float trainingSeconds();
float training2Seconds();
float fightingSeconds();
void training(SynthBuffer& b);
void training2(SynthBuffer& b);
void fighting(SynthBuffer& b);

}  // namespace gr::recipes
