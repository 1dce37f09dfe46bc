#pragma once

// The design screen: portrait, origin at the bottom left. Every position the game and the
// host scripts give is in these units; on screen they are multiplied by the environment's
// integer scale.
constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 480;
