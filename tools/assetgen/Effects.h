#pragma once
#include "Synth.h"

// The short sound effects, each drawn into a track of exactly its length.
void MakeDiamondGrab(synth::Track& t);
void MakeMushroomEat(synth::Track& t);
void MakeKeyGrab(synth::Track& t);
void MakeDoorOpen(synth::Track& t);
void MakeMagnetBuzz(synth::Track& t);
void MakeMagnetImpact(synth::Track& t);
void MakeBallFalling(synth::Track& t);
void MakeJippie(synth::Track& t);
void MakeEnergyBonus(synth::Track& t);
void MakePowerUp(synth::Track& t);
void MakeHiscore(synth::Track& t);
void MakeTotalHiscore(synth::Track& t);
