// The page online, in a real browser on a phone's screen, against a real tessellon-server on a
// loopback port:
//   node online_test.mjs DIST SERVER_BINARY match | indicator
// match: the page registers through its form, searches, and plays a whole match on 4x4 dots by
// swipes against a second client (a script speaking the protocol over the browser's WebSocket
// in a second tab), to the game-over panel; both end on the same lines.
// indicator: the log-in scene's connection indicator shows the server connected, then
// disconnected when the server is stopped, then connected again when it is back on its port.
// TESSELLON_WEB_SHOTS=DIR keeps the screenshots (web-390x844-*.png).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PageDriver } from './page_driver.mjs';

const [dist, serverBinary, scenario] = process.argv.slice(2);
const PREFIX = 'tessellon/';
const N = 4;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };
const PASSWORD = 'page-test-9';
const INDICATOR = '*/HeaderPanel/ConnectionIndicator';
const CONNECTED = 'Sprites/icon_connected';
const DISCONNECTED = 'Sprites/icon_disconnected';

// Chromium itself logs a WebSocket that cannot connect as a console error; the page cannot
// stop it. Those are allowed where the server is away on purpose, and nothing else is.
const socketRefused = /^console error: WebSocket connection to 'ws:\/\/127\.0\.0\.1:\d+\/play' failed/;

// A tessellon-server of its own on a loopback port (0: any free one), on `data`.
function startServer(data, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn(serverBinary, ['--port', String(port), '--data', data,
                                        '--password-cost', 'minimum', '--move-clock', '60'],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '', log = '';
    server.stderr.on('data', (chunk) => { log = (log + chunk).slice(-20000); });
    const timer = setTimeout(() => {
      server.kill('SIGKILL');
      reject(new Error(`tessellon-server did not start within 20 s:\n${log}`));
    }, 20000);
    const exited = new Promise((done) => server.once('exit', done));
    server.once('exit', (code) => { clearTimeout(timer); reject(new Error(`tessellon-server ended (${code}):\n${log}`)); });
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /listening on (ws:\/\/127\.0\.0\.1:(\d+)\/play)/.exec(output);
      if (!match) return;
      clearTimeout(timer);
      resolve({
        url: match[1], port: Number(match[2]), log: () => log,
        // SIGTERM, then SIGKILL if it has not ended within 10 s.
        stop: async () => {
          if (server.exitCode !== null || server.signalCode !== null) return;
          server.kill('SIGTERM');
          const late = setTimeout(() => server.kill('SIGKILL'), 10000);
          await exited;
          clearTimeout(late);
        },
      });
    });
  });
}

// The second player: a script in a tab of its own that speaks the protocol over the browser's
// WebSocket, registers, searches and draws, whenever it is its turn, the first free line (row by
// row, the line to the right before the one below). Its record of the match (window.bot) is what
// the server said, the test's view of the truth.
async function startBot(driver, url, name) {
  const tab = await driver.context.newPage();
  tab.on('pageerror', (error) => driver.errors.push(`the second player: ${error.message}`));
  await tab.goto(driver.server.url + 'second-player');  // any page of the loopback origin
  await tab.evaluate(({ url, name, password, n }) => {
    const bot = { state: 'connecting', errors: [], lines: [], next: 0, you: 0, over: null };
    window.bot = bot;
    const socket = new WebSocket(url);
    let id = 0;
    const send = (type, body) => socket.send(JSON.stringify({ type, id: ++id, body }));
    const key = (a, b) => `${Math.min(a, b)}-${Math.max(a, b)}`;
    const play = () => {
      if (bot.over || bot.next !== bot.you || bot.sentAt === bot.lines.length) return;
      const drawn = new Set(bot.lines.map((l) => key(l.StartPoint, l.EndPoint)));
      for (let dot = 0; dot < n * n; ++dot) {
        for (const other of [dot % n !== n - 1 ? dot + 1 : -1, dot + n < n * n ? dot + n : -1]) {
          if (other < 0 || drawn.has(key(dot, other))) continue;
          bot.sentAt = bot.lines.length;
          send('Move', { MatchId: bot.match, MoveNumber: bot.lines.length, StartPoint: dot, EndPoint: other });
          return;
        }
      }
    };
    socket.onopen = () => send('Hello', { Version: 1, Client: 'page test' });
    socket.onclose = () => { bot.state = 'closed'; };
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      const body = message.body || {};
      switch (message.type) {
        case 'Welcome': send('Register', { UserName: name, Password: password, Remember: false }); break;
        case 'LoggedIn': bot.state = 'logged in'; break;
        case 'Searching': bot.state = 'searching'; break;
        case 'MatchCreated':
          bot.state = 'playing';
          bot.match = body.MatchId;
          bot.you = body.You;
          bot.next = 1;
          play();
          break;
        case 'MatchUpdated':
          bot.lines[body.MoveNumber] = body.LastMovement;
          bot.next = body.NextMovementPlayer;
          play();
          break;
        case 'GameOver': bot.over = body; bot.state = 'over'; break;
        case 'Error': bot.errors.push(body.Code); break;
      }
    };
    window.searchNow = (size) => send('Search', { BoardSize: size });
  }, { url, name, password: PASSWORD, n: N });
  await tab.waitForFunction(() => window.bot.state === 'logged in', null, { timeout: 20000 });
  // The game's tab in front again: a tab behind draws no frames (the second player's needs none).
  await driver.page.bringToFront();
  return {
    read: () => tab.evaluate(() => JSON.parse(JSON.stringify(window.bot))),
    search: () => tab.evaluate((size) => window.searchNow(size), N),
    waitFor: (test, arg, timeout = 20000) => tab.waitForFunction(test, arg, { timeout, polling: 50 }),
  };
}

function preferences() {
  return JSON.stringify({ SelecteBoardSize: N, CurrentLanguage: 10, MusicEnabled: 'false' });
}

async function openPage(server, storage = {}) {
  const driver = await PageDriver.open(dist, {
    viewport: PHONE,
    storage: { [PREFIX + 'preferences.json']: preferences(), ...storage },
    query: `?server=${encodeURIComponent(server.url)}`,
  });
  await driver.waitFirstFrame();
  return driver;
}

async function shoot(driver, name) {
  await driver.waitFrames(30);
  return driver.screenshot(`web-390x844-${name}`);
}

function pixel(image, x, y) {
  const i = (Math.round(y) * image.width + Math.round(x)) * 4;
  return [image.data[i], image.data[i + 1], image.data[i + 2]];
}
function distance(a, b) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
}

async function typeInto(driver, objectPath, text) {
  await driver.tapObject(objectPath);
  await driver.page.keyboard.type(text, { delay: 20 });
  await driver.waitFrames(2);
}

async function indicatorShows(driver, picture, timeout = 20000) {
  await driver.page.waitForFunction(([p, want]) => window.Module.pictureOf(p) === want,
                                    [INDICATOR, picture], { timeout, polling: 50 });
}

const cases = {
  match: async (data) => {
    const server = await startServer(data);
    let driver;
    try {
      driver = await openPage(server);
      await driver.tapObject('*/PlayOnlineButton');
      await driver.waitFor('*/LoginPanel/RegisterButton');
      await indicatorShows(driver, CONNECTED);
      await shoot(driver, 'login');
      await driver.tapObject('*/LoginPanel/RegisterButton');
      await typeInto(driver, '*/RegisterPanel/UserNameInput', 'phone-player');
      await typeInto(driver, '*/RegisterPanel/PasswordInput', PASSWORD);
      await typeInto(driver, '*/RegisterPanel/ConfirmPasswordInput', PASSWORD);
      await driver.tapObject('*/RegisterPanel/CreateButton');
      await driver.waitFor('*/SearchGameButton');
      const bot = await startBot(driver, server.url, 'second-player');
      await shoot(driver, 'match-maker');
      await driver.tapObject('*/SearchGameButton');
      await bot.search();
      await bot.waitFor(() => window.bot.state === 'playing');
      await driver.waitFor(`*/Board${N}/PointsGrid/Point${N * N - 1}`);
      await driver.waitFrames(20);
      const { you } = await bot.read();
      const mine = 3 - you;
      const key = (l) => `${Math.min(l.StartPoint, l.EndPoint)}-${Math.max(l.StartPoint, l.EndPoint)}`;
      const all = [];
      for (let dot = 0; dot < N * N; ++dot) {
        if (dot % N !== N - 1) all.push([dot, dot + 1]);
        if (dot + N < N * N) all.push([dot, dot + N]);
      }
      let swipes = 0, shot = false;
      for (let guard = 0; guard < 200; ++guard) {
        const state = await bot.read();
        if (state.over) break;
        const drawn = state.lines.filter(Boolean).length;
        if (state.next !== mine) {
          // The second player's turn: it draws as soon as it hears; wait for the next update.
          await bot.waitFor((count) => window.bot.over || window.bot.lines.filter(Boolean).length > count, drawn);
          continue;
        }
        if (!shot && drawn >= 6) {
          await shoot(driver, 'online-game');
          shot = true;
        }
        // The page's turn: the first free line, swiped from dot to dot; once more (at most
        // three times) if the page had not yet heard that the turn is its own.
        const taken = new Set(state.lines.filter(Boolean).map(key));
        const [a, b] = all.find(([s, t]) => !taken.has(`${s}-${t}`));
        let arrived = false;
        for (let attempt = 0; attempt < 3 && !arrived; ++attempt) {
          await driver.swipe(await driver.waitFor(`*/Board${N}/PointsGrid/Point${a}`),
                             await driver.waitFor(`*/Board${N}/PointsGrid/Point${b}`));
          ++swipes;
          arrived = await bot.waitFor((count) => window.bot.lines.filter(Boolean).length > count, drawn, 5000)
            .then(() => true, () => false);
        }
        assert.ok(arrived, `the page's line ${a}-${b} reached the server (line ${drawn + 1})`);
      }
      const final = await bot.read();
      assert.ok(final.over, 'the match ended');
      assert.equal(final.lines.filter(Boolean).length, 2 * N * (N - 1), 'every line was drawn');
      assert.equal(final.over.WinReason, 1, 'it ended on the score');
      assert.deepEqual(final.errors, [], 'the server refused none of the second player\'s lines');
      await driver.waitFor('*/GameOverPanel/Table/Content/WinnerText', 20000);
      await shoot(driver, 'game-over');
      console.log(`match: ${final.lines.length} lines, ${swipes} swipes by the page; score ${final.over.Player1Score}-${final.over.Player2Score}`);
    } finally {
      await driver?.close();
      await server.stop();
    }
    return driver.errors;
  },

  indicator: async (data) => {
    let server = await startServer(data);
    let driver;
    try {
      driver = await openPage(server);
      await driver.tapObject('*/PlayOnlineButton');
      const box = await driver.waitFor(INDICATOR);
      await indicatorShows(driver, CONNECTED);
      const s = PHONE.deviceScaleFactor;
      const centre = (image) => pixel(image, (box.x + box.width / 2) * s, (box.y + box.height / 2) * s);
      const connected = centre(await shoot(driver, 'login-connected'));
      const port = server.port;
      await server.stop();
      const stoppedAt = Date.now();
      await indicatorShows(driver, DISCONNECTED);
      console.log(`indicator: disconnected ${Date.now() - stoppedAt} ms after the server stopped`);
      // Its picture on the screen: taken while the indicator says disconnected before and after
      // (the page tries again meanwhile, and shows "connecting" while it does).
      const picture = () => driver.page.evaluate((p) => window.Module.pictureOf(p), INDICATOR);
      let away = null;
      for (let attempt = 0; attempt < 10 && !away; ++attempt) {
        await indicatorShows(driver, DISCONNECTED);
        await driver.waitFrames(3);
        const image = await driver.screenshot(attempt === 0 ? 'web-390x844-login-disconnected' : undefined);
        if ((await picture()) === DISCONNECTED) away = centre(image);
      }
      assert.ok(away, 'the indicator stayed disconnected for a screenshot');
      assert.ok(distance(connected, away) > 60, `the indicator is drawn otherwise (${connected} -> ${away})`);
      // Back on the same port: the page connects again by itself (its pauses double up to 15 s).
      server = await startServer(data, port);
      const backAt = Date.now();
      await indicatorShows(driver, CONNECTED, 30000);
      console.log(`indicator: connected again ${Date.now() - backAt} ms after the server came back`);
      driver.errors = driver.errors.filter((e) => !socketRefused.test(e));
    } finally {
      await driver?.close();
      await server.stop();
    }
    return driver.errors;
  },
};

const run = cases[scenario];
if (!dist || !serverBinary || !run) {
  console.error(`usage: online_test.mjs DIST SERVER_BINARY (${Object.keys(cases).join(' | ')})`);
  process.exit(2);
}
const data = mkdtempSync(path.join(os.tmpdir(), 'tessellon-web-online-'));
try {
  const errors = await run(data);
  assert.deepEqual(errors, [], 'the page logged no error');
  console.log(`${scenario}: passed`);
} catch (error) {
  console.error(`${scenario}: ${error.stack || error.message}`);
  process.exitCode = 1;
} finally {
  rmSync(data, { recursive: true, force: true });
}
