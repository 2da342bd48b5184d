# The program on GNOME's desktop as Debian's Qt meets it: the GTK platform theme, with
# GNOME's interface face at 11 and 16 points and with the dark Adwaita theme. The windows
# keep their own faces and light colours: every menu title inside the menu bar, the result
# cells and lists white, the graph window's captions legible on its green; and a screen reader finds
# the program once. Usage: themes.py PROGRAM (in a session of its own, see session.sh)
import os
import re
import subprocess
import sys
import tempfile

import pyatspi

from desktop import (Checks, Failure, application, control, descendants, do_action, pump,
                     stop, wait_for, window)

MAIN_TITLE = "Генератор случайных чисел. Pell"
GRAPH_TITLE = "Генератор случайных графиков. Pell"
MENU_TITLES = ["О программе", "Генератор случайных графиков", "Полезности", "Выбрать Цвет",
               "Как пользоваться программой?"]
GRAPH_CAPTIONS = ["Сумма всех координат (X); (Y)"]

DESKTOPS = [
    ("Cantarell 11", "Cantarell 11", "Adwaita"),
    ("Cantarell 16", "Cantarell 16", "Adwaita"),
    ("Adwaita-dark", "Cantarell 11", "Adwaita:dark"),
]


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def colours(x, y, width, height):
    """The colours of a rectangle of the screen, the most frequent first."""
    shot = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8",
                           "-format", "%c", "histogram:info:-"], capture_output=True,
                          text=True, timeout=30, check=True).stdout
    counted = []
    for line in shot.splitlines():
        match = re.match(r"\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", line)
        if match:
            counted.append((int(match[1]), tuple(int(v) for v in match.group(2, 3, 4))))
    return [colour for _, colour in sorted(counted, reverse=True)]


def luminance(colour):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(first, second):
    light, dark = sorted((luminance(first), luminance(second)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def text_contrast(accessible):
    """Between a caption's background (its most frequent colour) and its text (the colour
    farthest from the background among the frequent ones)."""
    found = colours(*extents(accessible))
    background = found[0]
    frequent = found[1:8] or [background]
    return max(contrast(background, colour) for colour in frequent)


def check_desktop(checks, name, font, theme, program, config):
    os.makedirs(os.path.join(config, "gtk-3.0"), exist_ok=True)
    dark = theme.endswith(":dark")
    with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w", encoding="utf-8") as file:
        file.write(f"[Settings]\ngtk-font-name={font}\ngtk-theme-name=Adwaita\n"
                   f"gtk-application-prefer-dark-theme={int(dark)}\n")
    env = dict(os.environ, XDG_CURRENT_DESKTOP="GNOME", XDG_CONFIG_HOME=config,
               GTK_THEME=theme, QT_QPA_PLATFORMTHEME="gtk3")
    process = subprocess.Popen([program], env=env)
    try:
        with checks.steps(process):
            app = application(process)
            main_window = window(app, MAIN_TITLE)
            pump(0.5)
            same = [a for a in pyatspi.Registry.getDesktop(0)
                    if a is not None and a.name == "randgen"]
            checks.check(len(same) == 1,
                         f"{name}: программа видна диктору {len(same)} раз, а не один")

            bar = next(a for a in descendants(main_window) if a.getRole() == pyatspi.ROLE_MENU_BAR)
            bar_x, _, bar_width, _ = extents(bar)
            for title in MENU_TITLES:
                item = control(bar, title)
                x, _, width, _ = extents(item)
                showing = item.getState().contains(pyatspi.STATE_SHOWING)
                checks.check(showing and width > 0 and x + width <= bar_x + bar_width,
                             f"{name}: пункт меню «{title}» не помещается в строке меню "
                             f"({x}+{width} при строке {bar_x}+{bar_width})")

            # The colours the layout leaves to the system: an empty result cell, the list.
            seen = {}
            for part in ("Числа, символ 1", "Числа, длина результата"):
                x, y, width, height = extents(control(main_window, part))
                inside = seen[part] = colours(x + 3, y + 3, width - 6, height - 6)[0]
                checks.check(luminance(inside) > 0.8,
                             f"{name}: «{part}» цвета {inside}, а не светлого")

            do_action(control(main_window, "Генератор случайных графиков"), "Press")
            graph = window(app, GRAPH_TITLE)
            pump(0.5)
            for caption in GRAPH_CAPTIONS:
                ratio = text_contrast(control(graph, caption))
                checks.check(ratio >= 4.5,
                             f"{name}: подпись «{caption}» контрастна лишь {ratio:.1f}:1")
            print(f"{name}: строка меню {bar_width} пикс.; цвет клетки и списка "
                  f"{' и '.join(map(str, seen.values()))}; подпись графика {ratio:.1f}:1",
                  flush=True)
    finally:
        stop(process)
        # The next program must not be taken for this one on the bus.
        wait_for(lambda: None if any(a is not None and a.name == "randgen"
                                     for a in pyatspi.Registry.getDesktop(0)) else True,
                 10, "программа ушла с шины")


def main(program):
    checks = Checks()
    with tempfile.TemporaryDirectory() as config:
        for name, font, theme in DESKTOPS:
            try:
                check_desktop(checks, name, font, theme, program, config)
            except Failure as failure:
                checks.check(False, f"{name}: {failure}")
    return checks.report("Темы GNOME")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
