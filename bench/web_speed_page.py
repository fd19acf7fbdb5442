#!/usr/bin/python3
"""The page in headless Chromium, as web/tests drives it, opened afresh from disk:
  web_speed_page.py PAGE FRAGMENT [--updates]
opens PAGE#FRAGMENT, waits until its Run buttons can be used, clicks the DLA demonstration and
waits for the run's end. Prints "interactive: SECONDS" (from the start of the navigation until
the page marks itself ready), "measured: SECONDS" (from the click until the run has ended),
with --updates "updates: N" (how often the measures' plots were drawn during the run), and the
measure line the page shows, so that a wrong cluster shows."""
import sys
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

HUNG = 600  # seconds: only a hung page takes this long

# Runs before the page's own scripts: notes when the page marks itself ready, in the
# navigation's clock.
NOTE_READY = """
new MutationObserver((changes, observer) => {
  if (document.body && document.body.dataset.ready === "true") {
    window.readyAt = performance.now();
    observer.disconnect();
  }
}).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-ready"] });
"""

# The click and the end of the run, seen from inside the page: no polling in between.
RUN = """
const done = arguments[arguments.length - 1];
const body = document.body;
const before = body.dataset.runsEnded;
const start = performance.now();
new MutationObserver((changes, observer) => {
  if (body.dataset.runsEnded === before) return;
  observer.disconnect();
  done(performance.now() - start);
}).observe(body, { attributes: true, attributeFilter: ["data-runs-ended"] });
document.querySelector("#demo").click();
"""


def main():
    page, fragment = Path(sys.argv[1]).resolve(), sys.argv[2]
    options = Options()
    for argument in ("--headless=new", "--no-sandbox", "--force-device-scale-factor=1",
                     "--window-size=1366,768", "--disable-gpu"):
        options.add_argument(argument)
    driver = webdriver.Chrome(options=options)
    try:
        driver.set_script_timeout(HUNG)
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NOTE_READY})
        driver.get(page.as_uri() + "#" + fragment)
        WebDriverWait(driver, HUNG).until(lambda d: d.execute_script("return window.readyAt"))
        ready_ms = driver.execute_script("return window.readyAt")
        run_ms = driver.execute_async_script(RUN)
        alerts = driver.find_elements(By.CSS_SELECTOR, "[role=alert]")
        if alerts:
            raise SystemExit("web_speed_page: the run failed: " + alerts[0].text)
        print(f"interactive: {ready_ms / 1000:.4f}")
        print(f"measured: {run_ms / 1000:.4f}")
        if "--updates" in sys.argv[3:]:
            # The last drawing is the run's end's, after the run.
            drawn = int(driver.execute_script("return document.body.dataset.plotUpdates || 0"))
            print(f"updates: {max(drawn - 1, 0)}")
        print(driver.find_element(By.CSS_SELECTOR, "#measure").text)
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
