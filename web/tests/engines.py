"""The three browser engines the page's tests run in, behind the calls of Selenium's drivers:
driver.get / execute_script / execute_async_script / find_element(By.CSS_SELECTOR) /
find_elements / current_url / quit, and elements' click / send_keys / clear / text /
get_attribute / is_selected / is_displayed.
  chromium  Debian's Chromium, headless, through chromedriver
  webkit    Debian's WebKitGTK (MiniBrowser) through WebKitWebDriver, under an Xvfb of its own
  firefox   Debian's firefox-esr, headless, through WebDriver BiDi: puppeteer-core in a node
            process (firefox_bridge.mjs) that this side talks to in JSON lines
What only some engines can do (a network log, downloads into a folder) is asked of the Engine,
which says plainly when its engine cannot."""
import atexit
import json
import os
import signal
import subprocess
import tempfile
from pathlib import Path

from selenium import webdriver
from selenium.common.exceptions import (JavascriptException, NoSuchElementException,
                                        StaleElementReferenceException)
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.webelement import WebElement

ENGINES = ("chromium", "webkit", "firefox")
ROOT = Path(__file__).resolve().parents[2]
CHROMIUM = "/usr/bin/chromium"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
FIREFOX = "/usr/bin/firefox-esr"
WIDTH, HEIGHT = 1366, 768  # a common laptop screen
HUNG = 600  # seconds a script may take: only a hung page takes this long


class Unsupported(Exception):
    """What this engine's driver cannot do; a test skips, naming the engine and the reason."""


class Engine:
    def __init__(self, name, driver, downloads, stop=()):
        self.name, self.driver, self.downloads = name, driver, downloads
        self._stop = list(stop)
        # MiniBrowser under WebKitWebDriver saves a download nowhere (neither in a folder the
        # driver could name nor in the home's Downloads): there the page's offered bytes are read.
        self.saves_downloads = name != "webkit"
        # Headless Firefox over WebDriver BiDi delivers a key to a focused button, but Enter and
        # Space there do not press it (not even on a page of one button).
        self.keys_press_buttons = name != "firefox"
        # A test run ended by a signal (ctest's timeout) still ends its browser and X server, and
        # then ends at once: an exception raised from the handler would only fail the test in
        # hand, and unittest would go on to the next.
        atexit.register(self.quit)
        signal.signal(signal.SIGTERM, self._end_on_signal)

    def _end_on_signal(self, *_):
        try:
            self.quit()
        finally:
            os._exit(128 + signal.SIGTERM)

    def set_viewport(self, width, height):
        """The page's viewport in CSS pixels, as a screen of that size shows it."""
        if self.name == "chromium":
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": width, "height": height,
                                         "deviceScaleFactor": 1, "mobile": False})
        elif self.name == "firefox":
            self.driver.call("viewport", width, height)
        else:
            # The window holds the browser's frame around the page: sized again by what the
            # frame takes.
            self.driver.set_window_size(width, height)
            inner = self.driver.execute_script("return [innerWidth, innerHeight]")
            self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def requested_urls(self):
        """The addresses the page asked for since the last call."""
        if self.name == "chromium":
            urls = []
            for entry in self.driver.get_log("performance"):
                message = json.loads(entry["message"])["message"]
                if message["method"] == "Network.requestWillBeSent":
                    urls.append(message["params"]["request"]["url"])
            return urls
        if self.name == "firefox":
            return self.driver.call("requested")
        raise Unsupported("WebKitWebDriver gives no log of the page's requests")

    def quit(self):
        if self.driver is None:
            return
        driver, self.driver = self.driver, None
        try:
            driver.quit()
        finally:
            for stop in reversed(self._stop):
                stop()


def start(name, downloads):
    """The engine, started with a viewport of 1366 x 768 and downloads going into the folder."""
    if name == "chromium":
        return _chromium(downloads)
    if name == "webkit":
        return _webkit(downloads)
    if name == "firefox":
        return _firefox(downloads)
    raise SystemExit(f"engines: no engine {name!r}; one of {', '.join(ENGINES)}")


def _chromium(downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--force-device-scale-factor=1",
                     f"--window-size={WIDTH},{HEIGHT}", "--disable-gpu"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    driver = webdriver.Chrome(options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": str(downloads)})
    driver.set_script_timeout(HUNG)
    engine = Engine("chromium", driver, downloads)
    engine.set_viewport(WIDTH, HEIGHT)
    return engine


def _xvfb():
    """An X server of its own on a free display; its number and the call that ends it."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1200x24",
                               "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        display = pipe.readline().strip()
    if not display:
        server.kill()
        raise RuntimeError("Xvfb did not start")

    def stop():
        server.terminate()
        server.wait(timeout=60)
    return ":" + display, stop


def _webkit(downloads):
    display, stop_x = _xvfb()
    os.environ["DISPLAY"] = display
    # WebKit draws with Skia on the GPU by default, which under Xvfb is Mesa's software
    # rasteriser, seen to crash the page's process now and then (SkiaGPUWorker in swrast_dri);
    # Skia's own CPU rendering draws the same page without it.
    os.environ["WEBKIT_SKIA_ENABLE_CPU_RENDERING"] = "1"
    options = webdriver.WebKitGTKOptions()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    try:
        driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)
    except Exception:
        stop_x()
        raise
    driver._web_element_cls = WebKitElement
    driver.set_script_timeout(HUNG)
    engine = Engine("webkit", driver, downloads, stop=[stop_x])
    engine.set_viewport(WIDTH, HEIGHT)
    return engine


def _firefox(downloads):
    driver = BridgeDriver(downloads)
    return Engine("firefox", driver, downloads)


class WebKitElement(WebElement):
    """WebKitWebDriver drops a typed "\n" where the other drivers press Enter for it."""

    def send_keys(self, *value):
        super().send_keys(*(str(each).replace("\n", Keys.ENTER) for each in value))


class BridgeDriver:
    """Selenium's calls, answered by the node process that drives Firefox."""

    def __init__(self, downloads):
        self._log = tempfile.TemporaryFile()
        env = dict(os.environ, PUPPETEER_SKIP_DOWNLOAD="1")
        self._process = subprocess.Popen(
            ["node", str(Path(__file__).with_name("firefox_bridge.mjs")), FIREFOX,
             str(downloads), str(WIDTH), str(HEIGHT)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log, text=True, env=env,
            cwd=ROOT)
        self._next = 0

    def call(self, op, *args):
        self._next += 1
        self._process.stdin.write(json.dumps({"id": self._next, "op": op, "args": args}) + "\n")
        self._process.stdin.flush()
        line = self._process.stdout.readline()
        if not line:
            self._log.seek(0)
            raise RuntimeError("the Firefox bridge ended: " + self._log.read().decode(errors="replace"))
        answer = json.loads(line)
        if "error" in answer:
            kind = {"missing": NoSuchElementException,
                    "stale": StaleElementReferenceException}.get(answer["kind"], JavascriptException)
            raise kind(answer["error"])
        return answer["value"]

    def get(self, url):
        self.call("get", url)

    @property
    def current_url(self):
        return self.call("url")

    def execute_script(self, script, *args):
        return self.call("script", script, list(args))

    def execute_async_script(self, script, *args):
        return self.call("asyncScript", script, list(args))

    def find_element(self, by, selector):
        assert by == "css selector", "the bridge finds elements by CSS selectors"
        return BridgeElement(self, self.call("find", selector))

    def find_elements(self, by, selector):
        assert by == "css selector", "the bridge finds elements by CSS selectors"
        return [BridgeElement(self, handle) for handle in self.call("findAll", selector)]

    def quit(self):
        try:
            self._process.stdin.write(json.dumps({"op": "quit"}) + "\n")
            self._process.stdin.close()
            self._process.wait(timeout=60)
        except (OSError, subprocess.TimeoutExpired):
            self._process.kill()
            self._process.wait()
        self._log.close()


class BridgeElement:
    def __init__(self, driver, handle):
        self._driver, self._handle = driver, handle

    def click(self):
        self._driver.call("click", self._handle)

    def send_keys(self, text):
        # A file input takes the path of the file to choose, as Selenium's does.
        self._driver.call("type", self._handle, str(text))

    def clear(self):
        self._driver.call("clear", self._handle)

    @property
    def text(self):
        return self._driver.call("text", self._handle)

    def get_attribute(self, name):
        return self._driver.call("attribute", self._handle, name)

    def is_selected(self):
        return self._driver.call("selected", self._handle)

    def is_displayed(self):
        return self._driver.call("displayed", self._handle)
