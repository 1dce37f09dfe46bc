#!/usr/bin/env bash
# The page `make run-web` serves carries none of the test page's exports, and the test page
# carries them all (so a renamed export cannot make the first half pass unseen).
#   test-exports.sh SITE TEST_SITE; exit 77 (skipped) while the pages are not built.
set -euo pipefail
site=$1
test_site=$2
[ -f "$site/tessarion.wasm" ] && [ -f "$test_site/tessarion.wasm" ] || exit 77
exports=(tessarion_test_scene tessarion_test_scene_changing tessarion_test_tile_swap_board tessarion_test_jigsaw_board
  tessarion_test_frame_ms tessarion_test_frames_drawn tessarion_test_draw_every_frame
  tessarion_test_seed tessarion_test_message tessarionTest)
status=0
for name in "${exports[@]}"; do
  if grep -q "$name" "$site/tessarion.js" "$site/tessarion.wasm"; then
    echo "the shipped page carries $name"
    status=1
  fi
  if ! grep -q "$name" "$test_site/tessarion.js"; then
    echo "the test page lacks $name"
    status=1
  fi
done
exit $status
