// The page's words. The windows' texts come from their translation file (pageTexts, put in when
// the page is assembled): English is each entry's source text, Chinese its translation. The few
// words only the page has are here, in both languages.
const pageOnly = {
  "page|Or paste x y numbers": "或粘贴 x y 数据",
  "page|File type": "文件类型",
  "page|Close": "关闭",
  "page|pasted numbers": "粘贴的数据",
};

export let language = "zh";

export function setLanguage(code) {
  language = code === "en" ? "en" : "zh";
  document.documentElement.lang = language === "en" ? "en" : "zh-CN";
}

// The text of "context|source" in the page's language, %1, %2 … replaced in one pass, so that an
// argument holding "%2" stays as it is. Accelerator marks and the form's spacing go.
export function tr(key, ...args) {
  const source = key.slice(key.indexOf("|") + 1);
  let text = source;
  if (language === "zh") text = pageTexts[key] ?? pageOnly[key] ?? source;
  text = text.replace(/%(\d)/g, (mark, n) => (n - 1 < args.length ? String(args[n - 1]) : mark));
  return text.replace(/\(&.\)|&(?=\S)/g, "").trim();
}

export function applyTexts() {
  for (const element of document.querySelectorAll("[data-t]")) {
    element.textContent = tr(element.dataset.t);
  }
}
