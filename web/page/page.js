// The page: wires the controls to the core, as the main window does. The core does every rule,
// reading and drawing; the page only shows and asks.
import { language, setLanguage, tr, textIn, applyTexts, useArguments } from "./texts.js";
import { readLink, writeLink } from "./link.js";
import { makeLab, bigModel } from "./lab.js";
import { Field, SaveFormat, Slice, loadCore } from "./core.js";
import { makePlot } from "./plot.js";
import { makeEnsemble } from "./ensemble.js";
import { makePlots } from "./plots.js";

const $ = (selector) => document.querySelector(selector);
const canvas = $("canvas");
const plot = makePlot(canvas);
const fieldInputs = [...document.querySelectorAll("input[data-field]")];
const fileInput = $("#data-file");
const dataText = $("#data-text");
const suffixes = ["jpg", "bmp", "png", "gif"];
const lab = makeLab(() => followInAddress());

// What the page shows besides the fields, kept so that a change of language words it anew.
const shown = { caption: "kelvane::gui::PlotWindow|XY Scatter Plot", plotName: ["kelvane::gui::PlotWindow|Empty plot"], seed: null,
                measure: null };
let task = "dla";
let linkSeed = null;  // the link's seed, for the first DLA run after the page opens
let lastSeed = null;
let dataName = "";    // the data's name in the core's file system
let dataFrom = null;  // "file" or "text": whichever was given last
let running = false;
let saving = false;     // a GIF animation being encoded: no run may change the recording
let pictureShown = false;
let runFailure = null;  // what failed in the page's own code during the run, for its alert
let startedFrom = null; // the button a run was started with, which the focus goes back to

// What the core calls during a run must not throw into it: a failure there (a canvas that
// refuses the pixels, an address the browser will not change) would leave the run paused for
// good and the page locked. It stops the run instead, whose end says what failed.
function failed(error) {
  if (running) {
    runFailure ??= error;
    core.stop();
  } else {
    showFailure(error);
  }
}
const guarded = (body) => (...args) => {
  try {
    body(...args);
  } catch (error) {
    failed(error);
  }
};

const core = await loadCore({
  onPixels: guarded((rgba, x, y, width, height) => plot.put(rgba, x, y, width, height)),
  onRunControls: guarded((enabled) => setRunControls(enabled)),
  onCaption: guarded((dla) => {
    shown.caption = dla ? "WindowRunHost|DLA Demo" : "WindowRunHost|XY Plot";
    // The seed names the cluster on the plot; an XY plot has none.
    if (!dla) {
      shown.plotName = ["WindowRunHost|XY plot of %1", dataName];
      shown.seed = null;
    }
    showWords();
  }),
  onFieldText: guarded((field, text) => {
    const input = fieldInputs.find((each) => Number(each.dataset.field) === field);
    if (input) input.value = text;
    followInAddress();
  }),
  onSeed: guarded((seed) => {
    lastSeed = seed;
    shown.seed = seed;
    shown.plotName = ["WindowRunHost|DLA cluster, %1 particles, seed %2", $("#particles").value.trim(), seed];
    showWords();
    followInAddress();
  }),
});
useArguments(core.withArguments);
// The "many seeds" ensemble, under the run lock; a cluster's run draws nothing, so the picture
// that Save takes stays the one before.
const ensemble = makeEnsemble({
  core, lab, sendFields, showAlert, showError, showFailure, followInAddress,
  isBusy: () => running || saving,
  beginTask: () => {
    task = "dla";
    $("#alerts").replaceChildren();
  },
  setRunControls: (enabled) => {
    const had = pictureShown;
    setRunControls(enabled);
    pictureShown = had;
    $("#save").disabled = !enabled || saving || !pictureShown;
  },
});
const plots = makePlots(core, $, failed);

function showWords() {
  applyTexts();
  $("#caption").textContent = tr(shown.caption);
  const [key, ...args] = shown.plotName;
  canvas.setAttribute("aria-label", tr(key, ...args));
  $("#seed").textContent = shown.seed === null ? "" : tr("WindowRunHost|Seed %1", shown.seed);
  // The switch reads the same in both languages: each language named in itself, and its label
  // in both, for whoever cannot read the one shown.
  for (const button of document.querySelectorAll("#languages button")) {
    button.textContent = textIn(button.dataset.lang, button.dataset.name);
    button.setAttribute("aria-pressed", String(button.dataset.lang === language));
  }
  $("#languages").setAttribute("aria-label",
    `${textIn("en", "WebPage|Language")} / ${textIn("zh", "WebPage|Language")}`);
  ensemble.showWords();
  $("#measure").textContent = shown.measure?.text ? tr("WebPage|" + shown.measure.text, ...shown.measure.args) : "";
  plots.showWords();
  $("#about-text").textContent = aboutLines().join("\n");
  $("#about-web").href = tr("kelvane::gui::AboutBox|https://example.org/kelvane/");
  const mail = tr("kelvane::gui::AboutBox|kelvane@example.com");
  $("#about-mail").textContent = mail;
  $("#about-mail").href = "mailto:" + mail;
}

// The About box's text, line by line as the windows compose it.
function aboutLines() {
  const about = (source) => tr("kelvane::gui::AboutBox|" + source);
  return [
    about("Notes:"),
    about("Made for the computational physics course."),
    about("A colour per hundred points; set the speed and XY scaling."),
    "",
    about("1. Plots files strictly in two columns, x then y:"),
    "x1   y1",
    "x2   y2",
    "………",
    "",
    about("2. DLA demonstration:"),
    "   " + about("Its own random walk makes the points one by one; thanks to the course's notes on the DLA model."),
    "",
    about("3. Floats become integers: X=0 or Y=0 may seem unreachable"),
    "",
    about("4. Computational physics is fun; write your own programs!"),
    "",
    about("5. The program still has defects; use it at your own risk."),
    "",
    " ".repeat(40) + about("The Kelvane team"),
    " ".repeat(40) + about("December 2026"),
  ];
}

function setRunControls(enabled) {
  running = !enabled;
  // A run started from the keyboard: its button is about to be disabled, which would drop the
  // focus to the page; it goes to the same task's Stop, and back when the run ends.
  const pressed = document.activeElement;
  if (!enabled && pressed?.matches("button.run")) {
    startedFrom = pressed;
    pressed.closest("fieldset").querySelector("button.stop")?.focus();
  }
  for (const button of document.querySelectorAll("button.run")) button.disabled = !enabled || saving;
  fileInput.disabled = !enabled || saving;
  $("#save").disabled = !enabled || saving || !pictureShown;
  canvas.setAttribute("aria-busy", String(!enabled));
  if (!enabled) pictureShown = true;
  if (enabled && startedFrom) {
    const stop = startedFrom.closest("fieldset").querySelector("button.stop");
    if (document.activeElement === stop || document.activeElement === document.body) startedFrom.focus();
    startedFrom = null;
  }
}

// An error as the windows show it, in an alert; the page goes on.
function showError(error) {
  if (!error) return;
  let message = error.args[0] ?? "";
  if (error.id === 1) message = tr("RunMessage|Data file %1, line %2: '%3' is not a number.", ...error.args);
  if (error.id === 2) message = tr("RunMessage|The edge must be at least 2; '%1' is too small.", ...error.args);
  showAlert(core.displayText(message));
}

// A failure of the page's own code or of the browser, in an alert: the page goes on.
function showFailure(error) {
  showAlert(tr("WebPage|The page failed: %1", describe(error)));
}
const describe = (error) => (error instanceof Error ? `${error.name}: ${error.message}` : String(error));

function showAlert(message) {
  const alert = document.createElement("div");
  alert.setAttribute("role", "alert");
  alert.className = "alert";
  const text = document.createElement("span");
  text.textContent = message;
  const close = document.createElement("button");
  close.type = "button";
  close.textContent = "×";
  close.setAttribute("aria-label", tr("WebPage|Close"));
  close.addEventListener("click", () => alert.remove());
  alert.append(text, close);
  $("#alerts").replaceChildren(alert);
}

function sendFields() {
  for (const input of fieldInputs) core.setField(Number(input.dataset.field), input.value);
  core.setField(Field.DataPath, dataName);
  core.setOptions(originValue() === "lower-left", $("#plain").checked);
}

const originValue = () => document.querySelector("input[name=origin]:checked").value;

// The address follows the fields at once, but a browser refuses too many changes in a short time
// (Firefox throws after about a hundred in ten seconds): past a budget of changes in that time,
// the last one waits for the budget to free. One the browser refuses all the same is said, and
// the page goes on.
const addressWindowMs = 10000;
const addressBudget = 50;
const addressChanges = [];  // when the address changed, within the last window
let addressTimer = null;

function followInAddress() {
  if (addressTimer !== null) return;  // the waiting change takes the fields as they are then
  const now = performance.now();
  while (addressChanges.length && addressChanges[0] <= now - addressWindowMs) addressChanges.shift();
  if (addressChanges.length >= addressBudget) {
    addressTimer = setTimeout(() => {
      addressTimer = null;
      followInAddress();
    }, addressChanges[0] + addressWindowMs - now);
    return;
  }
  try {
    writeAddress();
  } catch (error) {
    failed(error);
  }
}

function writeAddress() {
  const values = {
    seed: lastSeed ?? linkSeed ?? undefined, seeds: $("#seeds").value,
    particles: $("#particles").value, edge: $("#edge").value, steps: $("#steps").value,
    xgain: $("#xgain").value, ygain: $("#ygain").value, speed: $("#speed").value,
    origin: originValue(), ...lab.linkValues(), ...plots.linkValues(),
  };
  const hash = writeLink({ task, values, plain: $("#plain").checked, lang: language });
  if (location.hash === hash) return;
  addressChanges.push(performance.now());
  history.replaceState(null, "", hash);
}

// Counts the runs that ended, however: what a test or a script waits for.
function runEnded() {
  document.body.dataset.runsEnded = String(Number(document.body.dataset.runsEnded ?? 0) + 1);
}

// A run and what follows it. Whatever fails, in the core or in the page, the run ends, the
// controls unlock and an alert says what failed.
async function run(start, after) {
  runFailure = null;
  let error = null;
  try {
    error = await start();
  } catch (thrown) {
    runFailure ??= thrown;
  }
  if (running) setRunControls(true);
  try {
    showError(error);
    after(error);
    showWords();
  } catch (thrown) {
    runFailure ??= thrown;
  }
  followInAddress();
  if (runFailure) showFailure(runFailure);
  runFailure = null;
  runEnded();
}

async function growCluster() {
  if (running || saving) return;
  task = "dla";
  $("#alerts").replaceChildren();
  shown.measure = null;
  showWords();
  sendFields();
  // Options the core refuses grow nothing; the link's seed waits for the run that grows.
  const refused = lab.send(core) ?? plots.send();
  if (refused) {
    showAlert(refused);
    followInAddress();
    runEnded();
    return;
  }
  const seed = linkSeed ?? Math.floor(Date.now() / 1000) >>> 0;
  linkSeed = null;
  plots.start(seed);
  const grow = lab.model() === bigModel ? growBig : core.runDla;
  await run(() => grow(seed), (error) => {
    shown.measure = error || runFailure ? null : core.measureWords();
    plots.finish(!error && !runFailure);
  });
}

// A Witten-Sander run: slices of the growth, each sized to take about a frame's share of work
// (as a run's, BrowserHost) whatever the engine's speed and the cluster's size, and each bringing
// the fitted picture up to the particles stuck. Between two slices the page lets the browser's
// waiting tasks in (input, and a frame's painting when one is due) rather than waiting for the
// next frame, so that the growth also fills the rest of each frame's time while the picture still
// changes every frame. Stop and Escape (core.stop) end it at the next slice. Its failure, or null.
const sliceMs = 12;
const firstSlice = 20000;  // steps and jumps: well under a frame, even on a slow engine
const slices = new MessageChannel();
const afterWaitingTasks = () =>
  new Promise((resolve) => {
    slices.port1.onmessage = () => resolve();
    slices.port2.postMessage(null);
  });

async function growBig(seed) {
  const failure = core.big.start(seed);
  if (failure) return failure;
  try {
    for (let work = firstSlice; ;) {
      await afterWaitingTasks();
      const begun = performance.now();
      const slice = core.big.grow(work);
      const ms = performance.now() - begun;
      if (slice === Slice.Failed) return core.big.failure();
      if (slice !== Slice.Growing) return null;
      // A coarse clock (Firefox's whole milliseconds) may read 0: the slice then doubles.
      work = Math.max(1000, Math.round(work * Math.min(2, Math.max(0.5, sliceMs / Math.max(ms, sliceMs / 2)))));
    }
  } finally {
    core.big.end();
  }
}

async function plotData() {
  if (running || saving) return;
  task = "xy";
  $("#alerts").replaceChildren();
  shown.measure = null;
  showWords();
  if (dataFrom === "text" || (!dataFrom && dataText.value.trim())) {
    dataName = tr("WebPage|pasted numbers");
    core.putData(dataName, new TextEncoder().encode(dataText.value));
  }
  if (!dataName) {
    // As the windows run their open dialog: the file chooser.
    fileInput.click();
    return;
  }
  sendFields();
  plots.clear();
  await run(() => core.runXY(), () => {});
}

// Takes the chosen file as the data; false when it could not be read, which an alert naming the
// file says, the data before kept. A file is read whole before the one before goes, since a read
// can fail (a file larger than the browser reads, about 2 GB, or one gone meanwhile).
async function takeFile() {
  const file = fileInput.files[0];
  if (!file) return false;
  // A name with no folder in it, as the file system takes it.
  const name = file.name.replace(/\//g, "_") || "data";
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    showAlert(tr("WebPage|The file %1 could not be read: %2", file.name, describe(error)));
    return false;
  }
  core.putData(name, bytes);
  dataName = name;
  dataFrom = "file";
  core.setField(Field.DataPath, dataName);
  return true;
}

function download() {
  if (running || saving || !pictureShown) return;
  const format = Number($("#save-type").value);
  if (format === SaveFormat.Gif) return saveAnimation();
  const result = core.save(format);
  if (result.error) return showError(result.error);
  handOver(result.bytes, format);
}

function handOver(bytes, format) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes]));
  link.download = "kelvane." + suffixes[format];
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The recorded points the animation encodes between two frames of the page: a long run's
// animation (a million XY points) takes seconds, during which the page answers, shows the
// progress and can cancel. A part of this size takes about a frame's time on a laptop.
const animationPart = 5000;
let animationCancelled = false;
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));

async function saveAnimation() {
  saving = true;
  animationCancelled = false;
  setRunControls(true);  // disables the runs and Save while saving
  const progress = $("#save-progress");
  progress.value = 0;
  $("#saving").hidden = false;
  $("#save-cancel").focus();
  try {
    const failure = core.animation.start();
    if (failure) return showError(failure);
    const total = core.animation.total();
    for (let done = 0; done < total;) {
      done = core.animation.encode(animationPart);
      if (done === null) return showError(core.animation.failure());
      progress.value = total ? done / total : 1;
      await nextFrame();
      if (animationCancelled) return core.animation.cancel();
    }
    const result = core.animation.finish();
    if (result.error) return showError(result.error);
    handOver(result.bytes, SaveFormat.Gif);
  } catch (error) {
    core.animation.cancel();
    showFailure(error);
  } finally {
    saving = false;
    $("#saving").hidden = true;
    setRunControls(true);
    $("#save").focus();
    document.body.dataset.savesEnded = String(Number(document.body.dataset.savesEnded ?? 0) + 1);
  }
}

// The fields go to the core as they are typed: a gain changed during a run takes at the next
// point, as in the windows. The key filters are the windows' own.
for (const input of fieldInputs) {
  input.addEventListener("beforeinput", (event) => {
    if (event.inputType !== "insertText" || !event.data) return;
    // Each whole character, a code point: one outside ASCII is refused, as in the windows.
    for (const character of event.data) {
      if (!core.keyPasses(input.dataset.keys === "count", character.codePointAt(0))) {
        event.preventDefault();
        return;
      }
    }
  });
  input.addEventListener("input", () => {
    core.setField(Number(input.dataset.field), input.value);
    followInAddress();
  });
}
for (const control of document.querySelectorAll("input[name=origin], #plain")) {
  control.addEventListener("change", () => {
    core.setOptions(originValue() === "lower-left", $("#plain").checked);
    followInAddress();
  });
}
$("#xy-task").addEventListener("focusin", () => { if (!running) { task = "xy"; followInAddress(); } });
$("#dla-task").addEventListener("focusin", () => { if (!running) { task = "dla"; followInAddress(); } });
fileInput.addEventListener("change", () => takeFile().then((taken) => { if (taken) plotData(); }));
dataText.addEventListener("input", () => { dataFrom = "text"; });
$("#plot").addEventListener("click", plotData);
$("#demo").addEventListener("click", growCluster);
for (const field of plots.fitFields) field.addEventListener("input", () => followInAddress());
for (const button of document.querySelectorAll("button.stop")) button.addEventListener("click", () => core.stop());
$("#save").addEventListener("click", download);
$("#save-cancel").addEventListener("click", () => { animationCancelled = true; });
$("#help").addEventListener("click", () => $("#about").showModal());
// Escape stops a run, as in the windows; in a dialog it closes the dialog alone.
document.addEventListener("keydown", (event) => {
  if (event.key !== "Escape") return;
  if (document.querySelector("dialog[open]")) return;
  if (saving) animationCancelled = true;
  else if (running) core.stop();
});
document.body.addEventListener("dragover", (event) => event.preventDefault());
document.body.addEventListener("drop", (event) => {
  event.preventDefault();
  if (running || saving || !event.dataTransfer.files.length) return;
  fileInput.files = event.dataTransfer.files;
  fileInput.dispatchEvent(new Event("change"));
});
for (const button of document.querySelectorAll("#languages button")) {
  button.addEventListener("click", () => {
    setLanguage(button.dataset.lang);
    showWords();
    followInAddress();
  });
}

// The link sets up the lesson: each value goes into its field as text, and meets the rules when
// a run reads it.
const link = readLink(location.hash, location.search);
setLanguage(link.lang === "en" ? "en" : "zh");
if (link.task) task = link.task;
const ids = { seeds: "#seeds", particles: "#particles", edge: "#edge", steps: "#steps", xgain: "#xgain", ygain: "#ygain", speed: "#speed" };
for (const [key, selector] of Object.entries(ids)) if (key in link.values) $(selector).value = link.values[key];
if (link.values.origin === "lower-left" || link.values.origin === "centre") {
  document.querySelector(`input[name=origin][value=${link.values.origin}]`).checked = true;
}
$("#plain").checked = link.plain;
lab.takeLink(link.values);
plots.takeLink(link.values);
if ("seed" in link.values && /^\d+$/.test(link.values.seed)) linkSeed = Number(link.values.seed) >>> 0;
sendFields();
showWords();
document.body.dataset.ready = "true";
if (link.task) followInAddress();
if (link.task === "dla" && link.run) {
  if (link.values.seeds) ensemble.start();
  else growCluster();
}
