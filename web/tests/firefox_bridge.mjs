// Firefox for the page's tests: puppeteer-core drives Debian's firefox-esr over WebDriver BiDi
// (there is no geckodriver in Debian), and the Python side talks to this process in JSON lines,
// one request a line on standard input, one answer a line on standard output:
//   {"id": 1, "op": "get", "args": ["file:///…"]}  ->  {"id": 1, "value": null}
//   a failure                                       ->  {"id": 1, "error": "…", "kind": "…"}
// Usage: node firefox_bridge.mjs FIREFOX DOWNLOAD-FOLDER WIDTH HEIGHT
import readline from "node:readline";
import puppeteer from "puppeteer-core";

const [firefox, downloads, width, height] = process.argv.slice(2);
const browser = await puppeteer.launch({
  browser: "firefox",
  executablePath: firefox,
  headless: true,
  defaultViewport: { width: Number(width), height: Number(height) },
  // Downloads go straight into the folder, asked nothing.
  extraPrefsFirefox: {
    "browser.download.dir": downloads,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": true,
    "browser.download.always_ask_before_handling_new_types": false,
    "browser.download.start_downloads_in_tmp_dir": false,
    "browser.download.alwaysOpenPanel": false,
  },
});
const page = (await browser.pages())[0] ?? (await browser.newPage());
page.setDefaultTimeout(0);
page.setDefaultNavigationTimeout(0);
// Every address the page asks for, for the test that nothing leaves the file.
let requested = [];
page.on("request", (request) => requested.push(request.url()));

// The special keys the tests send, by Selenium's characters for them.
const specialKeys = {
  "\ue003": "Backspace", "\ue004": "Tab", "\ue006": "Enter", "\ue007": "Enter",
  "\ue00c": "Escape", "\ue00d": " ",
  "\ue012": "ArrowLeft", "\ue013": "ArrowUp", "\ue014": "ArrowRight", "\ue015": "ArrowDown",
};
const handles = new Map();
let nextHandle = 1;
const keep = (handle) => {
  handles.set(nextHandle, handle);
  return nextHandle++;
};
const handle = (id) => {
  const found = handles.get(id);
  if (!found) throw Object.assign(new Error(`no element ${id}`), { kind: "stale" });
  return found;
};

// A script as Selenium takes one: a function's body, with its arguments in `arguments`.
const scriptCall = (body, args, async) => {
  const call = `(function () {\n${body}\n}).apply(window, ${async ? "[...args, done]" : "args"})`;
  return async
    ? `(() => { const args = ${JSON.stringify(args)}; return new Promise((done) => { ${call}; }); })()`
    : `(() => { const args = ${JSON.stringify(args)}; return ${call}; })()`;
};

// What Selenium's getAttribute answers: a boolean attribute as "true" or null, a field's value
// as it stands, else the attribute, else the property.
function attributeOf(element, name) {
  const booleans = ["checked", "disabled", "selected", "readonly", "required", "multiple", "hidden", "open"];
  if (booleans.includes(name.toLowerCase())) {
    return element[name] === true || element.hasAttribute(name) ? "true" : null;
  }
  if (name === "value" && "value" in element) return String(element.value);
  const attribute = element.getAttribute(name);
  if (attribute !== null) return attribute;
  const property = element[name];
  return property === undefined || property === null || typeof property === "object" ||
    typeof property === "function" ? null : String(property);
}

const ops = {
  get: async (url) => {
    handles.clear();
    await page.goto(url, { waitUntil: "load" });
    return null;
  },
  url: () => page.evaluate("location.href"),
  script: (body, args) => page.evaluate(scriptCall(body, args, false)),
  asyncScript: (body, args) => page.evaluate(scriptCall(body, args, true)),
  find: async (selector) => {
    const found = await page.$(selector);
    if (!found) throw Object.assign(new Error(`no element matches ${selector}`), { kind: "missing" });
    return keep(found);
  },
  findAll: async (selector) => (await page.$$(selector)).map(keep),
  click: async (id) => {
    await handle(id).click();
    return null;
  },
  // Selenium's special keys (private-use characters) are pressed as the keys they name; the
  // rest is typed.
  type: async (id, text) => {
    const element = handle(id);
    if (await element.evaluate((e) => e.type === "file")) {
      await element.uploadFile(text);
      return null;
    }
    for (const part of text.split(/([\ue000-\ue03d])/u)) {
      if (!part) continue;
      if (part in specialKeys) await element.press(specialKeys[part]);
      else await element.type(part);
    }
    return null;
  },
  clear: (id) => handle(id).evaluate((e) => {
    e.value = "";
    e.dispatchEvent(new Event("change", { bubbles: true }));
    return null;
  }),
  text: (id) => handle(id).evaluate((e) => (e.getClientRects().length ? e.innerText : "").trim()),
  attribute: (id, name) => handle(id).evaluate(attributeOf, name),
  selected: (id) => handle(id).evaluate((e) => Boolean(e.checked || e.selected)),
  displayed: (id) => handle(id).evaluate((e) => {
    const style = getComputedStyle(e);
    return e.getClientRects().length > 0 && style.visibility !== "hidden" && style.display !== "none";
  }),
  viewport: async (w, h) => {
    await page.setViewport({ width: w, height: h });
    return null;
  },
  requested: () => {
    const seen = requested;
    requested = [];
    return seen;
  },
};

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const { id, op, args } = JSON.parse(line);
  if (op === "quit") break;
  let answer;
  try {
    answer = { id, value: (await ops[op](...args)) ?? null };
  } catch (error) {
    answer = { id, error: String(error?.message ?? error), kind: error?.kind ?? "script" };
  }
  process.stdout.write(JSON.stringify(answer) + "\n");
}
await browser.close();
