// Jigsaws in the page, started from the level settings and played with real pointer drags:
// a 3 x 3 one won to the end, and a half-done one that the page and the headless host both
// resume from the same storage and draw alike.
'use strict';
const fs = require('fs');
const path = require('path');
const {openGame, nativeShot, writeStorage, runTests, assert, sameColour, pixelAt, frames} =
    require('./harness');
const {JigsawPlayer, kFlightMs} = require('./jigsaw');

// Main menu, "mode1_1" on the mode selection, the level settings.
const kToLevels = [[160, 170], [150, 390]];
// The ends of the size slider's track (3 x 3 at the left, 24 x 24 at the right), its stop
// for 10 x 10 (index 7 of 15) and "Start".
const kSliderLeft = [60, 165], kSliderRight = [260, 165], kSliderTen = [60 + 200 * 7 / 15, 165];
const kStart = [160, 85];

// The page's solver is a simple one, so the tests play one scatter, not a new one each run.
const kSeed = 1;

async function startJigsaw(game, sliderTo = kSliderLeft) {
  await game.waitScene('CMainScene');
  await game.tap(...kToLevels[0]);
  await game.waitScene('CModeScene');
  await game.tap(...kToLevels[1]);
  await game.waitScene('CLevelScene');
  // The knob is dragged from the other end, so the size really comes from the slider.
  const from = sliderTo === kSliderLeft ? kSliderRight : kSliderLeft;
  await game.dragPixels(game.toPage(...from), game.toPage(...sliderTo), 8);
  await game.seed(kSeed);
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

// The cell step from piece a to piece b on the page (y down), in piece widths.
function cellStep(a, b) {
  return {x: b.cellX - a.cellX, y: a.cellY - b.cellY};
}

runTests({
  'a 10 x 10 jigsaw zooms with the wheel at the pointer and a piece joins at zoom':
      async (setup) => {
        const game = await openGame(setup.browser, setup.url, 320, 480);
        try {
          await startJigsaw(game, kSliderTen);
          await game.page.waitForTimeout(kFlightMs);
          const player = new JigsawPlayer(game);
          let board = await player.read();
          assert(board.pieces.length === 100, 'the slider stop gives 10 x 10: ' +
                 board.pieces.length);
          assert(!board.rotationOn, 'pieces do not turn');
          // Two grid neighbours a touch reaches, both alone.
          let pair = null;
          for (const a of board.groups) {
            const b = board.pieces.findIndex(
                (q) => Math.abs(q.cellX - board.pieces[a].cellX) +
                           Math.abs(q.cellY - board.pieces[a].cellY) === 1);
            if (player.pickPoint(a) && player.pickPoint(b) && board.pieces[b].leader === b) {
              pair = [a, b];
              break;
            }
          }
          assert(pair, 'two neighbours lie within reach');
          const [a, b] = pair;
          // b to the middle, a two and a half cells beyond its place beside b, at the whole board.
          const middle = game.toPage(160, 250);
          let pick = player.pickPoint(b);
          await game.dragPixels(pick, {x: pick.x + middle.x - board.pieces[b].atX,
                                       y: pick.y + middle.y - board.pieces[b].atY});
          board = await player.read();
          const step = cellStep(board.pieces[b], board.pieces[a]);
          const w = board.pieceWidth;
          pick = player.pickPoint(a);
          assert(pick, 'a touch reaches the second piece');
          await game.dragPixels(pick, {
            x: pick.x + board.pieces[b].atX + 2.5 * w * step.x - board.pieces[a].atX,
            y: pick.y + board.pieces[b].atY + 2.5 * w * step.y - board.pieces[a].atY});
          board = await player.read();
          const groups = board.groups.length;

          // Three notches of the wheel over b zoom in about it.
          const at = {x: board.pieces[b].atX, y: board.pieces[b].atY};
          await game.page.mouse.move(at.x, at.y);
          for (let notch = 0; notch < 3; notch++) {
            await game.page.mouse.wheel(0, -100);
            await frames(game.page, 2);
          }
          board = await player.read();
          // 30-point pieces zoom no deeper than 44 points wide.
          const fit = game.toPage(1, 0).x - game.toPage(0, 0).x;
          assert(Math.abs(board.pieceWidth / fit - 44) < 1,
                 `the wheel zoomed in as deep as it goes: ${board.pieceWidth / fit} points`);
          assert(Math.abs(board.pieces[b].atX - at.x) < 1.5 &&
                     Math.abs(board.pieces[b].atY - at.y) < 1.5,
                 'the piece under the pointer stays there');
          await game.shot(path.join(setup.out, 'web-jigsaw-zoomed-320x480.png'));

          // A real drag at zoom drops a beside b: they join.
          pick = player.pickPoint(a);
          assert(pick, 'a touch reaches the second piece at zoom');
          const wz = board.pieceWidth;
          await game.dragPixels(pick, {
            x: pick.x + board.pieces[b].atX + wz * step.x - board.pieces[a].atX,
            y: pick.y + board.pieces[b].atY + wz * step.y - board.pieces[a].atY});
          board = await player.read();
          assert(board.groups.length === groups - 1, `one join: ${groups} -> ${board.groups.length}`);
          assert(board.pieces[a].leader === board.pieces[b].leader, 'the two share a group');
          assert(Math.abs(board.pieces[a].atX - board.pieces[b].atX - wz * step.x) < 1.5 &&
                     Math.abs(board.pieces[a].atY - board.pieces[b].atY - wz * step.y) < 1.5,
                 'the joined piece stands a zoomed cell from its neighbour');
        } finally {
          await game.context.close();
        }
      },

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
