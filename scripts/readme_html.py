#!/usr/bin/python3
"""Makes the user guide a page a Windows user opens with a double-click: README.md as
HTML, with its pictures beside it. Usage: readme_html.py README.md OUT_FOLDER"""
import html
import re
import shutil
import sys
from pathlib import Path

import markdown

STYLE = """
body { font-family: "Segoe UI", Tahoma, sans-serif; max-width: 52em; margin: 2em auto;
       padding: 0 1em; line-height: 1.5; color: #1a1a1a; background: #ffffff; }
h1, h2, h3 { line-height: 1.25; }
code, pre { font-family: Consolas, "Courier New", monospace; background: #f3f3f3; }
pre { padding: 0.6em; overflow-x: auto; }
img { max-width: 100%; border: 1px solid #cccccc; }
table { border-collapse: collapse; }
td, th { border: 1px solid #cccccc; padding: 0.2em 0.5em; }
"""


def main(source, out):
    source = Path(source)
    out = Path(out)
    text = source.read_text(encoding="utf-8")
    body = markdown.markdown(text, extensions=["fenced_code", "tables", "sane_lists"])
    title = next((line.lstrip("# ").strip() for line in text.splitlines()
                  if line.startswith("# ")), "Руководство")
    page = (f'<!DOCTYPE html>\n<html lang="ru">\n<head>\n<meta charset="utf-8">\n'
            f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n"
            f"<body>\n{body}\n</body>\n</html>\n")
    out.mkdir(parents=True, exist_ok=True)
    (out / "Readme.html").write_text(page, encoding="utf-8")
    # Only the pictures the guide shows, in the folders it names them by.
    for picture in sorted(set(re.findall(r'<img [^>]*src="([^"]+)"', body))):
        if "://" in picture:
            continue
        target = out / picture
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source.parent / picture, target)


if __name__ == "__main__":
    main(*sys.argv[1:])
