#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The installed program as a learner meets it: installed into a read-only prefix, run by an ordinary user with an
# empty home under its own X server, a mock exam answered wrongly and handed in, then a second start that finds the
# key points in the learner's copy of the bank and practises them; then a newer bank installed over it, read-only
# as the rest, whose question reaches the learner's copy with the key points kept, in files that are the learner's.
#
# Usage: installed_program_test.py CMAKE BUILD_DIR. Exits 77 (skipped) when it cannot run here.
import glob
import os
import pwd
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile

from test_support import Failure, RunningProgram, XServer, main_reporting, run, skip

APP_ID = "org.vexa.zuvo"
TITLE = "Vexa机动车驾照模拟考试系统 V1.3"
MAIN_WINDOW_SIZE = (792, 536)

# Window coordinates of the controls, from the fixed layout (ui/main_window.cpp, ui/group_bar.cpp, ui/dialogs.cpp).
EXAM_ITEM = (72, 62 + 24 + 8 + 3 * 84 + 38)
KEY_POINT_ITEM = (72, 62 + 24 + 8 + 4 * 84 + 38)
DIALOG_OK = (148 + 30, 94 + 12)
BUTTON_A = (307 + 42, 440 + 15)
BUTTON_NEXT = (531 + 42, 476 + 15)
BUTTON_LEFT_COMMAND = (195 + 42, 440 + 15)  # 检查漏题(0), 重新抽题(0) or 取消重点(0)
BUTTON_RIGHT_COMMAND = (643 + 42, 476 + 15)  # 交卷(7) or 结束(7)


SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
NEWER_ID = "99001"
NEWER_QUESTION = f"""questions:
  - id: {NEWER_ID}
    kind: pd
    types: C1
    category: "01"
    text: 机动车驾驶人应当随身携带机动车驾驶证。
    answer: 对
    basis: 《中华人民共和国道路交通安全法》第十九条（驾驶机动车时应当随身携带驾驶证）
    explanation: 驾驶机动车时应当随身携带机动车驾驶证，以备交通警察查验。（道路交通安全法第十九条）
"""


class Session(RunningProgram):
    """A temporary prefix and home, an X server of their own, and every process started here ended on exit."""

    def __init__(self, cmake, build):
        self.cmake, self.build = cmake, build
        self.nobody = pwd.getpwnam("nobody")
        self.root = tempfile.mkdtemp(prefix="zuvo-installed-")
        os.chmod(self.root, 0o755)
        self.prefix = os.path.join(self.root, "prefix")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        for folder in (self.home, self.runtime):
            os.mkdir(folder, 0o700)
            os.chown(folder, self.nobody.pw_uid, self.nobody.pw_gid)
        self.suppressions = os.path.join(self.root, "lsan-suppressions")
        with open(self.suppressions, "w") as suppressions:
            suppressions.write("leak:libdbus-1.so\n")
        os.chmod(self.suppressions, 0o644)
        self.xvfb = None
        self.display = None
        self.program = None
        self.pid = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop_program()
        if self.xvfb:
            self.xvfb.stop()
        for folder, _, _ in os.walk(self.root):
            os.chmod(folder, 0o755)
        shutil.rmtree(self.root, ignore_errors=True)

    # --- installing --------------------------------------------------------------------------------------------
    def install(self):
        run([self.cmake, "--install", self.build, "--prefix", self.prefix])
        expected = ["bin/zuvo", "bin/zuvo-bank", "share/zuvo/Word.mdb", f"share/applications/{APP_ID}.desktop",
                    f"share/metainfo/{APP_ID}.metainfo.xml"]
        expected += [f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in (16, 24, 32, 48, 64, 128, 256)]
        expected += [f"share/man/man1/{name}.1.gz" for name in ("zuvo", "zuvo-bank")]
        expected += ["share/doc/zuvo/copyright", "share/doc/zuvo/changelog.gz"]
        missing = [path for path in expected if not os.path.isfile(os.path.join(self.prefix, path))]
        if missing:
            raise Failure(f"not installed: {', '.join(missing)}")
        # man finds the pages of a prefix whose bin folder is on the PATH, as `man zuvo` does after an installation
        # into /usr/local or ~/.local.
        search = {"PATH": f"{self.prefix}/bin:/usr/bin:/bin", "LC_ALL": "C.UTF-8"}
        for name in ("zuvo", "zuvo-bank"):
            found = run(["man", "-w", name], env=search).strip()
            if found != os.path.join(self.prefix, f"share/man/man1/{name}.1.gz"):
                raise Failure(f"man -w {name} found {found!r}, not the installed page")
        run(["desktop-file-validate", os.path.join(self.prefix, "share/applications", f"{APP_ID}.desktop")])
        run(["appstreamcli", "validate", "--no-net",
             os.path.join(self.prefix, "share/metainfo", f"{APP_ID}.metainfo.xml")])
        # As a system-wide installation is to an ordinary user: nothing under the prefix can be changed.
        self.make_read_only()

    def make_read_only(self):
        """chmod -R a-w on the prefix, as a read-only store or image keeps an installation."""
        for folder, folders, files in os.walk(self.prefix):
            for name in files:
                path = os.path.join(folder, name)
                os.chmod(path, os.stat(path).st_mode & ~0o222)
            os.chmod(folder, os.stat(folder).st_mode & ~0o222)

    def install_bank(self, sources):
        """A newer build's bank installed over the bundled one, the prefix read-only again afterwards."""
        bundled = os.path.join(self.prefix, "share/zuvo/Word.mdb")
        os.chmod(os.path.dirname(bundled), 0o755)
        run([os.path.join(self.prefix, "bin/zuvo-bank"), "build", *sources, bundled])
        self.make_read_only()
        if os.stat(bundled).st_mode & 0o222:
            raise Failure(f"the newer bank {bundled} is still writable")

    # --- the X server and the program ----------------------------------------------------------------------------
    def start_x(self):
        self.xvfb = XServer()
        self.display = self.xvfb.display

    def xdotool(self, *args, check=True):
        return self.xvfb.xdotool(*args, check=check)

    def start_program(self):
        environment = {
            "HOME": self.home, "PATH": "/usr/bin:/bin", "DISPLAY": f":{self.display}", "QT_QPA_PLATFORM": "xcb",
            "LC_ALL": "C.UTF-8", "XDG_RUNTIME_DIR": self.runtime,
            # A closed port on this machine: the ad worker gives up at once and nothing leaves it.
            "ZUVO_AD_HOSTS": "http://127.0.0.1:9,http://127.0.0.1:9",
        }
        # A sanitizer build keeps its options; leaks in the desktop's own libraries are not the program's.
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                environment[name] = os.environ[name]
        environment["LSAN_OPTIONS"] = f"suppressions={self.suppressions}"
        command = ["runuser", "-u", "nobody", "--", "env", "-i"]
        command += [f"{key}={value}" for key, value in environment.items()]
        command += [os.path.join(self.prefix, "bin/zuvo")]
        self.output = tempfile.TemporaryFile()
        self.pid = None
        self.program = subprocess.Popen(command, stdout=self.output, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.main = self.wait_for("the main window", lambda: self.windows(f"^{TITLE}$"))[0]
        self.pid = int(self.xdotool("getwindowpid", self.main).stdout)
        # A notice before the window opens carries the window's title: only its size tells it apart.
        geometry = dict(line.split("=", 1) for line in
                        self.xdotool("getwindowgeometry", "--shell", self.main).stdout.split())
        if (int(geometry["WIDTH"]), int(geometry["HEIGHT"])) != MAIN_WINDOW_SIZE:
            raise Failure(f"a box came up at the start, before the main window "
                          f"({geometry['WIDTH']}x{geometry['HEIGHT']})")

    def stop_program(self):
        if self.program and self.program.poll() is None:
            # runuser's group, and the program itself should runuser have given it a group of its own.
            os.killpg(self.program.pid, signal.SIGKILL)
            if self.pid:
                try:
                    os.kill(self.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            self.program.wait()
        self.program = None

    def windows(self, name=None):
        """The program's windows on the screen now; the main window first when name matches it."""
        args = ["search", "--onlyvisible"] + (["--name", name] if name else ["--pid", self.pid])
        return self.xdotool(*args, check=False).stdout.split()

    def others(self):
        return [w for w in self.windows() if w != self.main]

    def click(self, window, place):
        self.xdotool("mousemove", "--window", window, *place)
        self.xdotool("click", "1")

    def only_window(self, what):
        """The one window besides the main window, once it is there."""
        found = self.wait_for(what, lambda: self.others())
        if len(found) != 1:
            raise Failure(f"expected one window for {what}, found {len(found)}")
        return found[0]

    def accept_box(self, what):
        box = self.only_window(what)
        self.xdotool("windowfocus", box)
        self.xdotool("key", "Return")
        self.wait_for(f"{what} to close", lambda: box not in self.windows())

    def choose_mode(self, item):
        self.xdotool("windowfocus", self.main)
        self.click(self.main, item)
        dialog = self.only_window("the licence class dialog")
        self.click(dialog, DIALOG_OK)
        return dialog

    # --- the bank ----------------------------------------------------------------------------------------------
    def key_points(self, bank):
        dump = run(["runuser", "-u", "nobody", "--", os.path.join(self.prefix, "bin/zuvo-bank"), "dump", bank])
        return {line.split("\t")[0] for line in dump.splitlines() if line.split("\t")[4] == "1"}


def check_learners_files(session, folder):
    """Every file of the learner's data folder is the learner's: owned, writable by the owner, by nobody else, and
    no leftover of an upgrade among them."""
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        info = os.lstat(path)
        if name.endswith((".upgrading", ".upgrading-journal", ".bak.new")):
            raise Failure(f"a leftover of the upgrade: {path}")
        if info.st_uid != session.nobody.pw_uid:
            raise Failure(f"{path} belongs to uid {info.st_uid}, not to the learner")
        mode = info.st_mode & 0o777
        if not os.path.isdir(path) and (mode & ~0o644 or mode & 0o600 != 0o600):
            raise Failure(f"{path} has the mode {mode:o}, not the learner's own 0644 or closer")


def sit_exam(session):
    """Answers A (or 对) to eight questions of a paper and hands it in."""
    session.choose_mode(EXAM_ITEM)
    session.wait_for("the exam to start", lambda: not session.others())
    for _ in range(8):
        session.click(session.main, BUTTON_A)
        # Onwards at once: every answer lands on a question of its own, whatever the pause after an answer does.
        session.click(session.main, BUTTON_NEXT)
    session.click(session.main, BUTTON_RIGHT_COMMAND)
    session.accept_box("the question whether to hand in")
    session.accept_box("the score")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: installed_program_test.py CMAKE BUILD_DIR")
    if os.geteuid() != 0:
        skip("needs root, to run the installed program as the ordinary user nobody (runuser)")
    missing = [tool for tool in ("Xvfb", "xdotool", "runuser", "desktop-file-validate", "appstreamcli", "man")
               if not shutil.which(tool)]
    if missing:
        skip(f"missing {', '.join(missing)} (scripts/deps.sh installs them)")
    try:
        pwd.getpwnam("nobody")
    except KeyError:
        skip("no user nobody")

    with Session(sys.argv[1], sys.argv[2]) as session:
        session.install()
        bundled = os.path.join(session.prefix, "share/zuvo/Word.mdb")
        copy = os.path.join(session.home, ".local/share/zuvo/Word.mdb")
        before = session.key_points(bundled)
        session.start_x()

        session.start_program()
        if not os.path.isfile(copy):
            raise Failure(f"no copy of the bank at {copy}")
        # A paper answered all right leaves nothing to find: another paper is drawn until one is not.
        for papers in range(1, 6):
            sit_exam(session)
            marked = session.key_points(copy) - before
            if marked:
                break
        if not marked:
            raise Failure("five papers handed in, no key point in the learner's bank")
        session.close_program()
        if session.key_points(bundled) != before:
            raise Failure("the installed bank changed")
        # The record lives beside Setting.ini in the learner's folder, never beside the installed bank.
        record = os.path.join(session.home, ".local/share/zuvo/Record.db")
        if os.path.exists(os.path.join(session.prefix, "share/zuvo/Record.db")):
            raise Failure("a record file beside the installed bank")
        with sqlite3.connect(f"file:{record}?mode=ro", uri=True) as db:
            exams = db.execute("select count(*) from ksjl").fetchone()[0]
        if exams != papers:
            raise Failure(f"{papers} papers handed in, {exams} in the record at {record}")

        session.start_program()
        if session.key_points(copy) - before != marked:
            raise Failure("the key points did not survive the restart")
        dialog = session.choose_mode(KEY_POINT_ITEM)
        # Without key points a notice would come up over the dialog; with them the dialog simply goes.
        session.wait_for("key-point practice", lambda: not session.others() or session.others() != [dialog])
        if session.others():
            raise Failure("key-point practice did not start: a notice came up instead")
        session.click(session.main, BUTTON_LEFT_COMMAND)
        session.accept_box("the notice that the key point is cancelled")
        if len(session.key_points(copy) - before) != len(marked) - 1:
            raise Failure("cancelling the shown key point did not reach the learner's bank")
        session.close_program()
        kept = session.key_points(copy) - before

        # A newer build installed over this one: its bank holds one more question.
        newer = os.path.join(session.root, "newer.yaml")
        with open(newer, "w", encoding="utf-8") as source:
            source.write(NEWER_QUESTION)
        sources = [os.path.join(SOURCE_DIR, "data/bank.yaml")] + sorted(
            glob.glob(os.path.join(SOURCE_DIR, "data/questions/*.yaml")))
        session.install_bank(sources + [newer])
        session.start_program()
        if session.others():
            raise Failure("the upgrade showed a box")
        session.close_program()
        check_learners_files(session, os.path.dirname(copy))
        dump = run(["runuser", "-u", "nobody", "--", os.path.join(session.prefix, "bin/zuvo-bank"), "dump", copy])
        if not any(line.split("\t")[0] == NEWER_ID for line in dump.splitlines()):
            raise Failure("the newer bank's question did not reach the learner's copy")
        if session.key_points(copy) - before != kept:
            raise Failure("the upgrade lost key points")
        if not os.path.isfile(copy + ".bak"):
            raise Failure("no backup of the old copy beside the new one")
        if os.stat(copy).st_ino == os.stat(copy + ".bak").st_ino:
            raise Failure("the backup is the live copy itself, a second name of the same file")
        print(f"{len(marked)} key points made in a mock exam survived a restart in {copy}, and {len(kept)} an upgrade")


if __name__ == "__main__":
    main_reporting(main)
