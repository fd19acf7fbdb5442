#!/usr/bin/env python3
"""Puts the page together into one HTML file: its styles, the core compiled for the browser
(which carries its wasm inline), the page's JavaScript modules and the texts it needs from the
windows' translation file, all inline, so that the page works opened from disk and fetches
nothing."""
import argparse
import json
import re
import xml.etree.ElementTree as ET
from pathlib import Path

# The modules in the order they depend on each other; each one's imports name only those before.
MODULES = ["texts.js", "lab.js", "link.js", "core.js", "plot.js", "plots.js", "ensemble.js",
           "page.js"]


def texts_of(translations):
    """Every finished entry of the .ts: "context|source" to its Chinese. The English is the
    source text itself."""
    texts = {}
    for context in ET.parse(translations).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "obsolete"):
                continue
            texts[f"{name}|{message.findtext('source')}"] = translation.text or ""
    return texts


def keys_named(html, scripts):
    """The "context|source" keys that the page's sources name whole: the elements' data-t and
    data-name, and the scripts' string literals of that form outside comments. Keys the scripts
    make at run time (a prefix and a source) are left to the page's tests."""
    keys = set(re.findall(r'data-(?:t|name)="([^"]+)"', html))
    code = "\n".join(line for line in scripts.splitlines() if not line.lstrip().startswith("//"))
    keys |= set(re.findall(r'"([A-Za-z_]\w*(?:::\w+)*\|[^"\n]+)"', code))
    return keys


def module_body(source):
    """A module's text without its import lines and export words: inlined together they share
    one module scope."""
    source = re.sub(r"^import [^;]*;\n", "", source, flags=re.M)
    return re.sub(r"^export (?=(async )?function|const|let|class)", "", source, flags=re.M)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", type=Path, required=True)
    parser.add_argument("--core", type=Path, required=True)
    parser.add_argument("--translations", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()

    html = (args.page / "index.html").read_text(encoding="utf-8")
    css = (args.page / "style.css").read_text(encoding="utf-8")
    core = args.core.read_text(encoding="utf-8")
    translated = texts_of(args.translations)
    texts = json.dumps(translated, ensure_ascii=False, sort_keys=True)
    modules = "\n".join(module_body((args.page / name).read_text(encoding="utf-8"))
                        for name in MODULES)
    # A word missing from the translation file would show in English on the Chinese page.
    missing = sorted(keys_named(html, modules) - translated.keys())
    if missing:
        raise SystemExit("assemble: not translated in " + str(args.translations) + ": " +
                         ", ".join(missing))
    # A script's text ends at the first "</script"; none may stand inside one.
    for name, text in (("core", core), ("modules", modules), ("texts", texts)):
        if "</script" in text.lower():
            raise SystemExit(f"assemble: {name} holds </script")
    parts = {
        "/*STYLE*/": css,
        "/*CORE*/": core,
        "/*TEXTS*/": texts,
        "/*MODULES*/": modules,
    }
    for marker in parts:
        if html.count(marker) != 1:
            raise SystemExit(f"assemble: index.html must hold {marker} once")
    # In one pass, so that a marker's look-alike inside an inserted text stays as it is.
    html = re.sub("|".join(re.escape(marker) for marker in parts),
                  lambda match: parts[match.group(0)], html)
    args.out.write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main()
