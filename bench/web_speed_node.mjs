// The page's core (web/, built for node as kelvane-core-node.js) under node, timing one run:
//   node web_speed_node.mjs CORE.js dla SEED PARTICLES   the DLA run, other fields as
//                                                          kelvane-render dla has them
//   node web_speed_node.mjs CORE.js xy FILE              the XY run over FILE, read from memory
// Prints "measured: SECONDS" for the run alone, as the page calls it, "warm: SECONDS" for the same
// run again in the same module, and after them for DLA the measure line, so that a wrong cluster
// shows. Node has no animation frames: a yield waits for setImmediate.
import { readFileSync } from "node:fs";
import { Field, loadNodeCore } from "./web_node_core.mjs";

const [corePath, task, ...args] = process.argv.slice(2);
const { core, setField } = await loadNodeCore(corePath);
const timed = async (name, types, values) => {
  const start = performance.now();
  const error = await core.ccall(name, "number", types, values, { async: true });
  const seconds = (performance.now() - start) / 1000;
  if (error !== -1) throw new Error(`${name} failed with message ${error}`);
  return seconds;
};

// Each run as the page makes it: the fields set, then the call. The first run is what a page
// gives after a click; the second, in a module that has run once, shows how much of that was
// the engine warming up.
let run;
if (task === "dla") {
  const [seed, particles] = args;
  run = () => {
    // 100 divided by a speed above 100 is no delay, as in kelvane-render.
    for (const [field, text] of [[Field.Speed, "1000"], [Field.XGain, "1"], [Field.YGain, "1"],
      [Field.Particles, particles], [Field.Edge, "200"], [Field.Steps, "10000"]]) setField(field, text);
    return timed("kelvane_run_dla", ["number"], [Number(seed) >>> 0]);
  };
} else if (task === "xy") {
  core.FS.writeFile("/data.txt", readFileSync(args[0]));
  run = () => {
    // An XY delay is 1000 divided by the speed: above 1000, none.
    for (const [field, text] of [[Field.DataPath, "/data.txt"], [Field.Speed, "1000000"],
      [Field.XGain, "100"], [Field.YGain, "100"]]) setField(field, text);
    core._kelvane_set_options(0, 0);
    return timed("kelvane_run_xy", [], []);
  };
} else {
  console.error("usage: web_speed_node.mjs CORE.js dla SEED PARTICLES | xy FILE");
  process.exit(2);
}
console.log(`measured: ${(await run()).toFixed(4)}`);
console.log(`warm: ${(await run()).toFixed(4)}`);
if (task === "dla") console.log(core.UTF8ToString(core._kelvane_measure_line()));
