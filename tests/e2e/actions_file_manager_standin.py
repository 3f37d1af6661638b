#!/usr/bin/python3
# Stands in for a file manager's org.freedesktop.FileManager1 on the test's
# private session bus. Each call is written to RECORDS/<Method>-<n>: the URIs,
# one a line, then the startup id. With --silent it takes calls and never
# answers them, like a file manager that hangs; with --no-show-items it
# answers ShowItems with an error, as a file manager that cannot select an
# item does.
import os
import sys

import dbus
import dbus.exceptions
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.FileManager1"


class FileManager(dbus.service.Object):
    def __init__(self, bus, records, silent, refused):
        super().__init__(bus, "/org/freedesktop/FileManager1")
        self.records = records
        self.silent = silent
        self.refused = refused
        self.calls = 0

    def record(self, method, uris, startup_id, reply, error):
        self.calls += 1
        path = os.path.join(self.records, "%s-%d" % (method, self.calls))
        with open(path + ".tmp", "w") as out:
            out.write("".join(uri + "\n" for uri in uris) + "startup:" + startup_id + "\n")
        os.rename(path + ".tmp", path)
        if method in self.refused:
            error(dbus.exceptions.DBusException(
                "cannot select items", name="org.freedesktop.DBus.Error.NotSupported"))
        elif not self.silent:
            reply()

    @dbus.service.method(INTERFACE, in_signature="ass", async_callbacks=("reply", "error"))
    def ShowFolders(self, uris, startup_id, reply, error):
        self.record("ShowFolders", uris, startup_id, reply, error)

    @dbus.service.method(INTERFACE, in_signature="ass", async_callbacks=("reply", "error"))
    def ShowItems(self, uris, startup_id, reply, error):
        self.record("ShowItems", uris, startup_id, reply, error)

    @dbus.service.method(INTERFACE, in_signature="ass", async_callbacks=("reply", "error"))
    def ShowItemProperties(self, uris, startup_id, reply, error):
        self.record("ShowItemProperties", uris, startup_id, reply, error)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    refused = {"ShowItems"} if "--no-show-items" in sys.argv[2:] else set()
    manager = FileManager(bus, sys.argv[1], "--silent" in sys.argv[2:], refused)
    name = dbus.service.BusName(INTERFACE, bus)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
