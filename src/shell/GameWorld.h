#pragma once

#include <array>
#include <memory>
#include <string>

#include "shell/SceneMgr.h"

class CAppDelegate;
class CAudio;
class CDownloadMgr;
class CEnviroment;
class CFrameMgr;
class CGData;
class CGOptions;
class CGPuzzlesDataMgr;
class CGStorageData;
class CLocalPackageData;
class CRemotePackageData;
class CTimerMgr;
namespace Jigsaw {
class CMaskHelper;
class LayerStore;
}  // namespace Jigsaw

// Everything the game keeps for the life of one game, owned in one place. The classes'
// Instance() accessors return the parts of the current world: the one made last of those
// alive, or, where none was made, one for the process that is never ended.
//
// A part is made the first time it is asked for (several read files, the surface size or
// the host's settings when they start). The world ends in two steps: the running scene ends
// while every part it reads is alive, then the parts go in the reverse of the order below,
// so each one outlives those that read it. The platform (plat::Runtime) is made before the
// world and ends after it.
class CGameWorld {
private:
    // Makes the world current for as long as its parts live, then hands back to the one
    // that was current before.
    struct Registration {
        explicit Registration(CGameWorld* self);
        ~Registration();
        CGameWorld* self;
        CGameWorld* previous;
    };
    Registration registration;

public:
    CGameWorld();
    ~CGameWorld();
    CGameWorld(const CGameWorld&) = delete;
    CGameWorld& operator=(const CGameWorld&) = delete;

    static CGameWorld& Current();

    // A part of the world, made by its class's Instance() on first use.
    template <class T>
    class Part {
    public:
        template <class Make>
        T& Get(Make make) {
            if (!object) object.reset(make());
            return *object;
        }
        void End() { object.reset(); }

    private:
        std::unique_ptr<T> object;
    };

    // Where this game's requests go: the catalogue server (the build setting unless the
    // host replaced it) and the store page (empty: the package's own page).
    std::string catalogueUrl;
    std::string storeUrl;

    Part<CEnviroment> enviroment;             // what the host handed over, the screen class
    Part<CGOptions> options;                  // music and sound switches, their file
    Part<CAudio> audio;                       // the game's sounds over the platform's player
    Part<CGData> data;                        // what the player chose, and its observers
    Part<CGStorageData> storage;              // the saved statistics and choices
    Part<CGPuzzlesDataMgr> records;           // the records of one package's pictures
    Part<CTimerMgr> timers;                   // ticks on the director's scheduler
    Part<CFrameMgr> frames;                   // the main atlas
    Part<CDownloadMgr> downloads;             // downloads handed to the host, and who waits
    Part<CLocalPackageData> localPackages;    // the installed catalogue
    Part<CRemotePackageData> remotePackages;  // the server's catalogue, waits on downloads
    Part<Jigsaw::CMaskHelper> masks;          // the jigsaw's piece masks; leave data at the end
    Part<Jigsaw::LayerStore> spareLayers;     // the last jigsaw's layers, for the next cut
    // How each kind of scene is built (tests put stand-ins here), then who shows them.
    std::array<CSceneMgr::SceneFactory, CSceneMgr::kSceneKindCount> sceneFactories;
    Part<CSceneMgr> scenes;

    // Once-per-game conditions of the scenes.
    bool firstModeScene = true;  // the first mode selection starts on the built-in package
    bool reviewAllowed = true;   // the review is offered at most once per game
    // Whether the display's motion plays; off, every tween shows its end at once.
    bool animations = true;
    // The host is still fetching resources that only the splash and the main menu can do
    // without (tessarion_set_resources_pending).
    bool resourcesPending = false;

    // The started game: made by the host's first renderer start, null before.
    std::unique_ptr<CAppDelegate> app;
};
