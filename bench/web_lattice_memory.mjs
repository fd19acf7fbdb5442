// The page's module memory for DLA runs, under node (build-web's kelvane-core-node.js, built by
// `cmake --build build-web --target kelvane_web_node`):
//   node bench/web_lattice_memory.mjs CORE.js SEED EDGE PARTICLES [EDGE PARTICLES ...]
// Each pair is a run in a fresh module, as a page just opened makes it, with the other fields as
// the page has them (10000 steps, no delay). Prints, for each, the module's memory before and
// after (WebAssembly memory never shrinks, so after is the run's peak), the particles stuck and
// the seconds, or the message the run failed with ("Out of memory"). It prints figures; it is no
// test.
import { Field, loadNodeCore } from "./web_node_core.mjs";

const [corePath, seed, ...runs] = process.argv.slice(2);
if (!corePath || runs.length === 0 || runs.length % 2 !== 0) {
  console.error("usage: web_lattice_memory.mjs CORE.js SEED EDGE PARTICLES [EDGE PARTICLES ...]");
  process.exit(2);
}
const MB = 1 << 20;

for (let i = 0; i < runs.length; i += 2) {
  const [edge, particles] = [runs[i], runs[i + 1]];
  const { core, setField } = await loadNodeCore(corePath);
  for (const [field, text] of [[Field.Speed, "1000"], [Field.XGain, "1"], [Field.YGain, "1"],
    [Field.Particles, particles], [Field.Edge, edge], [Field.Steps, "10000"]]) setField(field, text);
  const before = core.HEAPU8.buffer.byteLength;
  const start = performance.now();
  const error = await core.ccall("kelvane_run_dla", "number", ["number"], [Number(seed) >>> 0],
    { async: true });
  const seconds = (performance.now() - start) / 1000;
  const after = core.HEAPU8.buffer.byteLength;
  const outcome = error === -1 ? core.UTF8ToString(core._kelvane_measure_line()).split(",")[0]
    : `failed: ${core.UTF8ToString(core._kelvane_error_argument(0))}`;
  console.log(`edge ${edge}, ${particles} particles: module memory ${(before / MB).toFixed(0)} MB ` +
    `-> ${(after / MB).toFixed(0)} MB, ${seconds.toFixed(1)} s; ${outcome}`);
}
