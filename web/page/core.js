// The core, compiled for the browser, behind the few calls the page makes.
export const Field = { DataPath: 0, Speed: 1, XGain: 2, YGain: 3, Particles: 4, Edge: 5, Steps: 6 };
export const SaveFormat = { Jpeg: 0, Bmp: 1, Png: 2, Gif: 3 };

export async function loadCore(events) {
  const module = await createKelvaneCore(events);
  // The data file goes in a folder of its own and is named by its bare name, as messages show it.
  module.FS.mkdir("/data");
  module.FS.chdir("/data");
  const call = (name, ret, types, args, options) => module.ccall(name, ret, types, args, options);
  const errorOf = (id) => {
    if (id < 0) return null;
    const count = call("kelvane_error_argument_count", "number", [], []);
    const args = [];
    for (let i = 0; i < count; ++i) args.push(call("kelvane_error_argument", "string", ["number"], [i]));
    return { id, args };
  };
  return {
    setField: (field, text) => call("kelvane_set_field", null, ["number", "string"], [field, text]),
    setOptions: (lowerLeft, plain) =>
      call("kelvane_set_options", null, ["number", "number"], [lowerLeft ? 1 : 0, plain ? 1 : 0]),
    stop: () => call("kelvane_stop", null, [], []),
    runDla: async (seed) =>
      errorOf(await call("kelvane_run_dla", "number", ["number"], [seed], { async: true })),
    runXY: async () => errorOf(await call("kelvane_run_xy", "number", [], [], { async: true })),
    displayText: (message) => call("kelvane_display_text", "string", ["string"], [message]),
    measureLine: () => call("kelvane_measure_line", "string", [], []),
    keyPasses: (countField, code) =>
      call("kelvane_key_passes", "number", ["number", "number"], [countField ? 1 : 0, code]) !== 0,
    // The file's bytes, copied out of the core's memory, or the failure.
    save: (format) => {
      const address = call("kelvane_save", "number", ["number"], [format]);
      if (!address) return { error: errorOf(0) };
      const size = call("kelvane_saved_size", "number", [], []);
      return { bytes: module.HEAPU8.slice(address, address + size) };
    },
    putFile: (name, bytes) => module.FS.writeFile(name, bytes),
  };
}
