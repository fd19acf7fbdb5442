// The plots of the DLA run's measures beside the cluster, the dimension line under them and the
// run's data as files: all the core's own output, kelvane-render dla's --plot, --fits,
// --coords and --coords-csv, worded in the page's language. The fit window's two fields are
// read here too, since the plots draw it.
import { language, tr } from "./texts.js";

// At no delay an update waits until the run has gone on for `budget` times the plots' time so
// far and the coming update's, foreseen from the last one's (or, before any, from the plots
// made once without being shown) in proportion to the particles: an update's measured time is
// about a third of what it costs the run (the browser's drawing of the new plots, and the
// frames it delays, come after it), so that the plots take at most a few per cent of the run.
// A paced run's plots follow every frame it grows.
const budget = 100;

// failed(error) is called with what a frame's update throws, which the page's run then ends on.
export function makePlots(core, $, failed) {
  const panel = $("#plots");
  const figure = $("#plots-figure");
  const fitFrom = $("#fit-from");
  const fitTo = $("#fit-to");
  let following = false;
  let shownCount = -1;
  let startedAt = 0;
  let spentMs = 0;           // the plots' time during this run
  let msPerParticle = null;  // the last update's
  let dimensions = null;  // the last run's dimension line: English words and their arguments
  let seed = null;        // the run the files are named for
  let updates = 0;

  // The core's document as it is, parsed as XML: the core escapes every text it puts in, so a
  // translation holding "<" or "&" stays text.
  const draw = () => {
    const svg = core.plotsSvg();
    shownCount = core.particlesStuck();
    if (!svg) return figure.replaceChildren();
    const parsed = new DOMParser().parseFromString(svg, "image/svg+xml");
    if (parsed.querySelector("parsererror")) throw new Error("the plots' SVG did not parse");
    figure.replaceChildren(document.importNode(parsed.documentElement, true));
    panel.hidden = false;
    document.body.dataset.plotUpdates = String(++updates);
  };

  const timed = (body) => {
    const start = performance.now();
    body();
    const ms = performance.now() - start;
    spentMs += ms;
    msPerParticle = ms / Math.max(core.particlesStuck(), 1);
  };
  const follow = () => {
    if (!following) return;
    requestAnimationFrame(follow);
    try {
      followOnce();
    } catch (error) {
      following = false;
      failed(error);
    }
  };
  const followOnce = () => {
    const count = core.particlesStuck();
    if (count === shownCount) return;
    if (core.pointDelay() === 0) {
      if (msPerParticle === null) return timed(() => core.plotsSvg());
      const foreseen = spentMs + msPerParticle * count;
      if (performance.now() - startedAt < budget * foreseen) return;
    }
    timed(draw);
  };

  const save = (text, name, type) => {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  };
  const named = (ending) => `kelvane-dla-seed-${seed}${ending}`;

  // The plots' texts in the page's language: its translations of the core's words.
  const sendTexts = () => {
    const texts = [];
    if (language === "zh") {
      for (const [key, translated] of Object.entries(pageTexts)) {
        if (key.startsWith("WebPage|")) texts.push([key.slice("WebPage|".length), translated]);
      }
    }
    core.setPageTexts(texts);
  };
  let textsSent = null;

  $("#save-plots").addEventListener("click", () => save(core.plotsSvg(), named("-plots.svg"), "image/svg+xml"));
  $("#save-csv").addEventListener("click", () => save(core.coordsFile(true), named(".csv"), "text/csv"));
  $("#save-xy").addEventListener("click", () => save(core.coordsFile(false), named(".txt"), "text/plain"));

  return {
    fitFields: [fitFrom, fitTo],
    // The link's words for the window: those not at their default (empty).
    linkValues() {
      const values = {};
      if (fitFrom.value !== "") values.fitfrom = fitFrom.value;
      if (fitTo.value !== "") values.fitto = fitTo.value;
      return values;
    },
    takeLink(values) {
      if ("fitfrom" in values) fitFrom.value = values.fitfrom;
      if ("fitto" in values) fitTo.value = values.fitto;
    },
    // Gives the core the window for the next run (after the Lab's seed shape): null, or the
    // renderer's refusal in the page's language, the options named by their fields' labels.
    send() {
      const refused = core.setFitWindow(fitFrom.value, fitTo.value);
      if (!refused) return null;
      const labels = { "--fit-from": "WebPage|Fit from", "--fit-to": "WebPage|Fit to" };
      const args = refused.args.map((arg) => (arg in labels ? tr(labels[arg]) : arg));
      return tr("WebPage|" + refused.text, ...args);
    },
    // A DLA run starts: the last run's plots go, and the new ones follow the cluster.
    start(runSeed) {
      seed = runSeed;
      dimensions = null;
      panel.hidden = true;
      figure.replaceChildren();
      shownCount = -1;
      startedAt = performance.now();
      spentMs = 0;
      msPerParticle = null;
      if (textsSent !== language) {
        sendTexts();
        textsSent = language;
      }
      following = true;
      requestAnimationFrame(follow);
    },
    // The run ended: its final plots and dimension line, or none when it failed.
    finish(succeeded) {
      following = false;
      if (!succeeded) {
        panel.hidden = true;
        figure.replaceChildren();
        return;
      }
      dimensions = core.dimensionWords();
      draw();
    },
    // Another task's run: the DLA run's plots and files are gone with its picture.
    clear() {
      following = false;
      dimensions = null;
      panel.hidden = true;
      figure.replaceChildren();
    },
    // The words in the page's language, the plots worded anew when it changed.
    showWords() {
      // Each end's field named whole, as its refusal names it.
      fitFrom.setAttribute("aria-label", tr("WebPage|Fit from"));
      fitTo.setAttribute("aria-label", tr("WebPage|Fit to"));
      $("#dimensions").textContent = dimensions?.text ? tr("WebPage|" + dimensions.text, ...dimensions.args) : "";
      if (textsSent !== null && textsSent !== language) {
        sendTexts();
        textsSent = language;
        if (!panel.hidden && !following) draw();
      }
    },
  };
}
