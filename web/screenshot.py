#!/usr/bin/python3
"""The page as a visitor sees it, for the README: headless Chromium at 1366x768 (a common
laptop screen) and one CSS pixel a pixel, after a finished DLA demonstration of a fixed seed.
  screenshot.py PAGE OUT.png
Waits for the run's end as the page's tests do, bounded only where a hung page would be."""
import sys
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.support.ui import WebDriverWait

HUNG = 600  # seconds: only a hung page takes this long
WIDTH, HEIGHT = 1366, 768
# The README's cluster (docs/dla.png is the same seed and size), grown at the fastest speed.
LESSON = "#dla&seed=1&particles=20000&edge=200&steps=10000&xgain=1&ygain=1&speed=1000&run"


def main():
    page, out = Path(sys.argv[1]).resolve(), Path(sys.argv[2])
    options = Options()
    # With its scroll bar, which says that the measures' plots lie below the fold.
    for argument in ("--headless=new", "--no-sandbox", "--force-device-scale-factor=1",
                     f"--window-size={WIDTH},{HEIGHT}", "--disable-gpu"):
        options.add_argument(argument)
    driver = webdriver.Chrome(options=options)
    try:
        # The window's size is not quite the viewport's: the screen is set exactly.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1,
                                "mobile": False})
        driver.get(page.as_uri() + LESSON)
        WebDriverWait(driver, HUNG).until(lambda d: d.execute_script(
            "return Number(document.body.dataset.runsEnded || 0) >= 1"))
        alerts = driver.find_elements("css selector", "[role=alert]")
        if alerts:
            raise SystemExit("screenshot: the run failed: " + alerts[0].text)
        if not driver.find_element("css selector", "#measure").text:
            raise SystemExit("screenshot: the run ended without its measure line")
        # The fonts the words need, loaded before the picture is taken.
        driver.execute_async_script(
            "document.fonts.ready.then(() => arguments[arguments.length - 1]())")
        # The plot and its measure line fit this screen as it opens: nothing is scrolled.
        out.write_bytes(driver.get_screenshot_as_png())
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
