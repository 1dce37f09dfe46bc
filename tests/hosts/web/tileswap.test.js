// Tile-swap games in the page, every move a real pointer drag: one won to the end, one left
// half-way and found again after the page was reloaded, one whose clock stops while the
// page is hidden.
'use strict';
const path = require('path');
const {openGame, runTests, assert, frames} = require('./harness');

// From the main menu through the mode selection and the level settings into a game.
async function startTileSwap(game) {
  await game.waitScene('CMainScene');
  await game.tap(160, 170);
  await game.waitScene('CModeScene');
  await game.tap(170, 285);
  await game.waitScene('CLevelScene');
  await game.tap(160, 85);
  await game.waitScene('Mode1::CPlayScene');
  // The tiles are dealt out before they take touches.
  await game.page.waitForTimeout(500);
}

async function dragCell(game, from, to) {
  const board = await game.tileSwapBoard();
  await game.dragPixels(board[from], board[to]);
}

runTests({
  'a tile-swap game is won by dragging every tile home': async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await startTileSwap(game);
      let board = await game.tileSwapBoard();
      assert(board.length >= 9, 'a board of at least 3 x 3 tiles: ' + board.length);
      assert(board.some((c, k) => c.id !== k), 'the tiles start shuffled');
      await game.shot(path.join(setup.out, 'web-tileswap-320x480.png'));
      for (let k = 0; k < board.length; k++) {
        if (board[k].id === k) continue;
        const holder = board.findIndex((c) => c.id === k);
        await dragCell(game, holder, k);
        board = await game.tileSwapBoard();
        assert(board.length === 0 || board[k].id === k, `tile ${k} was not swapped home`);
        if (board.length === 0) break;
      }
      assert(board.every((c, k) => c.id === k), 'every tile is home');
      // The finish shows "Next", which only a won game has; it leads to the level settings.
      await game.page.waitForTimeout(800);
      await game.shot(path.join(setup.out, 'web-tileswap-won-320x480.png'));
      await game.tap(245, 67);
      await game.waitScene('CLevelScene');
    } finally {
      await game.context.close();
    }
  },

  'a game left half-way is resumed after a page reload': async (setup) => {
    const context = await setup.browser.newContext({viewport: {width: 320, height: 480}});
    let game = await openGame(setup.browser, setup.url, 320, 480, context);
    try {
      await startTileSwap(game);
      await dragCell(game, 0, 5);
      await dragCell(game, 2, 7);
      const left = (await game.tileSwapBoard()).map((c) => c.id);
      // The back button leaves the game, which keeps it for the next start.
      await game.tap(15, 465);
      await game.waitScene('CLevelScene');
      await game.storageSaved();
      await game.page.close();

      game = await openGame(setup.browser, setup.url, 320, 480, context);
      await startTileSwap(game);
      const resumed = (await game.tileSwapBoard()).map((c) => c.id);
      assert(JSON.stringify(resumed) === JSON.stringify(left),
             `left ${left}, found ${resumed} after the reload`);
      await frames(game.page);
    } finally {
      await context.close();
    }
  },

  'a hidden page stops the game clock and a shown one starts it again': async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await startTileSwap(game);
      await game.page.waitForTimeout(1200);
      const before = await game.tileSwapSeconds();
      await game.setPageHidden(true);
      await game.page.waitForTimeout(3000);
      const hidden = await game.tileSwapSeconds();
      assert(hidden <= before + 1, `the clock went on while hidden: ${before} s, then ${hidden} s`);
      await game.setPageHidden(false);
      await game.page.waitForTimeout(2500);
      const shown = await game.tileSwapSeconds();
      assert(shown >= hidden + 2, `the clock did not start again: ${hidden} s, then ${shown} s`);
    } finally {
      await game.context.close();
    }
  },

  'a finger on a touch screen drags tiles as the mouse does': async (setup) => {
    const context = await setup.browser.newContext(
        {viewport: {width: 320, height: 480}, hasTouch: true, isMobile: true});
    const game = await openGame(setup.browser, setup.url, 320, 480, context);
    try {
      await game.waitScene('CMainScene');
      const play = game.toPage(160, 170);
      await game.page.touchscreen.tap(play.x, play.y);
      await game.waitScene('CModeScene');
      const mode = game.toPage(170, 285);
      await game.page.touchscreen.tap(mode.x, mode.y);
      await game.waitScene('CLevelScene');
      const start = game.toPage(160, 85);
      await game.page.touchscreen.tap(start.x, start.y);
      await game.waitScene('Mode1::CPlayScene');
      await game.page.waitForTimeout(500);
      const before = await game.tileSwapBoard();
      await game.touchDragPixels(before[0], before[5]);
      const after = (await game.tileSwapBoard()).map((c) => c.id);
      const expected = before.map((c) => c.id);
      [expected[0], expected[5]] = [expected[5], expected[0]];
      assert(JSON.stringify(after) === JSON.stringify(expected),
             `a finger drag from cell 0 to cell 5 gave ${after}, from ${before.map((c) => c.id)}`);
    } finally {
      await context.close();
    }
  },
});
