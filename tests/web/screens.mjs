// Makes docs/screens/web-*.png: the page in Chromium on a phone (360x640, 3 device pixels a pixel),
// the phone turned (640x360) and a desktop window (1280x720).
//   node tests/web/screens.mjs [DIST] [FOLDER]      (defaults: dist/web, docs/screens)
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PageDriver } from './page_driver.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const dist = path.resolve(process.argv[2] ?? path.join(root, 'dist/web'));
const folder = path.resolve(process.argv[3] ?? path.join(root, 'docs/screens'));
mkdirSync(folder, { recursive: true });
const prefs = JSON.stringify({ SelecteBoardSize: 5, CurrentLanguage: 10, MusicEnabled: 'false' });

async function shoot(name, viewport, touch, steps) {
  const driver = await PageDriver.open(dist, { viewport, touch, storage: { 'tessellon/preferences.json': prefs } });
  try {
    await driver.waitFirstFrame();
    await steps(driver);
    await driver.waitFrames(40);
    await driver.page.screenshot({ path: path.join(folder, `web-${name}.png`) });
    if (driver.errors.length) throw new Error(driver.errors.join('\n'));
  } finally {
    await driver.close();
  }
}

// A two-player game with a few lines and a box.
async function game(driver) {
  await driver.tapObject('*/MultiPlayerButton');
  const dot = (i) => driver.waitFor(`*/Board5/PointsGrid/Point${i}`);
  for (const [a, b] of [[0, 1], [6, 7], [0, 5], [12, 13], [1, 6], [5, 6], [18, 19], [8, 13]])
    await driver.swipe(await dot(a), await dot(b));
}

const phone = { width: 360, height: 640, deviceScaleFactor: 3 };
const turned = { width: 640, height: 360, deviceScaleFactor: 3 };
const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };
await shoot('360x640-menu', phone, true, async () => {});
await shoot('360x640-game', phone, true, game);
await shoot('360x640-settings', phone, true, (d) => d.tapObject('*/SettingsButton'));
await shoot('640x360-game', turned, true, game);
await shoot('1280x720-menu', desktop, false, async () => {});
await shoot('1280x720-game', desktop, false, game);
console.log(`screens: written to ${folder}`);
