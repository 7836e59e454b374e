#!/usr/bin/env python3
"""Writes a handset's key presses as the kernel reports them (struct input_event records:
press, release, each followed by a report) to standard output.
Keys: 0-9, '*', '#', 'hook', 'mute'."""
import struct
import sys
import time

EV_SYN, EV_KEY, SYN_REPORT = 0x00, 0x01, 0
KEY_PHONE, KEY_MICMUTE = 169, 248
KEY_NUMERIC_0, KEY_NUMERIC_STAR, KEY_NUMERIC_POUND = 0x200, 0x20A, 0x20B


def code(key):
    if key.isdigit() and len(key) == 1:
        return KEY_NUMERIC_0 + int(key)
    return {"*": KEY_NUMERIC_STAR, "#": KEY_NUMERIC_POUND, "hook": KEY_PHONE,
            "mute": KEY_MICMUTE}[key]


def record(type_, code_, value):
    now = time.time()
    return struct.pack("@llHHi", int(now), int((now % 1) * 1e6), type_, code_, value)


out = sys.stdout.buffer
for key in sys.argv[1:]:
    for value in (1, 0):
        out.write(record(EV_KEY, code(key), value) + record(EV_SYN, SYN_REPORT, 0))
out.flush()
