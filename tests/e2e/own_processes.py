#!/usr/bin/env python3
"""Runs a command as a child subreaper and reports every process it left behind.

    own_processes.py PIDFILE COMMAND [ARGS...]

The command's pid goes into PIDFILE. Orphans of the command (and of its children)
become children of this process instead of init, so whatever survives the command
is found by its ancestry alone, never by a name. After the command ends, each
leftover is named on stderr and ended; the exit status is then 3, else the command's.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def children():
    found = set()
    for task in os.listdir("/proc/self/task"):
        try:
            with open(f"/proc/self/task/{task}/children") as f:
                found.update(int(p) for p in f.read().split())
        except OSError:
            pass
    return found


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def main():
    pidfile, command = sys.argv[1], sys.argv[2:]
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("own_processes: prctl(PR_SET_CHILD_SUBREAPER) failed")
    child = subprocess.Popen(command)
    with open(pidfile + ".tmp", "w") as f:
        f.write(f"{child.pid}\n")
    os.rename(pidfile + ".tmp", pidfile)
    # Passed on, so the test can end the command as a desktop would.
    signal.signal(signal.SIGTERM, lambda *_: child.terminate())
    status = child.wait()
    # A daemon forks twice; give the middle process time to end and the grandchild to land here.
    leftovers = {}
    deadline = time.monotonic() + 2.0
    while time.monotonic() < deadline:
        # the ones that ended are no leftovers
        try:
            while os.waitpid(-1, os.WNOHANG)[0] > 0:
                pass
        except ChildProcessError:
            pass
        for pid in children():
            leftovers.setdefault(pid, command_line(pid))
        time.sleep(0.1)
    alive = {pid: name for pid, name in leftovers.items() if pid in children()}
    for pid, name in alive.items():
        print(f"own_processes: left behind: {pid} {name}", file=sys.stderr)
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    for _ in alive:
        try:
            os.waitpid(-1, 0)
        except ChildProcessError:
            break
    sys.exit(3 if alive else (status if status >= 0 else 128 - status))


if __name__ == "__main__":
    main()
