#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""One connection to the accessibility bus that stays open for the whole of
keys.sh, for the steps around a stopped AT-SPI registry.

The registry tells every application (EventListenerDeregistered) each time
a client leaves the bus, a one-off dbus-send call included, and Qt 6.4 then
asks the registry for its listeners with a call that blocks the program for
D-Bus's default 25 s when no answer comes. A registry stopped right after
such a client left would hang the program in Qt, not in its own key
handling. So the test asks over this one connection, which leaves only at
the end, and stops the registry only once the program has handled all that
came before.

Commands on standard input, one a line; one answer a line on standard output:
  registry      "registry PID": the registry's process
  joined PID    "joined NAME" once process PID is one of the registry's
                applications (its name on the bus), or "timeout" after 60 s
  settled NAME  "settled" once the application NAME has answered a call to
                its accessible root, which it handles after every message
                that reached it before; "timeout" after 60 s
Usage: registry-link.py BUS_ADDRESS
"""
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BOUND_S = 60

bus = Gio.DBusConnection.new_for_address_sync(
    sys.argv[1],
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None,
    None,
)


def call(destination, path, interface, method, arguments=None, signature=None):
    return bus.call_sync(
        destination, path, interface, method, arguments,
        GLib.VariantType.new(signature) if signature else None,
        Gio.DBusCallFlags.NONE, BOUND_S * 1000, None,
    ).unpack()


def pid_of(name):
    return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)")[0]


def joined(pid):
    end = time.monotonic() + BOUND_S
    while time.monotonic() < end:
        (children,) = call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                           "org.a11y.atspi.Accessible", "GetChildren", None, "(a(so))")
        for name, _path in children:
            try:
                if pid_of(name) == pid:
                    return "joined " + name
            except GLib.Error:
                pass  # an application that has just left
        time.sleep(0.1)
    return "timeout"


def settled(name):
    try:
        call(name, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible", "GetRole", None, "(u)")
        return "settled"
    except GLib.Error as error:
        return "timeout" if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT) else "error " + str(error)


for line in sys.stdin:
    words = line.split()
    if words == ["registry"]:
        answer = "registry %d" % pid_of("org.a11y.atspi.Registry")
    elif len(words) == 2 and words[0] == "joined":
        answer = joined(int(words[1]))
    elif len(words) == 2 and words[0] == "settled":
        answer = settled(words[1])
    else:
        answer = "unknown command: " + line.strip()
    print(answer, flush=True)
