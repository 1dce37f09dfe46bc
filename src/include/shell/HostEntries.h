#pragma once

// The C entry points every host calls (desktop, headless and the Android JNI adapters).
// All of them run on the rendering thread except tessarion_set_environment, which runs
// before the renderer starts. Coordinates are view pixels with the origin at the top left.

#ifdef __cplusplus
extern "C" {
#endif

// Hands over the shared storage root, the application package name and the user id.
// When any of the three is null the environment is left empty (Init is not called).
void tessarion_set_environment(const char* storageRoot, const char* packageName,
                               const char* userId);

// First call of a game: fixes the scale from the surface size and starts the game.
// Later calls: the surface was recreated, so textures are reloaded and observers told.
// When the host installed no renderer in plat::RenderDevice, an offscreen one of the
// surface size is made.
void tessarion_renderer_init(int width, int height);

// Ends the game: its scene, then everything it kept (see shell/GameWorld.h), on the current
// plat::Runtime, which the host ends itself. The next entry called starts another game in the
// same process, over whatever files the first one left.
void tessarion_end_game(void);

// The game's first-start flag: 1 when no saved statistics were found at start, 0 when they
// were, -1 when no game is running.
int tessarion_first_play(void);

// One frame of the director's main loop; time comes from plat::Clock.
void tessarion_frame(void);

void tessarion_touch_began(int id, float x, float y);
void tessarion_touch_moved(int id, float x, float y);
void tessarion_touch_ended(int id, float x, float y);
void tessarion_touch_cancelled(int id, float x, float y);
// The mouse wheel turned by steps notches (positive away from the player) over view pixel
// (x, y); the running scene acts on it if it takes the wheel.
void tessarion_wheel(float x, float y, float steps);

// Returns non-zero when a scene consumed the key; 4 is the back key.
int tessarion_key_down(int keyCode);

void tessarion_enter_background(void);
void tessarion_enter_foreground(void);

// Download reports from the host; a null url is ignored. progress is 0 to 100.
void tessarion_download_progress(const char* url, int progress);
void tessarion_download_complete(const char* url, int success);

// A host that makes a picture package of the player's photos shows its work through
// these. Photo done + 1 of total (its file name) is being packed into packageName.
void tessarion_photos_progress(const char* packageName, int done, int total, const char* file);
// Asks the player whether the installed package packageName is to be replaced; the answer
// comes back as the host command "@photos@" (hostcmd::kPhotos).
void tessarion_photos_ask_replace(const char* packageName);
// The packing is over: record is the catalogue record line of the installed package (null
// when none was installed), which joins the local catalogue; title and detail are what the
// player reads.
void tessarion_photos_finished(const char* record, const char* title, const char* detail);
// The game's scale (1 or 2), which fixes the size of the pictures a package needs.
int tessarion_picture_scale(void);
// The folder the game keeps its files and installed packages in, ending in "/".
const char* tessarion_self_storage_dir(void);

// A message the game handed to the host for the player (a message box whose title is no host
// command): shown over the running scene in the game's own panel, with "Ok". Null is "".
void tessarion_show_message(const char* title, const char* text);

// A host that fetches most resources after the game starts (the web page) sets this while
// they are on their way: the splash and the main menu need none of them, any other scene
// waits behind a spinner until the host sets it back to 0, then shows.
void tessarion_set_resources_pending(int pending);

// Replaces the catalogue server's base address (the build setting) for this game.
void tessarion_set_catalogue_url(const char* baseUrl);

// Turns the display's motion on (1, the start) or off (0) for this game; off, every
// animation shows its end at once. What the game does and stores is the same either way.
void tessarion_set_animations(int on);

#ifdef __cplusplus
}
#endif
