#pragma once

// The game that the mode selection and the level settings leave in CGData, for the tests and
// the benchmark. Header only.

#include "pictures/PackageInfo.h"
#include "state/GData.h"

namespace playtest {

// The built-in package as the mode selection makes it current, then the mode, pieces per
// side, picture and extra option as "Start" stores them.
inline void ChooseGame(PlayMode mode, int pieces, int picture, int extra = 0) {
    PackageInfo builtin;
    builtin.name = "builtin";
    builtin.CalcCount();
    CGData* data = CGData::Instance();
    data->SetPackage(builtin);
    data->SetMode(mode);
    data->SetPieceCount(pieces);
    data->SetLevel(picture);
    data->SetParamEx(extra);
}

}  // namespace playtest
