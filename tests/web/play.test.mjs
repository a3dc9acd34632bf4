// Plays the browser build in headless Chromium and holds it to the native game's headless runs:
//  1. level 1 by real touch events (start, a stroke, go, the on-screen joystick) gives the lifecycle, phases
//     and outcome of the native run of the same input as a script;
//  2. a reload after that completed level opens level 2 (the save kept in the browser's storage);
//  3. the page's own script player plays a level proof as the native game does;
//  4. a bad address option, a missing script or a lost display is said on the page; a full storage still
//     opens at the saved level;
//  5. phone-sized screenshots of the start screen, the drawing and the driving view, and figures.
// Environment: INKDERBY_PAGE (build/web), INKDERBY_NATIVE (the native inkderby), CHROMIUM (else found on
// PATH), INKDERBY_WEB_OUT (where the screenshots and figures go; default build/web-test).
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, extname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const pageDir = process.env.INKDERBY_PAGE || join(root, "build/web");
const native = process.env.INKDERBY_NATIVE || join(root, "build/debug/app/game/inkderby");
const out = process.env.INKDERBY_WEB_OUT || join(root, "build/web-test");
mkdirSync(out, { recursive: true });
const work = mkdtempSync(join(tmpdir(), "inkderby-web-"));

let failures = 0;
// Each part's seconds, printed as it ends: the test has a fixed share of CI's time.
const started = performance.now();
let lapStart = started;
function lap(what) {
  const now = performance.now();
  console.log(`time ${what}: ${((now - lapStart) / 1000).toFixed(1)} s`);
  lapStart = now;
}
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

// --- the input: one plan, played as touches in the page and as a script by the native game -------------
// Screen points of the 540x960 reference screen, origin top left (as the script's pointer).
const StartButton = [270, 810];
const JoystickCentre = [270, 770];
const Stroke = [[204, 566], [92, 638], [448, 645]];

// The stroke sampled evenly along its length, one point per frame.
function along(path, frames) {
  const lengths = [0];
  for (let i = 1; i < path.length; i++)
    lengths.push(lengths[i - 1] + Math.hypot(path[i][0] - path[i - 1][0], path[i][1] - path[i - 1][1]));
  const total = lengths[lengths.length - 1];
  const points = [];
  for (let f = 0; f < frames; f++) {
    const at = (total * f) / (frames - 1);
    let i = 1;
    while (i < path.length - 1 && lengths[i] < at) i++;
    const s = lengths[i] > lengths[i - 1] ? (at - lengths[i - 1]) / (lengths[i] - lengths[i - 1]) : 0;
    points.push([Math.round(path[i - 1][0] + s * (path[i][0] - path[i - 1][0])),
                 Math.round(path[i - 1][1] + s * (path[i][1] - path[i - 1][1]))]);
  }
  return points;
}

// A tap is a press and, a frame later, a release at the same place.
function tap(frame, [x, y]) {
  return [{ frame, down: true, x, y }, { frame: frame + 1, down: false, x, y }];
}
const plan = [
  ...tap(5, StartButton),
  ...along(Stroke, 60).map(([x, y], i) => ({ frame: 10 + i, down: true, x, y })),
  { frame: 70, down: false, ...xy(Stroke[Stroke.length - 1]) },
  ...tap(80, StartButton), // Go! stands where Start stood
  // The finger takes the joystick once the vehicle can drive and pushes it all the way up.
  { frame: 270, down: true, ...xy(JoystickCentre) },
  ...[1, 2, 3, 4].map((k) => ({ frame: 270 + k, down: true, x: JoystickCentre[0], y: JoystickCentre[1] - 40 * k })),
  // Level 1's enemy drives across the path from the left: two seconds on, the finger leans a little right
  // to meet it (a wide window: leaning 10 frames sooner or later, or a few degrees more or less, also wins).
  { frame: 394, down: true, x: JoystickCentre[0] + 33, y: JoystickCentre[1] - 157 },
];
// The fight is won near frame 650 (the save comes with the result); the rest is margin.
const PlanFrames = 960;
function xy([x, y]) {
  return { x, y };
}

function scriptOf(steps) {
  return steps.map((s) => JSON.stringify({ frame: s.frame, pointer: [s.x, s.y], down: s.down })).join("\n") + "\n";
}

// The native game's headless event log for a script.
function nativeRun(name, script, frames, seed = 1) {
  const file = join(work, `${name}.jsonl`);
  writeFileSync(file, script);
  const events = join(work, `${name}.events.jsonl`);
  execFileSync(native, ["--headless", "--seed", String(seed), "--frames", String(frames), "--script", file,
                        "--events", events, "--data-dir", join(work, `${name}.data`)], { stdio: "inherit" });
  return readFileSync(events, "utf8").trim().split("\n").map((l) => JSON.parse(l));
}

// What both runs must share: every lifecycle event, phase, level built, result and popup, in order.
// Line for line, by value (a page's 0 is the native 0.0).
function sameLog(a, b) {
  return a.length === b.length && a.every((e, i) => JSON.stringify(e) === JSON.stringify(b[i]));
}

function storyOf(events) {
  return events
    .filter((e) => ["event", "phase", "level", "result", "popup"].includes(e.type))
    .map((e) => `${e.type}:${e.name ?? e.phase ?? e.levelIndex ?? e.result}`);
}

// --- the page, served from 127.0.0.1 -------------------------------------------------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".jsonl": "text/plain" };
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = path.startsWith("/scripts/") ? join(root, "tests/scenario/levels", path.slice(9))
                                            : join(pageDir, path === "/" ? "index.html" : path);
  if (!file.startsWith(root) && !file.startsWith(pageDir)) return res.writeHead(403).end();
  if (!existsSync(file) || !statSync(file).isFile()) return res.writeHead(404).end();
  res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const origin = `http://127.0.0.1:${server.address().port}`;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH; set CHROMIUM");
}
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync"];
// Chromium refuses to start as root with its sandbox on; a user's run keeps it.
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                         userDataDir: join(work, "profile"), protocolTimeout: 600000 });

const Reference = { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

async function open(query, viewport) {
  const page = await browser.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") console.log(`page: ${m.text()}${m.location()?.url ? ` (${m.location().url})` : ""}`);
  });
  page.on("pageerror", (e) => console.log(`page error: ${e.message}`));
  await page.setViewport(viewport);
  await page.goto(`${origin}/?${query}`);
  await booted(page);
  return page;
}
async function booted(page) {
  // main has returned (booted; the browser runs the frames) or the game ended.
  await page.waitForFunction(() => window.inkderbyExitCode !== undefined || (window.Module && Module.calledRun),
                             { timeout: 120000 });
  const code = await page.evaluate(() => window.inkderbyExitCode);
  if (code !== undefined) throw new Error(`the page's game ended at boot with exit code ${code}`);
}
const events = (page) => page.evaluate(() => Module.inkderbyEvents.map((l) => JSON.parse(l)));
// Frames by hand, a few at a time with an animation frame between: the browser's software WebGL runs the
// frames' drawing behind the page, and a long backlog sometimes stalls the next shot for half a minute.
async function step(page, n) {
  let frame = await page.evaluate(() => Module._inkderbyFrame());
  for (let left = n; left > 0; left -= 20) {
    frame = await page.evaluate((k) => Module._inkderbyStep(k), Math.min(left, 20));
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  }
  return frame;
}

lap("server and browser start");
try {
  // 1. Level 1 by touch, frame for frame beside the native run of the same input.
  const expected = nativeRun("touch", scriptOf(plan), PlanFrames);
  // No multisampling where no picture is looked at: the software WebGL of a headless browser pays for every
  // sample, and the game's log does not depend on how it is drawn.
  const page = await open("manual&seed=1&fps=60&msaa=0", Reference);
  const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  const soundBefore = await audioState();
  const touch = await page.target().createCDPSession();
  let frame = 0, held = false;
  for (const s of plan) {
    if (s.frame > frame) frame = await step(page, s.frame - frame);
    const point = [{ x: s.x, y: s.y, id: 1 }];
    const type = s.down ? (held ? "touchMove" : "touchStart") : "touchEnd";
    await touch.send("Input.dispatchTouchEvent", { type, touchPoints: s.down ? point : [] });
    held = s.down;
  }
  frame = await step(page, PlanFrames - frame);
  const played = await events(page);
  writeFileSync(join(out, "touch.events.jsonl"), played.map((e) => JSON.stringify(e)).join("\n") + "\n");
  const want = storyOf(expected), got = storyOf(played);
  check(JSON.stringify(got) === JSON.stringify(want),
        `touch: lifecycle and phases as the native run (${got.length} lines)\n  page:   ${got.join(" ")}\n  native: ${want.join(" ")}`);
  // Not required (the browser's maths library may round a sine differently some day), but worth knowing.
  console.log(`note touch: the whole event log ${sameLog(played, expected) ? "equals" : "differs from"} the native one`);
  const result = (list) => list.find((e) => e.type === "result")?.result;
  check(result(played) !== undefined && result(played) === result(expected),
        `touch: outcome "${result(played)}" as the native run's "${result(expected)}"`);
  const vehicle = (list) => JSON.stringify(list.find((e) => e.type === "vehicle"));
  check(vehicle(played) === vehicle(expected), `touch: the drawn vehicle as natively: ${vehicle(played)}`);
  const saved = played.find((e) => e.type === "save");
  // The game plays through the browser's audio (not the silent device). Headless Chromium lets sound start
  // without a gesture, so this does not show the first-touch resume a phone's browser needs.
  const soundAfter = await audioState();
  check(soundAfter === "running", `touch: the page's audio output is ${soundAfter} (${soundBefore} before the touches)`);

  lap("touch run");
  // 2. Reload: the completed level's save is in the browser's storage, so level 2 is built.
  check(saved && JSON.parse(saved.value).LevelIndex === 1, "touch: the completion saved LevelIndex 1");
  await page.reload();
  await booted(page);
  await step(page, 2);
  const level = (await events(page)).find((e) => e.type === "level");
  check(level && level.levelIndex === 1, `reload: level ${level && level.levelIndex} is built (0-based; 1 expected)`);
  await page.close();

  lap("reload");
  // 3. The page's script player: a level proof, at a fixed step per animation frame, as the native game plays it.
  const proof = readFileSync(join(root, "tests/scenario/levels/level1.win.jsonl"), "utf8");
  const proofNative = nativeRun("proof", proof, 600);
  // A fresh store, so the page starts at level 1 as the native run does.
  const scripted = await browser.createBrowserContext();
  const sp = await scripted.newPage();
  await sp.setViewport(Reference);
  await sp.goto(`${origin}/?script=/scripts/level1.win.jsonl&seed=1&msaa=0`);
  await booted(sp);
  await sp.waitForFunction(() => Module._inkderbyFrame() >= 600, { timeout: 300000, polling: 500 });
  const proofPage = (await sp.evaluate(() => Module.inkderbyEvents.map((l) => JSON.parse(l)))).filter((e) => e.frame < 600);
  console.log(`note script: the whole event log ${sameLog(proofPage, proofNative.filter((e) => e.frame < 600)) ? "equals" : "differs from"} the native one`);
  const pw = storyOf(proofNative), pg = storyOf(proofPage);
  check(JSON.stringify(pg) === JSON.stringify(pw), `script in the page: lifecycle and phases as natively (${pg.join(" ")})`);
  const scriptStats = JSON.parse(await sp.evaluate(() => UTF8ToString(Module._inkderbyStats())));
  await scripted.close();

  lap("script player");
  // A bad address option, or a script that is not there, is said on the page (it was a blank page, or
  // "Downloading data..." for ever).
  const bad = await browser.createBrowserContext();
  for (const [query, says] of [["fps=0", "--fps"], ["seed=abc", "--seed"], ["msaa=99", "--msaa"],
                               ["level=nope", "nope"], ["script=/missing.jsonl", "missing.jsonl"]]) {
    const bp = await bad.newPage();
    await bp.setViewport(Reference);
    await bp.goto(`${origin}/?${query}`);
    let text = "";
    try {
      await bp.waitForFunction((s) => document.getElementById("status")?.textContent.includes(s), { timeout: 60000 }, says);
    } catch {}
    text = await bp.evaluate(() => document.getElementById("status")?.isConnected ? document.getElementById("status").textContent : "");
    check(text.includes(says), `bad option ${query}: the page says ${JSON.stringify(text.replace(/\n/g, " | "))}`);
    await bp.close();
  }
  // A display lost after the first frame (the status line is gone by then) is said on the page.
  const lost = await bad.newPage();
  await lost.setViewport(Reference);
  await lost.goto(`${origin}/?msaa=0`);
  await lost.waitForFunction(() => window.inkderbyFirstFrameMs !== undefined, { timeout: 120000 });
  await lost.evaluate(() => {
    const c = document.getElementById("canvas");
    (c.getContext("webgl2") || c.getContext("webgl")).getExtension("WEBGL_lose_context").loseContext();
  });
  try {
    await lost.waitForFunction(() => document.getElementById("status")?.isConnected, { timeout: 10000 });
  } catch {}
  const lostText = await lost.evaluate(() => {
    const s = document.getElementById("status");
    return s && s.isConnected && getComputedStyle(s).display !== "none" ? s.textContent : "";
  });
  check(lostText.includes("display was lost"), `lost display: the page says ${JSON.stringify(lostText)}`);
  await bad.close();
  lap("bad options and a lost display");
  // A full storage still holds the progress: level 5 saved, then the storage filled to its quota, and the page
  // opens at level 5 (it opened at level 1, taking storage it could not write to as unusable).
  async function fullStorage(levelIndex, query) {
    const context = await browser.createBrowserContext();
    const p = await context.newPage();
    await p.setViewport(Reference);
    const record = JSON.stringify({ LevelIndex: levelIndex, LevelSortIndex: levelIndex, Money: 100,
                                    MoneyIncomeLevel: 1, BallSizeSpeedLevel: 1, HealthLevel: 1,
                                    IsTutorialComplete: false });
    await p.evaluateOnNewDocument((text) => {
      localStorage.setItem("inkderby:SaveData_KEY", text);
      for (const size of [1 << 20, 1 << 14, 1 << 8, 1]) {
        try {
          for (let i = 0; i < 4096; ++i) localStorage.setItem(`filler-${size}-${i}`, "x".repeat(size));
        } catch {}
      }
    }, record);
    await p.goto(`${origin}/?${query}`);
    await booted(p);
    return { context, p };
  }
  const atFive = await fullStorage(4, "manual&seed=1&msaa=0");
  await step(atFive.p, 2);
  const fullLevel = (await events(atFive.p)).find((e) => e.type === "level");
  check(fullLevel && fullLevel.levelIndex === 4,
        `full storage: level ${fullLevel && fullLevel.levelIndex} is built from the save (0-based; 4 expected)`);
  await atFive.context.close();
  lap("full storage");
  // 4. A phone: load to first frame, frame times while idle, and the three views.
  const phoneContext = await browser.createBrowserContext();
  const phone = await phoneContext.newPage();
  await phone.setViewport(Phone);
  await phone.goto(`${origin}/?seed=1`);
  await phone.waitForFunction(() => window.inkderbyFirstFrameMs !== undefined, { timeout: 120000 });
  const firstFrameMs = await phone.evaluate(() => window.inkderbyFirstFrameMs);
  await new Promise((ok) => setTimeout(ok, 3000));
  const idleStats = JSON.parse(await phone.evaluate(() => UTF8ToString(Module._inkderbyStats())));
  const size = await phone.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  check(size[0] === 1170 && size[1] === 2532, `phone: the canvas is drawn at the device's pixels (${size.join("x")})`);
  await phone.screenshot({ path: join(out, "phone-start.png") });
  // Turned to landscape: the canvas and the game's screen follow.
  await phone.setViewport({ ...Phone, width: Phone.height, height: Phone.width });
  await phone.waitForFunction(() => document.getElementById("canvas").width === 2532, { timeout: 30000 });
  const before = await phone.evaluate(() => Module._inkderbyFrame());
  await phone.waitForFunction((f) => Module._inkderbyFrame() > f + 3, { timeout: 30000 }, before);
  const landscape = await phone.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  check(landscape[0] === 2532 && landscape[1] === 1170, `phone: turned, the canvas follows (${landscape.join("x")})`);
  await phone.screenshot({ path: join(out, "phone-landscape.png") });
  await phoneContext.close();

  lap("phone start and landscape");
  // The drawing and the driving, by the script player stepped by hand. The frames between the shots are
  // played in the small reference viewport (a phone's 1170x2532 costs the software renderer many times more);
  // the page is turned into the phone for the frame that is shot.
  const shots = await browser.createBrowserContext();
  const sh = await shots.newPage();
  await sh.setViewport(Reference);
  await sh.goto(`${origin}/?script=/scripts/level1.win.jsonl&seed=1&manual`);
  await booted(sh);
  for (const [frame, name] of [[50, "drawing"], [310, "driving"]]) {
    await sh.setViewport(Reference);
    const at = await sh.evaluate(() => Module._inkderbyFrame());
    await step(sh, frame - 1 - at);
    lap(`phone ${name}: the frames before the shot`);
    await sh.setViewport(Phone);
    // The frame is drawn and read back in one task: once the browser has shown a WebGL canvas its buffer is
    // cleared, so a screenshot taken after a hand-stepped frame was an empty dark picture.
    const shot = await sh.evaluate(() => {
      Module._inkderbyStep(1);
      const gl = document.getElementById("canvas");
      const copy = document.createElement("canvas");
      copy.width = gl.width;
      copy.height = gl.height;
      const c2 = copy.getContext("2d");
      c2.drawImage(gl, 0, 0);
      const pixels = c2.getImageData(0, 0, copy.width, copy.height).data;
      const colours = new Set();
      for (let y = 0; y < copy.height; y += 37)
        for (let x = 0; x < copy.width; x += 37) {
          const i = 4 * (y * copy.width + x);
          colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
        }
      return { url: copy.toDataURL("image/png"), colours: colours.size };
    });
    writeFileSync(join(out, `phone-${name}.png`), Buffer.from(shot.url.split(",")[1], "base64"));
    check(shot.colours > 10, `phone ${name}: the picture shows the game (${shot.colours} colours on a grid of points)`);
    lap(`phone ${name}: the shot`);
  }
  await shots.close();
  const sizes = {};
  for (const name of ["inkderby.wasm", "inkderby.data", "inkderby.js", "index.html"]) {
    const bytes = readFileSync(join(pageDir, name));
    sizes[name] = { bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  }
  const compressed = Object.values(sizes).reduce((a, s) => a + s.gzip, 0);
  check(compressed < 8 * 1024 * 1024, `download: ${(compressed / 1048576).toFixed(2)} MB compressed (under 8 MB)`);
  const figures = { sizes, compressedBytes: compressed, firstFrameMs, idle: idleStats, scripted: scriptStats };
  writeFileSync(join(out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log(JSON.stringify(figures, null, 2));
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
console.log("web: all checks passed");
