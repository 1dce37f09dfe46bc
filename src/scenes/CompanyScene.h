#pragma once

#include "plat/graph/Scene.h"

class CSceneCallBack;

// The splash: the launch picture and the music, handing over to the main menu on its first
// frame.
class CCompanyScene : public plat::Scene {
public:
    // owner is not owned; it outlives the scene (the scene manager).
    explicit CCompanyScene(CSceneCallBack* owner);

    void update(float dt) override;

private:
    CSceneCallBack* callback;
    bool reported = false;
};
