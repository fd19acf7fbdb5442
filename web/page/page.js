// The page: wires the controls to the core, as the main window does. The core does every rule,
// reading and drawing; the page only shows and asks.
import { language, setLanguage, tr, textIn, applyTexts } from "./texts.js";
import { readLink, writeLink } from "./link.js";
import { Field, loadCore } from "./core.js";
import { makePlot } from "./plot.js";

const $ = (selector) => document.querySelector(selector);
const canvas = $("canvas");
const plot = makePlot(canvas);
const fieldInputs = [...document.querySelectorAll("input[data-field]")];
const fileInput = $("#data-file");
const dataText = $("#data-text");
const suffixes = ["jpg", "bmp", "png", "gif"];

// What the page shows besides the fields, kept so that a change of language words it anew.
const shown = { caption: "kelvane::gui::PlotWindow|XY Scatter Plot", plotName: ["kelvane::gui::PlotWindow|Empty plot"], seed: null,
                measure: null };
let task = "dla";
let linkSeed = null;  // the link's seed, for the first DLA run after the page opens
let lastSeed = null;
let dataName = "";    // the data's name in the core's file system
let dataFrom = null;  // "file" or "text": whichever was given last
let running = false;
let pictureShown = false;

const core = await loadCore({
  onPixels: (rgba, x, y, width, height) => plot.put(rgba, x, y, width, height),
  onRunControls: (enabled) => setRunControls(enabled),
  onCaption: (dla) => {
    shown.caption = dla ? "WindowRunHost|DLA Demo" : "WindowRunHost|XY Plot";
    if (!dla) shown.plotName = ["WindowRunHost|XY plot of %1", dataName];
    showWords();
  },
  onFieldText: (field, text) => {
    const input = fieldInputs.find((each) => Number(each.dataset.field) === field);
    if (input) input.value = text;
    followInAddress();
  },
  onSeed: (seed) => {
    lastSeed = seed;
    shown.seed = seed;
    shown.plotName = ["WindowRunHost|DLA cluster, %1 particles, seed %2", $("#particles").value.trim(), seed];
    showWords();
    followInAddress();
  },
});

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
  $("#measure").textContent = shown.measure?.text ? tr("WebPage|" + shown.measure.text, ...shown.measure.args) : "";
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
  for (const button of document.querySelectorAll("button.run")) button.disabled = !enabled;
  fileInput.disabled = !enabled;
  $("#save").disabled = !enabled || !pictureShown;
  canvas.setAttribute("aria-busy", String(!enabled));
  if (!enabled) pictureShown = true;
}

// An error as the windows show it, in an alert; the page goes on.
function showError(error) {
  if (!error) return;
  let message = error.args[0] ?? "";
  if (error.id === 1) message = tr("RunMessage|Data file %1, line %2: '%3' is not a number.", ...error.args);
  if (error.id === 2) message = tr("RunMessage|The edge must be at least 2; '%1' is too small.", ...error.args);
  const alert = document.createElement("div");
  alert.setAttribute("role", "alert");
  alert.className = "alert";
  const text = document.createElement("span");
  text.textContent = core.displayText(message);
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

function followInAddress() {
  const values = {
    seed: lastSeed ?? linkSeed ?? undefined,
    particles: $("#particles").value, edge: $("#edge").value, steps: $("#steps").value,
    xgain: $("#xgain").value, ygain: $("#ygain").value, speed: $("#speed").value,
    origin: originValue(),
  };
  const hash = writeLink({ task, values, plain: $("#plain").checked, lang: language });
  if (location.hash !== hash) history.replaceState(null, "", hash);
}

// Counts the runs that ended, however: what a test or a script waits for.
function runEnded() {
  document.body.dataset.runsEnded = String(Number(document.body.dataset.runsEnded ?? 0) + 1);
}

async function growCluster() {
  if (running) return;
  task = "dla";
  $("#alerts").replaceChildren();
  shown.measure = null;
  showWords();
  sendFields();
  const seed = linkSeed ?? Math.floor(Date.now() / 1000) >>> 0;
  linkSeed = null;
  const error = await core.runDla(seed);
  showError(error);
  shown.measure = error ? null : core.measureWords();
  showWords();
  followInAddress();
  runEnded();
}

async function plotData() {
  if (running) return;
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
  showError(await core.runXY());
  followInAddress();
  runEnded();
}

async function takeFile() {
  const file = fileInput.files[0];
  if (!file) return;
  // A name with no folder in it, as the file system takes it.
  const name = file.name.replace(/\//g, "_") || "data";
  // The file before goes first, so that two large files are never held at once.
  core.dropData();
  dataName = "";
  core.putData(name, new Uint8Array(await file.arrayBuffer()));
  dataName = name;
  dataFrom = "file";
  core.setField(Field.DataPath, dataName);
}

function download() {
  if (running || !pictureShown) return;
  const format = Number($("#save-type").value);
  const result = core.save(format);
  if (result.error) return showError(result.error);
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([result.bytes]));
  link.download = "kelvane." + suffixes[format];
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The fields go to the core as they are typed: a gain changed during a run takes at the next
// point, as in the windows. The key filters are the windows' own.
for (const input of fieldInputs) {
  input.addEventListener("beforeinput", (event) => {
    if (event.inputType !== "insertText" || !event.data) return;
    for (const character of event.data) {
      if (!core.keyPasses(input.dataset.keys === "count", character.charCodeAt(0))) {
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
fileInput.addEventListener("change", () => takeFile().then(() => { if (dataName) plotData(); }));
dataText.addEventListener("input", () => { dataFrom = "text"; });
$("#plot").addEventListener("click", plotData);
$("#demo").addEventListener("click", growCluster);
for (const button of document.querySelectorAll("button.stop")) button.addEventListener("click", () => core.stop());
$("#save").addEventListener("click", download);
$("#help").addEventListener("click", () => $("#about").showModal());
document.addEventListener("keydown", (event) => { if (event.key === "Escape" && running) core.stop(); });
document.body.addEventListener("dragover", (event) => event.preventDefault());
document.body.addEventListener("drop", (event) => {
  event.preventDefault();
  if (running || !event.dataTransfer.files.length) return;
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
const ids = { particles: "#particles", edge: "#edge", steps: "#steps", xgain: "#xgain", ygain: "#ygain", speed: "#speed" };
for (const [key, selector] of Object.entries(ids)) if (key in link.values) $(selector).value = link.values[key];
if (link.values.origin === "lower-left" || link.values.origin === "centre") {
  document.querySelector(`input[name=origin][value=${link.values.origin}]`).checked = true;
}
$("#plain").checked = link.plain;
if ("seed" in link.values && /^\d+$/.test(link.values.seed)) linkSeed = Number(link.values.seed) >>> 0;
sendFields();
showWords();
document.body.dataset.ready = "true";
if (link.task) followInAddress();
if (link.task === "dla" && link.run) growCluster();
