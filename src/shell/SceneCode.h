#pragma once

// What a scene's end asks the scene manager to show next; the values are the end codes.
enum class SceneCode : int {
    MainMenu = 1,
    Play = 2,  // the play scene of the current mode
    Level = 3,
    More = 4,
    Mode = 5,
    Package = 6,
    Shop = 7,
    Preview = 8,
};
