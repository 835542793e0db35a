#!/usr/bin/python3
"""The task editor used as a person would, under a real X server driven by xdotool.

On a new database the program is started; through keystrokes alone the new-task
dialog is opened from its shortcut, a name and a due date are typed, a weekly
recurrence is chosen through the recurrence wizard, and the dialog is confirmed
with Ctrl+Enter. The program saves at once: `tarvo dump` and `tarvo occurrences`
on the file must show the task, weekly, with its next dates.

Usage: task_editor_session.py TARVO TARVO_DESK [SCREEN_GRAB SHOTS-DIR]
With the last two, a screenshot of each step goes to SHOTS-DIR.
"""
import datetime
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk_session import TIMEOUT, Session, fail  # noqa: E402

NAME = "Weekly review"
# Due a Monday well ahead of the clock, so the next dates are all to come.
START = datetime.date.today() + datetime.timedelta(days=14 - datetime.date.today().weekday())
START_TEXT = START.isoformat()
TIME_TEXT = "09:30"
WEEKLY = 2


def start_x_answering(session):
    """The X server, once it answers: a display another server took meanwhile gets a new one."""
    for _ in range(3):
        session.start_x()
        deadline = time.time() + 10
        while time.time() < deadline:
            if session.xdotool("getdisplaygeometry", check=False):
                return
            time.sleep(0.2)
        session.xvfb.kill()
        session.xvfb.wait()
    fail("no X server answered")


def main():
    session = Session(*sys.argv[1:5])
    # Dates typed in ISO form read in every locale; the program's texts are English.
    session.env["LANG"] = session.env["LC_ALL"] = "en_US.UTF-8"
    try:
        start_x_answering(session)
        database = os.path.join(session.root, "home", "editor.tvdb")
        session.tool("new", database)

        desk = session.start_desk(database)
        window = session.wait_window("Tarvo Desk")
        time.sleep(1)
        session.shot("started")

        # New Task from its shortcut; the dialog opens with the focus on the name.
        session.keys(window, "Insert")
        editor = session.wait_window("Create Task")
        time.sleep(0.5)
        session.xdotool("windowfocus", "--sync", editor, check=False)
        session.xdotool("type", "--delay", "40", NAME)
        # Name, Priority, Category, "Due date" (switched on), "Once", the due date and time.
        session.keys(editor, "Tab", "Tab", "Tab", "space", "Tab", "Tab", "ctrl+a")
        session.xdotool("type", "--delay", "40", START_TEXT)
        session.keys(editor, "Tab", "ctrl+a")
        session.xdotool("type", "--delay", "40", TIME_TEXT)
        session.shot("due-date")
        # Back to "Once"; Down moves to "Recurrence", whose first choice opens the wizard.
        session.keys(editor, "shift+Tab", "shift+Tab", "Down")
        wizard = session.wait_window("Rule of Recurrence Wizard")
        time.sleep(0.5)
        session.shot("wizard")
        # Hourly is checked at first: two down to Weekly, then on through the pages.
        session.keys(wizard, "Down", "Down", "Return")
        session.shot("wizard-start")
        session.keys(wizard, "ctrl+a")
        session.xdotool("type", "--delay", "40", START_TEXT)
        session.keys(wizard, "Tab", "ctrl+a")
        session.xdotool("type", "--delay", "40", TIME_TEXT)
        # The weekly page: past "Every" and its number to the days of the week, all
        # checked at first; Tuesday to Sunday unchecked leaves Mondays.
        session.keys(wizard, "Return", "Tab", "Tab", "Home")
        for _ in range(6):
            session.keys(wizard, "Down", "space")
        session.shot("wizard-weekly")
        session.keys(wizard, "Return", "Return")
        session.shot("wizard-summary")
        session.keys(wizard, "Return")
        deadline = time.time() + TIMEOUT
        while time.time() < deadline and session.xdotool("search", "--onlyvisible", "--name",
                                                         "Rule of Recurrence Wizard", check=False):
            time.sleep(0.2)
        session.shot("recurrence-chosen")
        session.keys(editor, "ctrl+Return")
        deadline = time.time() + TIMEOUT
        while time.time() < deadline and session.xdotool("search", "--onlyvisible", "--name", "Create Task",
                                                         check=False):
            time.sleep(0.2)
        session.shot("saved")
        if session.xdotool("search", "--onlyvisible", "--name", "Create Task", check=False):
            fail("the task editor did not close on Ctrl+Enter")

        # Saved at once: the tool may read the file while the program holds it.
        tasks = {task["name"]: task for task in json.loads(session.tool("dump", database).stdout)["tasks"]}
        task = tasks.get(NAME)
        if not task:
            fail("no task %r in the file: %s" % (NAME, sorted(tasks)))
        if task.get("recurrence_kind") != WEEKLY or not task.get("has_due_date"):
            fail("the task does not repeat weekly: %s" % json.dumps(task))
        occurrences = session.tool("occurrences", database, task["id"], "--count", "3").stdout
        expected = ["%s %s" % (START + datetime.timedelta(weeks=week), TIME_TEXT) for week in range(3)]
        for line in expected:
            if line not in occurrences:
                fail("occurrence %s missing:\n%s" % (line, occurrences))

        session.keys(window, "alt+F4")
        try:
            code = desk.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("the program did not end after Exit")
        if code != 0:
            fail("the program ended with exit code %d:\n%s" % (code, desk.stdout.read()))
        print("PASS")
    finally:
        session.close()


if __name__ == "__main__":
    main()
