// The core, compiled for the browser, behind the few calls the page makes.
export const Field = { DataPath: 0, Speed: 1, XGain: 2, YGain: 3, Particles: 4, Edge: 5, Steps: 6 };
export const SaveFormat = { Jpeg: 0, Bmp: 1, Png: 2, Gif: 3 };
// How a slice of a Witten-Sander run ended (kelvane_big_grow).
export const Slice = { Growing: 0, Grown: 1, Stopped: 2, Failed: 3 };

export async function loadCore(events) {
  const module = await createKelvaneCore(events);
  // The data file goes in a folder of its own and is named by its bare name, as messages show it.
  module.FS.mkdir("/data");
  module.FS.chdir("/data");
  const call = (name, ret, types, args, options) => module.ccall(name, ret, types, args, options);
  // Everything but the runs is called straight, not through ccall: this emscripten's ccall takes
  // any call made while a run is paused for the paused run's end, whose own promise then never
  // settles.
  const direct = (name, ...args) => module["_" + name](...args);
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
  let dataFile = null;
  const dropData = () => {
    if (dataFile !== null) module.FS.unlink(dataFile);
    dataFile = null;
  };
  const errorOf = (id) => {
    if (id < 0) return null;
    const count = direct("kelvane_error_argument_count");
    const args = [];
    for (let i = 0; i < count; ++i) args.push(module.UTF8ToString(direct("kelvane_error_argument", i)));
    return { id, args };
  };
  // A refused growth option or rule (the call gave the renderer's line for it): its parts, for
  // the page to word in its language.
  const refusal = (address) => {
    if (!address) return null;
    const part = (index) => module.UTF8ToString(direct("kelvane_growth_error_part", index));
    return { option: part(0), text: part(1), expected: part(2) };
  };
  // Words handed with their arguments (a fit window's refusal, the dimension line); null for none.
  const handedWords = (address) => {
    if (!address) return null;
    const text = module.UTF8ToString(address);
    const args = [];
    const count = direct("kelvane_words_argument_count");
    for (let i = 0; i < count; ++i) args.push(module.UTF8ToString(direct("kelvane_words_argument", i)));
    return { text, args };
  };
  return {
    setField: (field, text) => withText(text, (address) => direct("kelvane_set_field", field, address)),
    setOptions: (lowerLeft, plain) => direct("kelvane_set_options", lowerLeft ? 1 : 0, plain ? 1 : 0),
    // The next DLA run's growth options, one at a time by the renderer's names ("model", "stick",
    // "contact", "seed-shape"), and then the whole checked: null, or why it was refused.
    setGrowthOption: (name, text) =>
      withText(name, (nameAddress) =>
        withText(text, (address) => refusal(direct("kelvane_set_growth_option", nameAddress, address)))),
    checkGrowthRules: () => refusal(direct("kelvane_check_growth_rules")),
    stop: () => direct("kelvane_stop"),
    runDla: async (seed) =>
      errorOf(await call("kelvane_run_dla", "number", ["number"], [seed], { async: true })),
    runXY: async () => errorOf(await call("kelvane_run_xy", "number", [], [], { async: true })),
    // A Witten-Sander run of the options set, which the page grows a slice at a time: start (the
    // failure, or null, when nothing started), grow(work) for each slice (a Slice; on Failed
    // the failure is asked for with failure()), end() once it is over, however it ended.
    big: {
      start: (seed) => errorOf(direct("kelvane_big_start", seed)),
      grow: (work) => direct("kelvane_big_grow", work),
      failure: () => errorOf(direct("kelvane_big_failure")),
      end: () => direct("kelvane_big_end"),
      // The walkers launched, the single steps, the jumps, the returns and the bytes it holds.
      counts: () => {
        const count = (which) => direct("kelvane_big_count", which);
        return { launched: count(0), steps: count(1), jumps: count(2), returns: count(3), heldBytes: count(4) };
      },
    },
    displayText: (message) =>
      withText(message, (address) => module.UTF8ToString(direct("kelvane_display_text", address))),
    // The last DLA run's measure line as its English words and their numbers; empty words
    // after an XY run.
    measureWords: () => {
      const text = module.UTF8ToString(direct("kelvane_measure_words"));
      const args = [];
      const count = direct("kelvane_measure_argument_count");
      for (let i = 0; i < count; ++i) args.push(module.UTF8ToString(direct("kelvane_measure_argument", i)));
      return { text, args };
    },
    // The next DLA run's fit window from the two fields' texts (empty for the default): null, or
    // the refusal as English words and their arguments.
    setFitWindow: (from, to) =>
      withText(from, (fromAddress) =>
        withText(to, (address) => handedWords(direct("kelvane_set_fit_window", fromAddress, address)))),
    // The last DLA run's dimension line as English words and their arguments.
    dimensionWords: () => handedWords(direct("kelvane_dimension_words")),
    // The plots' texts in the page's language (a map of English to its translation; empty for
    // English).
    setPageTexts: (texts) => {
      direct("kelvane_clear_page_texts");
      for (const [english, translated] of texts) {
        withText(english, (englishAddress) =>
          withText(translated, (address) => direct("kelvane_add_page_text", englishAddress, address)));
      }
    },
    particlesStuck: () => direct("kelvane_particles_stuck"),
    pointDelay: () => direct("kelvane_point_delay"),
    // The DLA run's plots as they stand, kelvane-render dla --plot's SVG document.
    plotsSvg: () => module.UTF8ToString(direct("kelvane_plots_svg")),
    // Its particles as --coords (csv false) or --coords-csv writes them.
    coordsFile: (csv) => module.UTF8ToString(direct("kelvane_coords_file", csv ? 1 : 0)),
    // Whether a typed character (a code point) passes the field's filter.
    keyPasses: (countField, codePoint) =>
      direct("kelvane_key_passes", countField ? 1 : 0, codePoint) !== 0,
    withArguments: (text, args) => {
      for (const argument of args) withText(argument, (address) => direct("kelvane_add_argument", address));
      return withText(text, (address) => module.UTF8ToString(direct("kelvane_with_arguments", address)));
    },
    // The file's bytes, copied out of the core's memory, or the failure.
    save: (format) => {
      const address = direct("kelvane_save", format);
      if (!address) return { error: errorOf(0) };
      const size = direct("kelvane_saved_size");
      return { bytes: module.HEAPU8.slice(address, address + size) };
    },
    // The GIF animation a part at a time, so that the page answers between the parts: start
    // (the failure, or null), then encode(points) until it tells all the recorded points done
    // (null on a failure, then asked for with failure()), then finish() for the file as save()
    // gives it; cancel() gives up.
    animation: {
      start: () => errorOf(direct("kelvane_animation_start")),
      total: () => direct("kelvane_animation_total"),
      encode: (points) => {
        const done = direct("kelvane_animation_encode", points);
        return done < 0 ? null : done;
      },
      failure: () => errorOf(0),
      finish: () => {
        const address = direct("kelvane_animation_finish");
        if (!address) return { error: errorOf(0) };
        const size = direct("kelvane_saved_size");
        return { bytes: module.HEAPU8.slice(address, address + size) };
      },
      cancel: () => direct("kelvane_animation_cancel"),
    },
    // The data to plot, a file in the core's file system, which the core reads a little at a
    // time. One at a time: a new one replaces the last. The bytes are handed over, not copied
    // (the caller must not touch them afterwards), so that a large file is held once.
    putData: (name, bytes) => {
      dropData();
      module.FS.writeFile(name, bytes, { canOwn: true });
      dataFile = name;
    },
    dropData,
    // The "many seeds" ensemble (ensemble.js): the seed list parsed as the renderer parses it
    // (the seeds, or the refusal's reason in the renderer's words), the rows put in by their
    // place in the list, the CSV and summary written from them; a cluster grown on the page's
    // own thread with the fields and options set (its row, stopped, or the failure as a run's).
    ensemble: {
      parseSeeds: (text) => {
        const count = withText(text, (address) => direct("kelvane_parse_seeds", address));
        if (count < 0) return { refusal: module.UTF8ToString(direct("kelvane_seeds_refusal")) };
        const seeds = new Array(count);
        for (let i = 0; i < count; ++i) seeds[i] = direct("kelvane_seed", i) >>> 0;
        return seeds;
      },
      begin: (count) => direct("kelvane_ensemble_begin", count),
      put: (index, row) => direct("kelvane_ensemble_put", index, ...row),
      csv: () => module.UTF8ToString(direct("kelvane_ensemble_csv")),
      summaryLine: () => module.UTF8ToString(direct("kelvane_ensemble_summary_line")),
      summary: () => {
        const clusters = direct("kelvane_ensemble_summarise");
        const columns = [];
        const part = (i, p) => module.UTF8ToString(direct("kelvane_ensemble_column", i, p));
        for (let i = 0; i < direct("kelvane_ensemble_column_count"); ++i) {
          columns.push({ words: part(i, 0), mean: part(i, 1), sem: part(i, 2) });
        }
        return { clusters, columns };
      },
      runRow: async (seed) => {
        const id = await call("kelvane_run_row", "number", ["number", "number"], [seed, 1], { async: true });
        if (id >= 0) return { error: errorOf(id) };
        if (direct("kelvane_row_stopped")) return { stopped: true };
        const row = [];
        for (let i = 0; i < 9; ++i) row.push(direct("kelvane_row_value", i));
        return { row };
      },
      stopRow: () => direct("kelvane_row_stop"),
    },
  };
}
