// The DLA task's Lab: the growth model and its variants, as kelvane-render dla's options take
// them (--model, --walk, --stick, --contact, --seed-shape). The controls hold them, and the core
// checks them before each run, so that the page's rules are the renderer's. A link may give a
// text that no choice shows (contact=6): it stands for its option, with no choice marked, until a
// choice is made, so that the run refuses it as the renderer would. The Witten-Sander model's walk
// is shown, and sent, only with that model; its lattice has no edge and its walkers no step limit,
// so those two fields are greyed out while it is chosen.
import { tr } from "./texts.js";

// Each option: the core's name, the link's key, its default text, the label's words.
const options = [
  { name: "model", key: "model", fallback: "dla", label: "WebPage|Model" },
  { name: "walk", key: "walk", fallback: "jumps", label: "WebPage|Walk" },
  { name: "stick", key: "stick", fallback: "1", label: "WebPage|Sticking probability" },
  { name: "contact", key: "contact", fallback: "4", label: "WebPage|Contact" },
  { name: "seed-shape", key: "shape", fallback: "point", label: "WebPage|Seed shape" },
];
export const labKeys = options.map((option) => option.key);
// The model grown a slice of work a frame, fitted to the picture, rather than by the run.
export const bigModel = "witten-sander";

export function makeLab(onChange) {
  const stick = document.querySelector("#stick");
  const walkChoice = document.querySelector("#walk-choice");
  const bounded = [document.querySelector("#edge"), document.querySelector("#steps")];
  const unboundedHint = document.querySelector("#unbounded-hint");
  const choices = (name) => [...document.querySelectorAll(`input[name="${name}"]`)];
  const chosen = (name) => choices(name).find((choice) => choice.checked)?.value ?? "";
  // A link's texts that stand for their options: a choice the controls do not have, or the
  // link's sticking probability with the Eden model, which the run refuses as the renderer does.
  // The Eden model chosen on the page grows with 1, its field kept for the DLA model's return.
  const fromLink = {};

  const texts = () => {
    const model = fromLink.model ?? chosen("model");
    return {
      model,
      // Any other model walks no walk of this kind: it takes the default, which the renderer
      // gives it too.
      walk: model === bigModel ? fromLink.walk ?? chosen("walk") : "jumps",
      stick: model === "eden" ? fromLink.stick ?? "1" : stick.value,
      contact: fromLink.contact ?? chosen("contact"),
      "seed-shape": fromLink["seed-shape"] ?? chosen("seed-shape"),
    };
  };
  const showModel = () => {
    const model = texts().model;
    stick.disabled = model === "eden";
    walkChoice.hidden = model !== bigModel;
    for (const field of bounded) field.disabled = model === bigModel;
    unboundedHint.hidden = model !== bigModel;
  };

  for (const option of options.filter((each) => each.name !== "stick")) {
    const chose = () => {
      delete fromLink[option.name];
      if (option.name === "model") delete fromLink.stick;
      showModel();
      onChange();
    };
    for (const choice of choices(option.name)) {
      // A click as well as a change: choosing the Eden model again where it is marked is how
      // the link's refused sticking probability goes.
      choice.addEventListener("click", chose);
      choice.addEventListener("change", chose);
    }
  }
  stick.addEventListener("input", () => {
    delete fromLink.stick;
    onChange();
  });

  return {
    // The model the next run grows, as the renderer names it.
    model: () => texts().model,
    // The link's values for the Lab, each as the link spells it.
    takeLink(values) {
      for (const option of options) {
        if (!(option.key in values)) continue;
        const text = values[option.key];
        if (option.name === "stick") {
          stick.value = text;
          fromLink.stick = text;
          continue;
        }
        const choice = choices(option.name).find((each) => each.value === text);
        for (const each of choices(option.name)) each.checked = each === choice;
        if (choice) delete fromLink[option.name];
        else fromLink[option.name] = text;
      }
      if (texts().model !== "eden") delete fromLink.stick;
      showModel();
    },
    // The address's words for the Lab: those not at their default.
    linkValues() {
      const now = texts();
      const values = {};
      for (const option of options) {
        if (now[option.name] !== option.fallback) values[option.key] = now[option.name];
      }
      return values;
    },
    // Gives the core the options for the next run: null, or the refusal in the page's language.
    send(core) {
      const now = texts();
      for (const option of options) {
        const refused = core.setGrowthOption(option.name, now[option.name]);
        if (refused) return refusalText(refused);
      }
      const refused = core.checkGrowthRules();
      return refused && refusalText(refused);
    },
  };
}

// The renderer's words for a refused option, in the page's language, the option named by its
// control's label.
function refusalText(refused) {
  const option = options.find((each) => `--${each.name}` === refused.option);
  return tr("WebPage|invalid value for %1: '%2' (%3)", option ? tr(option.label) : refused.option,
            refused.text, tr("WebPage|" + refused.expected));
}
