// The DLA task's "many seeds": one cluster a seed with the Lab's options and the fields, drawing
// nothing, grown by the core in Web Workers (as many as the browser has cores), each a cluster at
// a time. The rows go back to the page's core in the seeds' order, which writes the renderer's
// CSV and summary from them, so that the file is kelvane-render dla --seeds LIST --csv's. A
// browser that refuses workers (a page opened from disk may be refused them) grows them on the
// page's own thread, which gives the browser its frames as a run does.
import { tr } from "./texts.js";

const svgNs = "http://www.w3.org/2000/svg";
const frameMs = 12;  // a frame's share of work on the page's own thread, as a run's (BrowserHost)

// A worker's script, after the core's own: it loads the core and grows the seeds it is posted.
// The worker is made from this function's text alone, which cannot import core.js: so it
// keeps its own copy of core.js's withText.
function workerMain() {
  const events = { onPixels() {}, onRunControls() {}, onCaption() {}, onFieldText() {}, onSeed() {} };
  let module = null;
  const ready = createKelvaneCore(events).then((loaded) => { module = loaded; });
  const withText = (text, body) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const address = module._malloc(size);
    module.stringToUTF8(text, address, size);
    try {
      return body(address);
    } finally {
      module._free(address);
    }
  };
  onmessage = async (event) => {
    await ready;
    const message = event.data;
    if (message.fields) {
      for (const [field, text] of message.fields) withText(text, (address) => module._kelvane_set_field(field, address));
      module._kelvane_set_options(0, message.plain ? 1 : 0);
      for (const [name, text] of message.options) {
        withText(name, (nameAddress) => withText(text, (address) => module._kelvane_set_growth_option(nameAddress, address)));
      }
      return;
    }
    const id = module._kelvane_run_row(message.seed, 0);
    if (id >= 0) {
      const args = [];
      for (let i = 0; i < module._kelvane_error_argument_count(); ++i) {
        args.push(module.UTF8ToString(module._kelvane_error_argument(i)));
      }
      postMessage({ index: message.index, error: { id, args } });
      return;
    }
    const row = [];
    for (let i = 0; i < 9; ++i) row.push(module._kelvane_row_value(i));
    postMessage({ index: message.index, row });
  };
}

// page: the page's core, its fields and Lab as a run sends them, its run lock, alerts and
// downloads, and what the address follows.
export function makeEnsemble(page) {
  const { core } = page;
  const $ = (selector) => document.querySelector(selector);
  const seedsInput = $("#seeds");
  const result = $("#ensemble");
  const progress = $("#ensemble-progress");
  let active = null;  // the ensemble growing: its seeds, how it grows them and how it stops
  let shown = null;   // the last ensemble's summary and D values, worded anew in each language
  let csv = null;
  let counted = null; // the clusters done and the total the progress shows

  function ended() {
    document.body.dataset.ensemblesEnded = String(Number(document.body.dataset.ensemblesEnded ?? 0) + 1);
  }

  function showProgress(done, total) {
    counted = [done, total];
    progress.max = Math.max(total, 1);
    progress.value = done;
    $("#ensemble-count").textContent = tr("WebPage|%1 of %2 clusters", done, total);
  }

  // The rows finished, in the page's core; the last to come ends it.
  function take(index, row) {
    core.ensemble.put(index, row);
    active.rows[index] = row;
    active.done += 1;
    showProgress(active.done, active.seeds.length);
    if (active.done === active.seeds.length) finish(null);
  }

  function finish(error) {
    if (!active) return;
    const { seeds, workers, rows } = active;
    for (const worker of workers) worker.terminate();
    URL.revokeObjectURL(active.url ?? "");
    active = null;
    csv = core.ensemble.csv();
    const massRadius = rows.filter(Boolean).map((row) => row[5]).filter((value) => !Number.isNaN(value));
    shown = { ...core.ensemble.summary(), total: seeds.length, massRadius };
    page.setRunControls(true);
    $("#ensemble-csv").disabled = false;
    try {
      showWords();
      if (error) page.showError(error);
    } catch (thrown) {
      page.showFailure(thrown);
    }
    page.followInAddress();
    ended();
  }

  // Workers, as many as the browser has cores and no more than the seeds; none where the
  // browser refuses them.
  function startWorkers() {
    const count = Math.min(navigator.hardwareConcurrency || 1, active.seeds.length);
    let url;
    try {
      const source = `${$("#core").textContent}\n(${workerMain})();`;
      url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
      active.url = url;
      for (let i = 0; i < count; ++i) active.workers.push(new Worker(url));
    } catch {
      for (const worker of active.workers) worker.terminate();
      active.workers = [];
      return false;
    }
    const ensemble = active;
    for (const worker of ensemble.workers) {
      let pending = null;
      const next = () => {
        pending = ensemble.queue.shift() ?? null;
        if (pending !== null) worker.postMessage({ index: pending, seed: ensemble.seeds[pending] });
      };
      worker.onmessage = (event) => {
        if (active !== ensemble) return;
        const message = event.data;
        pending = null;
        if (message.error) return finish(message.error);
        take(message.index, message.row);
        next();
      };
      // A worker that cannot start: its seed goes back, and when none is left the page's own
      // thread grows the rest.
      worker.onerror = (event) => {
        event.preventDefault?.();
        if (active !== ensemble) return;
        worker.terminate();
        if (pending !== null) ensemble.queue.unshift(pending);
        ensemble.workers = ensemble.workers.filter((each) => each !== worker);
        if (!ensemble.workers.length) growHere(ensemble);
      };
      worker.postMessage(ensemble.setup);
      next();
    }
    return true;
  }

  // The page's own thread, a cluster at a time, each run giving the browser its frames. A run
  // yields only within itself, a frame's time after it starts, so a run of small clusters each
  // shorter than that would never yield: the browser has its frame between clusters too.
  async function growHere(ensemble) {
    ensemble.here = true;
    result.dataset.grownOn = "page";
    let since = performance.now();
    while (active === ensemble && ensemble.queue.length) {
      if (performance.now() - since >= frameMs) {
        await new Promise((resolve) => requestAnimationFrame(() => resolve()));
        since = performance.now();
        if (active !== ensemble) return;
      }
      // A Stop between two clusters: the next run would clear it as it starts.
      if (ensemble.stopping) return finish(null);
      const index = ensemble.queue.shift();
      const outcome = await core.ensemble.runRow(ensemble.seeds[index]);
      if (active !== ensemble) return;
      if (outcome.error) return finish(outcome.error);
      if (outcome.stopped) return finish(null);
      take(index, outcome.row);
    }
  }

  function start() {
    if (page.isBusy() || active) return;
    page.beginTask();
    const text = seedsInput.value;
    const seeds = core.ensemble.parseSeeds(text);
    if (seeds.refusal !== undefined) {
      page.showAlert(tr("WebPage|invalid value for %1: '%2' (%3)", tr("WebPage|Seeds"), text,
                        tr("WebPage|" + seeds.refusal)));
      ended();
      return;
    }
    // The fields and the Lab's options as a run sends them to the core, which checks them; the
    // workers' cores are given the same.
    page.sendFields();
    const fields = [...document.querySelectorAll("input[data-field]")].map((input) => [Number(input.dataset.field), input.value]);
    const options = [];
    const refused = page.lab.send({
      setGrowthOption: (name, value) => {
        options.push([name, value]);
        return core.setGrowthOption(name, value);
      },
      checkGrowthRules: () => core.checkGrowthRules(),
    });
    if (refused) {
      page.showAlert(refused);
      ended();
      return;
    }
    core.ensemble.begin(seeds.length);
    active = { seeds, queue: seeds.map((_, index) => index), workers: [], rows: [], done: 0, here: false,
               setup: { fields, plain: $("#plain").checked, options } };
    shown = null;
    csv = null;
    page.setRunControls(false);
    $("#ensemble-csv").disabled = true;
    result.hidden = false;
    showWords();
    showProgress(0, seeds.length);
    page.followInAddress();
    if (startWorkers()) result.dataset.grownOn = "workers";
    else growHere(active);
  }

  // Stops the ensemble: the workers end, the rows finished are kept and the file says it is
  // incomplete, as the renderer's does after Ctrl-C.
  function stop() {
    if (!active) return;
    if (active.here) {
      active.stopping = true;
      core.ensemble.stopRow();
    }
    else finish(null);
  }

  function showWords() {
    const summary = $("#ensemble-summary");
    const histogram = $("#ensemble-histogram");
    // No histogram while the clusters grow: an image with nothing in it has nothing to name.
    histogram.style.display = shown ? "" : "none";
    if (counted) showProgress(...counted);
    if (!shown) {
      summary.textContent = "";
      histogram.replaceChildren();
      return;
    }
    summary.textContent = summaryText(shown);
    drawHistogram(histogram, shown.massRadius);
  }

  function download() {
    if (csv === null || page.isBusy()) return;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([csv], { type: "text/csv" }));
    link.download = "kelvane.csv";
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  $("#ensemble-start").addEventListener("click", start);
  $("#ensemble-csv").addEventListener("click", download);
  for (const button of document.querySelectorAll("button.stop")) button.addEventListener("click", stop);
  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && !document.querySelector("dialog[open]")) stop();
  });
  seedsInput.addEventListener("input", () => page.followInAddress());
  seedsInput.addEventListener("keydown", (event) => {
    if (event.key === "Enter") start();
  });

  return { start, showWords, running: () => active !== null };
}

// The renderer's summary line in the page's language: in English, the line itself.
function summaryText({ clusters, total, columns }) {
  let line = tr("WebPage|dla: %1 clusters", clusters);
  if (clusters < total) line += " (" + tr("WebPage|incomplete: %1 of %2", clusters, total) + ")";
  line += tr("WebPage|, mean +- standard error:");
  const none = tr("WebPage|none");
  const figures = columns.map(({ words, mean, sem }) =>
    `${tr("WebPage|" + words)} ${mean ? `${mean} +- ${sem || none}` : none}`);
  return `${line} ${figures.join(", ")}`;
}

// A histogram of the clusters' D by mass-radius, bars of equal width from the least D to the
// greatest, its axes labelled and its figures in its accessible name.
function drawHistogram(svg, values) {
  const make = (name, attributes, text) => {
    const element = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    return element;
  };
  svg.replaceChildren();
  const width = 320, height = 150, left = 34, right = 10, top = 10, bottom = 36;
  svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
  if (!values.length) {
    svg.setAttribute("aria-label", tr("WebPage|No cluster has D by mass-radius"));
    return;
  }
  const least = Math.min(...values), most = Math.max(...values);
  const bins = Math.max(1, Math.min(12, Math.ceil(Math.sqrt(values.length))));
  const span = most - least || 1;
  const counts = new Array(bins).fill(0);
  for (const value of values) counts[Math.min(bins - 1, Math.floor(((value - least) / span) * bins))] += 1;
  const highest = Math.max(...counts);
  const label = tr("WebPage|Histogram of D by mass-radius: %1 clusters from %2 to %3",
                   values.length, least.toFixed(3), most.toFixed(3));
  svg.setAttribute("aria-label", label);
  svg.append(make("title", {}, label));
  const plotWidth = width - left - right, plotHeight = height - top - bottom;
  counts.forEach((count, bin) => {
    const barHeight = (count / highest) * plotHeight;
    const from = least + (span * bin) / bins;
    const bar = make("rect", { x: left + (bin * plotWidth) / bins + 1, y: top + plotHeight - barHeight,
                               width: Math.max(plotWidth / bins - 2, 1), height: barHeight, fill: "#36c" });
    bar.append(make("title", {}, `${from.toFixed(3)}–${(from + span / bins).toFixed(3)}: ${count}`));
    svg.append(bar);
  });
  const axis = { stroke: "#333", "stroke-width": 1 };
  svg.append(make("line", { x1: left, y1: top + plotHeight, x2: width - right, y2: top + plotHeight, ...axis }),
             make("line", { x1: left, y1: top, x2: left, y2: top + plotHeight, ...axis }));
  const small = { "font-size": 10, fill: "#111" };
  svg.append(make("text", { x: left, y: top + plotHeight + 12, ...small }, least.toFixed(3)),
             make("text", { x: width - right, y: top + plotHeight + 12, "text-anchor": "end", ...small }, most.toFixed(3)),
             make("text", { x: left + plotWidth / 2, y: height - 4, "text-anchor": "middle", ...small },
                  tr("WebPage|D by mass-radius")),
             make("text", { x: left - 4, y: top + 8, "text-anchor": "end", ...small }, String(highest)),
             make("text", { x: left - 4, y: top + plotHeight, "text-anchor": "end", ...small }, "0"),
             make("text", { x: 10, y: top + plotHeight / 2, "text-anchor": "middle", ...small,
                            transform: `rotate(-90 10 ${top + plotHeight / 2})` }, tr("WebPage|clusters")));
}
