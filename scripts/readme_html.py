#!/usr/bin/python3
"""Makes the guide for Windows, a page a Windows user opens with a double-click, with its
pictures beside it. Usage: readme_html.py README.md OUT_FOLDER

README.md is the Linux users' guide and the developers' notes. What the two guides share is
taken from it, so that it is written once: the introduction, the main window, the panels,
the keyboard and screen readers, and the menu. Its Linux-only chapters and words are left
out, and the Windows chapters in docs/windows/ stand in their place: installing, updating
and uninstalling, the CD item and the power items on Windows, the licences. A passage this
script expects and does not find in README.md fails the build, rather than leaving Linux
words in the Windows guide."""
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
li > p { margin: 0.4em 0; }
img { max-width: 100%; border: 1px solid #cccccc; }
table { border-collapse: collapse; }
td, th { border: 1px solid #cccccc; padding: 0.2em 0.5em; }
"""

# The chapters of README.md the Windows guide shares, in its order, between its own.
SHARED = ["## Главное окно", "## Панели-генераторы", "## Клавиатура и экранный диктор", "## Меню"]

# Menu items whose Windows text is in docs/windows/: the item from its first words to the
# next item or the chapter's end.
WINDOWS_ITEMS = {
    "- «Полезности» → «Открыть/Закрыть ваш CD-ROM»": "cd.md",
    "- «Полезности» → «Выключить компьютер»": "power.md",
}

# Linux words inside shared chapters and what the Windows guide says instead, matched across
# line breaks; a paragraph dropped whole is named by its first words.
WINDOWS_WORDS = [
    ("Для экранного диктора (например, Orca) у каждого элемента есть имя.",
     "Для экранного диктора у каждого элемента есть имя."),
    ("«Белая точка: X 4957, Y 1142»; в режиме обзора экрана (flat review) диктор читает окно "
     "графиков строка за строкой так, как оно нарисовано, со всеми координатами и суммами.",
     "«Белая точка: X 4957, Y 1142»."),
]
DROPPED_PARAGRAPHS = ["В сеансе Wayland"]


def fail(message):
    sys.exit(f"readme_html: ОШИБКА: {message}")


def chapters(text):
    """The text before the first chapter, and each "## " chapter by its heading line."""
    parts = re.split(r"(?m)^(?=## )", text)
    return parts[0], {part.splitlines()[0].strip(): part for part in parts[1:]}


def loose(words):
    return re.compile(r"\s+".join(re.escape(word) for word in words.split()))


def for_windows(chapter, windows):
    for start, name in WINDOWS_ITEMS.items():
        found = re.search(r"(?ms)^" + re.escape(start) + r".*?(?=^- |\Z)", chapter)
        if found:
            item = (windows / name).read_text(encoding="utf-8").rstrip("\n") + "\n"
            chapter = chapter[:found.start()] + item + chapter[found.end():]
    for linux, words in WINDOWS_WORDS:
        chapter = loose(linux).sub(words.replace("\\", "\\\\"), chapter)
    for start in DROPPED_PARAGRAPHS:
        chapter = re.sub(r"(?ms)^" + re.escape(start) + r".*?(?:\n\s*\n|\Z)", "", chapter)
    return chapter


def check_taken(source):
    """Every passage the Windows guide replaces is where this script looks for it."""
    for start in WINDOWS_ITEMS:
        if not re.search(r"(?m)^" + re.escape(start), source):
            fail(f"в README.md нет пункта меню «{start[2:]}»: поправьте {Path(__file__).name}")
    for linux, _ in WINDOWS_WORDS:
        if not loose(linux).search(source):
            fail(f"в README.md нет слов «{linux}»: поправьте {Path(__file__).name}")
    for start in DROPPED_PARAGRAPHS:
        if not re.search(r"(?m)^" + re.escape(start), source):
            fail(f"в README.md нет абзаца «{start}…»: поправьте {Path(__file__).name}")


def separate_items(text):
    """A blank line before each item of a list that follows a line of text: Python-Markdown
    starts an item only at the start of a block, and an item of several paragraphs would
    otherwise swallow the next one."""
    lines, fenced = [], False
    for line in text.splitlines():
        if line.lstrip().startswith("```"):
            fenced = not fenced
        if (not fenced and re.match(r"(- |\d+\. )", line) and lines and lines[-1].strip() and
                not re.match(r"(- |\d+\. )", lines[-1])):
            lines.append("")
        lines.append(line)
    return "\n".join(lines) + "\n"


def render(text):
    # The guide indents the paragraphs of a list item by two spaces; a fence in a list item
    # is a block of its own (Python-Markdown's own fences are only read at the margin).
    body = markdown.markdown(
        separate_items(text), tab_length=2,
        extensions=["tables", "sane_lists", "pymdownx.highlight", "pymdownx.superfences"],
        extension_configs={"pymdownx.highlight": {"use_pygments": False}})
    # What a conversion gone wrong leaves: a fence read as text, an item read as a line.
    if "```" in body:
        fail("блок кода остался текстом")
    for paragraph in re.findall(r"(?s)<p>(.*?)</p>", body):
        if re.search(r"(?m)^\s*- ", paragraph):
            fail(f"пункт списка слился с абзацем: {paragraph[:80]}…")
    return body


def main(source, out):
    source = Path(source)
    out = Path(out)
    windows = source.parent / "docs" / "windows"
    text = source.read_text(encoding="utf-8")
    check_taken(text)
    introduction, chapter = chapters(text)
    for heading in SHARED:
        if heading not in chapter:
            fail(f"в README.md нет главы «{heading[3:]}»")
    guide = [introduction,
             (windows / "install.md").read_text(encoding="utf-8"),
             *(for_windows(chapter[heading], windows) for heading in SHARED),
             (windows / "licences.md").read_text(encoding="utf-8")]
    markdown_text = "\n".join(part.rstrip("\n") + "\n" for part in guide)
    body = render(markdown_text)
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
