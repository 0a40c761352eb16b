// The page in a real browser on a phone's screen, driven by touch:
//   node page_test.mjs DIST first-frame | two-players | computer | language | reload
// Each case fails (exit 1, naming the check) on a wrong result, a console error or an uncaught
// exception of the page.
import assert from 'node:assert/strict';
import { PageDriver, PHONE } from './page_driver.mjs';

const [dist, scenario] = process.argv.slice(2);
const PREFIX = 'tessellon/';
const N = 4;  // the board of these games: 4x4 dots

// Settings given before the page starts: the 4x4 board, English, the computer's quickest level
// and a thinking time of 1 s.
function preferences(extra = {}) {
  return JSON.stringify({ SelecteBoardSize: N, CurrentLanguage: 10, SelectedAiLevel: 0,
                          SelectedAiTime: 1, MusicEnabled: 'false', ...extra });
}

function pixel(image, x, y) {
  const i = (Math.round(y) * image.width + Math.round(x)) * 4;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
}
function distance(a, b) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
}
// The share of pixels that differ between two images inside `box` (CSS pixels).
function changedShare(a, b, box, scale) {
  let changed = 0, all = 0;
  for (let y = box.y * scale; y < (box.y + box.height) * scale; y += 2)
    for (let x = box.x * scale; x < (box.x + box.width) * scale; x += 2) {
      ++all;
      if (distance(pixel(a, x, y), pixel(b, x, y)) > 30) ++changed;
    }
  return changed / Math.max(all, 1);
}

// Every line of the board as the two dots it joins.
function allLines() {
  const lines = [];
  for (let row = 0; row < N; ++row)
    for (let column = 0; column < N; ++column) {
      if (column + 1 < N) lines.push([row * N + column, row * N + column + 1]);
      if (row + 1 < N) lines.push([row * N + column, (row + 1) * N + column]);
    }
  return lines;
}
// The page of the case (its errors are shown when the case fails).
let lastDriver = null;
async function open(...args) {
  lastDriver = await PageDriver.open(...args);
  return lastDriver;
}

const lineKey = (a, b) => `${Math.min(a, b)}-${Math.max(a, b)}`;

// The saved game's turns: [{player, lines: [[a, b], ...]}], from its record's text form.
function savedTurns(text) {
  if (!text) return null;
  const game = JSON.parse(text);
  return game.record.split('\n').filter((l) => l && !l.startsWith('#')).map((l) => {
    const [player, names] = l.split(' ');
    return {
      player: Number(player),
      lines: (names || '').split(',').filter(Boolean).map((name) => {
        const [s, t] = name.slice(1).split('.').map(Number);
        return name[0] === 'h' ? [t * N + s - 1, t * N + s] : [(t - 1) * N + s, t * N + s];
      }),
    };
  });
}

async function dot(driver, i) {
  return driver.waitFor(`*/Board${N}/PointsGrid/Point${i}`);
}

async function drawLine(driver, [a, b]) {
  await driver.swipe(await dot(driver, a), await dot(driver, b));
}

const cases = {
  // The first frame: the canvas fills the screen at the device's pixel ratio, the main menu is
  // drawn (its header dark, its background light, its buttons there).
  'first-frame': async () => {
    const driver = await open(dist);
    try {
      await driver.waitFirstFrame();
      await driver.waitFrames(5);
      const size = await driver.page.evaluate(() => {
        const c = document.getElementById('screen');
        return [c.width, c.height];
      });
      assert.deepEqual(size, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor],
                       'the canvas has a pixel for each device pixel');
      const header = await driver.waitFor('*/HeaderPanel');
      const button = await driver.waitFor('*/MultiPlayerButton');
      const image = await driver.screenshot();
      const s = PHONE.deviceScaleFactor;
      const headerColour = pixel(image, (header.x + 8) * s, (header.y + header.height / 2) * s);
      const background = pixel(image, 8 * s, (button.y + button.height / 2) * s);
      assert.ok(headerColour.every((c) => c < 100), `the header is dark (${headerColour})`);
      assert.ok(background.every((c) => c > 220), `the background is light (${background})`);
      const face = pixel(image, (button.x + 12) * s, (button.y + 12) * s);
      assert.ok(distance(face, background) > 100, `the Multiplayer button is drawn (${face})`);
      // Text is drawn in the button: its middle holds light and dark pixels both.
      let light = 0;
      for (let x = button.x; x < button.x + button.width; x += 0.5)
        if (pixel(image, x * s, (button.y + button.height / 2) * s).every((c) => c > 200)) ++light;
      assert.ok(light > 10, 'the Multiplayer button carries its caption');
    } finally {
      await driver.close();
    }
    return driver.errors;
  },

  // A whole two-player game on 4x4 dots by swipes between dots: every box is taken, the
  // game-over panel comes, and no game is left saved.
  'two-players': async () => {
    const driver = await open(dist, { storage: { [PREFIX + 'preferences.json']: preferences() } });
    try {
      await driver.waitFirstFrame();
      await driver.tapObject('*/MultiPlayerButton');
      await dot(driver, N * N - 1);
      await driver.waitFrames(30);
      const s = PHONE.deviceScaleFactor;
      const before = await driver.screenshot('two-players-before');
      const squares = [];
      for (let i = 1; i <= (N - 1) * (N - 1); ++i) squares.push(await driver.waitFor(`*/Board${N}/Squares/Square${i}`));
      for (const line of allLines()) await drawLine(driver, line);
      await driver.waitFor('*/GameOverPanel/Table/Content/WinnerText');
      assert.equal(await driver.storage(PREFIX + 'saved_game.json'), null, 'a finished game is not kept');
      await driver.tapObject('*/ViewBoardButton');
      await driver.waitGone('*/GameOverPanel/Table/Content/WinnerText');
      await driver.waitFrames(30);
      const after = await driver.screenshot('two-players-after');
      const colours = new Set();
      for (const square of squares) {
        const was = pixel(before, square.x * s, square.y * s);
        const now = pixel(after, square.x * s, square.y * s);
        assert.ok(distance(was, now) > 60, `the box at ${square.x},${square.y} is taken (${was} -> ${now})`);
        colours.add(now.join(','));
      }
      assert.ok(colours.size >= 1);
    } finally {
      await driver.close();
    }
    return driver.errors;
  },

  // A game against the computer, played to its end: each time the player's turn ends (the saved
  // game, written at the end of every turn, shows it), the computer's lines arrive within its
  // thinking time and a margin for a loaded machine.
  computer: async () => {
    const aiSeconds = 1, margin = 5;
    const driver = await open(dist, { storage: { [PREFIX + 'preferences.json']: preferences() } });
    try {
      await driver.waitFirstFrame();
      await driver.tapObject('*/SinglePlayerButton');
      await dot(driver, N * N - 1);
      const saved = async () => {
        const text = await driver.storage(PREFIX + 'saved_game.json');
        return text ? { ai: JSON.parse(text).aiPlayer, turns: savedTurns(text) } : null;
      };
      const over = () => driver.locate('*/GameOverPanel/Table/Content/WinnerText');
      let seen = 0, computerTurns = 0, timedTurns = 0, slowest = 0;
      let pending = [];  // lines drawn since the saved game last changed
      for (let guard = 0; guard < 100 && !(await over()); ++guard) {
        const game = await saved();
        const drawn = new Set(pending.map(([a, b]) => lineKey(a, b)));
        for (const turn of game?.turns ?? []) for (const [a, b] of turn.lines) drawn.add(lineKey(a, b));
        const free = allLines().find(([a, b]) => !drawn.has(lineKey(a, b)));
        if (!free) break;
        await drawLine(driver, free);
        pending.push(free);
        await driver.waitFrames(20);
        const now = await saved();
        if (!now || now.turns.length <= seen) continue;  // the turn goes on (a box), or the end
        pending = [];
        seen = now.turns.length;
        if (now.turns[seen - 1].player === now.ai) {  // the computer began while the line was drawn
          ++computerTurns;
          continue;
        }
        // The player's turn is over: the computer's comes.
        const started = Date.now();
        for (;;) {
          const next = await saved();
          if (await over()) break;
          if (next && next.turns.length > seen && next.turns[next.turns.length - 1].player === next.ai) {
            seen = next.turns.length;
            break;
          }
          assert.ok(Date.now() - started < (aiSeconds + margin) * 1000,
                    `the computer's turn came within ${aiSeconds + margin} s`);
          await driver.waitFrames(1);
        }
        slowest = Math.max(slowest, Date.now() - started);
        ++computerTurns;
        ++timedTurns;
      }
      await driver.waitFor('*/GameOverPanel/Table/Content/WinnerText', 20000);
      assert.ok(timedTurns >= 2, `the computer played (${computerTurns} turns)`);
      console.log(`computer turns ${computerTurns}; after the player's turn the slowest came in ${slowest} ms`);
    } finally {
      await driver.close();
    }
    return driver.errors;
  },

  // The language changed in the settings panel: the main menu's texts change, and the choice is
  // stored.
  language: async () => {
    const driver = await open(dist, { storage: { [PREFIX + 'preferences.json']: preferences() } });
    try {
      await driver.waitFirstFrame();
      const button = await driver.waitFor('*/SinglePlayerButton');
      await driver.waitFrames(10);
      const english = await driver.screenshot('language-before');
      await driver.tapObject('*/SettingsButton');
      await driver.tapObject('*/combo_box_language/ComboBox');
      await driver.tapObject('*/combo_box_language/ComboBox/ItemsPanel/ScrollRect/VerticalLayout/Item2');
      await driver.tapObject('*/btn_save');
      await driver.waitGone('*/btn_save');
      await driver.waitFrames(30);
      const french = await driver.screenshot('language-after');
      const share = changedShare(english, french, button, PHONE.deviceScaleFactor);
      assert.ok(share > 0.01, `the Single Player button's caption changed (${(share * 100).toFixed(1)}% of its pixels)`);
      const stored = JSON.parse(await driver.storage(PREFIX + 'preferences.json'));
      assert.notEqual(stored.CurrentLanguage, 10, `another language is stored (${stored.CurrentLanguage})`);
    } finally {
      await driver.close();
    }
    return driver.errors;
  },

  // Reloaded with a game in progress: the preferences (the language) and the game are kept,
  // the main menu offers to continue it, and continuing brings back its lines.
  reload: async () => {
    const driver = await open(dist, {
      storage: { [PREFIX + 'preferences.json']: preferences({ CurrentLanguage: 34 }) },
    });
    try {
      await driver.waitFirstFrame();
      await driver.tapObject('*/MultiPlayerButton');
      await dot(driver, 0);
      await driver.waitFrames(10);
      const lines = allLines();
      for (const line of [lines[0], lines[5], lines[10]]) await drawLine(driver, line);
      await driver.waitFrames(10);
      const board = await driver.screenshot('reload-before');
      const saved = savedTurns(await driver.storage(PREFIX + 'saved_game.json'));
      assert.ok(saved && saved.length === 3, `three turns saved (${JSON.stringify(saved)})`);
      await driver.reload();
      await driver.waitFirstFrame();
      await driver.waitFor('*/ContinueButton/Button');
      const stored = JSON.parse(await driver.storage(PREFIX + 'preferences.json'));
      assert.equal(stored.CurrentLanguage, 34, 'the language is kept');
      assert.equal(stored.SelecteBoardSize, N, 'the board size is kept');
      await driver.tapObject('*/ContinueButton/Button');
      await dot(driver, 0);
      await driver.waitFrames(30);
      const resumed = await driver.screenshot('reload-after');
      const area = await driver.waitFor(`*/Board${N}/Squares/Square1`);
      const first = await dot(driver, 0), last = await dot(driver, N * N - 1);
      const span = { x: first.x, y: first.y, width: last.x - first.x, height: last.y - first.y };
      const share = changedShare(board, resumed, span, PHONE.deviceScaleFactor);
      assert.ok(area && share < 0.02, `the board comes back as it was (${(share * 100).toFixed(1)}% differs)`);
    } finally {
      await driver.close();
    }
    return driver.errors;
  },
};

const run = cases[scenario];
if (!dist || !run) {
  console.error(`usage: page_test.mjs DIST (${Object.keys(cases).join(' | ')})`);
  process.exit(2);
}
try {
  const errors = await run();
  assert.deepEqual(errors, [], 'the page logged no error');
  console.log(`${scenario}: passed`);
} catch (error) {
  console.error(`${scenario}: ${error.message}`);
  if (lastDriver?.errors.length) console.error(lastDriver.errors.join('\n'));
  process.exit(1);
}
