// Benchmarks of the web page in Debian's Chromium (not tests: they report, they do not judge).
//   node bench/web/page_bench.mjs [DIST] [BUILD]      (defaults: dist/web, build-web)
// - first frame: milliseconds from navigation to the first frame drawn, loopback server, over
//   five fresh loads each at 360x640 (3 device pixels a pixel) and 1280x720;
// - frame time while a line is dragged on the 5x5 board: the game's own work per frame (the
//   frame's run and the canvas painting) and the interval between frames;
// - the sizes of the page's files;
// - the engine's node rate in the page (its own `tsgame bench`, one search thread, in a worker)
//   against the native tool of build/bin on the same positions.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const driverModule = await import(path.join(root, 'tests/web/page_driver.mjs'));
const { PageDriver, startServer } = driverModule;
const { chromium } = require('playwright-core');

const dist = path.resolve(process.argv[2] ?? path.join(root, 'dist/web'));
const build = path.resolve(process.argv[3] ?? path.join(root, 'build-web'));

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
};

async function firstFrames(viewport, touch) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const driver = await PageDriver.open(dist, { viewport, touch });
    try {
      times.push(await driver.waitFirstFrame());
    } finally {
      await driver.close();
    }
  }
  return times;
}

async function dragFrames() {
  const prefs = JSON.stringify({ SelecteBoardSize: 5, CurrentLanguage: 10, MusicEnabled: 'false' });
  const driver = await PageDriver.open(dist, { storage: { 'tessellon/preferences.json': prefs } });
  try {
    await driver.waitFirstFrame();
    await driver.tapObject('*/MultiPlayerButton');
    const a = await driver.waitFor('*/Board5/PointsGrid/Point0');
    const b = await driver.waitFor('*/Board5/PointsGrid/Point1');
    await driver.waitFrames(30);
    await driver.touch('touchStart', [{ x: a.x, y: a.y }]);
    await driver.waitFrames(2);
    const before = await driver.page.evaluate(() => window.Module.frameTimes().length);
    const started = await driver.page.evaluate(() => performance.now());
    const framesBefore = await driver.frames();
    for (let step = 0; step < 120; ++step) {
      const t = (step % 60) / 60;
      await driver.touch('touchMove', [{ x: a.x + (b.x - a.x) * t, y: a.y + 20 * Math.sin(t * 6) }]);
      await driver.waitFrames(1);
    }
    const ended = await driver.page.evaluate(() => performance.now());
    const framesAfter = await driver.frames();
    const work = (await driver.page.evaluate(() => window.Module.frameTimes())).slice(before - 600 < 0 ? before : 0);
    await driver.touch('touchEnd', []);
    return { work: work.slice(-Math.min(work.length, framesAfter - framesBefore)),
             interval: (ended - started) / Math.max(framesAfter - framesBefore, 1), errors: driver.errors };
  } finally {
    await driver.close();
  }
}

async function pageNodeRate() {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'tsgame-bench-'));
  try {
    for (const file of ['tsgame.js', 'tsgame.wasm', 'tsgame.worker.js'])
      copyFileSync(path.join(build, 'bin', file), path.join(folder, file));
    writeFileSync(path.join(folder, 'index.html'), `<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,">
<script>window.output = []; window.done = false;
var Module = { arguments: ['bench'], print: (t) => { window.output.push(t); },
               printErr: (t) => { window.output.push(t); }, onExit: () => { window.done = true; } };</script>
<script src="tsgame.js"></script>`);
    const server = await startServer(folder);
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const profile = mkdtempSync(path.join(os.tmpdir(), 'tessellon-chromium-'));
    const executablePath = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
    const context = await chromium.launchPersistentContext(profile, { executablePath, headless: true, args });
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      await page.goto(server.url);
      await page.waitForFunction(() => window.done || window.output.some((l) => l.startsWith('total time')),
                                 null, { timeout: 600000, polling: 500 });
      return (await page.evaluate(() => window.output)).join('\n');
    } finally {
      await context.close();
      server.stop();
      rmSync(profile, { recursive: true, force: true });
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const nps = (text) => Number(/nps (\d+)/.exec(text)?.[1]);
const nodes = (text) => text.split('\n').filter((l) => /^\d/.test(l)).map((l) => l.split(/\s+/)[4]).join(',');

console.log('files of the page:');
for (const file of readdirSync(dist).sort())
  console.log(`  ${file.padEnd(24)} ${(statSync(path.join(dist, file)).size / 1024).toFixed(0).padStart(6)} KiB`);

const phone = await firstFrames({ width: 360, height: 640, deviceScaleFactor: 3 }, true);
const desktop = await firstFrames({ width: 1280, height: 720, deviceScaleFactor: 1 }, false);
console.log(`first frame, 360x640 at 3x: median ${median(phone).toFixed(0)} ms (${phone.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`first frame, 1280x720:      median ${median(desktop).toFixed(0)} ms (${desktop.map((t) => t.toFixed(0)).join(', ')})`);

const drag = await dragFrames();
console.log(`frame while a line is dragged (5x5, 360x640 at 3x): work median ${median(drag.work).toFixed(2)} ms, ` +
            `95th ${percentile(drag.work, 0.95).toFixed(2)} ms, max ${Math.max(...drag.work).toFixed(2)} ms over ${drag.work.length} frames; ` +
            `one frame every ${drag.interval.toFixed(1)} ms`);

const web = await pageNodeRate();
const native = execFileSync(path.join(root, 'build/bin/tsgame'), ['bench']).toString();
console.log(`engine in the page:  nps ${nps(web)}`);
console.log(`engine native:       nps ${nps(native)}`);
console.log(`ratio page/native:   ${(nps(web) / nps(native)).toFixed(2)}`);
console.log(`same node counts:    ${nodes(web) === nodes(native) ? 'yes' : 'no'}`);
if (process.env.VERBOSE) console.log(web + '\n' + native);
