// The page's core built for node (build-web's kelvane-core-node.js), made as the page makes it
// but with its events ignored. Node has no animation frames: a run's yield waits for setImmediate.
import { createRequire } from "node:module";
import { resolve } from "node:path";

export const Field = { DataPath: 0, Speed: 1, XGain: 2, YGain: 3, Particles: 4, Edge: 5, Steps: 6 };
globalThis.requestAnimationFrame ??= (callback) => setImmediate(() => callback(performance.now()));

// A fresh module, and how to set one of its fields' text.
export async function loadNodeCore(corePath) {
  const createKelvaneCore = createRequire(import.meta.url)(resolve(corePath));
  const ignore = () => {};
  const core = await createKelvaneCore({
    onPixels: ignore, onRunControls: ignore, onCaption: ignore, onFieldText: ignore, onSeed: ignore,
  });
  const setField = (field, text) => {
    const size = core.lengthBytesUTF8(text) + 1;
    const address = core._malloc(size);
    core.stringToUTF8(text, address, size);
    core._kelvane_set_field(field, address);
    core._free(address);
  };
  return { core, setField };
}
