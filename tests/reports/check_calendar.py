#!/usr/bin/env python3
"""Checks iCalendar files as calendar programs read them.

Each file must parse in python3-icalendar, hold at least one component,
give every event a UID, DTSTAMP and DTSTART and no two events one UID, and,
where libical is installed, pass its restriction check (RFC 5545 and, for a
file with a METHOD, iTIP). Prints what is wrong; exit status 0 when all is
well, 1 when a file fails, 77 when python3-icalendar is missing.
"""

import ctypes
import ctypes.util
import sys

try:
    import icalendar
except ImportError:
    print("python3-icalendar is not installed")
    sys.exit(77)


def libical():
    name = ctypes.util.find_library("ical") or "libical.so.3"
    try:
        lib = ctypes.CDLL(name)
    except OSError:
        return None
    lib.icalparser_parse_string.restype = ctypes.c_void_p
    lib.icalparser_parse_string.argtypes = [ctypes.c_char_p]
    lib.icalrestriction_check.argtypes = [ctypes.c_void_p]
    lib.icalcomponent_count_errors.argtypes = [ctypes.c_void_p]
    lib.icalcomponent_as_ical_string.restype = ctypes.c_char_p
    lib.icalcomponent_as_ical_string.argtypes = [ctypes.c_void_p]
    lib.icalcomponent_free.argtypes = [ctypes.c_void_p]
    return lib


def problems(path, lib):
    data = open(path, "rb").read()
    found = []
    calendar = icalendar.Calendar.from_ical(data)
    components = list(calendar.subcomponents)
    if not components:
        found.append("no component")
    uids = set()
    for event in calendar.walk("VEVENT"):
        for name in ("UID", "DTSTAMP", "DTSTART"):
            if name not in event:
                found.append("an event without " + name)
        uid = str(event.get("UID"))
        if uid in uids:
            found.append("two events of UID " + uid)
        uids.add(uid)
    if lib is not None:
        component = lib.icalparser_parse_string(data)
        if not component:
            found.append("libical cannot parse it")
        else:
            lib.icalrestriction_check(component)
            if lib.icalcomponent_count_errors(component):
                text = lib.icalcomponent_as_ical_string(component).decode()
                found += [line for line in text.splitlines() if "X-LIC-ERROR" in line]
            lib.icalcomponent_free(component)
    return found


def main():
    lib = libical()
    if lib is None:
        print("libical is not installed: its restriction check is left out")
    failed = False
    for path in sys.argv[1:]:
        for problem in problems(path, lib):
            print(path + ": " + problem)
            failed = True
    sys.exit(1 if failed else 0)


main()
