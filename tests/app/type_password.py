#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal and types a password at each prompt,
as a person would, then prints everything the terminal showed and whether its
echo was back on when the command ended.

Usage: type_password.py PROGRAM ARG... PASSWORD
"""
import os
import pty
import select
import sys
import termios
import time

PROMPTS = [b"New password: ", b"Retype the new password: "]
TIMEOUT = 60


def main():
    program, args, password = sys.argv[1], sys.argv[2:-1], sys.argv[-1]
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(program, [program] + args)
    shown = b""

    def read_more(deadline):
        nonlocal shown
        ready, _, _ = select.select([fd], [], [], max(0.0, min(0.5, deadline - time.time())))
        if not ready:
            return True
        try:
            data = os.read(fd, 4096)
        except OSError:
            return False
        shown += data
        return bool(data)

    typed_all = True
    for prompt in PROMPTS:
        deadline = time.time() + TIMEOUT
        while prompt not in shown and time.time() < deadline:
            if not read_more(deadline):
                break
        if prompt not in shown:
            typed_all = False
            break
        shown = shown.replace(prompt, prompt.replace(b": ", b":\x00 "), 1)  # seen once
        os.write(fd, password.encode() + b"\n")
    deadline = time.time() + TIMEOUT
    echo_on = None
    while time.time() < deadline:
        try:
            echo_on = bool(termios.tcgetattr(fd)[3] & termios.ECHO)
        except termios.error:
            pass
        if not read_more(deadline):
            break
    _, status = os.waitpid(pid, 0)
    text = shown.replace(b"\x00", b"").decode("utf-8", "replace")
    sys.stdout.write(text)
    sys.stdout.write("\nECHO ON AFTER\n" if echo_on else "\nECHO OFF AFTER\n")
    if not typed_all:
        sys.stdout.write("no prompt seen\n")
        sys.exit(99)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
