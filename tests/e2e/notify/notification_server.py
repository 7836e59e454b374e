#!/usr/bin/env python3
"""A desktop notification server for tests, on the session bus.

Serves org.freedesktop.Notifications (Notify, CloseNotification, GetCapabilities,
GetServerInformation) and writes one line per request to the log file given as argv[1]:
  notify <id> <summary>|<body>|<action keys, comma separated>
  close <id>
A test presses an action with org.qvtest.NotificationControl.Invoke(id, key), which emits
ActionInvoked as a server does when the user clicks the button. argv[2] "noactions"
leaves "actions" out of the capabilities.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
CONTROL = "org.qvtest.NotificationControl"
CLOSED_BY_CALL = 3


class Server(dbus.service.Object):
    def __init__(self, bus, log_path, actions):
        super().__init__(bus, PATH)
        self.log_path = log_path
        self.actions = actions
        self.next_id = 1
        self.open = set()

    def log(self, line):
        with open(self.log_path, "a", encoding="utf-8") as log:
            log.write(line + "\n")

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        caps = ["body"]
        if self.actions:
            caps.append("actions")
        return caps

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("qvtest", "qvtest", "1", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        nid = int(replaces) or self.next_id
        self.next_id = max(self.next_id, nid + 1)
        self.open.add(nid)
        keys = ",".join(str(a) for a in list(actions)[0::2])
        self.log(f"notify {nid} {summary}|{body}|{keys}")
        return dbus.UInt32(nid)

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.log(f"close {int(nid)}")
        if int(nid) in self.open:
            self.open.discard(int(nid))
            self.NotificationClosed(nid, dbus.UInt32(CLOSED_BY_CALL))

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.method(CONTROL, in_signature="us", out_signature="")
    def Invoke(self, nid, key):
        self.ActionInvoked(dbus.UInt32(nid), key)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = Server(bus, sys.argv[1], len(sys.argv) < 3 or sys.argv[2] != "noactions")
    _name = dbus.service.BusName(NAME, bus)
    GLib.MainLoop().run()
    del server, _name


if __name__ == "__main__":
    main()
