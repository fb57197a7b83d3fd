#include "Sounds.h"
#include "core/AssetTables.h"
std::vector<float> MakeSound(const SoundInfo& i){return std::vector<float>(i.lengthMs*22);}
