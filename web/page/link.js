// The page's address: its fragment sets up a lesson, and follows the fields so that copying the
// address shares the set-up.
//   #dla&model=dla|eden|witten-sander&walk=jumps|steps&stick=…&contact=4|8&shape=point|line&seed=…
//       &seeds=…&particles=…&edge=…&steps=…&xgain=…&ygain=…&speed=…&fitfrom=…&fitto=…&plain
//       &lang=en&run
//   #xy&origin=centre|lower-left&xgain=…&ygain=…&speed=…&plain&lang=en
// The Lab's options (model … shape) and the fit window's ends are written only where they are
// not at their default; the walk only with the Witten-Sander model.
import { labKeys } from "./lab.js";

const dlaKeys = [...labKeys, "seed", "seeds", "particles", "edge", "steps", "xgain", "ygain",
                 "speed", "fitfrom", "fitto"];
const xyKeys = ["origin", "xgain", "ygain", "speed"];

// A word of the address as it was meant, or as it stands where it is no valid escape (a lone
// "%", half a character): the field then holds that text and meets the rules as a typed one.
function linkText(word) {
  try {
    return decodeURIComponent(word);
  } catch {
    return word;
  }
}

export function readLink(hash, search) {
  const link = { task: null, values: {}, plain: false, run: false, lang: null };
  const words = (hash.replace(/^#/, "") + "&" + search.replace(/^\?/, "")).split("&");
  for (const word of words) {
    if (!word) continue;
    const equals = word.indexOf("=");
    const key = linkText(equals < 0 ? word : word.slice(0, equals));
    const value = equals < 0 ? null : linkText(word.slice(equals + 1).replace(/\+/g, " "));
    if ((key === "dla" || key === "xy") && value === null) link.task = key;
    else if (key === "plain") link.plain = value === null || value === "1";
    else if (key === "run") link.run = true;
    else if (key === "lang") link.lang = value;
    else if (value !== null) link.values[key] = value;
  }
  return link;
}

export function writeLink(state) {
  const keys = state.task === "xy" ? xyKeys : dlaKeys;
  const words = [state.task];
  for (const key of keys) {
    const value = state.values[key];
    if (value !== undefined && value !== null && value !== "") {
      words.push(`${key}=${encodeURIComponent(value)}`);
    }
  }
  if (state.plain) words.push("plain");
  if (state.lang === "en") words.push("lang=en");
  return "#" + words.join("&");
}
