// The test page only: read-only views of the running game (PageExports.cpp).
Module.tessarionTest = {
  scene: function () { return UTF8ToString(Module._tessarion_test_scene()); },
  // True while scenes cross-fade, when a touch reaches no scene.
  sceneChanging: function () { return Module._tessarion_test_scene_changing() !== 0; },
  tileSwapBoard: function () {
    return JSON.parse(UTF8ToString(Module._tessarion_test_tile_swap_board()));
  },
  jigsawBoard: function () {
    return JSON.parse(UTF8ToString(Module._tessarion_test_jigsaw_board()));
  },
  // The message the game's own box shows, {title, text}, or {} while none shows.
  message: function () { return JSON.parse(UTF8ToString(Module._tessarion_test_message())); },
  frameMs: function () { return Module._tessarion_test_frame_ms(); },
  framesDrawn: function () { return Module._tessarion_test_frames_drawn(); },
  // Seeds the game's random numbers: the scatter and the tabs of the next jigsaw.
  seed: function (n) { Module._tessarion_test_seed(n); },
  drawEveryFrame: function (always) {
    Module._tessarion_test_draw_every_frame(always ? 1 : 0);
    Module._tessarion_web_wake();
  },
};
