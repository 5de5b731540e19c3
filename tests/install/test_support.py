# SPDX-License-Identifier: MIT
"""What the install tests share: the code by which CTest knows a skipped test, and commands that must succeed."""

import os
import select
import socket
import struct
import subprocess
import sys
import time

SKIPPED = 77


class Failure(Exception):
    """A check that failed; its text says which, and the test prints it once."""


def skip(reason):
    print(f"SKIPPED: {reason}")
    sys.exit(SKIPPED)


def run(command, **kwargs):
    """The command's standard output; Failure, with all it printed, when it does not succeed."""
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise Failure(f"{' '.join(command)} exited {result.returncode}:\n{result.stdout}{result.stderr}")
    return result.stdout


def main_reporting(main):
    """Runs a test's main, printing a Failure as the test's verdict."""
    try:
        main()
    except Failure as failure:
        print(f"FAILED: {failure}")
        sys.exit(1)


class RunningProgram:
    """What a test that drives the program in a window needs of it: self.program (a Popen), self.output (the file it
    writes to), self.main (its window) and self.display (the X display's number), set by the test's own start."""

    WAIT_SECONDS = 60

    def close_program(self):
        close_window(self.display, int(self.main))
        try:
            code = self.program.wait(self.WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after its window was closed")
        self.program = None
        if code != 0:
            raise Failure(f"the program exited {code}: {self.program_output()}")

    def program_output(self):
        self.output.seek(0)
        return self.output.read().decode(errors="replace")

    def wait_for(self, what, condition):
        deadline = time.monotonic() + self.WAIT_SECONDS
        while True:
            found = condition()
            if found:
                return found
            if self.program is not None and self.program.poll() is not None:
                raise Failure(f"the program ended while waiting for {what}: {self.program_output()}")
            if time.monotonic() > deadline:
                raise Failure(f"timed out waiting for {what}")
            time.sleep(0.05)


class XServer:
    """An Xvfb display of the test's own, 1024x768, and xdotool on it."""

    def __init__(self, wait_seconds=60):
        reader, writer = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        number = b""
        deadline = time.monotonic() + wait_seconds
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([reader], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(reader, 16) if ready else b""
            if not chunk:
                raise Failure("Xvfb did not report a display")
            number += chunk
        os.close(reader)
        self.display = int(number)

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                                env={"DISPLAY": f":{self.display}", "PATH": os.environ.get("PATH", "/usr/bin:/bin")})
        if check and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))}: {result.stderr}")
        return result

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def close_window(display, window):
    """Asks a window to close as a window manager would: a WM_DELETE_WINDOW message, spoken in the X protocol."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as x:
        x.settimeout(10)
        x.connect(f"/tmp/.X11-unix/X{display}")

        def read(count):
            data = b""
            while len(data) < count:
                chunk = x.recv(count - len(data))
                if not chunk:
                    raise Failure("the X server closed the connection")
                data += chunk
            return data

        x.sendall(struct.pack("<BxHHHH2x", ord("l"), 11, 0, 0, 0))
        head = read(8)
        if head[0] != 1:
            raise Failure("the X server refused the connection")
        read(struct.unpack_from("<H", head, 6)[0] * 4)

        def atom(name):
            raw = name.encode()
            padded = raw + b"\0" * (-len(raw) % 4)
            x.sendall(struct.pack("<BBHH2x", 16, 0, 2 + len(padded) // 4, len(raw)) + padded)
            reply = read(32)
            if reply[0] != 1:
                raise Failure(f"InternAtom {name} failed")
            return struct.unpack_from("<I", reply, 8)[0]

        protocols, delete = atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW")
        event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        x.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
        # A round trip: once it is answered, the message has been delivered.
        x.sendall(struct.pack("<BxH", 43, 1))
        if read(32)[0] != 1:
            raise Failure("the close message was refused")
