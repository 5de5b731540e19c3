#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The Windows artefacts as a learner meets them, under Wine on an X server of the test's own, in a Wine prefix made
# for the test (a Chinese font in its Fonts folder, nothing of the build machine's libraries on its path):
#   - the installer, run silently: the program in Program Files with its Start menu entry and its entry in Apps &
#     features; the installed program started, a mock exam answered with the numeric keypad and handed in, the key
#     points found in the learner's copy under %APPDATA%; the uninstaller run, the learner's copy still there;
#   - the portable zip, unzipped into a folder whose name is Chinese: started, a practice question answered, and
#     the practice in the record beside the program, none in the installed program's.
# Screenshots of what it saw are left in BUILD_DIR/wine-screens/.
#
# Usage: wine_program_test.py BUILD_DIR. Exits 77 (skipped) when it cannot run here.
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "install"))
from test_support import Failure, RunningProgram, XServer, main_reporting, skip  # noqa: E402

TITLE = "Vexa机动车驾照模拟考试系统 V1.3"
VERSION = "1.3"
PRODUCT = "Vexa 机动车驾照模拟考试系统"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.vexa.zuvo"
WAIT_SECONDS = 120
WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "windows", "wine-run.sh")

# Client coordinates of the controls, from the fixed layout (ui/main_window.cpp, ui/group_bar.cpp).
SEQUENTIAL_ITEM = (72, 62 + 24 + 8 + 1 * 84 + 38)
EXAM_ITEM = (72, 62 + 24 + 8 + 3 * 84 + 38)
DIALOG_OK = (148 + 30, 94 + 12)


class Wine(RunningProgram):
    """A Wine prefix of the test's own on an X server of its own; every process it started ended on exit."""

    def __init__(self, root):
        self.root = root
        self.prefix = os.path.join(root, "wine")
        self.x = XServer()
        self.display = self.x.display
        self.env = dict(os.environ, ZUVO_WINE_PREFIX=self.prefix, DISPLAY=f":{self.x.display}",
                        # A closed port on this machine: the ad worker gives up at once and nothing leaves it.
                        ZUVO_AD_HOSTS="http://127.0.0.1:9,http://127.0.0.1:9")
        # The artefacts must stand on their own: none of the cross build's libraries may be found.
        for name in ("ZUVO_WINDOWS_PREFIX", "WINEPATH", "ZUVO_WINDOWS_QT"):
            self.env.pop(name, None)
        self.program = None
        self.main = None
        self.screens = 0

    WAIT_SECONDS = WAIT_SECONDS

    def close(self):
        self.stop_program()
        subprocess.run(["wineserver", "-k"], env=self.wine_env(), capture_output=True)
        self.x.stop()

    def wine_env(self):
        return dict(self.env, WINEPREFIX=self.prefix)

    def run(self, *args, timeout=WAIT_SECONDS):
        result = subprocess.run([WINE_RUN, *args], env=self.env, capture_output=True, timeout=timeout)
        if result.returncode != 0:
            raise Failure(f"wine {' '.join(args)} exited {result.returncode}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def user_folder(self, known):
        """The Unix path of a known folder of the prefix's user: APPDATA, LOCALAPPDATA."""
        windows = self.run("cmd", "/c", f"echo %{known}%").strip()
        unix = subprocess.run(["winepath", "-u", windows], env=self.wine_env(), capture_output=True, text=True)
        return unix.stdout.strip()

    # --- the program's window ------------------------------------------------------------------------------------
    def start_program(self, exe):
        self.output = tempfile.TemporaryFile()
        self.program = subprocess.Popen([WINE_RUN, exe], env=self.env, stdout=self.output, stderr=subprocess.STDOUT)
        self.main = self.wait_for("the main window", lambda: self.windows(f"^{TITLE}$"))[0]
        self.x.xdotool("windowactivate", "--sync", self.main, check=False)
        time.sleep(1)

    def stop_program(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.program = None

    def windows(self, name):
        return self.x.xdotool("search", "--onlyvisible", "--name", name, check=False).stdout.split()

    def visible(self):
        return self.x.xdotool("search", "--onlyvisible", "--name", ".", check=False).stdout.split()

    def click(self, place, window=None):
        self.x.xdotool("mousemove", "--window", window or self.main, *place)
        self.x.xdotool("click", "1")

    def key(self, *keys):
        for key in keys:
            self.x.xdotool("key", key)
            time.sleep(0.15)

    def others(self):
        return [w for w in self.visible() if w != self.main]

    def accept_box(self, what):
        box = self.wait_for(what, self.others)[0]
        self.x.xdotool("windowactivate", "--sync", box, check=False)
        self.key("Return")
        self.wait_for(f"{what} to close", lambda: box not in self.visible())

    def choose_mode(self, item):
        self.click(item)
        dialog = self.wait_for("the licence class dialog", self.others)[0]
        self.click(DIALOG_OK, dialog)
        self.wait_for("the licence class dialog to close", lambda: dialog not in self.visible())

    def screenshot(self, folder, name):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(folder, f"{name}.png")],
                       env=dict(os.environ, DISPLAY=f":{self.x.display}"), check=True, capture_output=True)


def key_points(bank):
    with sqlite3.connect(f"file:{bank}?mode=ro", uri=True) as db:
        return {row[0] for row in db.execute("select Id from word where zdtm = '1'")}


def count(database, table):
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
        return db.execute(f"select count(*) from {table}").fetchone()[0]


def installed(wine, build, screens):
    setup = os.path.join(build, f"zuvo-{VERSION}-setup.exe")
    wine.run(setup, "/S", timeout=300)
    folder = wine.drive_c("Program Files", "Vexa Trainer")
    for path in ("bin/zuvo.exe", "bin/zuvo-bank.exe", "bin/Qt6Widgets.dll", "bin/platforms/qwindows.dll",
                 "share/zuvo/Word.mdb", "uninstall.exe"):
        if not os.path.isfile(os.path.join(folder, path)):
            raise Failure(f"the installer put no {path} into {folder}")
    if not os.path.isfile(wine.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                                       f"{PRODUCT}.lnk")):
        raise Failure("no Start menu entry")
    entry = wine.run("reg", "query", UNINSTALL_KEY)
    for value in (f"DisplayVersion    REG_SZ    {VERSION}", "Publisher    REG_SZ    Vexa", "UninstallString"):
        if value not in entry:
            raise Failure(f"the Apps & features entry lacks {value!r}:\n{entry}")

    bundled = os.path.join(folder, "share/zuvo/Word.mdb")
    before = key_points(bundled)
    wine.start_program(r"C:\Program Files\Vexa Trainer\bin\zuvo.exe")
    appdata = wine.user_folder("APPDATA")
    copy = os.path.join(appdata, "zuvo", "Word.mdb")
    if not os.path.isfile(copy):
        raise Failure(f"no learner's copy of the bank at {copy}")
    wine.screenshot(screens, "main")
    # A paper answered all 1 and handed in with the keypad's 7; one answered all right leaves nothing to find, so
    # another is drawn until one is not.
    for papers in range(1, 6):
        wine.choose_mode(EXAM_ITEM)
        time.sleep(1)
        if papers == 1:
            wine.screenshot(screens, "exam")
        wine.key(*["KP_1"] * 8)
        wine.key("KP_7")
        wine.accept_box("the question whether to hand in")
        if papers == 1:
            wine.screenshot(screens, "score")
        wine.accept_box("the score")
        if papers == 1:
            wine.screenshot(screens, "review")
        marked = key_points(copy) - before
        if marked:
            break
    if not marked:
        raise Failure("five papers handed in with the keypad, no key point in the learner's copy")
    wine.close_program()
    if key_points(bundled) != before:
        raise Failure("the installed bank changed")
    exams = count(os.path.join(appdata, "zuvo", "Record.db"), "ksjl")
    if exams != papers:
        raise Failure(f"{papers} papers handed in, {exams} in the record")

    # NSIS's uninstaller runs from a copy of itself and returns at once: the test waits for the folder to go.
    wine.run(r"C:\Program Files\Vexa Trainer\uninstall.exe", "/S")
    wine.wait_for("the uninstaller", lambda: not os.path.exists(os.path.join(folder, "bin")))
    wine.wait_for("the uninstaller to end", lambda: not os.path.exists(os.path.join(folder, "uninstall.exe")))
    if "org.vexa.zuvo" in subprocess.run([WINE_RUN, "reg", "query", UNINSTALL_KEY], env=wine.env,
                                         capture_output=True, text=True).stdout:
        raise Failure("the Apps & features entry stayed after the uninstall")
    if key_points(copy) - before != marked:
        raise Failure("the learner's copy did not survive the uninstall whole")
    return len(marked)


def portable(wine, build):
    folder = os.path.join(wine.root, "驾考练习")
    with zipfile.ZipFile(os.path.join(build, f"zuvo-{VERSION}-win64.zip")) as archive:
        archive.extractall(folder)
    program = os.path.join(folder, f"zuvo-{VERSION}-win64")
    installed_record = os.path.join(wine.user_folder("APPDATA"), "zuvo", "Record.db")
    practised_before = count(installed_record, "lxjl")
    windows = subprocess.run(["winepath", "-w", os.path.join(program, "zuvo.exe")], env=wine.wine_env(),
                             capture_output=True, text=True).stdout.strip()
    wine.start_program(windows)
    wine.choose_mode(SEQUENTIAL_ITEM)
    time.sleep(1)
    wine.key("KP_1")
    time.sleep(1)
    wine.close_program()
    record = os.path.join(program, "Record.db")
    if not os.path.isfile(record) or count(record, "lxjl") == 0:
        raise Failure(f"the practice answer is not in the record beside the program ({record})")
    if count(installed_record, "lxjl") != practised_before:
        raise Failure("the portable program wrote its practice into the installed program's record")
    if os.path.exists(os.path.join(program, "zuvo")):
        raise Failure("the portable program made a data folder of its own beside itself")
    return record


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: wine_program_test.py BUILD_DIR")
    build = os.path.abspath(sys.argv[1])
    missing = [tool for tool in ("wine", "Xvfb", "xdotool", "import", "winepath") if not shutil.which(tool)]
    if missing:
        skip(f"missing {', '.join(missing)} (scripts/windows/deps.sh installs them)")
    root = tempfile.mkdtemp(prefix="zuvo-wine-")
    screens = os.path.join(build, "wine-screens")
    wine = Wine(root)
    try:
        marked = installed(wine, build, screens)
        record = portable(wine, build)
    finally:
        wine.close()
        shutil.rmtree(root, ignore_errors=True)
    print(f"{marked} key points made with the keypad kept through the uninstall; the portable program kept {record}")


if __name__ == "__main__":
    main_reporting(main)
