#!/usr/bin/env python3
"""Runs a command and prints the milliseconds from its start until a line containing TEXT
is appended to the trace file (lines already there do not count).

    time_to_trace_line.py TRACE TEXT TIMEOUT_SECONDS COMMAND...
"""
import os
import subprocess
import sys
import time


def main():
    if len(sys.argv) < 5:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    trace, text, timeout = sys.argv[1], sys.argv[2].encode(), float(sys.argv[3])
    with open(trace, "rb") as log:
        log.seek(0, os.SEEK_END)
        pending = b""
        start = time.monotonic()
        command = subprocess.Popen(sys.argv[4:], stdout=subprocess.DEVNULL)
        while time.monotonic() - start < timeout:
            pending += log.read()
            lines = pending.split(b"\n")
            pending = lines.pop()
            if any(text in line for line in lines):
                elapsed = (time.monotonic() - start) * 1000
                command.wait()
                if command.returncode != 0:
                    print(f"{sys.argv[4]} ended with {command.returncode}", file=sys.stderr)
                    return 1
                print(f"{elapsed:.1f}")
                return 0
            time.sleep(0.0005)
        command.kill()
        print(f"no line with {sys.argv[2]!r} within {timeout} s", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
