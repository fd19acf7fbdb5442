// The page's words, all from the windows' translation file (pageTexts, put in when the page is
// assembled): English is each entry's source text, Chinese its translation. The words only the
// page has are there too, in a context of their own (WebPage).
export let language = "zh";

export function setLanguage(code) {
  language = code === "en" ? "en" : "zh";
  document.documentElement.lang = language === "en" ? "en" : "zh-CN";
}

// The core's replacement of %1, %2 … (the renderer's lines use the same), set once the core is
// loaded; a text with no arguments needs none.
let fillArguments = null;
export function useArguments(fill) {
  fillArguments = fill;
}

// The text of "context|source" in the page's language, %1, %2 … replaced in one pass, so that an
// argument holding "%2" stays as it is. Accelerator marks and the form's spacing go, from the
// text before the arguments go in: a file's name keeps its "&".
export function tr(key, ...args) {
  return textIn(language, key, ...args);
}

// The same in a language of its own choosing: the language switch names each language in it.
export function textIn(code, key, ...args) {
  const source = key.slice(key.indexOf("|") + 1);
  let text = source;
  if (code === "zh") text = pageTexts[key] ?? source;
  text = text.replace(/\(&.\)|&(?=\S)/g, "");
  if (args.length) text = fillArguments(text, args.map(String));
  return text.trim();
}

export function applyTexts() {
  for (const element of document.querySelectorAll("[data-t]")) {
    element.textContent = tr(element.dataset.t);
  }
}
