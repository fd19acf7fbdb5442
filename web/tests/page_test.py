#!/usr/bin/env python3
"""The page in a browser engine (Chromium, WebKit or Firefox: engines.py), against kelvane-render
as Linux builds it: the same pictures, the same files, the windows' messages in both languages,
Stop, the links, the layout on a laptop, a tablet and a phone, no accessibility violation, and
nothing fetched. Every wait is for an event on the page (a run ended, a file written), bounded only
where a hung page would be. A test an engine cannot run is skipped there, saying why.
Usage: page_test.py PAGE KELVANE-RENDER [--engine chromium|webkit|firefox] [unittest arguments]"""
import base64
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import engines

PAGE = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else None
# The windows' translation file, which the page takes every word from.
TRANSLATIONS = Path(__file__).resolve().parents[2] / "src/gui/translations/kelvane_zh_CN.ts"
RENDER = Path(sys.argv[2]).resolve() if len(sys.argv) > 2 else None
# axe-core, which scripts/setup web installs into the project.
AXE = engines.ROOT / "node_modules/axe-core/axe.min.js"
HUNG = 600  # seconds: only a hung page takes this long
WIDTH, HEIGHT = 810, 683


def engine_argument(arguments):
    """The engine named by --engine (Chromium unless told) and the arguments left for unittest."""
    rest, engine = [], "chromium"
    words = iter(arguments)
    for word in words:
        if word == "--engine":
            engine = next(words, "")
        elif word.startswith("--engine="):
            engine = word.split("=", 1)[1]
        else:
            rest.append(word)
    if engine not in engines.ENGINES:
        raise SystemExit(f"page_test: no engine {engine!r}; one of {', '.join(engines.ENGINES)}")
    return engine, rest


ENGINE, UNITTEST_ARGUMENTS = engine_argument(sys.argv[3:])


def bmp_pixels(data):
    """The RGB bytes of a 24-bit bottom-up BMP, top row first, as the canvas gives them."""
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little")
    height = int.from_bytes(data[22:26], "little")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = data[offset + y * stride: offset + y * stride + width * 3]
        rgb = bytearray(len(row))
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::3], row[1::3], row[0::3]
        rows.append(bytes(rgb))
    return b"".join(rows)


def numbers(text):
    return sorted(re.findall(r"\d+(?:\.\d+)?", text))


def chinese_translations():
    return [message.findtext("translation") or ""
            for message in ET.parse(TRANSLATIONS).getroot().iter("message")]


# Every text the page holds, shown or ready to be (the About box, an alert's close button),
# each with the language its element is marked in: text nodes, accessible names and the title.
SHOWN_TEXTS = """
const texts = [[document.title, document.documentElement.lang]];
const langOf = (element) => element.closest("[lang]").lang;
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  const parent = node.parentElement;
  if (["SCRIPT", "STYLE", "TEXTAREA"].includes(parent.tagName) || !node.data.trim()) continue;
  texts.push([node.data, langOf(parent)]);
}
for (const element of document.querySelectorAll("[aria-label], [title], [placeholder], [alt]")) {
  if (element.id === "languages") continue;  // in both languages on purpose: checked apart
  for (const name of ["aria-label", "title", "placeholder", "alt"]) {
    if (element.hasAttribute(name)) texts.push([element.getAttribute(name), langOf(element)]);
  }
}
return texts;"""


# The page's layout in the window it is in: each shown control scrolled to as a user could and
# tried where a click would land (it must lie within the window's width and be what a click there
# hits), the page's scroll width beside the width it is shown in (without the scroll bar), the
# plot's shown size inside its border beside its raster's, and the plot's corners that a user
# cannot scroll into view.
LAYOUT = """
// Scrolls the element into view as far as a user could, and says whether that showed it: a
// script can scroll a box whose overflow is hidden, a user cannot, so such boxes start from their
// start and must not have needed scrolling.
const userScrollsTo = (element, block, inline) => {
  const hidden = [];
  for (let box = element.parentElement; box; box = box.parentElement) {
    const style = getComputedStyle(box);
    if (style.overflowX === "hidden" || style.overflowY === "hidden") {
      box.scrollTop = box.scrollLeft = 0;
      hidden.push(box);
    }
  }
  element.scrollIntoView({ block, inline });
  return hidden.every((box) => box.scrollTop === 0 && box.scrollLeft === 0);
};
const hits = (element, x, y) => {
  const hit = document.elementFromPoint(x, y);
  return hit !== null && (hit === element || element.contains(hit));
};
const unreachable = [];
for (const control of document.querySelectorAll("button, input, select, textarea")) {
  if (!control.getClientRects().length) continue;  // not shown: the closed About box's
  const scrolled = userScrollsTo(control, "nearest", "nearest");
  const r = control.getBoundingClientRect();
  const inside = r.left >= 0 && r.right <= document.documentElement.clientWidth;
  if (!scrolled || !inside || !hits(control, r.left + r.width / 2, r.top + r.height / 2)) {
    unreachable.push(control.id || control.outerHTML.slice(0, 80));
  }
}
const canvas = document.querySelector("canvas");
const style = getComputedStyle(canvas);
const box = canvas.getBoundingClientRect();
const across = parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth);
const down = parseFloat(style.borderTopWidth) + parseFloat(style.borderBottomWidth);
const hiddenCorners = [];
for (const [block, inline, name] of [["start", "start", "top left"], ["end", "end", "bottom right"]]) {
  const scrolled = userScrollsTo(canvas, block, inline);
  const r = canvas.getBoundingClientRect();
  const x = inline === "start" ? r.left + 3 : r.right - 3;
  const y = block === "start" ? r.top + 3 : r.bottom - 3;
  if (!scrolled || !hits(canvas, x, y)) hiddenCorners.push(name);
}
// Where the plot and its measure line lie with the page scrolled to its top; the labels whose
// words break over lines; the file input's width beside its field's.
window.scrollTo(0, 0);
const atTop = canvas.getBoundingClientRect();
const measure = document.querySelector("#measure").getBoundingClientRect();
const controls = document.querySelector("#controls").getBoundingClientRect();
const brokenLabels = [];
for (const label of document.querySelectorAll(".field > span")) {
  const range = document.createRange();
  range.selectNodeContents(label);
  const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
  if (lines.size > 1) brokenLabels.push(label.textContent);
}
// Boxes that scroll their content: each must take the keyboard's focus (WebKit gives a scroll box
// none of its own) and have a name, or what it hides cannot be reached without a mouse.
const unfocusableScrollBoxes = [];
for (const element of document.querySelectorAll("body *")) {
  if (["TEXTAREA", "SELECT", "DIALOG"].includes(element.tagName)) continue;
  const style = getComputedStyle(element);
  const scrolls = (axis, size, client) => ["auto", "scroll"].includes(style[axis]) &&
    element[size] > element[client];
  if (!scrolls("overflowX", "scrollWidth", "clientWidth") &&
      !scrolls("overflowY", "scrollHeight", "clientHeight")) continue;
  const named = element.hasAttribute("aria-label") || element.hasAttribute("aria-labelledby");
  if (element.tabIndex < 0 || !named) unfocusableScrollBoxes.push(element.outerHTML.slice(0, 80));
}
const file = document.querySelector("#data-file");
const fileField = file.closest("fieldset");
const fieldWidth = fileField.clientWidth - parseFloat(getComputedStyle(fileField).paddingLeft) -
  parseFloat(getComputedStyle(fileField).paddingRight);
return {
  unreachable, hiddenCorners, brokenLabels, unfocusableScrollBoxes,
  pageWidth: document.scrollingElement.scrollWidth, viewWidth: document.documentElement.clientWidth,
  viewHeight: document.documentElement.clientHeight,
  boxWidth: box.width, boxHeight: box.height, plotBottom: atTop.bottom, measureBottom: measure.bottom,
  controlsBottom: controls.bottom,
  shownWidth: box.width - across, shownHeight: box.height - down,
  fileWidth: file.getBoundingClientRect().width, fieldWidth,
  rendering: style.imageRendering,
};"""


# Where the browser saves no download: each link the page clicks to save a file, read back as
# base64 beside its name.
OFFERED_DOWNLOADS = """
window.offeredDownloads = [];
const click = HTMLAnchorElement.prototype.click;
HTMLAnchorElement.prototype.click = function () {
  if (!this.download) return click.call(this);
  const name = this.download;
  fetch(this.href).then((answer) => answer.arrayBuffer()).then((buffer) => {
    let text = "";
    const bytes = new Uint8Array(buffer);
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    window.offeredDownloads.push({ name, bytes: btoa(text) });
  });
};"""


def render(folder, *arguments):
    """kelvane-render's output for the arguments: its stdout and the files it wrote."""
    result = subprocess.run([str(RENDER), *arguments], cwd=folder, capture_output=True,
                            text=True, timeout=HUNG, check=True)
    return result.stdout


def refusal(folder, *arguments):
    """What kelvane-render says refusing a command line: its standard error, after its status 2."""
    result = subprocess.run([str(RENDER), *arguments], cwd=folder, capture_output=True,
                            text=True, timeout=HUNG)
    assert result.returncode == 2, (arguments, result.returncode, result.stderr)
    return result.stderr


# The Lab's options by kelvane-render's names, at their defaults, and the link's key for each.
LAB_DEFAULTS = {"model": "dla", "walk": "jumps", "stick": "1", "contact": "4",
                "seed-shape": "point"}
LINK_KEYS = {"model": "model", "walk": "walk", "stick": "stick", "contact": "contact",
             "seed-shape": "shape"}
# The Witten-Sander picture's seven bands of arrival, first to last (the point colour cycle).
BANDS = [(255, 0, 0), (128, 128, 0), (255, 255, 0), (0, 128, 0), (192, 220, 192), (0, 0, 255),
         (128, 0, 128)]


def lab_arguments(options):
    """kelvane-render dla's options for the Lab's values, those at their default left out."""
    return [word for name, value in options.items() if value != LAB_DEFAULTS[name]
            for word in (f"--{name}", value)]


# A Worker that the browser refuses, as one may for a page opened from disk: the page grows the
# clusters on its own thread.
REFUSE_WORKERS = "window.Worker = function () { throw new Error('workers refused'); };"


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.downloads = Path(cls.folder.name) / "downloads"
        cls.downloads.mkdir()
        cls.engine = engines.start(ENGINE, cls.downloads)
        cls.driver = cls.engine.driver

    @classmethod
    def tearDownClass(cls):
        cls.engine.quit()
        cls.folder.cleanup()

    def only_where(self, call, *arguments):
        """What the engine's driver answers, or the test skipped where it cannot, saying why."""
        try:
            return call(*arguments)
        except engines.Unsupported as reason:
            self.skipTest(f"{ENGINE}: {reason}")

    # --- driving the page ---

    def open(self, fragment=""):
        # A fragment alone would not load the page again.
        self.driver.get("about:blank")
        self.driver.get(PAGE.as_uri() + fragment)
        WebDriverWait(self.driver, HUNG).until(
            lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))

    def runs_ended(self):
        return int(self.driver.execute_script("return document.body.dataset.runsEnded || 0"))

    def wait_for_runs(self, count):
        WebDriverWait(self.driver, HUNG).until(lambda d: self.runs_ended() >= count)

    def element(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def set_text(self, selector, text):
        """Puts a text into a field as a link or a paste would, past the key filters."""
        self.driver.execute_script(
            "const f = document.querySelector(arguments[0]); f.value = arguments[1];"
            "f.dispatchEvent(new Event('input'));", selector, text)

    def type_into(self, selector, text):
        field = self.element(selector)
        field.clear()
        field.send_keys(text)

    def choose(self, options):
        """Sets the Lab's controls as a user does, in the order given: a click on each choice,
        the sticking probability typed."""
        for name, value in options.items():
            if name == "stick":
                self.type_into("#stick", value)
            else:
                self.element(f'input[name="{name}"][value="{value}"]').click()

    def lab_shown(self):
        """The Lab's controls as they stand: each choice marked (None where none is), and the
        sticking probability's text and whether it can be typed in."""
        return self.driver.execute_script("""
            const chosen = (name) => document.querySelector(`input[name="${name}"]:checked`);
            const stick = document.querySelector('#stick');
            return { model: chosen('model')?.value ?? null, contact: chosen('contact')?.value ?? null,
                     'seed-shape': chosen('seed-shape')?.value ?? null, stick: stick.value,
                     stickEnabled: !stick.disabled };""")

    def fragment(self):
        return "#" + self.driver.current_url.split("#", 1)[1]

    def canvas_rgb(self):
        data = self.driver.execute_script("""
            const c = document.querySelector('canvas');
            const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let text = '';
            for (let i = 0; i < rgba.length; i += 4)
              text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
            return btoa(text);""")
        return base64.b64decode(data)

    def alerts(self):
        return [e.text.rstrip("×").strip()
                for e in self.driver.find_elements(By.CSS_SELECTOR, "[role=alert], [role=alertdialog]")]

    def render_bmp(self, *arguments):
        out = Path(self.folder.name) / "render.bmp"
        stdout = render(self.folder.name, *arguments, "-o", str(out))
        return bmp_pixels(out.read_bytes()), stdout

    def saved(self, name):
        """The bytes of the download of that name, once the browser has written all of them (a
        browser may show the file's name, empty, before it writes it in a part file beside)."""
        if not self.engine.saves_downloads:
            WebDriverWait(self.driver, HUNG).until(lambda d: d.execute_script(
                "return window.offeredDownloads.some((each) => each.name === arguments[0])", name))
            data = self.driver.execute_script(
                "const i = window.offeredDownloads.findIndex((each) => each.name === arguments[0]);"
                "return window.offeredDownloads.splice(i, 1)[0].bytes;", name)
            return base64.b64decode(data)
        target = self.downloads / name
        WebDriverWait(self.driver, HUNG).until(
            lambda d: target.exists() and target.stat().st_size > 0 and
            not any(each.suffix in (".part", ".crdownload") for each in self.downloads.iterdir()))
        data = target.read_bytes()
        target.unlink()
        return data

    def data_file(self, name, text):
        path = Path(self.folder.name) / name
        path.write_text(text)
        return path

    # --- the tests ---

    def test_dla_pictures_and_measures_equal_the_renderers(self):
        cases = [  # seed, particles, gain, plain
            (1, 500, 1, False),
            (7, 1500, 2, True),
            (4000000000, 300, 3, False),
            (5, 30, 1, False),  # too few particles for a dimension
        ]
        for seed, particles, gain, plain in cases:
            with self.subTest(seed=seed, particles=particles, gain=gain, plain=plain):
                self.open(f"#dla&seed={seed}&particles={particles}&xgain={gain}&ygain={gain}"
                          f"&speed=1000{'&plain' if plain else ''}&run")
                self.wait_for_runs(1)
                expected, stdout = self.render_bmp(
                    "dla", "--seed", str(seed), "--particles", str(particles), "--xgain",
                    str(gain), "--ygain", str(gain), *(["--no-centre-lines"] if plain else []))
                self.assertEqual(self.alerts(), [])
                self.assertTrue(self.canvas_rgb() == expected, "the canvas differs")
                self.assertIn(f"seed={seed}", self.driver.current_url)
                # The measure line in Chinese, then, switched, in kelvane-render's English.
                english = stdout.splitlines()[-1]
                chinese = self.element("#measure").text
                self.assertNotEqual(chinese, english)
                self.assertEqual(numbers(chinese), numbers(english))
                self.element("#languages button[data-lang=en]").click()
                self.assertEqual(self.element("#measure").text, english)

    def test_lab_pictures_equal_the_renderers(self):
        # Each model on each seed shape, set with the Lab's controls: the picture, the PNG
        # download and the measure line are kelvane-render's with the same options, and the
        # address names the options not at their default. The Eden model grows with a certain
        # stick whatever the field held before it was chosen. The line seed's measure needs the
        # lattice's edge, the one the run grew on.
        cases = [  # the controls in the order they are set, seed, particles, edge
            ({"stick": "0.5", "contact": "8"}, 3, 800, 200),
            ({"seed-shape": "line"}, 5, 600, 120),
            ({"stick": "0.25", "model": "eden"}, 7, 900, 200),
            ({"model": "eden", "seed-shape": "line", "contact": "8"}, 9, 700, 150),
        ]
        folder = Path(self.folder.name)
        for controls, seed, particles, edge in cases:
            with self.subTest(**controls):
                self.open(f"#dla&seed={seed}&particles={particles}&edge={edge}&xgain=2&ygain=2"
                          "&speed=1000&lang=en")
                self.choose(controls)
                self.element("#demo").click()
                self.wait_for_runs(1)
                used = {**LAB_DEFAULTS, **controls}
                if used["model"] == "eden":
                    used["stick"] = "1"
                arguments = ["dla", "--seed", str(seed), "--particles", str(particles),
                             "--edge", str(edge), "--xgain", "2", "--ygain", "2",
                             *lab_arguments(used)]
                expected, stdout = self.render_bmp(*arguments)
                render(folder, *arguments, "-o", "lab.png")
                self.assertEqual(self.alerts(), [])
                self.assertTrue(self.canvas_rgb() == expected, "the canvas differs")
                # The measure line in kelvane-render's English, then, switched, in Chinese.
                english = stdout.splitlines()[-1]
                self.assertEqual(self.element("#measure").text, english)
                self.element("#languages button[data-lang=zh]").click()
                chinese = self.element("#measure").text
                self.assertNotEqual(chinese, english)
                self.assertEqual(numbers(chinese), numbers(english))
                if not self.engine.saves_downloads:
                    self.driver.execute_script(OFFERED_DOWNLOADS)
                self.driver.execute_script("document.querySelector('#save-type').value = '2';")
                self.element("#save").click()
                self.assertTrue(self.saved("kelvane.png") == (folder / "lab.png").read_bytes(),
                                "the download differs")
                words = self.fragment().split("&")
                for name, value in used.items():
                    word = f"{LINK_KEYS[name]}={value}"
                    self.assertEqual(word in words, value != LAB_DEFAULTS[name], word)

    def test_a_link_sets_the_lab_and_the_address_follows_it(self):
        # Every option in a link: the controls show it and the run is the renderer's.
        self.open("#dla&model=dla&stick=0.25&contact=8&shape=line&seed=4&particles=500"
                  "&xgain=1&ygain=1&speed=1000&run")
        self.wait_for_runs(1)
        self.assertEqual(self.lab_shown(), {"model": "dla", "contact": "8", "seed-shape": "line",
                                            "stick": "0.25", "stickEnabled": True})
        expected, _ = self.render_bmp("dla", "--seed", "4", "--particles", "500", "--stick",
                                      "0.25", "--contact", "8", "--seed-shape", "line")
        self.assertEqual(self.alerts(), [])
        self.assertTrue(self.canvas_rgb() == expected, "the canvas differs")
        demonstration = "seed=4&particles=500&edge=200&steps=10000&xgain=1&ygain=1&speed=1000"
        self.assertEqual(self.fragment(), "#dla&stick=0.25&contact=8&shape=line&" + demonstration)
        # From the keyboard, as from the mouse: the arrows move along a choice's options. The
        # Eden model greys the sticking probability out and grows with 1, which the address
        # leaves out; the DLA model takes the field's text again.
        steps = [  # the radio button, the key, the Lab then, the address then
            ('input[name="model"][value="dla"]', "\ue014",  # right
             {"model": "eden", "stickEnabled": False}, "model=eden&contact=8&shape=line&"),
            ('input[name="model"][value="eden"]', "\ue012",  # left
             {"model": "dla", "stickEnabled": True}, "stick=0.25&contact=8&shape=line&"),
            ('input[name="contact"][value="8"]', "\ue012", {"contact": "4"}, "stick=0.25&shape=line&"),
            ('input[name="seed-shape"][value="line"]', "\ue012", {"seed-shape": "point"},
             "stick=0.25&"),
        ]
        for radio, key, lab, address in steps:
            with self.subTest(radio=radio, key=key):
                self.element(radio).send_keys(key)
                shown = self.lab_shown()
                self.assertEqual({name: shown[name] for name in lab}, lab)
                self.assertEqual(self.fragment(), "#dla&" + address + demonstration)
        # Back at every default, the address is the demonstration's, word for word.
        self.type_into("#stick", "1")
        self.assertEqual(self.fragment(), "#dla&" + demonstration)
        self.element("#demo").click()
        self.wait_for_runs(2)
        self.assertEqual(self.fragment(), "#dla&" + demonstration.replace("seed=4", "seed=" +
                         re.fullmatch(r"种子 (\d+)", self.element("#seed").text).group(1)))

    def test_a_refused_lab_option_alerts_in_the_renderers_words_and_the_page_goes_on(self):
        # A sticking probability typed, or a link's text that no choice has: the run refuses it
        # with the renderer's words (the option named by its label), in the page's language,
        # grows nothing, and the page goes on: once the control is set right, the link's seed
        # grows. A link's stick below 1 with the Eden model is refused too, until the model is
        # chosen on the page.
        cases = [  # language, the link's words, stick typed, the renderer's options, alert, fix
            ("en", "", "1.5", ["--stick", "1.5"],
             "invalid value for Sticking probability: '1.5' "
             "(a decimal number more than 0 and at most 1)", {"stick": "0.5"}),
            ("zh", "", "0", ["--stick", "0"],
             "粘附概率的值无效：'0'（大于 0 且不大于 1 的小数）", {"stick": "1"}),
            ("en", "", "0.00001", ["--stick", "0.00001"],
             "invalid value for Sticking probability: '0.00001' "
             "(at least 1/65536: a smaller chance rounds to never sticking)", {"stick": "0.5"}),
            ("zh", "", "0.00001", ["--stick", "0.00001"],
             "粘附概率的值无效：'0.00001'"
             "（至少为 1/65536：更小的概率取整后为 0，粒子永远不会附着）",
             {"stick": "0.5"}),
            ("en", "&contact=6", None, ["--contact", "6"],
             "invalid value for Contact: '6' (4 or 8)", {"contact": "8"}),
            ("zh", "&contact=6", None, ["--contact", "6"],
             "接触的值无效：'6'（4 或 8）", {"contact": "4"}),
            ("en", "&shape=Line", None, ["--seed-shape", "Line"],
             "invalid value for Seed shape: 'Line' (point or line)", {"seed-shape": "line"}),
            ("zh", "&model=walk", None, ["--model", "walk"],
             "模型的值无效：'walk'（dla、eden 或 witten-sander）", {"model": "dla"}),
            ("en", "&model=walk", None, ["--model", "walk"],
             "invalid value for Model: 'walk' (dla, eden or witten-sander)",
             {"model": "witten-sander"}),
            # The Witten-Sander model's walk, and its seed, which is a point only.
            ("en", "&model=witten-sander&walk=hops", None,
             ["--model", "witten-sander", "--walk", "hops"],
             "invalid value for Walk: 'hops' (jumps or steps)", {"walk": "steps"}),
            ("zh", "&model=witten-sander&walk=hops", None,
             ["--model", "witten-sander", "--walk", "hops"],
             "行走方式的值无效：'hops'（jumps 或 steps）", {"walk": "jumps"}),
            ("en", "&model=witten-sander&shape=line", None,
             ["--model", "witten-sander", "--seed-shape", "line"],
             "invalid value for Seed shape: 'line' "
             "(--model witten-sander grows round a point: leave it at point)",
             {"seed-shape": "point"}),
            ("zh", "&model=witten-sander&shape=line", None,
             ["--model", "witten-sander", "--seed-shape", "line"],
             "种子形状的值无效：'line'（--model witten-sander 围绕一个点生长：请保持为 point）",
             {"model": "dla"}),
            ("en", "&model=eden&stick=0.25", None, ["--model", "eden", "--stick", "0.25"],
             "invalid value for Sticking probability: '0.25' "
             "(the eden model has no walkers: leave it at 1)", {"model": "eden"}),
            ("zh", "&model=eden&stick=0.25", None, ["--model", "eden", "--stick", "0.25"],
             "粘附概率的值无效：'0.25'（eden 模型没有随机行走的粒子：请保持为 1）",
             {"model": "dla"}),
        ]
        # The renderer's name for the option each English label names.
        named = {"Sticking probability": "--stick", "Contact": "--contact",
                 "Seed shape": "--seed-shape", "Model": "--model", "Walk": "--walk"}
        for lang, link, typed, options, alert, fix in cases:
            with self.subTest(lang=lang, link=link, typed=typed):
                self.open(f"#dla&seed=2&particles=300&speed=1000{link}"
                          + ("&lang=en" if lang == "en" else ""))
                if lang == "en":
                    label = re.match(r"invalid value for (.+?): ", alert).group(1)
                    renderers = alert.replace(label, named[label], 1)
                    self.assertIn(renderers, refusal(self.folder.name, "dla", *options,
                                                     "-o", "refused.png"))
                if typed is not None:
                    self.type_into("#stick", typed)
                blank = self.canvas_rgb()
                self.element("#demo").click()
                self.wait_for_runs(1)
                self.assertEqual(self.alerts(), [alert])
                self.assertTrue(self.canvas_rgb() == blank, "something was drawn")
                self.assertEqual(self.element("#seed").text, "")
                self.assertFalse(self.element("#demo").get_attribute("disabled"))
                self.assertEqual(self.element("canvas").get_attribute("aria-busy"), "false")
                self.choose(fix)
                self.element("#demo").click()
                self.wait_for_runs(2)
                self.assertEqual(self.alerts(), [])
                self.assertEqual(self.element("#seed").text, "Seed 2" if lang == "en" else "种子 2")
                self.assertTrue(self.canvas_rgb() != blank, "nothing was drawn")

    def test_xy_pictures_equal_the_renderers(self):
        damped = "".join(f"{i * 0.01:.3f} {((0.97 ** i) * ((-1) ** (i // 25))):.4f}\n"
                         for i in range(400))
        cases = [  # file text, origin, x gain, y gain
            ("0.5   1.25\n-1   -1\n", "centre", "100", "100"),
            (damped, "lower-left", "150", "300"),
            (damped, "centre", "-80", "40"),
            ("1e2 2e2\n-3.5e+1 .5\n+7 -8 9\n", "centre", "2", "1"),
        ]
        for number, (text, origin, xgain, ygain) in enumerate(cases):
            with self.subTest(origin=origin, xgain=xgain, ygain=ygain, text=text[:20]):
                path = self.data_file(f"data{number}.txt", text)
                self.open(f"#xy&origin={origin}&xgain={xgain}&ygain={ygain}&speed=100000")
                self.element("#data-file").send_keys(str(path))
                self.wait_for_runs(1)
                expected, _ = self.render_bmp("xy", str(path), "--origin", origin,
                                              "--xgain", xgain, "--ygain", ygain)
                self.assertEqual(self.alerts(), [])
                self.assertTrue(self.canvas_rgb() == expected, "the canvas differs")
                self.assertEqual(self.element("canvas").get_attribute("aria-label"),
                                 f"XY数据描点：{path.name}")

    def test_each_new_data_replaces_the_last(self):
        # The page keeps one data file at a time and hands its bytes over without a copy: each
        # plot in a row must show its own data, not the data before, nor a failure to read.
        first = self.data_file("first.txt", "0.5 1.25\n-1 -1\n")
        second = self.data_file("second.txt", "1 1\n-0.5 0.25\n2 -2\n")
        same_name = Path(self.folder.name) / "again"
        same_name.mkdir(exist_ok=True)
        third = same_name / "second.txt"  # the name before, other numbers
        third.write_text("-2 1\n")
        pasted = "0.75 -0.75\n"
        pasted_file = self.data_file("pasted-again.txt", pasted)
        steps = [  # what is given, the file kelvane-render draws the same picture from
            ("file", first, first),
            ("file", second, second),
            ("file", third, third),
            ("text", pasted, pasted_file),
            ("file", first, first),
        ]
        self.open("#xy&speed=100000")
        for number, (kind, given, expected_from) in enumerate(steps, start=1):
            with self.subTest(step=number, kind=kind, given=str(given)):
                if kind == "file":
                    self.element("#data-file").send_keys(str(given))
                else:
                    self.element("#data-text").send_keys(given)
                    self.element("#plot").click()
                self.wait_for_runs(number)
                expected, _ = self.render_bmp("xy", str(expected_from))
                self.assertEqual(self.alerts(), [])
                self.assertTrue(self.canvas_rgb() == expected, "the canvas differs")

    def test_pasted_numbers_plot_as_a_file_would(self):
        text = "0.5 1.25\n-1 -1\n0.25 0.75\n"
        path = self.data_file("pasted.txt", text)
        self.open("#xy&speed=100000")
        self.element("#data-text").send_keys(text)
        self.element("#plot").click()
        self.wait_for_runs(1)
        expected, _ = self.render_bmp("xy", str(path))
        self.assertTrue(self.canvas_rgb() == expected, "the canvas differs")

    def test_stop_mid_run_keeps_the_points_and_a_click_answers_meanwhile(self):
        # Ten particles a second: the run is still drawing when the clicks come.
        self.open("#dla&seed=3&particles=2000&xgain=1&ygain=1&speed=1&run")
        canvas = self.element("canvas")
        WebDriverWait(self.driver, HUNG).until(lambda d: canvas.get_attribute("aria-busy") == "true")
        white_before = self.canvas_rgb().count(b"\xff\xff\xff")
        # The language switch answers during the run.
        self.element("#languages button[data-lang=en]").click()
        WebDriverWait(self.driver, HUNG).until(
            lambda d: d.execute_script("return document.documentElement.lang") == "en")
        self.assertEqual(self.element("#demo").text, "Demo")
        self.assertEqual(canvas.get_attribute("aria-busy"), "true")
        self.assertTrue(self.element("#demo").get_attribute("disabled"))
        # Some particles drawn, then Stop.
        WebDriverWait(self.driver, HUNG).until(
            lambda d: self.canvas_rgb().count(b"\xff\xff\xff") < white_before - 3 * 10)
        self.element(".stop").click()
        self.wait_for_runs(1)
        self.assertEqual(canvas.get_attribute("aria-busy"), "false")
        self.assertFalse(self.element("#demo").get_attribute("disabled"))
        # The particles drawn stay, and they are fewer than the run would have drawn.
        stopped = self.canvas_rgb()
        drawn = (len(stopped) // 3) - stopped.count(b"\xff\xff\xff")
        full, _ = self.render_bmp("dla", "--seed", "3", "--particles", "2000")
        self.assertLess(drawn, len(full) // 3 - full.count(b"\xff\xff\xff"))
        self.assertNotEqual(stopped.count(b"\xff\xff\xff"), white_before)
        self.assertEqual(self.alerts(), [])

    def test_bad_fields_and_data_give_the_windows_messages(self):
        bad = self.data_file("bad.txt", "1 2\n3 x7\n")
        cases = [  # language, what to set, expected alert
            ("zh", "#particles", "abc", "'abc' is not a valid integer value."),
            ("en", "#edge", "1", "The edge must be at least 2; '1' is too small."),
            ("zh", "#edge", "1", "边分割必须至少为 2, '1' 太小."),
            ("zh", "#speed", "0", "Division by zero."),
            ("zh", "#xgain", "1.5", "'1.5' is not a valid integer value."),
            ("en", "data", bad, "Data file bad.txt, line 2: 'x7' is not a number."),
            ("zh", "data", bad, "数据文件 bad.txt 第 2 行的 'x7' 不是数字."),
        ]
        for language, where, value, message in cases:
            with self.subTest(language=language, where=where, value=str(value)):
                self.open("#dla&speed=1000&particles=50" + ("&lang=en" if language == "en" else ""))
                if where == "data":
                    self.element("#data-file").send_keys(str(value))
                else:
                    # Typed fields pass the windows' key filters; these values are links' texts.
                    self.set_text(where, value)
                    self.element("#demo").click()
                self.wait_for_runs(1)
                self.assertEqual(self.alerts(), [message])
                # The page goes on: the next run starts.
                self.assertFalse(self.element("#demo").get_attribute("disabled"))

    def test_typed_keys_pass_the_windows_filters(self):
        self.open()
        self.type_into("#particles", "1a2-3")
        self.type_into("#speed", "-1.5e")
        self.assertEqual(self.element("#particles").get_attribute("value"), "123")
        self.assertEqual(self.element("#speed").get_attribute("value"), "-1.5")

    def test_both_languages(self):
        cases = [("", "zh-CN", "演示", "绘图", "数字越大，产生的速度越快"),
                 ("#dla&lang=en", "en", "Demo", "Plot",
                  "The larger the number, the faster the points appear")]
        for fragment, lang, demo, plot, hint in cases:
            with self.subTest(lang=lang):
                self.open(fragment)
                self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), lang)
                self.assertEqual(self.element("#demo").text, demo)
                self.assertEqual(self.element("#plot").text, plot)
                self.assertEqual(self.element("#speed-hint").text, hint)
        # The switch names each language in itself and marks it.
        names = {b.get_attribute("lang"): b.text
                 for b in self.driver.find_elements(By.CSS_SELECTOR, "#languages button")}
        self.assertEqual(names, {"zh-CN": "中文", "en": "English"})

    def test_every_word_comes_from_the_translation_file(self):
        # What a word missing from the .ts shows: its English source on the Chinese page. So
        # no text marked Chinese may hold an English word that no translation has (the data's
        # own, a file's name or the core's English messages, are kept out of the runs here), and
        # no text marked English may hold Chinese.
        translated_words = set()
        for translation in chinese_translations():
            translated_words |= set(re.findall(r"[A-Za-z]{2,}", translation))
        for lang, fragment in (("zh-CN", ""), ("en", "&lang=en")):
            with self.subTest(lang=lang):
                shown = []
                # A cluster with its measure, the About box, then an XY run of pasted numbers
                # and an alert.
                self.open("#dla&seed=1&particles=300&speed=1000&run" + fragment)
                self.wait_for_runs(1)
                self.element("#help").click()
                shown += self.driver.execute_script(SHOWN_TEXTS)
                measure = self.element("#measure").text
                self.assertTrue(measure)
                self.assertIn(measure, [text for text, _ in shown])
                self.element("#about button").click()
                self.element("#data-text").send_keys("1 2\n3 4\n")
                self.element("#plot").click()
                self.wait_for_runs(2)
                shown += self.driver.execute_script(SHOWN_TEXTS)
                self.set_text("#edge", "1")
                self.element("#demo").click()
                self.wait_for_runs(3)
                self.assertEqual(len(self.alerts()), 1)
                shown += self.driver.execute_script(SHOWN_TEXTS)

                marked = {text_lang for _, text_lang in shown}
                self.assertEqual(marked, {"zh-CN", "en"})  # the switch names the other one
                for text, text_lang in shown:
                    if text_lang == "en":
                        self.assertIsNone(re.search(r"[\u3000-\u9fff\uff00-\uffef]", text), text)
                    else:
                        untranslated = set(re.findall(r"[A-Za-z]{2,}", text)) - translated_words
                        self.assertEqual(untranslated, set(), text)
                self.assertEqual(self.element("#languages").get_attribute("aria-label"),
                                 "Language / 语言")

    def test_layout_on_every_screen(self):
        # Laptops, a landscape and a portrait tablet, phones: every control can be scrolled to
        # and clicked, nothing scrolls sideways, no label breaks, the file input has its field's
        # width, and the plot keeps its shape and shows whole in the window: 1:1 with sharp
        # pixels where it fits, else scaled smoothly, so that no one-pixel line drops out
        # between the screen's pixels. Beside the controls (a laptop) it fits
        # below the header with its measure line, an alert up or not, and so do the controls,
        # without scrolling.
        self.addCleanup(self.engine.set_viewport, engines.WIDTH, engines.HEIGHT)
        cases = [  # width, height, an alert up, the plot shown 1:1
            (1366, 768, False, False),
            (1366, 768, True, False),
            (1920, 1080, False, True),
            (1180, 1080, False, True),  # the plot's column little wider than it
            (1920, 800, False, True),  # and little taller
            (1024, 768, False, True),
            (768, 1024, False, False),
            (390, 844, False, False),
            (360, 640, False, False),
        ]
        for width, height, alert, whole in cases:
            with self.subTest(width=width, height=height, alert=alert):
                self.engine.set_viewport(width, height)
                # After a run, with the seed and the measure line shown.
                self.open("#dla&seed=1&particles=300&speed=1000&run&lang=en")
                self.wait_for_runs(1)
                if alert:
                    self.set_text("#steps", "x")
                    self.element("#demo").click()
                    self.wait_for_runs(2)
                    self.assertEqual(len(self.alerts()), 1)
                layout = self.driver.execute_script(LAYOUT)
                self.assertEqual(layout["unreachable"], [])
                self.assertLessEqual(layout["pageWidth"], layout["viewWidth"])
                self.assertEqual(layout["brokenLabels"], [])
                self.assertEqual(layout["unfocusableScrollBoxes"], [])
                self.assertGreaterEqual(layout["fileWidth"], layout["fieldWidth"] - 1)
                shown = (layout["shownWidth"], layout["shownHeight"])
                self.assertAlmostEqual(shown[1], shown[0] * HEIGHT / WIDTH, delta=1)
                if whole:
                    self.assertEqual(shown, (WIDTH, HEIGHT))
                    self.assertEqual(layout["rendering"], "pixelated")
                else:
                    self.assertLess(shown[0], WIDTH)
                    self.assertEqual(layout["rendering"], "auto", f"shown at {shown}")
                self.assertLessEqual(layout["boxWidth"], layout["viewWidth"])
                self.assertLessEqual(layout["boxHeight"], layout["viewHeight"])
                if width >= 1100:
                    self.assertLessEqual(layout["plotBottom"], layout["viewHeight"])
                    self.assertLessEqual(layout["measureBottom"], layout["viewHeight"])
                    # Every control shows beside the plot, the DLA task's Lab too.
                    self.assertLessEqual(layout["controlsBottom"], layout["viewHeight"])
                self.assertEqual(layout["hiddenCorners"], [])

    def test_a_runs_results_take_no_room_from_the_plot(self):
        # The measures' plots after a DLA run and the many seeds' results after theirs lie below
        # the plot: on every screen the plot is shown as large as before the run, and it, the
        # controls and the header's buttons stay where they were, the page scrolled to its top
        # or not (a scroll bar that comes with the results would narrow the plot's column), and
        # the caption too, in either language, with the run's seed beside it or none.
        self.addCleanup(self.engine.set_viewport, engines.WIDTH, engines.HEIGHT)
        places = """
            window.scrollTo(0, 0);
            const place = (selector) => {
              const r = document.querySelector(selector).getBoundingClientRect();
              return [r.left, r.top, r.width, r.height];
            };
            // The caption's words change with the run: its corner only.
            return { plot: place("canvas"), caption: place("#caption").slice(0, 2),
                     controls: place("#controls"), help: place("#help") };"""
        covered = """
            const covered = [];
            for (const result of document.querySelectorAll("#plots, #ensemble")) {
              result.scrollIntoView({ block: "start" });
              const r = result.getBoundingClientRect();
              const bottom = Math.min(r.bottom, document.documentElement.clientHeight) - 3;
              for (const [x, y] of [[r.left + 3, r.top + 3], [r.right - 3, bottom]]) {
                const hit = document.elementFromPoint(x, y);
                if (hit === null || !result.contains(hit)) covered.push(`${result.id} at ${x}, ${y}`);
              }
            }
            return covered;"""
        cases = [  # width, height, the page's language
            (1366, 768, "en"), (1366, 768, "zh"), (1920, 1080, "en"), (1280, 800, "en"),
            (1024, 768, "en"), (768, 1024, "en"), (390, 844, "en"), (390, 844, "zh"),
            (360, 640, "en"),
        ]
        for width, height, lang in cases:
            with self.subTest(width=width, height=height, lang=lang):
                self.engine.set_viewport(width, height)
                self.open("#dla&seed=1&particles=300&speed=1000&seeds=1-3" +
                          ("&lang=en" if lang == "en" else ""))
                before = self.driver.execute_script(places)
                self.element("#demo").click()
                self.wait_for_runs(1)
                self.assertTrue(self.plots_shown()["shown"])
                self.assertEqual(self.driver.execute_script(places), before, "with the plots")
                self.element("#ensemble-start").click()
                WebDriverWait(self.driver, HUNG).until(lambda d: self.ensembles_ended() >= 1)
                self.assertTrue(self.element("#ensemble").is_displayed())
                self.assertEqual(self.alerts(), [])
                self.assertEqual(self.driver.execute_script(places), before, "with the seeds")
                # Below the plot, each result scrolled to shows from its top to the window's
                # bottom or its own, under nothing, its controls can be scrolled to and clicked,
                # and the page scrolls to them downwards only.
                self.assertEqual(self.driver.execute_script(covered), [])
                layout = self.driver.execute_script(LAYOUT)
                self.assertEqual(layout["unreachable"], [])
                self.assertLessEqual(layout["pageWidth"], layout["viewWidth"])
                self.assertEqual(layout["hiddenCorners"], [])

    def test_a_link_fills_the_fields_and_starts_only_with_run(self):
        self.open("#dla&seed=5&particles=abc&edge=120&steps=900&xgain=3&ygain=4&speed=7&plain")
        values = {f: self.element(f"#{f}").get_attribute("value")
                  for f in ("particles", "edge", "steps", "xgain", "ygain", "speed")}
        self.assertEqual(values, {"particles": "abc", "edge": "120", "steps": "900",
                                  "xgain": "3", "ygain": "4", "speed": "7"})
        self.assertTrue(self.element("#plain").is_selected())
        self.assertEqual(self.runs_ended(), 0)
        self.assertEqual(self.element("canvas").get_attribute("aria-busy"), "false")
        # The address follows the fields.
        self.type_into("#edge", "150")
        self.assertIn("edge=150", self.driver.current_url)
        # With run, the demonstration starts at once, from the link's seed.
        self.open("#dla&seed=5&particles=100&speed=1000&run")
        self.wait_for_runs(1)
        self.assertEqual(self.element("#seed").text, "种子 5")

    def test_downloads_equal_the_renderers_files(self):
        self.open("#dla&seed=11&particles=700&xgain=2&ygain=2&speed=1000&run")
        self.wait_for_runs(1)
        folder = Path(self.folder.name)
        render(folder, "dla", "--seed", "11", "--particles", "700", "--xgain", "2", "--ygain", "2",
               "-o", "r.png", "--animate", "r.gif")
        for suffix in ("jpg", "bmp"):
            render(folder, "dla", "--seed", "11", "--particles", "700", "--xgain", "2",
                   "--ygain", "2", "-o", f"r.{suffix}")
        if not self.engine.saves_downloads:
            # What the page hands the browser to save: the link it clicks, read back.
            self.driver.execute_script(OFFERED_DOWNLOADS)
        for value, suffix in (("0", "jpg"), ("1", "bmp"), ("2", "png"), ("3", "gif")):
            with self.subTest(suffix=suffix):
                self.driver.execute_script(
                    "document.querySelector('#save-type').value = arguments[0];", value)
                self.element("#save").click()
                self.assertEqual(self.saved(f"kelvane.{suffix}"),
                                 (folder / f"r.{suffix}").read_bytes())

    # --- the measures' plots, the dimension line, the fit window and the data files ---

    def plots_shown(self):
        """The plots as the page shows them: the SVG's title and each plot's, the panel shown,
        and how many times the plots were drawn."""
        return self.driver.execute_script("""
            const svg = document.querySelector('#plots-figure svg');
            return { shown: !document.querySelector('#plots').hidden,
                     title: svg?.querySelector(':scope > title')?.textContent ?? null,
                     plots: svg ? [...svg.querySelectorAll(':scope > g > title')].map((t) => t.textContent) : [],
                     updates: Number(document.body.dataset.plotUpdates ?? 0) };""")

    def save_plots_file(self, button, name):
        if not self.engine.saves_downloads:
            self.driver.execute_script(OFFERED_DOWNLOADS)
        self.element(button).click()
        return self.saved(name)

    def test_the_plots_follow_the_cluster_and_end_as_the_renderers(self):
        # A paced run (10 ms a particle): the plots are drawn while it grows, each time of more
        # particles, and after it they are kelvane-render dla --plot's document byte for byte,
        # with the dimension line of --fits under them and the measure line as it was.
        self.open("#dla&seed=3&particles=300&speed=10&run&lang=en")
        seen = []
        while len(seen) < 3:
            WebDriverWait(self.driver, HUNG).until(
                lambda d: self.plots_shown()["updates"] > (seen[-1]["updates"] if seen else 0))
            shown = self.plots_shown()
            if self.runs_ended():
                break
            seen.append(shown)
        self.assertEqual(self.runs_ended(), 0, "the run ended before its plots were drawn thrice")
        counts = [int(re.search(r"of (\d+) particles", each["title"]).group(1)) for each in seen]
        self.assertEqual(counts, sorted(set(counts)), "an update without more particles")
        self.assertLess(counts[-1], 300)
        self.wait_for_runs(1)
        folder = Path(self.folder.name)
        stdout = render(folder, "dla", "--seed", "3", "--particles", "300", "--plot", "p.svg",
                        "--fits")
        final = self.plots_shown()
        self.assertTrue(final["shown"])
        self.assertEqual(final["title"], "The measures of a cluster of 300 particles")
        self.assertEqual(final["plots"], ["Mass within a radius", "Growth of the radius of gyration",
                                          "Box counting"])
        self.assertEqual(self.element("#measure").text, stdout.splitlines()[-2])
        self.assertEqual(self.element("#dimensions").text, stdout.splitlines()[-1])
        self.assertEqual(self.save_plots_file("#save-plots", "kelvane-dla-seed-3-plots.svg"),
                         (folder / "p.svg").read_bytes())
        # An XY run after it takes the cluster's plots away.
        path = self.data_file("after.txt", "1 2\n")
        self.element("#data-file").send_keys(str(path))
        self.wait_for_runs(2)
        self.assertFalse(self.plots_shown()["shown"])

    def test_the_chinese_plots_are_translated_and_switch_with_the_language(self):
        self.open("#dla&seed=4&particles=400&speed=1000&run")
        self.wait_for_runs(1)
        translated = dict((message.findtext("source"), message.findtext("translation"))
                          for message in ET.parse(TRANSLATIONS).getroot().iter("message"))
        shown = self.plots_shown()
        self.assertEqual(shown["title"], translated["The measures of a cluster of %1 particles"]
                         .replace("%1", "400"))
        self.assertEqual(shown["plots"], [translated["Mass within a radius"],
                                          translated["Growth of the radius of gyration"],
                                          translated["Box counting"]])
        self.assertNotEqual(self.element("#dimensions").text, "")
        self.assertNotIn("fractal dimension", self.element("#dimensions").text)
        chinese = self.save_plots_file("#save-plots", "kelvane-dla-seed-4-plots.svg")
        self.assertIn(translated["Box counting"].encode(), chinese)
        # Switched to English, the same cluster's plots are the renderer's.
        self.element("#languages button[data-lang=en]").click()
        self.assertEqual(self.plots_shown()["plots"][2], "Box counting")
        folder = Path(self.folder.name)
        render(folder, "dla", "--seed", "4", "--particles", "400", "--plot", "p4.svg")
        self.assertEqual(self.save_plots_file("#save-plots", "kelvane-dla-seed-4-plots.svg"),
                         (folder / "p4.svg").read_bytes())

    def test_a_translation_with_markup_stays_text_in_the_plots(self):
        # The page inserts the core's SVG as markup: a translation holding "<" and "&" (here the
        # box-counting plot's title) must come out as those characters, making no element.
        poisoned = Path(self.folder.name) / "poisoned.html"
        text = PAGE.read_text(encoding="utf-8")
        entry = '"WebPage|Box counting": "盒计数"'
        self.assertEqual(text.count(entry), 1)
        markup = '<b id=\\"injected\\">盒</b> &amp; <script>window.injected = 1;<\\/script>'
        poisoned.write_text(text.replace(entry, f'"WebPage|Box counting": "{markup}"'),
                            encoding="utf-8")
        self.driver.get("about:blank")
        self.driver.get(poisoned.as_uri() + "#dla&seed=4&particles=400&speed=1000&run")
        self.wait_for_runs(1)
        self.assertEqual(self.plots_shown()["plots"][2],
                         '<b id="injected">盒</b> &amp; <script>window.injected = 1;</script>')
        self.assertEqual(self.driver.execute_script(
            "return [document.querySelector('#injected'), document.querySelector('#plots script'),"
            " window.injected ?? null]"), [None, None, None])

    def test_the_particles_download_as_the_renderers_coords_files(self):
        cases = [  # the link's Lab, the renderer's options
            ("", []),
            ("&model=eden", ["--model", "eden"]),
            ("&shape=line&contact=8&stick=0.5", ["--seed-shape", "line", "--contact", "8",
                                                  "--stick", "0.5"]),
        ]
        folder = Path(self.folder.name)
        for link, options in cases:
            with self.subTest(link=link):
                self.open(f"#dla&seed=11&particles=700&speed=1000{link}&run")
                self.wait_for_runs(1)
                render(folder, "dla", "--seed", "11", "--particles", "700", *options,
                       "--coords", "c.txt", "--coords-csv", "c.csv", "-o", "c.png")
                self.assertEqual(self.save_plots_file("#save-csv", "kelvane-dla-seed-11.csv"),
                                 (folder / "c.csv").read_bytes())
                self.assertEqual(self.save_plots_file("#save-xy", "kelvane-dla-seed-11.txt"),
                                 (folder / "c.txt").read_bytes())

    def test_the_fit_window_is_read_and_refused_as_the_renderer_does(self):
        # A refused window: the renderer's words (each end named by its field), in the page's
        # language; nothing grows, and the run grows once the field is right. A good window's
        # plots and dimension line are the renderer's with the same window.
        cases = [  # language, the link's words, the renderer's options, alert, the fix
            ("en", "&fitfrom=0.5", ["--fit-from", "0.5"],
             "invalid value for Fit from: '0.5' (a number of lattice units, 1 or more)",
             {"#fit-from": "1.5"}),
            ("zh", "&fitto=x", ["--fit-to", "x"],
             "拟合终点的值无效：'x'（须为格点单位的数，不小于 1）", {"#fit-to": ""}),
            ("en", "&fitfrom=5&fitto=3", ["--fit-from", "5", "--fit-to", "3"],
             "Fit to must be more than Fit from: '3' is not more than '5'", {"#fit-to": "30"}),
            ("en", "&fitto=2", ["--fit-to", "2"],
             "Fit to must be more than Fit from: '2' is not more than '2' (Fit from's default)",
             {"#fit-to": "2.5"}),
            ("zh", "&fitto=2", ["--fit-to", "2"],
             "拟合终点必须大于拟合起点：'2' 不大于 '2'（拟合起点的默认值）", {"#fit-from": "1"}),
            ("en", "&fitfrom=3&shape=line", ["--fit-from", "3", "--seed-shape", "line"],
             "Fit from does not apply to the line seed, which has no mass-radius fit",
             {"#fit-from": ""}),
        ]
        names = {"Fit from": "--fit-from", "Fit to": "--fit-to"}
        folder = Path(self.folder.name)
        for lang, link, options, alert, fix in cases:
            with self.subTest(lang=lang, link=link):
                self.open(f"#dla&seed=2&particles=600&speed=1000{link}"
                          + ("&lang=en" if lang == "en" else ""))
                if lang == "en":
                    renderers = alert
                    for label, option in names.items():
                        renderers = renderers.replace(label, option)
                    self.assertIn(renderers, refusal(folder, "dla", *options, "-o", "r.png"))
                self.element("#demo").click()
                self.wait_for_runs(1)
                self.assertEqual(self.alerts(), [alert])
                self.assertEqual(self.element("#seed").text, "")
                self.assertFalse(self.plots_shown()["shown"])
                for selector, text in fix.items():
                    self.set_text(selector, text)
                self.element("#demo").click()
                self.wait_for_runs(2)
                self.assertEqual(self.alerts(), [])
                window = []
                for selector, option in (("#fit-from", "--fit-from"), ("#fit-to", "--fit-to")):
                    value = self.element(selector).get_attribute("value")
                    if value:
                        window += [option, value]
                lab = [word for word in options if word in ("--seed-shape", "line")]
                stdout = render(folder, "dla", "--seed", "2", "--particles", "600", *window, *lab,
                                "--plot", "w.svg", "--fits")
                self.element("#languages button[data-lang=en]").click()
                self.assertEqual(self.element("#measure").text, stdout.splitlines()[-2])
                self.assertEqual(self.element("#dimensions").text, stdout.splitlines()[-1])
                self.assertEqual(self.save_plots_file("#save-plots", "kelvane-dla-seed-2-plots.svg"),
                                 (folder / "w.svg").read_bytes())

    def test_the_link_carries_the_fit_window_only_away_from_its_default(self):
        self.open("#dla&fitfrom=3&fitto=12.5")
        self.assertEqual([self.element(s).get_attribute("value") for s in ("#fit-from", "#fit-to")],
                         ["3", "12.5"])
        self.assertIn("&fitfrom=3&fitto=12.5", self.fragment())
        self.set_text("#fit-from", "")
        self.assertNotIn("fitfrom", self.fragment())
        self.assertIn("fitto=12.5", self.fragment())
        self.set_text("#fit-to", "")
        self.set_text("#edge", "150")
        self.assertEqual(re.findall(r"fit\w*", self.fragment()), [])
        self.set_text("#fit-to", "7")
        self.assertIn("fitto=7", self.fragment())

    def audit(self):
        """axe-core's violations on the page as it stands: each rule with the elements it names."""
        if not self.driver.execute_script("return typeof window.axe === 'object'"):
            self.assertTrue(AXE.exists(), f"{AXE} is missing: scripts/setup web installs it")
            self.driver.execute_script(AXE.read_text(encoding="utf-8"))
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, { resultTypes: ["violations"] }).then(
              (result) => done(result.violations.map((v) =>
                `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`)),
              (error) => done([`axe failed: ${error}`]));""")

    def test_no_accessibility_violation(self):
        # As the page opens from disk, during a run, with an alert up and with Help open, in
        # either language.
        for lang in ("", "&lang=en"):
            with self.subTest(state="idle", lang=lang):
                self.open("#dla" + lang)
                self.assertEqual(self.audit(), [])
            with self.subTest(state="running", lang=lang):
                self.open("#dla&seed=3&particles=2000&speed=1&run" + lang)
                WebDriverWait(self.driver, HUNG).until(
                    lambda d: self.element("canvas").get_attribute("aria-busy") == "true")
                self.assertEqual(self.audit(), [])
                self.assertEqual(self.element("canvas").get_attribute("aria-busy"), "true")
                self.element(".stop").click()
                self.wait_for_runs(1)
            with self.subTest(state="alert", lang=lang):
                self.set_text("#edge", "1")
                self.element("#demo").click()
                self.wait_for_runs(2)
                self.assertEqual(len(self.alerts()), 1)
                self.assertEqual(self.audit(), [])
            with self.subTest(state="help", lang=lang):
                self.element("#help").click()
                self.assertTrue(self.element("#about").is_displayed())
                self.assertEqual(self.audit(), [])
            with self.subTest(state="lab", lang=lang):
                # The Eden model's greyed-out probability, and a refused option's alert.
                self.open("#dla&model=eden&stick=0.5&contact=8&shape=line" + lang)
                self.element("#demo").click()
                self.wait_for_runs(1)
                self.assertEqual(len(self.alerts()), 1)
                self.assertFalse(self.lab_shown()["stickEnabled"])
                self.assertEqual(self.audit(), [])
            with self.subTest(state="plots", lang=lang):
                # The measures' plots under the cluster, under their heading, the figure taken by
                # the keyboard's focus and named by the heading, and each plot's SVG named by its
                # own title and description.
                self.open("#dla&seed=3&particles=300&speed=1000&run" + lang)
                self.wait_for_runs(1)
                self.assertTrue(self.plots_shown()["shown"])
                self.assertEqual(self.audit(), [])
                self.assertEqual(self.driver.execute_script("""
                    const figure = document.querySelector('#plots-figure');
                    figure.focus();
                    return [document.activeElement.id, figure.tabIndex, document.getElementById(
                        figure.getAttribute('aria-labelledby')).textContent];"""),
                    ["plots-figure", 0, self.element("#plots-heading").text])
                self.assertEqual(self.driver.execute_script(
                    "return [...document.querySelectorAll('#plots-figure svg > g')].filter((g) =>"
                    " !g.querySelector(':scope > title')?.textContent ||"
                    " !g.querySelector(':scope > desc')?.textContent).length"), 0)

    def test_nothing_leaves_the_file(self):
        self.only_where(self.engine.requested_urls)  # what came before
        self.open("#dla&seed=2&particles=200&speed=1000&run")
        self.wait_for_runs(1)
        self.element("#help").click()
        self.assertTrue(self.element("#about").is_displayed())
        # Every request the page made: the only file it may ask for is itself; anything else is
        # inline (data:, blob:) or nothing (about:).
        urls = {url.split("#", 1)[0] for url in self.engine.requested_urls()}
        self.assertTrue(urls, "no request seen at all: the log is not working")
        others = {url for url in urls - {PAGE.as_uri()}
                  if url.split(":", 1)[0] not in {"data", "blob", "about"}}
        self.assertEqual(others, set())

    def test_a_link_with_a_bad_escape_opens_the_page_and_keeps_the_text(self):
        # A word of the address that is no valid escape (a lone %, half a character) goes into
        # its field as written; the page opens worded, and the field's rules answer at the run.
        cases = [  # fragment, particles field, alert after Demo
            ("#dla&particles=%&speed=1000", "%", "'%' is not a valid integer value."),
            ("#dla&particles=%E4%B8&speed=1000", "%E4%B8",
             "'%E4%B8' is not a valid integer value."),
            ("#dla&particles=%31%32x&speed=1000", "12x", "'12x' is not a valid integer value."),
            ("#dla&%zz=1&particles=30&seed=1&speed=1000", "30", None),
        ]
        for fragment, value, alert in cases:
            with self.subTest(fragment=fragment):
                self.open(fragment)
                self.assertEqual(self.element("#demo").text, "演示")
                self.assertEqual(self.element("#particles").get_attribute("value"), value)
                self.element("#demo").click()
                self.wait_for_runs(1)
                self.assertEqual(self.alerts(), [alert] if alert else [])

    def test_a_failure_during_a_run_ends_it_and_says_so(self):
        # The browser refusing to change the address (Firefox does after too many changes) and
        # the canvas refusing the pixels, both thrown in the middle of a run.
        # At speed 100000 the run sets the speed field to 1000, as the windows' rule does, which
        # the address then follows during the run. At speed 20 each point waits 5 ms, so that
        # even the short XY run spans frames and meets the canvas before its end.
        cases = [  # what fails, the error it throws, the reason the alert gives, the speed
            ("history", "replaceState", "new DOMException('injected refusal', 'SecurityError')",
             "SecurityError: injected refusal", 100000),
            ("CanvasRenderingContext2D.prototype", "putImageData",
             "new Error('injected drawing failure')", "Error: injected drawing failure", 20),
        ]
        for owner, name, error, reason, speed in cases:
            for button in ("#demo", "#plot"):
                with self.subTest(reason=reason, button=button):
                    self.open(f"#dla&seed=1&particles=2000&speed={speed}")
                    pasted = "".join(f"{i / 100:.2f} {i / 200:.3f}\n" for i in range(50))
                    self.element("#data-text").send_keys(pasted)
                    self.driver.execute_script(f"""
                        const real = {owner}.{name};
                        window.restore = () => {{ {owner}.{name} = real; }};
                        {owner}.{name} = () => {{ throw {error}; }};""")
                    self.element(button).click()
                    self.wait_for_runs(1)
                    self.assertEqual(self.alerts(), [f"页面出错：{reason}"])
                    self.assertEqual(self.element("canvas").get_attribute("aria-busy"), "false")
                    self.assertFalse(self.element("#demo").get_attribute("disabled"))
                    self.assertFalse(self.element("#plot").get_attribute("disabled"))
                    # The run stopped at the failure: the picture (saved, since the canvas may
                    # be what failed) is not the finished one.
                    if not self.engine.saves_downloads:
                        self.driver.execute_script(OFFERED_DOWNLOADS)
                    self.driver.execute_script(
                        "document.querySelector('#save-type').value = '1';")
                    self.element("#save").click()
                    saved = self.saved("kelvane.bmp")
                    if button == "#demo":
                        full, _ = self.render_bmp("dla", "--seed", "1", "--particles", "2000",
                                                  "--xgain", "100", "--ygain", "100")
                    else:
                        full, _ = self.render_bmp("xy", str(self.data_file("pasted.txt", pasted)))
                    self.assertTrue(bmp_pixels(saved) != full, "the run drew on to its end")
                    # The page goes on: Stop answers the next run, which would not end without.
                    self.driver.execute_script("window.restore()")
                    self.type_into("#speed", "1")
                    self.element("#demo").click()
                    WebDriverWait(self.driver, HUNG).until(
                        lambda d: self.element("canvas").get_attribute("aria-busy") == "true")
                    self.element("#dla-task .stop").click()
                    self.wait_for_runs(2)

    def test_the_address_follows_the_fields_within_the_browsers_budget(self):
        # A flood of changes to the fields: the address changes no more than its budget in ten
        # seconds, and then takes the fields' last values.
        self.open("#dla")
        changes = self.driver.execute_script("""
            const real = history.replaceState.bind(history);
            window.addressChanges = 0;
            history.replaceState = (...args) => { ++window.addressChanges; real(...args); };
            const field = document.querySelector('#edge');
            for (let i = 100; i < 400; ++i) {
              field.value = String(i);
              field.dispatchEvent(new Event('input'));
            }
            return window.addressChanges;""")
        self.assertLessEqual(changes, 50)
        self.assertGreater(changes, 0)
        WebDriverWait(self.driver, HUNG).until(lambda d: "edge=399" in d.current_url)
        self.assertLessEqual(self.driver.execute_script("return window.addressChanges"), 51)

    def test_a_file_the_browser_cannot_read_keeps_the_data_before(self):
        # The alert names the file that failed, not the one before, whose data stays to plot.
        bad = self.data_file("earlier.txt", "1 2\n3 x7\n")
        large = self.data_file("large.txt", "1 1\n")
        self.open("#xy&speed=100000&lang=en")
        self.element("#data-file").send_keys(str(bad))
        self.wait_for_runs(1)
        self.assertEqual(self.alerts(), ["Data file earlier.txt, line 2: 'x7' is not a number."])
        self.driver.execute_script("""
            window.realArrayBuffer = File.prototype.arrayBuffer;
            File.prototype.arrayBuffer = () =>
              Promise.reject(new DOMException('injected: too large', 'NotReadableError'));""")
        self.element("#data-file").send_keys(str(large))
        WebDriverWait(self.driver, HUNG).until(lambda d: "large.txt" in " ".join(self.alerts()))
        self.assertEqual(self.alerts(), ["The file large.txt could not be read: "
                                         "NotReadableError: injected: too large"])
        self.assertEqual(self.runs_ended(), 1)
        self.driver.execute_script("File.prototype.arrayBuffer = window.realArrayBuffer;")
        self.element("#plot").click()
        self.wait_for_runs(2)
        self.assertEqual(self.alerts(), ["Data file earlier.txt, line 2: 'x7' is not a number."])

    def test_saving_a_long_animation_shows_progress_and_can_cancel(self):
        # 100000 points: the page encodes them a part at a time between its frames. Frames are
        # held back by the test, so the save stands still where the test looks at it.
        lines = "".join(f"{(i % 701) * 0.01 - 3.5:.2f} {(i % 503) * 0.01 - 2.5:.2f}\n"
                        for i in range(100000))
        path = self.data_file("long.txt", lines)
        self.open("#xy&speed=100000")
        self.element("#data-file").send_keys(str(path))
        self.wait_for_runs(1)
        if not self.engine.saves_downloads:
            self.driver.execute_script(OFFERED_DOWNLOADS)
        self.driver.execute_script("""
            window.heldFrames = [];
            window.realFrame = window.requestAnimationFrame;
            window.requestAnimationFrame = (callback) => { heldFrames.push(callback); return 0; };
            // Every download the page starts, by name.
            window.downloadsStarted = [];
            const click = HTMLAnchorElement.prototype.click;
            HTMLAnchorElement.prototype.click = function () {
              if (this.download) downloadsStarted.push(this.download);
              return click.call(this);
            };
            document.querySelector('#save-type').value = '3';""")
        self.element("#save").click()
        WebDriverWait(self.driver, HUNG).until(lambda d: self.element("#saving").is_displayed())
        progress = float(self.element("#save-progress").get_attribute("value"))
        self.assertGreater(progress, 0)
        self.assertLess(progress, 1)
        # No run may change the recording meanwhile.
        for button in ("#demo", "#plot", "#save"):
            self.assertTrue(self.element(button).get_attribute("disabled"), button)
        self.element("#save-cancel").click()
        self.driver.execute_script("""
            window.requestAnimationFrame = window.realFrame;
            for (const callback of heldFrames.splice(0)) callback(performance.now());""")
        WebDriverWait(self.driver, HUNG).until(
            lambda d: d.execute_script("return document.body.dataset.savesEnded") == "1")
        self.assertFalse(self.element("#saving").is_displayed())
        self.assertFalse(self.element("#demo").get_attribute("disabled"))
        self.assertEqual(self.alerts(), [])
        downloads = "return window.downloadsStarted"
        self.assertEqual(self.driver.execute_script(downloads), [], "the cancelled save downloaded")
        # Saved to the end, the file is kelvane-render's.
        self.element("#save").click()
        animation = self.saved("kelvane.gif")
        self.assertEqual(self.driver.execute_script(downloads), ["kelvane.gif"])
        render(self.folder.name, "xy", str(path), "--animate", "long.gif")
        self.assertTrue(animation == (Path(self.folder.name) / "long.gif").read_bytes(),
                        "the animation differs")
        if self.engine.saves_downloads:
            self.assertEqual(list(self.downloads.iterdir()), [])

    def test_a_typed_character_is_filtered_whole(self):
        # A character outside ASCII is refused whole, as the windows refuse it; its low byte alone
        # would pass (İ and ı end in the bytes of "0" and "1", 中 in "-", 𝟙's first half in "5").
        cases = [  # field, character, passes
            ("#particles", "5", True),
            ("#particles", "İ", False),
            ("#particles", "ı", False),
            ("#particles", "\u0665", False),  # Arabic-Indic five
            ("#speed", "-", True),
            ("#speed", "中", False),
            ("#speed", "\U0001d7d9", False),  # mathematical double-struck one
            ("#xgain", "\uff12", False),  # a full-width 2
            ("#xgain", "e", False),
        ]
        self.open()
        for field, character, passes in cases:
            with self.subTest(field=field, character=character):
                passed = self.driver.execute_script("""
                    const event = new InputEvent('beforeinput',
                      { inputType: 'insertText', data: arguments[1], cancelable: true });
                    document.querySelector(arguments[0]).dispatchEvent(event);
                    return !event.defaultPrevented;""", field, character)
                self.assertEqual(passed, passes)
        # Typed for real, the refused characters leave the field as it was.
        self.type_into("#particles", "İı5")
        self.assertEqual(self.element("#particles").get_attribute("value"), "5")
        self.type_into("#speed", "中")
        self.assertEqual(self.element("#speed").get_attribute("value"), "")

    def test_escape_in_the_help_dialog_closes_only_the_dialog(self):
        self.open("#dla&seed=3&particles=2000&speed=1&run")
        canvas = self.element("canvas")
        WebDriverWait(self.driver, HUNG).until(lambda d: canvas.get_attribute("aria-busy") == "true")
        self.element("#help").click()
        self.element("#about button").send_keys("\ue00c")  # Escape
        WebDriverWait(self.driver, HUNG).until(
            lambda d: not d.execute_script("return document.querySelector('#about').open"))
        # The run goes on: it draws another particle after the Escape.
        before = self.canvas_rgb()
        WebDriverWait(self.driver, HUNG).until(lambda d: self.canvas_rgb() != before)
        self.assertEqual(self.runs_ended(), 0)
        self.assertEqual(canvas.get_attribute("aria-busy"), "true")
        # Outside the dialog, Escape stops it.
        self.element("#dla-task .stop").send_keys("\ue00c")
        self.wait_for_runs(1)

    def test_an_xy_plot_after_a_cluster_shows_no_seed(self):
        self.open("#dla&seed=1&particles=100&speed=1000&run")
        self.wait_for_runs(1)
        self.assertEqual(self.element("#seed").text, "种子 1")
        self.element("#data-text").send_keys("1 2\n")
        self.element("#plot").click()
        self.wait_for_runs(2)
        self.assertEqual(self.element("#caption").text, "XY数据描点")
        self.assertEqual(self.element("#seed").text, "")

    def test_a_run_started_from_the_keyboard_keeps_the_focus(self):
        # The pressed button is disabled during the run: the focus goes to its task's Stop, and
        # back to the button when the run ends.
        if not self.engine.keys_press_buttons:
            self.skipTest(f"{ENGINE}: its driver's Enter and Space do not press a focused button")
        active = "return document.activeElement.id || document.activeElement.closest('fieldset').id"
        for button, task in (("#demo", "dla-task"), ("#plot", "xy-task")):
            with self.subTest(button=button):
                self.open("#dla&seed=3&particles=2000&speed=1")
                self.element("#data-text").send_keys("0.1 0.1\n" * 100)
                self.driver.execute_script("document.querySelector(arguments[0]).focus()", button)
                self.element(button).send_keys("\ue007")  # Enter
                WebDriverWait(self.driver, HUNG).until(
                    lambda d: self.element("canvas").get_attribute("aria-busy") == "true")
                self.assertTrue(self.driver.execute_script(
                    "return document.activeElement.matches(`#${arguments[0]} .stop`)", task))
                self.element(f"#{task} .stop").send_keys("\ue00d")  # Space: Stop
                self.wait_for_runs(1)
                self.assertEqual(self.driver.execute_script(active), button[1:])

    def test_a_run_at_no_delay_lets_the_browser_run_its_timers(self):
        # Timers of the page fire while a run draws at full speed: after five of them, one
        # presses Stop. A run that kept the browser would end only when done, all points drawn.
        long = self.data_file("many.txt", "".join(f"{i % 97} {i % 89}\n" for i in range(300000)))
        for task in ("dla", "xy"):
            with self.subTest(task=task):
                self.open(f"#{task}&particles=40000&speed=100000&xgain=1&ygain=1")
                if task == "xy":
                    self.driver.execute_script(
                        "document.querySelector('#data-text').value = arguments[0];"
                        "document.querySelector('#data-text').dispatchEvent(new Event('input'));",
                        long.read_text())
                self.driver.execute_script("""
                    window.ticksInRun = 0;
                    document.querySelector(arguments[0]).click();
                    const canvas = document.querySelector('canvas');
                    const timer = setInterval(() => {
                      if (canvas.getAttribute('aria-busy') !== 'true') return clearInterval(timer);
                      if (++window.ticksInRun === 5)
                        document.querySelector(arguments[1] + ' .stop').click();
                    }, 0);""", "#demo" if task == "dla" else "#plot", f"#{task}-task")
                self.wait_for_runs(1)
                self.assertGreaterEqual(self.driver.execute_script("return window.ticksInRun"), 5)

    def test_a_second_run_measures_only_its_own_cluster(self):
        self.open("#dla&seed=1&particles=600&xgain=1&ygain=1&speed=1000&lang=en&run")
        self.wait_for_runs(1)
        self.element("#demo").click()
        self.wait_for_runs(2)
        seed = re.fullmatch(r"Seed (\d+)", self.element("#seed").text).group(1)
        expected, stdout = self.render_bmp("dla", "--seed", seed, "--particles", "600")
        self.assertEqual(self.element("#measure").text, stdout.splitlines()[-1])
        self.assertTrue(self.canvas_rgb() == expected, "the canvas differs")

    def test_stop_during_a_paced_wait_ends_the_wait(self):
        # A second a point. Once a point is drawn, the page's clock stands still: the next point
        # is never due, so the run can end only by Stop ending the wait. At most the point in
        # hand is drawn after Stop, as in the windows.
        self.open("#xy&speed=1")
        self.element("#data-text").send_keys("".join(f"0.{i} 0.{i}\n" for i in range(1, 10)))
        self.element("#plot").click()
        canvas = self.element("canvas")
        WebDriverWait(self.driver, HUNG).until(lambda d: canvas.get_attribute("aria-busy") == "true")
        framed = self.canvas_rgb()
        WebDriverWait(self.driver, HUNG).until(lambda d: self.canvas_rgb() != framed)
        self.driver.execute_script("""
            window.realNow = performance.now.bind(performance);
            const now = performance.now();
            performance.now = () => now;""")
        # Two of the browser's frames, so that the run is in its wait.
        self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            requestAnimationFrame(() => requestAnimationFrame(() => done()));""")
        before = self.canvas_rgb()
        self.element("#xy-task .stop").click()
        self.wait_for_runs(1)
        after = self.canvas_rgb()
        self.driver.execute_script("performance.now = window.realNow;")
        drawn = sum(before[i:i + 3] != after[i:i + 3] for i in range(0, len(after), 3))
        self.assertLessEqual(drawn, 1)

    def test_a_files_name_is_shown_as_it_is(self):
        # The words' accelerator marks (&) and argument marks (%1) are the translation's, not
        # the file's: a name holding them is shown whole, in the plot's name and in a message.
        for name in ("R&D %0 %1.txt", "a&&b %2%.txt"):
            with self.subTest(name=name):
                path = self.data_file(name, "1 2\n3 x7\n")
                self.open("#xy&speed=100000&lang=en")
                self.element("#data-file").send_keys(str(path))
                self.wait_for_runs(1)
                self.assertEqual(self.element("canvas").get_attribute("aria-label"),
                                 f"XY plot of {name}")
                self.assertEqual(self.alerts(), [f"Data file {name}, line 2: 'x7' is not a number."])

    # --- big clusters ---

    def big_shown(self):
        """What the Witten-Sander model's choice changes: the walk's line and the hint shown,
        the edge and the steps typed in."""
        return {"walk": self.element("#walk-choice").is_displayed(),
                "hint": self.element("#unbounded-hint").is_displayed(),
                "edge": not self.element("#edge").get_attribute("disabled"),
                "steps": not self.element("#steps").get_attribute("disabled")}

    def colours(self, rgb):
        return {tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)}

    def test_the_witten_sander_choice_shows_its_walk_and_the_link_carries_both(self):
        # Chosen, it shows the walk and greys out the edge and the steps, with the hint saying
        # why; the address names it, and the walk only away from its default. Another model
        # takes it all back, the walk left out of the address whatever is marked.
        demonstration = "seed=6&particles=300&edge=200&steps=10000&xgain=100&ygain=100&speed=100"
        self.open(f"#dla&{demonstration}&lang=en")
        bounded = {"walk": False, "hint": False, "edge": True, "steps": True}
        unbounded = {"walk": True, "hint": True, "edge": False, "steps": False}
        self.assertEqual(self.big_shown(), bounded)
        steps = [  # the controls chosen, what shows then, the address's Lab words then
            ({"model": "witten-sander"}, unbounded, "model=witten-sander&"),
            ({"walk": "steps"}, unbounded, "model=witten-sander&walk=steps&"),
            ({"model": "eden"}, bounded, "model=eden&"),
            ({"model": "witten-sander"}, unbounded, "model=witten-sander&walk=steps&"),
            ({"walk": "jumps"}, unbounded, "model=witten-sander&"),
            ({"walk": "steps", "model": "dla"}, bounded, ""),
        ]
        for controls, shown, address in steps:
            with self.subTest(**controls):
                self.choose(controls)
                self.assertEqual(self.big_shown(), shown)
                self.assertEqual(self.fragment(), f"#dla&{address}{demonstration}&lang=en")
        # The link sets both, in Chinese too, and the hint's words are the translation file's.
        self.open(f"#dla&model=witten-sander&walk=steps&{demonstration}")
        self.assertEqual(self.big_shown(), unbounded)
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('input[name=walk]:checked').value"), "steps")
        self.assertIn(self.element("#unbounded-hint").text, chinese_translations())
        self.assertTrue(re.search(r"[\u4e00-\u9fff]", self.element("#unbounded-hint").text))
        self.assertEqual(self.fragment(), f"#dla&model=witten-sander&walk=steps&{demonstration}")

    def test_a_witten_sander_run_grows_and_draws_the_renderers_cluster(self):
        # The same seed and options grow the renderer's cluster: the picture fitted to the
        # canvas, the measure line, the plots and the particles' file, with either walk and with
        # the Lab's other options. The picture holds the frame, white and the seven bands, the seed's
        # cell in the first and every band drawn.
        cases = [  # seed, particles, the link's Lab words, the renderer's options
            (5, 5000, "", []),
            (8, 1500, "&walk=steps", ["--walk", "steps"]),
            (4000000000, 2000, "&contact=8&stick=0.5", ["--contact", "8", "--stick", "0.5"]),
        ]
        folder = Path(self.folder.name)
        for seed, particles, lab, options in cases:
            with self.subTest(seed=seed, particles=particles, lab=lab):
                self.open(f"#dla&model=witten-sander{lab}&seed={seed}&particles={particles}"
                          "&lang=en&run")
                self.wait_for_runs(1)
                self.assertEqual(self.alerts(), [])
                arguments = ["dla", "--model", "witten-sander", "--seed", str(seed),
                             "--particles", str(particles), *options]
                expected, stdout = self.render_bmp(*arguments, "--coords-csv", "big.csv",
                                                   "--plot", "big.svg")
                shown = self.canvas_rgb()
                self.assertTrue(shown == expected, "the canvas differs")
                self.assertEqual(self.colours(shown),
                                 {(255, 255, 255), (0, 0, 0), *BANDS})
                measure = [line for line in stdout.splitlines()
                           if line.startswith("dla: radius of gyration")]
                self.assertEqual([self.element("#measure").text], measure)
                self.assertEqual(self.element("#seed").text, f"Seed {seed}")
                self.assertEqual(
                    self.save_plots_file("#save-csv", f"kelvane-dla-seed-{seed}.csv"),
                    (folder / "big.csv").read_bytes())
                self.assertTrue(self.plots_shown()["shown"])
                self.assertEqual(
                    self.save_plots_file("#save-plots", f"kelvane-dla-seed-{seed}-plots.svg"),
                    (folder / "big.svg").read_bytes())

    def test_stop_ends_a_witten_sander_run_and_keeps_its_cluster(self):
        # A million particles, stopped by Stop or Escape once some have stuck: the controls
        # unlock, and the picture, the measure line and the file hold the particles stuck.
        for how in ("stop", "escape"):
            with self.subTest(how=how):
                self.open("#dla&model=witten-sander&seed=3&particles=1000000&lang=en&run")
                canvas = self.element("canvas")
                WebDriverWait(self.driver, HUNG).until(
                    lambda d: canvas.get_attribute("aria-busy") == "true")
                self.assertTrue(self.element("#demo").get_attribute("disabled"))
                WebDriverWait(self.driver, HUNG).until(
                    lambda d: self.canvas_rgb().count(bytes(BANDS[0])) > 200)
                if how == "escape":
                    self.element("#particles").send_keys(engines.Keys.ESCAPE)
                else:
                    self.element("#demo ~ .stop").click()
                self.wait_for_runs(1)
                self.assertEqual(canvas.get_attribute("aria-busy"), "false")
                self.assertFalse(self.element("#demo").get_attribute("disabled"))
                self.assertEqual(self.alerts(), [])
                self.assertGreater(self.canvas_rgb().count(bytes(BANDS[0])), 200)
                self.assertTrue(self.element("#measure").text.startswith(
                    "dla: radius of gyration"), self.element("#measure").text)
                stuck = len(self.save_plots_file("#save-csv", "kelvane-dla-seed-3.csv")
                            .splitlines()) - 1
                self.assertGreater(stuck, 200)
                self.assertLess(stuck, 1000000)

    # --- many seeds ---

    def ensembles_ended(self):
        return int(self.driver.execute_script("return document.body.dataset.ensemblesEnded || 0"))

    def grow_seeds(self, seeds, refuse_workers=False, count=1):
        """Types the seed list, grows it and waits for its end: the page's CSV download."""
        if refuse_workers:
            self.driver.execute_script(REFUSE_WORKERS)
        self.set_text("#seeds", seeds)
        self.element("#ensemble-start").click()
        WebDriverWait(self.driver, HUNG).until(lambda d: self.ensembles_ended() >= count)

    def ensemble_csv(self):
        if not self.engine.saves_downloads:
            self.driver.execute_script(OFFERED_DOWNLOADS)
        self.element("#ensemble-csv").click()
        return self.saved("kelvane.csv")

    def render_ensemble(self, seeds, *arguments):
        """kelvane-render dla --seeds's CSV and summary line for the same seeds and options."""
        folder = Path(self.folder.name)
        stdout = render(folder, "dla", "--seeds", seeds, *arguments, "--csv", "r.csv")
        return (folder / "r.csv").read_bytes(), stdout.splitlines()[0]

    def test_many_seeds_write_the_renderers_csv_and_summary(self):
        # In workers and on the page's own thread: the renderer's bytes, rows in the seeds'
        # order (a list out of order, a seed twice), the summary line its own in English, and
        # a line seed's clusters, which have no mass-radius D (no histogram bar), on a lattice
        # and with walkers of other than the default sizes, which its measures depend on, and
        # the Witten-Sander model's.
        cases = [  # seeds, the link's Lab words, the renderer's options, workers refused
            ("1-6", "", [], False),
            ("1-6", "", [], True),
            ("9,2,2,7", "&contact=8", ["--contact", "8"], False),
            ("4,1", "&shape=line&edge=120&steps=3000",
             ["--seed-shape", "line", "--edge", "120", "--steps", "3000"], True),
            ("3-5", "&edge=60&steps=2000", ["--edge", "60", "--steps", "2000"], False),
            # Witten and Sander's model, whichever walk, grown where a walker cluster would be.
            ("1-4", "&model=witten-sander", ["--model", "witten-sander"], False),
            ("8,3", "&model=witten-sander&walk=steps&contact=8",
             ["--model", "witten-sander", "--walk", "steps", "--contact", "8"], True),
        ]
        for seeds, lab, options, refused in cases:
            with self.subTest(seeds=seeds, lab=lab, refused=refused):
                self.open(f"#dla&particles=500&lang=en{lab}")
                self.grow_seeds(seeds, refuse_workers=refused)
                self.assertEqual(self.alerts(), [])
                self.assertEqual(self.element("#ensemble").get_attribute("data-grown-on"),
                                 "page" if refused else "workers")
                csv, summary = self.render_ensemble(seeds, "--particles", "500", *options)
                self.assertEqual(self.ensemble_csv(), csv)
                self.assertEqual(self.element("#ensemble-summary").text, summary)
                count = len(csv.splitlines()) - 3
                label = self.element("#ensemble-histogram").get_attribute("aria-label")
                if options[:1] == ["--seed-shape"]:
                    self.assertEqual(label, "No cluster has D by mass-radius")
                else:
                    self.assertTrue(label.startswith(
                        f"Histogram of D by mass-radius: {count} clusters from "), label)
                self.assertFalse(self.element("#demo").get_attribute("disabled"))

    def test_stop_keeps_the_rows_finished_and_marks_the_csv_incomplete(self):
        # As the renderer after Ctrl-C: the rows finished (by workers, not always the first
        # seeds), their mean and sem, and a last row saying how many of how many. The run lock
        # holds meanwhile, and Escape stops as Stop does. Witten and Sander's clusters grown on
        # the page's own thread, each longer than a frame, let the browser in (and Stop) from
        # within their growth.
        total = 100000
        cases = [  # workers refused, how it is stopped, particles, the link's Lab words
            (False, "stop", 400, ""),
            (True, "stop", 400, ""),
            (False, "escape", 400, ""),
            (True, "stop", 20000, "&model=witten-sander"),
        ]
        for refused, how, particles, lab in cases:
            with self.subTest(refused=refused, how=how, lab=lab):
                options = ["--model", "witten-sander"] if lab else []
                self.open(f"#dla&particles={particles}&lang=en{lab}")
                if refused:
                    self.driver.execute_script(REFUSE_WORKERS)
                self.set_text("#seeds", f"1-{total}")
                self.element("#ensemble-start").click()
                WebDriverWait(self.driver, HUNG).until(lambda d: int(
                    self.element("#ensemble-progress").get_attribute("value") or 0) >= 2)
                for locked in ("#demo", "#plot", "#ensemble-start", "#data-file"):
                    self.assertTrue(self.element(locked).get_attribute("disabled"), locked)
                if how == "escape":
                    self.element("#seeds").send_keys(engines.Keys.ESCAPE)
                else:
                    self.element("#ensemble-stop").click()
                WebDriverWait(self.driver, HUNG).until(lambda d: self.ensembles_ended() >= 1)
                self.assertFalse(self.element("#ensemble-start").get_attribute("disabled"))
                page = self.ensemble_csv().decode()
                lines = page.splitlines()
                self.assertTrue(lines[-1].startswith("incomplete: "), lines[-1])
                grown = [line.split(",")[0] for line in lines[1:-3]]
                self.assertGreaterEqual(len(grown), 2)
                self.assertEqual(grown, sorted(grown, key=int))
                csv, _ = self.render_ensemble(",".join(grown), "--particles", str(particles),
                                              *options)
                incomplete = f"incomplete: {len(grown)} of {total},,,,,,,,\n"
                self.assertEqual(page, csv.decode() + incomplete)
                self.assertTrue(self.element("#ensemble-summary").text.startswith(
                    f"dla: {len(grown)} clusters (incomplete: {len(grown)} of {total}), "))

    def test_a_refused_seed_list_alerts_in_the_renderers_words(self):
        cases = [  # the list, the page's language, the alert
            ("5-3", "en", "invalid value for Seeds: '5-3' (a range runs upwards, A-B with A <= B)"),
            ("1,,2", "en", "invalid value for Seeds: '1,,2' "
             "(seeds 0 to 4294967295 as N, A-B with A <= B, or a list: 1-4,9)"),
            ("", "en", "invalid value for Seeds: '' "
             "(seeds 0 to 4294967295 as N, A-B with A <= B, or a list: 1-4,9)"),
            ("4294967296", "en", "invalid value for Seeds: '4294967296' "
             "(seeds 0 to 4294967295 as N, A-B with A <= B, or a list: 1-4,9)"),
            ("0-1000000", "en", "invalid value for Seeds: '0-1000000' (at most 1000000 clusters)"),
            ("5-3", "zh", "种子的值无效：'5-3'（范围须递增：A-B 且 A <= B）"),
        ]
        for seeds, lang, alert in cases:
            with self.subTest(seeds=seeds, lang=lang):
                self.open("#dla&particles=300" + ("&lang=en" if lang == "en" else ""))
                if lang == "en":
                    self.assertIn(alert.replace("Seeds", "--seeds", 1),
                                  refusal(self.folder.name, "dla", "--seeds", seeds))
                self.grow_seeds(seeds)
                self.assertEqual(self.alerts(), [alert])
                self.assertTrue(self.element("#ensemble").get_attribute("hidden"))
                self.assertFalse(self.element("#ensemble-start").get_attribute("disabled"))

    def test_a_cluster_that_fails_ends_the_ensemble_with_the_windows_message(self):
        # A field the run refuses fails the first cluster, in a worker or on the page's own
        # thread: the message as a run gives it, the lock released, nothing grown.
        for refused in (False, True):
            with self.subTest(refused=refused):
                self.open("#dla&particles=300&edge=1&lang=en")
                self.grow_seeds("1-40", refuse_workers=refused)
                self.assertEqual(self.alerts(), ["The edge must be at least 2; '1' is too small."])
                self.assertFalse(self.element("#ensemble-start").get_attribute("disabled"))
                self.assertFalse(self.element("#demo").get_attribute("disabled"))
                self.assertTrue(self.ensemble_csv().decode().endswith("incomplete: 0 of 40,,,,,,,,\n"))

    def test_a_link_carries_the_seeds_and_starts_them_with_run(self):
        self.open("#dla&particles=300&seeds=2-4&lang=en")
        self.assertEqual(self.element("#seeds").get_attribute("value"), "2-4")
        self.assertTrue(self.element("#ensemble").get_attribute("hidden"))
        self.assertEqual(self.ensembles_ended(), 0)
        self.set_text("#seeds", "3,5")
        self.assertIn("&seeds=3%2C5&", self.fragment())
        self.open("#dla&particles=300&seeds=2-4&lang=en&run")
        WebDriverWait(self.driver, HUNG).until(lambda d: self.ensembles_ended() >= 1)
        self.assertEqual(self.runs_ended(), 0)
        csv, summary = self.render_ensemble("2-4", "--particles", "300")
        self.assertEqual(self.element("#ensemble-summary").text, summary)
        self.assertEqual(self.ensemble_csv(), csv)

    def test_many_seeds_by_keyboard_and_accessible(self):
        # Enter in the seed list starts, Escape stops; no violation while it grows or after, in
        # either language.
        for lang in ("", "&lang=en"):
            with self.subTest(lang=lang):
                self.open("#dla&particles=400" + lang)
                field = self.element("#seeds")
                field.send_keys("1-100000")
                field.send_keys(engines.Keys.ENTER)
                WebDriverWait(self.driver, HUNG).until(lambda d: int(
                    self.element("#ensemble-progress").get_attribute("value") or 0) >= 1)
                self.assertEqual(self.audit(), [])
                field.send_keys(engines.Keys.ESCAPE)
                WebDriverWait(self.driver, HUNG).until(lambda d: self.ensembles_ended() >= 1)
                self.assertTrue(self.driver.execute_script(
                    "return document.activeElement === document.querySelector('#seeds')"))
                self.assertEqual(self.audit(), [])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *UNITTEST_ARGUMENTS], verbosity=2)
