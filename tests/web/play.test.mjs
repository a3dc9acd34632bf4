// Plays the browser build in headless Chromium and holds it to the native game's headless runs:
//  1. level 1 by real touch events (start, a stroke, go, the on-screen joystick) gives the lifecycle, phases
//     and outcome of the native run of the same input as a script;
//     its popup's Challenge button gives a short link (as does the densest drawing), which opens the challenge;
//  2. a reload after that completed level opens level 2 (the save kept in the browser's storage);
//  3. the page's own script player plays a level proof as the native game does;
//  4. a bad address option, a missing script or a lost display is said on the page; a full storage still
//     opens at the saved level;
//  5. a phone's life: the sound starts at the first tap or stroke, a hidden tab pauses the fight and is silent,
//     a save that the full storage refuses is said on the screen;
//  6. the safe area of a notch kept clear, a slow phone drawn at fewer pixels, a second load with the network
//     cut that plays, and a new build that replaces the kept one;
//  7. phone-sized screenshots of the start screen, the drawing and the driving view, and figures.
// The page is only ever evaluated as no gesture (a test's page evaluation would otherwise grant the page the
// right to start its sound, which a phone's browser gives only for a real touch), and the browser is told to
// ask for that gesture as a phone's does.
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
const ReplayButton = [348, 648];
const WatchButton = [270, 705];
const Stroke = [[204, 566], [92, 638], [448, 645]];
const ChallengeButton = [192, 648];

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
                ".data": "application/octet-stream", ".jsonl": "text/plain", ".png": "image/png",
                ".webmanifest": "application/manifest+json" };
// Requests served, and a stand-in for the next build: its service worker differs from this one's.
let served = 0;
let nextBuild = false;
const server = createServer((req, res) => {
  ++served;
  const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = path.startsWith("/scripts/") ? join(root, "tests/scenario/levels", path.slice(9))
                                            : join(pageDir, path === "/" ? "index.html" : path);
  if (!file.startsWith(root) && !file.startsWith(pageDir)) return res.writeHead(403).end();
  if (!existsSync(file) || !statSync(file).isFile()) return res.writeHead(404).end();
  res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
  const body = readFileSync(file);
  res.end(nextBuild && path === "/sw.js" ? body.toString().replace(/const Build = "([^"]*)"/, 'const Build = "$1-next"') : body);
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
              "--disable-component-update", "--disable-sync", "--autoplay-policy=document-user-activation-required"];
// Chromium refuses to start as root with its sandbox on; a user's run keeps it.
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
                                         userDataDir: join(work, "profile"), protocolTimeout: 600000 });

const Reference = { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Every evaluation in a page goes through the protocol's own evaluate, which grants no gesture (the test
// library's page evaluation does, and a page given one may start its sound without any touch).
const sessions = new WeakMap();
async function js(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.target().createCDPSession());
  const r = await sessions.get(page).send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
  return r.result.value;
}
// Waits until the expression is true in the page; returns whether it became so within the time.
async function until(page, expression, ms) {
  const end = performance.now() + ms;
  for (;;) {
    try {
      if (await js(page, `Promise.resolve(${expression}).then((v) => !!v)`)) return true;
    } catch {}  // a page between two documents
    if (performance.now() > end) return false;
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

async function newPage(context, viewport) {
  const page = await context.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") console.log(`page: ${m.text()}${m.location()?.url ? ` (${m.location().url})` : ""}`);
  });
  page.on("pageerror", (e) => console.log(`page error: ${e.message}`));
  await page.setViewport(viewport);
  return page;
}
async function open(query, viewport, context = browser) {
  const page = await newPage(context, viewport);
  await page.goto(`${origin}/?${query}`);
  await booted(page);
  return page;
}
async function booted(page) {
  // main has returned (booted; the browser runs the frames) or the game ended.
  if (!(await until(page, "window.inkderbyExitCode !== undefined || (window.Module && Module.calledRun)", 120000)))
    throw new Error("the page's game did not boot in 120 s");
  const code = await js(page, "window.inkderbyExitCode");
  if (code !== undefined) throw new Error(`the page's game ended at boot with exit code ${code}`);
}
const events = (page) => js(page, "Module.inkderbyEvents.map((l) => JSON.parse(l))");
const frameOf = (page) => js(page, "Module._inkderbyFrame()");
// Frames by hand, a few at a time with an animation frame between: the browser's software WebGL runs the
// frames' drawing behind the page, and a long backlog sometimes stalls the next shot for half a minute.
async function step(page, n) {
  let frame = await frameOf(page);
  for (let left = n; left > 0; left -= 20)
    frame = await js(page, `new Promise((done) => { const f = Module._inkderbyStep(${Math.min(left, 20)});
                                                    requestAnimationFrame(() => done(f)); })`);
  return frame;
}
const audioState = (page) => js(page, "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state");
// Touches as a phone's screen gives them, from a plan's steps (frame, down, x, y), stepping the frames between.
async function touchPlan(page, steps, shift = 0) {
  const touch = await page.target().createCDPSession();
  let frame = await frameOf(page), held = false;
  for (const s of steps) {
    if (s.frame + shift > frame) frame = await step(page, s.frame + shift - frame);
    const type = s.down ? (held ? "touchMove" : "touchStart") : "touchEnd";
    await touch.send("Input.dispatchTouchEvent", { type, touchPoints: s.down ? [{ x: s.x, y: s.y, id: 1 }] : [] });
    held = s.down;
  }
  return frame;
}
// The tab hidden or shown again, as switching apps does (headless Chromium has no other tab to switch to).
const setHidden = (page, hidden) => js(page, `(() => {
  for (const [name, value] of [["hidden", ${hidden}], ["visibilityState", "${hidden ? "hidden" : "visible"}"]])
    Object.defineProperty(document, name, { value, configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
})()`);

lap("server and browser start");
try {
  // 1. Level 1 by touch, frame for frame beside the native run of the same input.
  const expected = nativeRun("touch", scriptOf(plan), PlanFrames);
  // No multisampling where no picture is looked at: the software WebGL of a headless browser pays for every
  // sample, and the game's log does not depend on how it is drawn.
  const page = await open("manual&seed=1&fps=60&msaa=0", Reference);
  const soundBefore = await audioState(page);
  check(soundBefore === "suspended", `touch: before any touch the page's sound waits for one (${soundBefore})`);
  // The first tap is the plan's first two steps: the sound runs once it is over.
  let frame = await touchPlan(page, plan.slice(0, 2));
  const soundAfterTap = (await until(page, "Module.SDL2.audioContext.state === 'running'", 3000)) ? "running" : await audioState(page);
  check(soundAfterTap === "running", `touch: the sound runs after the first tap (${soundAfterTap})`);
  frame = await touchPlan(page, plan.slice(2));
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

  // Replay, tapped on the popup: the fight won by touch (clock-free here, but frame by frame the page's own)
  // plays again to the same lines, counted from its launch, and nothing is saved meanwhile.
  const fightOf = (list) => {
    const launch = list.find((e) => e.type === "event" && e.name === "OnPlaying");
    const end = list.findIndex((e) => e.type === "result");
    return list.slice(0, end + 1)
      .filter((e) => ["enemy", "vehicle", "broken", "killed", "wheel", "out", "result"].includes(e.type))
      .map((e) => JSON.stringify({ ...e, t: undefined, frame: e.frame - launch.frame }));
  };
  const untilPopup = (list) => list.filter((e) => e.type === "popup").length;
  frame = await touchPlan(page, tap(frame + 5, ReplayButton));
  for (let n = 0; n < 40 && !(await events(page)).some((e) => e.type === "replay" && e.phase === "end"); n++)
    frame = await step(page, 60);
  const withReplay = await events(page);
  const start = withReplay.findIndex((e) => e.type === "replay" && e.phase === "start");
  const end = withReplay.findIndex((e) => e.type === "replay" && e.phase === "end");
  check(start > 0 && end > start && withReplay[end].matched === true,
        `replay: a tap on Replay plays the win again, to its end (${JSON.stringify(withReplay[end])})`);
  const during = withReplay.slice(start, end);
  check(JSON.stringify(fightOf(during)) === JSON.stringify(fightOf(played)) && fightOf(played).length > 2,
        `replay: the same fight, frame for frame from the launch (${fightOf(during).length} lines)`);
  check(!during.some((e) => ["save", "analytics", "stars"].includes(e.type)), "replay: nothing saved, reported or starred");
  await step(page, 10);
  check(untilPopup(await events(page)) === untilPopup(played) + 1, "replay: it ends back on the popup");
  const bestKept = await js(page, "localStorage.getItem('inkderby:BestRun_KEY/levels/level1.json')");
  check(bestKept && JSON.parse(bestKept).level === "levels/level1.json",
        `best run: kept in the browser's storage (${bestKept ? bestKept.length : 0} bytes)`);

  lap("touch run");
  // The won level's Challenge button (the left half of the row below Next level) makes a link of the drawing;
  // the densest drawing the gauge allows still makes one a chat message carries, and a link opens the challenge.
  await touchPlan(page, tap(frame + 1, ChallengeButton));
  await step(page, 3);  // the release is the game's on the next frame
  await until(page, "window.inkderbyChallengeLink !== undefined", 10000);
  const link = await js(page, "window.inkderbyChallengeLink");
  check(typeof link === "string" && link.startsWith(`${origin}/?challenge=`) && link.length < 4096,
        `challenge: the popup's button gives a link of ${link && link.length} characters`);
  const densest = readFileSync(join(root, "fuzz/seeds/challenge/densest-drawing.json"), "utf8").trim();
  await js(page, `(Module.onInkderbyChallenge(${JSON.stringify(densest)}), window.inkderbyChallengeLink = undefined)`);
  await until(page, "window.inkderbyChallengeLink !== undefined", 10000);
  const denseLink = await js(page, "window.inkderbyChallengeLink");
  check(denseLink && denseLink.length < 4096, `challenge: the densest drawing's link has ${denseLink && denseLink.length} characters`);
  const friend = await browser.createBrowserContext();
  const fp = await open(`${link.slice(link.indexOf("?") + 1)}&manual&msaa=0`, Reference, friend);
  await step(fp, 3);
  const icon = (await events(fp)).find((e) => e.type === "enemyIcon");
  check(icon && icon.picture === "runtime:challenger", `challenge: the link plays the challenger (${JSON.stringify(icon)})`);
  await friend.close();

  lap("challenge link");
  // 2. Reload: the completed level's save is in the browser's storage, so level 2 is built.
  check(saved && JSON.parse(saved.value).LevelIndex === 1, "touch: the completion saved LevelIndex 1");
  await page.reload();
  await booted(page);
  await step(page, 2);
  const level = (await events(page)).find((e) => e.type === "level");
  check(level && level.levelIndex === 1, `reload: level ${level && level.levelIndex} is built (0-based; 1 expected)`);
  // Back on level 1 (as the progress had it), its start screen offers the best run; a tap on Watch plays it.
  await js(page, `localStorage.setItem("inkderby:SaveData_KEY", '{"LevelIndex":0}')`);
  await page.reload();
  await booted(page);
  await step(page, 2);
  const offered = (await events(page)).some((e) => e.type === "ui" && e.control === "bestRun" && e.active);
  check(offered, "watch: level 1's start screen shows its best run");
  let watchFrame = await touchPlan(page, tap((await frameOf(page)) + 3, WatchButton));
  for (let n = 0; n < 40 && !(await events(page)).some((e) => e.type === "replay" && e.phase === "end"); n++)
    watchFrame = await step(page, 60);
  const watched = await events(page);
  const watchEnd = watched.find((e) => e.type === "replay" && e.phase === "end");
  check(watchEnd && watchEnd.matched === true && watched.some((e) => e.type === "replay" && e.source === "best"),
        `watch: the best run plays to its end as recorded (${JSON.stringify(watchEnd)})`);
  await page.close();

  lap("reload");
  // 3. The page's script player: a level proof, at a fixed step per animation frame, as the native game plays it.
  const proof = readFileSync(join(root, "tests/scenario/levels/level1.win.jsonl"), "utf8");
  const proofNative = nativeRun("proof", proof, 600);
  // A fresh store, so the page starts at level 1 as the native run does.
  const scripted = await browser.createBrowserContext();
  const sp = await open("script=/scripts/level1.win.jsonl&seed=1&msaa=0", Reference, scripted);
  await until(sp, "Module._inkderbyFrame() >= 600", 300000);
  const proofPage = (await events(sp)).filter((e) => e.frame < 600);
  console.log(`note script: the whole event log ${sameLog(proofPage, proofNative.filter((e) => e.frame < 600)) ? "equals" : "differs from"} the native one`);
  const pw = storyOf(proofNative), pg = storyOf(proofPage);
  check(JSON.stringify(pg) === JSON.stringify(pw), `script in the page: lifecycle and phases as natively (${pg.join(" ")})`);
  const scriptStats = JSON.parse(await js(sp, "UTF8ToString(Module._inkderbyStats())"));
  await scripted.close();

  lap("script player");
  // A bad address option, or a script that is not there, is said on the page (it was a blank page, or
  // "Downloading data..." for ever).
  const statusText = "(() => { const s = document.getElementById('status'); return s && s.isConnected && getComputedStyle(s).display !== 'none' ? s.textContent : ''; })()";
  const bad = await browser.createBrowserContext();
  for (const [query, says] of [["fps=0", "--fps"], ["seed=abc", "--seed"], ["msaa=99", "--msaa"],
                               ["level=nope", "nope"], ["script=/missing.jsonl", "missing.jsonl"]]) {
    const bp = await newPage(bad, Reference);
    await bp.goto(`${origin}/?${query}`);
    await until(bp, `${statusText}.includes(${JSON.stringify(says)})`, 60000);
    const text = await js(bp, statusText);
    check(text.includes(says), `bad option ${query}: the page says ${JSON.stringify(text.replace(/\n/g, " | "))}`);
    await bp.close();
  }
  // A display lost after the first frame (the status line is gone by then) is said on the page.
  const lost = await newPage(bad, Reference);
  await lost.goto(`${origin}/?msaa=0`);
  await until(lost, "window.inkderbyFirstFrameMs !== undefined", 120000);
  await js(lost, `(() => { const c = document.getElementById("canvas");
                           (c.getContext("webgl2") || c.getContext("webgl")).getExtension("WEBGL_lose_context").loseContext(); })()`);
  await until(lost, `${statusText}.includes("display was lost")`, 10000);
  const lostText = await js(lost, statusText);
  check(lostText.includes("display was lost"), `lost display: the page says ${JSON.stringify(lostText)}`);
  await bad.close();
  lap("bad options and a lost display");

  // A full storage still holds the progress: a saved level, then the storage filled to its quota.
  async function fullStorage(saved) {
    const context = await browser.createBrowserContext();
    const p = await newPage(context, Reference);
    const record = JSON.stringify(saved);
    await p.evaluateOnNewDocument((text) => {
      if (sessionStorage.getItem("filled")) return;  // once: a reload finds it full already
      sessionStorage.setItem("filled", "1");
      localStorage.setItem("inkderby:SaveData_KEY", text);
      for (const size of [1 << 20, 1 << 14, 1 << 8, 1]) {
        try {
          for (let i = 0; i < 4096; ++i) localStorage.setItem(`filler-${size}-${i}`, "x".repeat(size));
        } catch {}
      }
    }, record);
    return { context, p };
  }
  // It opens at the saved level 5 (it opened at level 1, taking storage it could not write to as unusable).
  const atFive = await fullStorage({ LevelIndex: 4, LevelSortIndex: 4, Money: 100, MoneyIncomeLevel: 1,
                                     BallSizeSpeedLevel: 1, HealthLevel: 1, IsTutorialComplete: false });
  await atFive.p.goto(`${origin}/?manual&seed=1&msaa=0`);
  await booted(atFive.p);
  await step(atFive.p, 2);
  const fullLevel = (await events(atFive.p)).find((e) => e.type === "level");
  check(fullLevel && fullLevel.levelIndex === 4,
        `full storage: level ${fullLevel && fullLevel.levelIndex} is built from the save (0-based; 4 expected)`);
  await atFive.context.close();
  lap("full storage");

  // 5. A phone's life on level 1, storage full (a new player whose first win's save no longer fits): the first
  // touch is a stroke across the sky, the tab is switched away mid-fight and back, the fight resumed by its
  // key, then won; its save is refused and the screen says so.
  // (A record the game wrote in full would be replaced by one as long; this one names only the level.)
  const life = await fullStorage({ LevelIndex: 0 });
  const lp = life.p;
  await lp.goto(`${origin}/?manual&seed=1&fps=60&msaa=0`);
  await booted(lp);
  await touchPlan(lp, [0, 1, 2, 3].map((k) => ({ frame: k, down: k < 3, x: 120 + 100 * k, y: 300 })));
  const afterStroke = (await until(lp, "Module.SDL2.audioContext.state === 'running'", 3000)) ? "running" : await audioState(lp);
  check(afterStroke === "running", `phone: the sound runs after a first stroke (${afterStroke})`);
  // Away just after the fight began, before the finger takes the joystick (a pause lets go of it).
  const Away = 265;
  await touchPlan(lp, plan.filter((s) => s.frame < Away));
  await step(lp, Away - (await frameOf(lp)));
  await setHidden(lp, true);
  const awaySound = (await until(lp, "Module.SDL2.audioContext.state === 'suspended'", 3000)) ? "suspended" : await audioState(lp);
  await setHidden(lp, false);
  await step(lp, 3);
  const panel = (await events(lp)).filter((e) => e.type === "ui" && e.control === "pausePanel");
  const backSound = (await until(lp, "Module.SDL2.audioContext.state === 'running'", 3000)) ? "running" : await audioState(lp);
  check(awaySound === "suspended" && backSound === "running",
        `phone: hidden, the sound stops (${awaySound}); back, it plays again (${backSound})`);
  check(panel.length === 1 && panel[0].active === true && panel[0].frame >= Away,
        `phone: back from a hidden tab, the fight waits on the pause panel (${JSON.stringify(panel)})`);
  const keys = await lp.target().createCDPSession();
  for (const type of ["keyDown", "keyUp"]) {
    await keys.send("Input.dispatchKeyEvent", { type, key: "p", code: "KeyP", windowsVirtualKeyCode: 80, text: type === "keyDown" ? "p" : undefined });
    await step(lp, 1);
  }
  // The paused frames moved nothing: the rest of the plan, as many frames later, wins as before.
  const paused = (await frameOf(lp)) - Away;
  await touchPlan(lp, plan.filter((s) => s.frame >= Away), paused);
  await step(lp, PlanFrames + paused - (await frameOf(lp)));
  const lifeEvents = await events(lp);
  writeFileSync(join(out, "phone-life.events.jsonl"), lifeEvents.map((e) => JSON.stringify(e)).join("\n") + "\n");
  const refused = lifeEvents.filter((e) => e.type === "saveRefused");
  check(result(lifeEvents) === "complete" && refused.length === 1,
        `phone: the level won after the pause (${result(lifeEvents)}), its save refused by the full storage (${refused.length})`);
  const noticeText = "(() => { const n = document.getElementById('notice'); return n && getComputedStyle(n).opacity > 0.5 ? n.textContent : ''; })()";
  await until(lp, `${noticeText}.includes("could not be saved")`, 3000);
  const notice = await js(lp, noticeText);
  check(notice.includes("could not be saved"), `phone: the screen says ${JSON.stringify(notice)}`);
  await lp.screenshot({ path: join(out, "phone-save-refused.png") });
  await life.context.close();
  lap("a phone's life: sound, a hidden tab, a refused save");

  // The same stroke over the same 1.5 s makes the same vehicle at 10 frames a second as at 60 (it made half
  // the spheres at a few frames a second, and once two wheels of four). Muted: a settings line says so.
  const strokeAt = async (fps) => {
    const context = await browser.createBrowserContext();
    const sp = await open(`manual&seed=1&fps=${fps}&msaa=0&mute`, Reference, context);
    const f = (seconds) => Math.round(seconds * fps);
    const frames = f(1.5);
    await touchPlan(sp, [
      ...tap(f(0.1), StartButton),
      ...along(Stroke, frames + 1).map(([x, y], i) => ({ frame: f(0.5) + i, down: true, x, y })),
      { frame: f(0.5) + frames + 1, down: false, ...xy(Stroke[Stroke.length - 1]) },
      ...tap(f(2.5), StartButton),
    ]);
    await step(sp, f(6) - (await frameOf(sp)));
    const log = await events(sp);
    await context.close();
    return { vehicle: log.find((e) => e.type === "vehicle"), settings: log.find((e) => e.type === "settings") };
  };
  const [slow, fast] = [await strokeAt(10), await strokeAt(60)];
  check(slow.vehicle && fast.vehicle && Math.abs(slow.vehicle.spheres - fast.vehicle.spheres) <= 1 &&
          slow.vehicle.wheels === fast.vehicle.wheels,
        `stroke: at 10 fps ${JSON.stringify(slow.vehicle)}, at 60 ${JSON.stringify(fast.vehicle)}`);
  check(fast.settings && fast.settings.muted === true, `mute: the page's ?mute plays muted (${JSON.stringify(fast.settings)})`);
  lap("the same stroke at 10 and 60 fps");

  // 6. A phone: load to first frame, the notch's safe area, frame times while idle, the drawing resolution.
  const phoneContext = await browser.createBrowserContext();
  const phone = await newPage(phoneContext, Phone);
  const Insets = { top: 47, bottom: 34, left: 0, right: 0 };
  let insetsEmulated = true;
  try {
    await (await phone.target().createCDPSession()).send("Emulation.setSafeAreaInsetsOverride", { insets: Insets });
  } catch (e) {
    insetsEmulated = false;
    console.log(`note phone: this browser cannot emulate a notch (${e.message})`);
  }
  await phone.goto(`${origin}/?seed=1`);
  await until(phone, "window.inkderbyFirstFrameMs !== undefined", 120000);
  const firstFrameMs = await js(phone, "window.inkderbyFirstFrameMs");
  const canvasBox = () => js(phone, `(() => { const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { top: r.top, bottom: innerHeight - r.bottom, left: r.left, right: innerWidth - r.right,
             width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
             ratio: window.inkderbyDrawing.ratio }; })()`);
  const first = await canvasBox();
  if (insetsEmulated)
    check(first.top === Insets.top && first.bottom === Insets.bottom && first.left === 0 && first.right === 0,
          `phone: the game keeps clear of the notch and the corners (${JSON.stringify(first)})`);
  check(first.width === first.cssWidth * 3 && first.height === first.cssHeight * 3,
        `phone: the canvas is drawn at the device's pixels at first (${first.width}x${first.height})`);
  await phone.screenshot({ path: join(out, "phone-start.png") });
  // A software renderer at 1170x2532 is a weak phone: within seconds the page draws at fewer pixels, says so
  // in its figures, and the game follows (its screen is the canvas).
  await until(phone, "window.inkderbyDrawing.ratio < 3 && document.getElementById('canvas').width < 1170", 20000);
  const drawingFigures = await js(phone, "window.inkderbyDrawing");
  // The ratio may step again at any second: the canvas and the ratio it follows are read in one look, and
  // the canvas is given the frame it takes to follow.
  const follows = "(() => { const c = document.getElementById('canvas'); return c.width === Math.round(c.clientWidth * window.inkderbyDrawing.ratio); })()";
  await until(phone, follows, 3000);
  const lower = await canvasBox();
  check(lower.ratio < 3 && lower.width === Math.round(lower.cssWidth * lower.ratio),
        `phone: slow frames (${drawingFigures.fps.toFixed(1)} a second) draw at ${lower.ratio.toFixed(2)} pixels a point (${lower.width}x${lower.height})`);
  const idleStats = JSON.parse(await js(phone, "UTF8ToString(Module._inkderbyStats())"));
  // Turned to landscape: the canvas and the game's screen follow.
  await phone.setViewport({ ...Phone, width: Phone.height, height: Phone.width });
  await until(phone, "document.getElementById('canvas').width > document.getElementById('canvas').height", 30000);
  const before = await frameOf(phone);
  await until(phone, `Module._inkderbyFrame() > ${before + 3}`, 30000);
  await until(phone, follows, 3000);
  const landscape = await canvasBox();
  check(landscape.width > landscape.height && landscape.width === Math.round(landscape.cssWidth * landscape.ratio),
        `phone: turned, the canvas follows (${landscape.width}x${landscape.height})`);
  await phone.screenshot({ path: join(out, "phone-landscape.png") });
  // The game draws for the canvas it has (SDL reckoned its screen from the CSS pixels and the device's ratio,
  // so a lowered canvas showed only a corner of a bigger screen).
  // (The page may step the ratio at any second: the two are compared in one look, a frame apart at most.)
  const sameScreen = "(() => { const c = document.getElementById('canvas'), s = JSON.parse(UTF8ToString(Module._inkderbyStats())).screen; return s[0] === c.width && s[1] === c.height; })()";
  const sameAsCanvas = await until(phone, sameScreen, 5000);
  const screen = await js(phone, "JSON.parse(UTF8ToString(Module._inkderbyStats())).screen.join('x') + ' for ' + document.getElementById('canvas').width + 'x' + document.getElementById('canvas').height");
  check(sameAsCanvas, `phone: the game's screen is the canvas (${screen})`);
  await phoneContext.close();
  lap("phone start, notch, resolution and landscape");

  // Offline: a first visit keeps the build; with the network cut, a second load plays. Then a new build on the
  // server is taken at the next visit with the network, and the old one dropped.
  const offline = await browser.createBrowserContext();
  const op = await open("seed=1&msaa=0", Reference, offline);
  const kept = await until(op, "(async () => (await caches.keys()).some((n) => n.startsWith('inkderby-')) && (await navigator.serviceWorker.ready).active.state === 'activated')()", 60000);
  check(kept, "offline: the first visit keeps the build");
  await op.setOfflineMode(true);
  const servedBefore = served;
  await op.reload();
  await booted(op);
  await until(op, "window.inkderbyFirstFrameMs !== undefined", 60000);
  const offFrame = await frameOf(op);
  const offPlays = await until(op, `Module._inkderbyFrame() > ${offFrame + 5}`, 30000);
  check(offPlays && served === servedBefore, `offline: the second load plays with no network (${served - servedBefore} requests reached the server)`);
  await op.setOfflineMode(false);
  nextBuild = true;
  await op.reload();
  await booted(op);
  const replaced = await until(op, "(async () => { const k = (await caches.keys()).filter((n) => n.startsWith('inkderby-')); return k.length === 1 && k[0].endsWith('-next'); })()", 60000);
  check(replaced, `offline: a new build replaces the kept one (${JSON.stringify(await js(op, "caches.keys()"))})`);
  nextBuild = false;
  await offline.close();
  lap("offline");

  // 7. The drawing and the driving, by the script player stepped by hand. The frames between the shots are
  // played in the small reference viewport (a phone's 1170x2532 costs the software renderer many times more);
  // the page is turned into the phone for the frame that is shot.
  const shots = await browser.createBrowserContext();
  const sh = await open("script=/scripts/level1.win.jsonl&seed=1&manual", Reference, shots);
  for (const [frame, name] of [[50, "drawing"], [310, "driving"]]) {
    await sh.setViewport(Reference);
    await step(sh, frame - 1 - (await frameOf(sh)));
    lap(`phone ${name}: the frames before the shot`);
    await sh.setViewport(Phone);
    // The frame is drawn and read back in one task: once the browser has shown a WebGL canvas its buffer is
    // cleared, so a screenshot taken after a hand-stepped frame was an empty dark picture.
    const shot = await js(sh, `(() => {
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
    })()`);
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
  const figures = { sizes, compressedBytes: compressed, firstFrameMs, idle: idleStats, drawing: drawingFigures,
                    scripted: scriptStats };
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
