// Solves the jigsaw in the page as a player would, every move a real pointer drag or tap:
// the board is only read (Game.jigsawBoard) to choose them. One base group is put in its
// solved place first and never picked again; the groups next to it are dropped on their
// own places, where they join it. A pick draws a group on top, so a group only hides
// another until it is moved.
'use strict';
const {frames} = require('./harness');

// Touches above this (design units) could land on the buttons of the statistics row or on
// "edges" and "sort" below it; pieces are kept below them.
const kHighestTouch = 404;
const kRearrange = [45, 465];
// Design y of the strip below the solved picture, where a group in the way is put.
const kAsideY = 30;
// The scattered pieces fly for half a second.
const kFlightMs = 600;
// Taps on the selected group closer than this turn it.
const kDoubleTapMs = 500;

class JigsawPlayer {
  constructor(game) {
    this.game = game;
    this.scatters = 0;
  }

  async read() {
    this.board = await this.game.jigsawBoard();
    return this.board;
  }

  won() { return !this.board || this.board.groups.length <= 1; }

  members(leader) {
    return this.board.pieces.filter((p) => p.leader === leader);
  }

  // The group the scene picks at a page point: the first, from the top, with a piece whose
  // centre lies within 0.6 of a side of it.
  hitAt(x, y) {
    const reach = 0.6 * this.board.pieceWidth;
    for (const leader of this.board.groups) {
      if (this.members(leader).some((p) => Math.abs(p.atX - x) <= reach &&
                                           Math.abs(p.atY - y) <= reach)) {
        return leader;
      }
    }
    return -1;
  }

  inScreen(x, y) {
    const low = this.game.toPage(1, 1), high = this.game.toPage(319, kHighestTouch);
    return x >= low.x && x < high.x && y > high.y && y <= low.y;
  }

  // A page point on screen where a touch picks leader's group; null when none does.
  pickPoint(leader) {
    const reach = 0.5 * this.board.pieceWidth;
    const steps = [0, -0.5, 0.5, -1, 1, -1.1, 1.1];
    for (const p of this.members(leader)) {
      for (const sx of steps) {
        for (const sy of steps) {
          const x = p.atX + sx * reach, y = p.atY + sy * reach;
          if (this.inScreen(x, y) && this.hitAt(x, y) === leader) return {x, y};
        }
      }
    }
    return null;
  }

  isHome(leader) {
    const p = this.board.pieces[leader];
    return p.rotation === 0 && Math.abs(p.atX - p.homeX) < 1.5 && Math.abs(p.atY - p.homeY) < 1.5;
  }

  // Whether a piece of one group is a grid neighbour of a piece of the other.
  touches(a, b) {
    return this.members(a).some((p) => this.members(b).some(
        (q) => Math.abs(p.cellX - q.cellX) + Math.abs(p.cellY - q.cellY) === 1));
  }

  // A touch on the group selected last, soon after, would turn it instead of moving it.
  async waitIfSelected(leader) {
    if (this.board.rotationOn && this.board.selected === leader) {
      await this.game.page.waitForTimeout(kDoubleTapMs + 100);
    }
  }

  async carry(leader, pick) {
    await this.waitIfSelected(leader);
    const p = this.board.pieces[leader];
    await this.game.dragPixels(pick, {x: pick.x + p.homeX - p.atX, y: pick.y + p.homeY - p.atY});
  }

  async tapPixels(p) {
    await this.game.page.mouse.move(p.x, p.y);
    await this.game.page.mouse.down();
    await frames(this.game.page);
    await this.game.page.mouse.up();
    await frames(this.game.page);
  }

  // Taps until the group stands upright; two taps close together turn it a quarter.
  async turnUpright(leader) {
    for (let tap = 0; tap < 8 && this.board.pieces[leader].rotation !== 0; tap++) {
      const pick = this.pickPoint(leader);
      if (!pick) return;
      await this.tapPixels(pick);
      if (this.won() || (await this.read(), this.board.pieces[leader].leader !== leader)) return;
    }
  }

  async scatter() {
    if (++this.scatters > 8) throw new Error('no touch reaches a group next to the base');
    await this.game.tap(...kRearrange);
    await this.game.page.waitForTimeout(kFlightMs);
  }

  // Moves cover a little over two cells away from the group it hides.
  async moveAway(cover, hidden) {
    const pick = this.pickPoint(cover);
    if (!pick) return this.scatter();
    const under = this.board.pieces[hidden];
    const step = 2.4 * this.board.pieceWidth;
    const sx = pick.x < under.atX ? -step : step, sy = pick.y < under.atY ? -step : step;
    for (const [dx, dy] of [[sx, 0], [0, sy], [-sx, 0], [0, -sy]]) {
      if (!this.inScreen(pick.x + dx, pick.y + dy)) continue;
      await this.waitIfSelected(cover);
      return this.game.dragPixels(pick, {x: pick.x + dx, y: pick.y + dy});
    }
    return this.scatter();
  }

  // A group with a piece where the base would lie, hidden once the base is home.
  groupUnderHomeOf(base) {
    const reach = 0.7 * this.board.pieceWidth;
    return this.board.groups.find((g) => g !== base && this.members(g).some(
        (p) => this.members(base).some((m) => Math.abs(p.atX - m.homeX) < reach &&
                                              Math.abs(p.atY - m.homeY) < reach)));
  }

  async moveAside(leader) {
    const pick = this.pickPoint(leader);
    const aside = this.game.toPage(0, kAsideY).y;
    if (!pick || pick.y >= aside - 1) return this.scatter();
    await this.waitIfSelected(leader);
    await this.game.dragPixels(pick, {x: pick.x, y: aside});
  }

  async placeBase(base) {
    let pick = this.pickPoint(base);
    if (!pick) {
      const p = this.board.pieces[base];
      const above = this.hitAt(p.atX, p.atY);
      return above >= 0 && above !== base ? this.moveAway(above, base) : this.scatter();
    }
    await this.turnUpright(base);
    if (this.won() || this.board.pieces[base].leader !== base) return;
    const below = this.groupUnderHomeOf(base);
    if (below !== undefined) return this.moveAside(below);
    pick = this.pickPoint(base);
    if (!pick) return;
    await this.carry(base, pick);
    // One tap on every other group draws it above the base again.
    await this.read();
    for (const leader of this.board.groups.filter((g) => g !== base)) {
      const at = this.pickPoint(leader);
      if (at) await this.tapPixels(at);
    }
  }

  // One move towards the solved picture.
  async step() {
    const base = this.board.pieces[this.board.pieces.length - 1].leader;
    if (!this.isHome(base)) return this.placeBase(base);
    let hidden = -1;
    for (const leader of this.board.groups) {
      if (leader === base || !this.touches(leader, base)) continue;
      if (!this.pickPoint(leader)) {
        if (hidden < 0) hidden = leader;
        continue;
      }
      await this.turnUpright(leader);
      if (this.won() || this.board.pieces[leader].leader !== leader) return;
      const pick = this.pickPoint(leader);
      if (pick) await this.carry(leader, pick);
      return;
    }
    if (hidden < 0) throw new Error('no group is left next to the base');
    const p = this.board.pieces[hidden];
    const above = this.hitAt(p.atX, p.atY);
    return above >= 0 && above !== base ? this.moveAway(above, hidden) : this.scatter();
  }

  // Plays until no more than `groups` groups are left (1: won); returns the moves made.
  async playUntil(groups = 1) {
    await this.game.page.waitForTimeout(kFlightMs);
    await this.read();
    const limit = 6 * this.board.pieces.length + 8;
    for (let move = 0; move < limit; move++) {
      if (this.won() || this.board.groups.length <= groups) return move;
      await this.step();
      await this.read();
    }
    throw new Error(`still ${this.board.groups.length} groups after ${limit} moves`);
  }
}

module.exports = {JigsawPlayer, kFlightMs};
