#!/usr/bin/python3
"""Tarvo Desk used as a person would, under a real X server driven by xdotool.

A database is prepared with the command-line tool; the program is started on
it with a private home; while it holds the file the tool may read it but not
change it; then, through keystrokes alone, a task is marked done, another is
deleted (answering the question) and the program is quit. The file on disk
must show both changes. A second copy started with another file hands that
file to the first copy and ends.

Usage: desk_session.py TARVO TARVO_DESK [SCREEN_GRAB SHOTS-DIR]
With the last two, a screenshot of each step goes to SHOTS-DIR.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 60


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


class Session:
    def __init__(self, tarvo, desk, grab=None, shots=None):
        self.tarvo = tarvo
        self.desk = desk
        self.grab = grab
        self.shots = shots
        self.step = 0
        self.root = tempfile.mkdtemp(prefix="tarvo-e2e-")
        self.env = dict(os.environ)
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                          ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime"), ("TARVO_HOME", "tarvo")):
            path = os.path.join(self.root, sub)
            os.makedirs(path, mode=0o700)
            self.env[name] = path
        self.env.pop("QT_QPA_PLATFORM", None)
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "lsan.supp")
        self.env["LSAN_OPTIONS"] = "suppressions=" + os.path.abspath(suppressions)
        # The X keyboard library reads strings without their end (strndup past the buffer);
        # the strict string checks meant for our code would stop the program at start.
        options = [o for o in self.env.get("ASAN_OPTIONS", "").split(":") if o and "strict_string_checks" not in o]
        self.env["ASAN_OPTIONS"] = ":".join(options)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.xvfb = None
        self.programs = []

    def start_x(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            fail("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def tool(self, *args, check=True):
        result = subprocess.run([self.tarvo, *args], env=self.env, capture_output=True, text=True, timeout=TIMEOUT)
        if check and result.returncode != 0:
            fail("tarvo %s: exit %d: %s" % (" ".join(args), result.returncode, result.stderr))
        return result

    def start_desk(self, *args):
        program = subprocess.Popen([self.desk, *args], env=self.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True)
        self.programs.append(program)
        return program

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=TIMEOUT)
        if check and result.returncode != 0:
            fail("xdotool %s: %s" % (" ".join(args), result.stderr))
        return result.stdout.strip()

    def wait_window(self, name):
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            found = self.xdotool("search", "--onlyvisible", "--name", name, check=False)
            if found:
                return found.split()[0]
            time.sleep(0.2)
        ended = [p for p in self.programs if p.poll() is not None]
        fail("no window named %r appeared%s" % (name, "".join("\n" + p.stdout.read() for p in ended)))

    def keys(self, window, *keys):
        """Keys for a window; window None: for whatever has the focus (a question box)."""
        for key in keys:
            if window:
                self.xdotool("windowfocus", "--sync", window, check=False)
            self.xdotool("key", key)
            time.sleep(0.3)

    def shot(self, what):
        if not self.grab:
            return
        self.step += 1
        subprocess.run([self.grab, os.path.join(self.shots, "%02d-%s.png" % (self.step, what))], env=self.env,
                       timeout=TIMEOUT)

    def close(self):
        for program in self.programs:
            if program.poll() is None:
                program.kill()
                program.wait()
        if self.xvfb:
            self.xvfb.kill()
            self.xvfb.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def task_names(dump):
    return {task["name"]: task for task in dump["tasks"]}


def main():
    session = Session(*sys.argv[1:5])
    try:
        session.start_x()
        database = os.path.join(session.root, "home", "tasks.tvdb")
        other = os.path.join(session.root, "home", "other.tvdb")
        session.tool("new", database)
        session.tool("new", other)
        for name in ("Alpha", "Bravo", "Charlie"):
            session.tool("add", database, "--name", name)

        desk = session.start_desk(database)
        window = session.wait_window("Tarvo Desk")
        time.sleep(1)

        refused = session.tool("add", database, "--name", "Delta", check=False)
        if refused.returncode != 2:
            fail("tarvo add on the open database: exit %d, expected 2" % refused.returncode)
        session.tool("dump", database)

        # The grid has the focus at start; its first row is Alpha.
        session.shot("started")
        session.keys(window, "ctrl+Home", "space", "Down", "Delete")
        session.shot("question")
        session.keys(None, "alt+y")  # the question box has the focus
        session.shot("deleted")
        session.keys(window, "alt+F4")
        session.shot("exit")
        try:
            code = desk.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("the program did not end after Exit")
        if code != 0:
            fail("the program ended with exit code %d:\n%s" % (code, desk.stdout.read()))

        tasks = task_names(json.loads(session.tool("dump", database).stdout))
        if "Bravo" in tasks:
            fail("Bravo was not deleted: %s" % sorted(tasks))
        if not tasks.get("Alpha", {}).get("done"):
            fail("Alpha is not done")
        if "Charlie" not in tasks or tasks["Charlie"]["done"]:
            fail("Charlie changed")

        first = session.start_desk(database)
        window = session.wait_window("Tarvo Desk")
        second = session.start_desk(other)
        try:
            second.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("the second copy did not end")
        deadline = time.time() + TIMEOUT
        while time.time() < deadline and other not in session.xdotool("getwindowname", window, check=False):
            time.sleep(0.2)
        if other not in session.xdotool("getwindowname", window, check=False):
            fail("the first copy did not open the file the second was given")
        if first.poll() is not None:
            fail("the first copy ended")
        print("PASS")
    finally:
        session.close()


if __name__ == "__main__":
    main()
