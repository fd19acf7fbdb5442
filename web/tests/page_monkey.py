#!/usr/bin/env python3
"""A soak test of the page: random hands on it in headless Chromium for a fixed time, from a seed
that is printed so that a failure can be replayed. Clicks on the controls and anywhere in the
window, keys, text typed and pasted into every field, data pasted and files dropped, runs started
and stopped (Stop, Escape), Help opened and closed, saves, and the page opened again from links
(address fragments) now and then.

It fails on an uncaught error or an unhandled rejection in the page (recorded in the page from
before its scripts run), when the page stops answering a script's round trip, when a run still
holds the controls long after Stop, or when the module's memory ends more than an allowance
above where it stood after the warm-up. The warm-up is the largest sizes the monkey types (a
cluster grown until its lattice is whole), run with every kind of save, and then the first third
of the time and at least four rounds of 25 actions since the page was last opened: the
allocator's heap settles only after the lattice, the recording and the data have come and gone
in several orders (one more order took a run from 79 to 132 MB once, and no further).

Usage: page_monkey.py PAGE SECONDS [SEED] [--memory-allowance-mb=N]
Waits are for events on the page, bounded only where a hung page would be."""
import random
import sys
import tempfile
import time
from pathlib import Path

from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import engines

# A page that answers does so in milliseconds, a run's frame included; these bounds are far
# beyond what a loaded machine adds, so only a hung page reaches them.
ANSWER_WITHIN = 60  # seconds for a script's round trip
STOP_WITHIN = 120   # seconds from Stop to the run's end
LOAD_WITHIN = 600   # seconds for the page to open and for a warm-up run

# Recorded in the page before its own scripts run: uncaught errors, unhandled rejections, the
# module's memory as it is made, and links that would leave the page (this machine has no
# network, and leaving is not the page's fault: the click is recorded and goes nowhere).
WATCH = """
window.monkey = { errors: [], memories: [], leftFor: [] };
addEventListener("error", (event) => {
  monkey.errors.push(`uncaught error: ${event.message} (${event.filename}:${event.lineno})`);
});
addEventListener("unhandledrejection", (event) => {
  monkey.errors.push(`unhandled rejection: ${event.reason?.stack ?? event.reason}`);
});
const keepMemories = (instance) => {
  for (const value of Object.values(instance.exports)) {
    if (value instanceof WebAssembly.Memory) monkey.memories.push(value);
  }
};
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = async function (...args) {
  const made = await instantiate.apply(this, args);
  keepMemories(made.instance ?? made);
  return made;
};
const Memory = WebAssembly.Memory;
WebAssembly.Memory = function (...args) {
  const memory = new Memory(...args);
  monkey.memories.push(memory);
  return memory;
};
WebAssembly.Memory.prototype = Memory.prototype;
document.addEventListener("click", (event) => {
  const link = event.target.closest?.("a[href]");
  if (link && !link.download && !link.href.startsWith("blob:")) {
    monkey.leftFor.push(link.href);
    event.preventDefault();
  }
}, true);
"""
MEMORY = "return Math.max(0, ...monkey.memories.map((m) => m.buffer.byteLength))"
STATE = """return { errors: monkey.errors.splice(0), busy: document.querySelector('canvas')
  .getAttribute('aria-busy') === 'true', runs: Number(document.body.dataset.runsEnded || 0) }"""

# What is typed: mostly numbers a run takes, so that runs happen, and the rest what a hurried hand
# types or pastes. The largest sizes here are what the warm-up grows (NUMBERS' largest as the
# edge and the particles, LINES as pasted data).
NUMBERS = ["1", "2", "5", "10", "50", "100", "200", "300", "1000", "2000"]
TEXTS = ["0", "-", "+5", "-7", "2147483647", "99999", "abc", "1e3", "1.5", " 5", "$1F", "0x10",
         "--1", "数据", "种子一二三", "/tmp", "data.txt", "1 2\n3 4", "\t", "😀",
         "12345678901234567890123456789012345678901234567890"]
# Keys that move, press and delete; what they type comes whole, from the lists above, so that a
# field never holds a size past the warm-up's.
KEYS = [Keys.TAB, Keys.SHIFT + Keys.TAB, Keys.ENTER, Keys.ESCAPE, Keys.SPACE, Keys.BACKSPACE,
        Keys.DELETE, Keys.LEFT, Keys.RIGHT, Keys.UP, Keys.DOWN, Keys.HOME, Keys.END]
FIELDS = ["#particles", "#edge", "#steps", "#speed", "#xgain", "#ygain", "#stick", "#data-text"]
LINES = 2000  # the most lines of data pasted or dropped at once
# The largest particle count the monkey types that a run reaches on its own (TEXTS): its cluster
# needs the whole lattice of the largest edge, and its recording and measure their most.
FILLING_PARTICLES = 99999
TASKS = ["#dla", "#xy", ""]


def data_text(rng):
    """Numbers to plot, now and then with a word that is not a number or a line cut short."""
    lines = []
    for _ in range(rng.randint(1, rng.choice([3, 30, LINES]))):
        line = f"{rng.uniform(-5, 5):.3f} {rng.uniform(-5, 5):.3f}"
        if rng.random() < 0.02:
            line = rng.choice(["x7 1", "1", "1 2 3", "", "数 据"])
        lines.append(line)
    return "\n".join(lines) + rng.choice(["\n", ""])


def fragment(rng):
    words = [rng.choice(TASKS)]
    for key in ("seed", "particles", "edge", "steps", "xgain", "ygain", "speed"):
        if rng.random() < 0.4:
            words.append(f"{key}={rng.choice(NUMBERS + TEXTS[:12])}")
    # The Lab's options, now and then one that the run refuses.
    for key, values in (("model", ["dla", "eden", "walk"]), ("stick", ["0.3", "1", "1.5", "abc"]),
                        ("contact", ["4", "8", "6"]), ("shape", ["point", "line", "Line"])):
        if rng.random() < 0.3:
            words.append(f"{key}={rng.choice(values)}")
    for word in ("plain", "lang=en", "run", "origin=lower-left"):
        if rng.random() < 0.3:
            words.append(word)
    return "&".join(word for word in words if word)


class Failure(Exception):
    pass


class Monkey:
    def __init__(self, page, seed, allowance_mb):
        self.page, self.seed, self.rng = page, seed, random.Random(seed)
        self.allowance = allowance_mb * 1024 * 1024
        self.folder = tempfile.TemporaryDirectory()
        self.engine = engines.start("chromium", Path(self.folder.name))
        self.driver = self.engine.driver
        self.driver.set_script_timeout(ANSWER_WITHIN)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        # A file chooser (the file input, Plot with no data) would wait for a person.
        self.driver.execute_cdp_cmd("Page.setInterceptFileChooserDialog", {"enabled": True})
        self.actions, self.history = 0, []
        self.baseline = None
        self.highest = 0
        self.memories = []  # MB at each settle
        self.runs = self.runs_before = self.loads = 0
        self.settles = 0    # since the page was last opened

    # --- the checks ---

    def check(self):
        """Fails on a recorded error or a page that does not answer a round trip in time."""
        try:
            self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1]; setTimeout(() => done(true), 0);")
            state = self.driver.execute_script(STATE)
        except TimeoutException:
            raise Failure(f"the page did not answer a script within {ANSWER_WITHIN} s")
        if state["errors"]:
            raise Failure("; ".join(state["errors"]))
        # Runs ended on this page, added up over the pages opened.
        self.runs = self.runs_before + state["runs"]
        return state

    def settle(self):
        """Help closed, the runs stopped, and the run's end waited for: a state the same at every
        visit, where the memory is read."""
        self.driver.execute_script("document.querySelector('#about').close()")
        for stop in self.driver.find_elements(By.CSS_SELECTOR, "button.stop"):
            stop.click()
        try:
            WebDriverWait(self.driver, STOP_WITHIN).until(lambda d: not self.check()["busy"])
        except TimeoutException:
            raise Failure(f"a run still held the controls {STOP_WITHIN} s after Stop")
        memory = self.driver.execute_script(MEMORY)
        self.highest = max(self.highest, memory)
        self.memories.append(memory >> 20)
        if self.baseline is not None and memory > self.baseline + self.allowance:
            raise Failure(f"the module's memory grew from {self.baseline >> 20} MB after the "
                          f"warm-up to {memory >> 20} MB")
        for saved in Path(self.folder.name).iterdir():
            saved.unlink(missing_ok=True)

    def open(self, fragment_text):
        self.runs_before, self.loads = self.runs, self.loads + 1
        self.driver.get("about:blank")
        self.driver.get(self.page.as_uri() + ("#" + fragment_text if fragment_text else ""))
        WebDriverWait(self.driver, LOAD_WITHIN).until(lambda d: d.execute_script(
            "return document.body?.dataset.ready === 'true'"))
        self.check()

    def run_to_end(self, start_selector):
        before = self.check()["runs"]
        self.driver.find_element(By.CSS_SELECTOR, start_selector).click()
        WebDriverWait(self.driver, LOAD_WITHIN).until(lambda d: self.check()["runs"] > before)

    def warm_up(self):
        """The largest sizes the monkey types, run once each with every kind of save, so that the
        memory measured afterwards has settled."""
        big = NUMBERS[-1]
        # The lattice is held only as far as the cluster reaches: the largest count the monkey
        # types takes the largest edge's lattice to its whole, as far as any run of its can.
        self.open(f"dla&seed=1&particles={FILLING_PARTICLES}&edge={big}&steps=100000"
                  "&speed=100000")
        # Twice, the second time with the data still held and at another speed: the heap takes
        # its size from the order things come and go in as much as from their sizes.
        for speed in ("100000", "1000"):
            self.paste("#speed", speed)
            self.run_to_end("#demo")
            for value in ("0", "1", "2", "3"):
                self.driver.execute_script(
                    "document.querySelector('#save-type').value = arguments[0];", value)
                self.driver.find_element(By.CSS_SELECTOR, "#save").click()
            self.paste("#data-text",
                       "\n".join(f"{i * 0.001:.3f} {i * 0.002:.3f}" for i in range(LINES)))
            self.run_to_end("#plot")
        self.settle()
        self.highest = self.driver.execute_script(MEMORY)

    # --- the hands ---

    def paste(self, selector, text):
        """Text put in as a paste over the whole field puts it, past the key filters."""
        self.driver.execute_script("""
            const field = document.querySelector(arguments[0]);
            field.focus();
            field.setRangeText(arguments[1], 0, field.value.length, "end");
            field.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertFromPaste",
                                                          data: arguments[1] }));""", selector, text)

    def click_at(self, x, y):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(x), int(y)).click()
        actions.perform()

    def act(self):
        rng = self.rng
        kind = rng.choices(
            ["control", "point", "key", "type", "paste", "data", "drop", "run", "stop", "help",
             "link", "hash"],
            # A link opens a module of its own, whose memory is measured anew: rare, so that
            # most of the time one module is watched.
            weights=[30, 10, 15, 12, 8, 5, 4, 8, 4, 2, 0.2, 1])[0]
        self.history = (self.history + [kind])[-30:]
        if kind == "control":
            spots = self.driver.execute_script("""
                return [...document.querySelectorAll('button, input, select, label, canvas, a, textarea')]
                  .map((e) => e.getBoundingClientRect())
                  .filter((r) => r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < innerHeight)
                  .map((r) => [r.left + r.width / 2, r.top + r.height / 2]);""")
            if spots:
                self.click_at(*rng.choice(spots))
        elif kind == "point":
            size = self.driver.execute_script("return [innerWidth, innerHeight]")
            self.click_at(rng.randrange(size[0]), rng.randrange(size[1]))
        elif kind == "key":
            ActionChains(self.driver).send_keys(rng.choice(KEYS)).perform()
        elif kind == "type":
            field = self.driver.find_element(By.CSS_SELECTOR, rng.choice(FIELDS))
            if field.is_displayed() and field.is_enabled():
                field.click()
                ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("a").key_up(
                    Keys.CONTROL).send_keys(rng.choice(NUMBERS + TEXTS)).perform()
        elif kind == "paste":
            self.paste(rng.choice(FIELDS), rng.choice(NUMBERS + TEXTS))
        elif kind == "data":
            self.paste("#data-text", data_text(rng))
        elif kind == "drop":
            self.driver.execute_script("""
                const files = new DataTransfer();
                files.items.add(new File([arguments[0]], arguments[1]));
                document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: files,
                                                                    bubbles: true, cancelable: true }));""",
                                       data_text(rng), rng.choice(["data.txt", "数据.dat", "a b", ""]))
        elif kind == "run":
            self.driver.find_element(By.CSS_SELECTOR, rng.choice(["#demo", "#plot"])).click()
        elif kind == "stop":
            if rng.random() < 0.5:
                self.driver.find_element(By.CSS_SELECTOR, rng.choice(["#xy-task .stop", "#dla-task .stop"])).click()
            else:
                ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        elif kind == "help":
            self.driver.find_element(By.CSS_SELECTOR, "#help").click()
        elif kind == "link":
            # A module of its own: its memory is measured again from its own warm-up.
            self.open(fragment(rng))
            self.warm_up()
            self.baseline, self.settles = None, 0
        elif kind == "hash":
            self.driver.execute_script("location.hash = arguments[0]", fragment(rng))

    def run(self, seconds):
        self.warm_up()
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            try:
                self.act()
            except WebDriverException as error:
                # A click the browser refuses (a control covered by Help, gone or disabled) is
                # a hand that missed, not a fault of the page; a page that stopped answering
                # shows at the check.
                if "script timeout" in str(error).lower():
                    raise Failure(f"the page did not answer within {ANSWER_WITHIN} s")
            self.actions += 1
            self.check()
            if self.actions % 25 == 0:
                self.settle()
                self.settles += 1
                if (self.baseline is None and self.settles >= 4 and
                        time.monotonic() - start >= seconds / 3):
                    self.baseline = self.memories[-1] << 20
        self.settle()


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--memory-allowance-mb=")]
    allowance = next((int(a.split("=", 1)[1]) for a in sys.argv[1:]
                      if a.startswith("--memory-allowance-mb=")), 16)
    if len(arguments) not in (2, 3):
        raise SystemExit(__doc__)
    page, seconds = Path(arguments[0]).resolve(), float(arguments[1])
    seed = int(arguments[2]) if len(arguments) == 3 else random.SystemRandom().randrange(2**32)
    print(f"page_monkey: seed {seed}, {seconds:g} s (replay: page_monkey.py PAGE {arguments[1]} {seed})",
          flush=True)
    monkey = Monkey(page, seed, allowance)
    began = time.monotonic()
    try:
        monkey.run(seconds)
    except Failure as failure:
        print(f"page_monkey: FAILED after {monkey.actions} actions, "
              f"{time.monotonic() - began:.0f} s: {failure}\n"
              f"  the last actions: {' '.join(monkey.history)}\n  seed {seed}", flush=True)
        return 1
    finally:
        monkey.engine.quit()
        monkey.folder.cleanup()
    print(f"page_monkey: passed, seed {seed}: {monkey.actions} actions and {monkey.runs} runs "
          f"in {time.monotonic() - began:.0f} s, {monkey.loads} page loads; the module's memory at each settle (MB): "
          f"{' '.join(map(str, monkey.memories))}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
