// Jigsaws in the page, started from the level settings and played with real pointer drags:
// a 3 x 3 one won to the end, and a half-done one that the page and the headless host both
// resume from the same storage and draw alike.
'use strict';
const fs = require('fs');
const path = require('path');
const {openGame, nativeShot, writeStorage, runTests, assert, sameColour, pixelAt} =
    require('./harness');
const {JigsawPlayer} = require('./jigsaw');

// Main menu, "mode1_1" on the mode selection, the level settings.
const kToLevels = [[160, 170], [150, 390]];
// The ends of the size slider's track (3 x 3 at the left, 6 x 6 at the right) and "Start".
const kSliderLeft = [60, 165], kSliderRight = [260, 165];
const kStart = [160, 85];

async function startJigsaw(game, sliderTo = kSliderLeft) {
  await game.waitScene('CMainScene');
  await game.tap(...kToLevels[0]);
  await game.waitScene('CModeScene');
  await game.tap(...kToLevels[1]);
  await game.waitScene('CLevelScene');
  // The knob is dragged from the other end, so the size really comes from the slider.
  const from = sliderTo === kSliderLeft ? kSliderRight : kSliderLeft;
  await game.dragPixels(game.toPage(...from), game.toPage(...sliderTo), 8);
  await game.tap(...kStart);
  await game.waitScene('Jigsaw::CPlayScene');
}

// The closest colour to want within a pixel of (x, y): a piece may land half a pixel off.
function nearestDifference(image, x, y, want) {
  let best = 255;
  for (let dy = -1; dy <= 1; dy++) {
    for (let dx = -1; dx <= 1; dx++) {
      const got = pixelAt(image, x + dx, y + dy);
      best = Math.min(best, Math.max(...got.map((v, i) => Math.abs(v - want[i]))));
    }
  }
  return best;
}

runTests({
  'a 3 x 3 jigsaw started from the level settings is won with pointer drags': async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await startJigsaw(game);
      const player = new JigsawPlayer(game);
      await player.read();
      const board = player.board;
      assert(board.pieces.length === 9, 'the slider at its left end gives 3 x 3: ' +
             board.pieces.length);
      assert(board.groups.length === 9, 'every piece starts alone: ' + board.groups);
      assert(board.pieces.some((p) => Math.abs(p.atX - p.homeX) > 2), 'the pieces are scattered');
      const moves = await player.playUntil(1);
      await player.read();
      assert(player.board.groups.length === 1, 'one group is left');
      assert(player.board.pieces.every((p) => p.rotation === 0 && Math.abs(p.atX - p.homeX) < 1.5 &&
                                              Math.abs(p.atY - p.homeY) < 1.5),
             'every piece stands upright in its place');
      console.log(`won in ${moves} moves`);
      // The finish shows "Next", which only a won game has; it leads to the level settings.
      await game.page.waitForTimeout(800);
      await game.shot(path.join(setup.out, 'web-jigsaw-won-320x480.png'));
      await game.tap(245, 67);
      await game.waitScene('CLevelScene');
    } finally {
      await game.context.close();
    }
  },

  'a half-done jigsaw resumed from the same storage draws like the headless host at 640x960':
      async (setup) => {
        const context = await setup.browser.newContext({viewport: {width: 640, height: 960}});
        let game = await openGame(setup.browser, setup.url, 640, 960, context);
        try {
          await startJigsaw(game);
          const player = new JigsawPlayer(game);
          await player.playUntil(5);
          await game.shot(path.join(setup.out, 'web-jigsaw-progress-640x960.png'));
          // The back button leaves the game, which keeps it for the next start.
          await game.tap(15, 465);
          await game.waitScene('CLevelScene');
          await game.storageSaved();
          const storage = path.join(setup.out, 'storage');
          fs.rmSync(storage, {recursive: true, force: true});
          const user = writeStorage(await game.storedFiles(), storage);
          assert(user, 'the page keeps a player id');
          await game.page.close();

          game = await openGame(setup.browser, setup.url, 640, 960, context);
          await startJigsaw(game);
          await game.page.waitForTimeout(1000);
          const resumed = await game.jigsawBoard();
          const places = (board) => board.pieces.map(
              (p) => [Math.round(p.atX), Math.round(p.atY), p.rotation, p.leader]);
          assert(JSON.stringify(places(resumed)) === JSON.stringify(places(player.board)),
                 'every piece is back where it was left, in its group');
          const web = await game.gameShot(path.join(setup.out, 'web-jigsaw-resumed-640x960.png'));
          const script = ['frames 3', ...kToLevels.map(([x, y]) => `tap ${x} ${y}\nwait 0.2`),
                          `drag ${kSliderRight.join(' ')} ${kSliderLeft.join(' ')} 8`,
                          `tap ${kStart.join(' ')}`, 'wait 1',
                          'expect-scene Jigsaw::CPlayScene'].join('\n');
          const native = await nativeShot(
              setup.shotProgram, '640x960', script,
              path.join(setup.out, 'native-jigsaw-resumed-640x960.png'),
              ['--storage', storage, '--user', user]);
          // A resumed game draws a new tab pattern, so the pieces are compared where no tab
          // reaches: their centres and a quarter side off them towards the corners, unless a
          // piece of another group lies close enough for its tabs to cover them; and the
          // board where no piece reaches.
          const side = resumed.pieceWidth;
          // Below the statistics row, whose clock may read another second in each.
          const top = game.toPage(0, 440).y;
          const onBoard = (x, y) => x >= 1 && x < 639 && y > top && y < 959;
          const body = [];
          for (const p of resumed.pieces) {
            for (const [dx, dy] of [[0, 0], [0.25, 0.25], [-0.25, -0.25], [0.25, -0.25]]) {
              const x = Math.round(p.atX + dx * side), y = Math.round(p.atY + dy * side);
              if (!onBoard(x, y)) continue;
              if (resumed.pieces.every((q) => q.leader === p.leader ||
                                              Math.abs(q.atX - x) > 0.9 * side ||
                                              Math.abs(q.atY - y) > 0.9 * side)) {
                body.push([x, y]);
              }
            }
          }
          assert(body.length >= 4, 'pieces lie apart enough to be compared: ' + body.length);
          const free = [];
          for (let y = Math.ceil(top); y < 960; y += 40) {
            for (let x = 10; x < 640; x += 40) {
              if (resumed.pieces.every((p) => Math.abs(p.atX - x) > 0.9 * side ||
                                              Math.abs(p.atY - y) > 0.9 * side)) {
                free.push([x, y]);
              }
            }
          }
          assert(free.length > 10, 'the board shows between the pieces: ' + free.length);
          for (const [x, y] of [...body, ...free]) {
            const want = pixelAt(native, x, y);
            assert(nearestDifference(web, x, y, want) <= 24,
                   `at ${x},${y} the page shows ${pixelAt(web, x, y)}, the headless host ${want}`);
          }
          // Not two blank frames alike: the pieces do not all show the board's colour.
          const board = pixelAt(web, ...free[0]);
          assert(body.some(([x, y]) => !sameColour(pixelAt(web, x, y), board, 40)),
                 'the pieces stand out from the board');
        } finally {
          await context.close();
        }
      },
});
