// The test page only: read-only views of the running game (PageExports.cpp).
Module.tessarionTest = {
  scene: function () { return UTF8ToString(Module._tessarion_test_scene()); },
  tileSwapBoard: function () {
    return JSON.parse(UTF8ToString(Module._tessarion_test_tile_swap_board()));
  },
  jigsawBoard: function () {
    return JSON.parse(UTF8ToString(Module._tessarion_test_jigsaw_board()));
  },
  frameMs: function () { return Module._tessarion_test_frame_ms(); },
  framesDrawn: function () { return Module._tessarion_test_frames_drawn(); },
  drawEveryFrame: function (always) { Module._tessarion_test_draw_every_frame(always ? 1 : 0); },
};
