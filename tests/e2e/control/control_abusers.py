#!/usr/bin/env python3
"""Peers that misbehave on the control socket, all connected at once.

    control_abusers.py SOCKET COUNT SECONDS

Opens COUNT connections, each one of the kinds below in turn, prints "ready" once all are
connected and have sent what they send, then waits (at most SECONDS) until the program has
closed every one of them and prints "closed N of COUNT". A peer the program answers is a
failure: it prints "answered" for it.
"""
import select
import socket
import struct
import sys
import time

KINDS = [
    ("silent", b""),                                              # connects, says nothing
    ("half frame", struct.pack("<II", 1, 100) + b"\x07" * 10),    # stalls in its data
    ("half header", b"\x01\x00\x00\x00\x04"),                     # stalls in its header
    ("length -1", struct.pack("<II", 1, 0xFFFFFFFF)),
    ("huge length", struct.pack("<II", 1, 0x7FFFFFFF) + b"x" * 1000),
    ("short length", struct.pack("<II", 1, 0) + b"\x07\x00\x00\x00"),
]


def main():
    path, count, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    peers = []
    for i in range(count):
        name, data = KINDS[i % len(KINDS)]
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(path)
        try:
            s.sendall(data)
        except OSError:
            pass  # already refused
        peers.append((name, s))
    print("ready", flush=True)
    deadline = time.monotonic() + seconds
    open_peers = {s: name for name, s in peers}
    answered = 0
    while open_peers and time.monotonic() < deadline:
        ready, _, _ = select.select(list(open_peers), [], [], 0.2)
        for s in ready:
            try:
                data = s.recv(4096)
            except OSError:
                data = b""
            if data:
                answered += 1
                print("answered", open_peers[s], flush=True)
            del open_peers[s]
            s.close()
    print("closed %d of %d" % (count - len(open_peers), count), flush=True)
    for name in sorted(set(open_peers.values())):
        print("still open:", name, flush=True)
    return 1 if answered or open_peers else 0


if __name__ == "__main__":
    sys.exit(main())
