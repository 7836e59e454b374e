#!/usr/bin/python3
"""Reads the signed-in program as a screen reader does, over AT-SPI.

Without arguments: the main window's keypad, dial key, sliders and number field by name;
presses keys through their actions; records what the window announces while a call is
placed and ended.
With "settings-menu": the skin's Settings list opened through its action, its pop-up menu
read row by row, the rows lit by Down heard as they take the focus, and the first row (the
settings sheet's General page) chosen through the row's own action.
With "settings": the settings sheet open at its General page: its tabs, buttons and
controls by name (a drop-down list by the label it is labelled by), then the Network page
reached through its tab's action, and Cancel pressed."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WINDOW_TITLE = "QuorvinKestivane"
KEYPAD = [str(d) for d in range(10)] + ["*", "#"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def pump(seconds, until=None):
    """Runs the event loop for at most `seconds`, ending early once `until()` holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until and until():
            return True
        time.sleep(0.02)
    return bool(until and until())


def window_titled(title, showing=False):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is None or window.name != title:
                continue
            # An open drop-down is a window of its own, named by its list.
            if window.getRole() == pyatspi.ROLE_POPUP_MENU:
                continue
            if showing and not window.getState().contains(pyatspi.STATE_SHOWING):
                continue
            return window
    return None


def main_window():
    return window_titled(WINDOW_TITLE)


def descendants(node):
    found = []
    for child in node:
        if child is None:
            continue
        found.append(child)
        found.extend(descendants(child))
    return found


def by_name(nodes, role, name):
    for node in nodes:
        if node.getRole() == role and node.name == name:
            return node
    return None


def field_text(field):
    text = field.queryText()
    return text.getText(0, text.characterCount)


def labelled_by(node):
    """The names of the labels a control is labelled by."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name)
    return names


def showing(nodes):
    return [n for n in nodes if n.getState().contains(pyatspi.STATE_SHOWING)]


def expect_named(nodes, roles, names):
    for name in names:
        if not any(n.getRole() in roles and n.name == name for n in nodes):
            fail("no %s named %r" % (" or ".join(str(r) for r in roles), name))


def settings_sheet():
    if not pump(20, lambda: window_titled("Settings", showing=True) is not None):
        fail("no accessible window titled Settings")
    sheet = window_titled("Settings", showing=True)
    nodes = showing(descendants(sheet))
    print("settings sheet, General page: %d objects shown" % len(nodes))
    for node in nodes:
        extra = labelled_by(node)
        print("  %-14s %r%s" % (node.getRoleName(), node.name,
                                 " labelled by %r" % extra if extra else ""))

    tabs = [n for n in nodes if n.getRole() == pyatspi.ROLE_PAGE_TAB]
    captions = [t.name for t in tabs]
    if captions != ["General", "Sound", "Network", "Skin", "Dialing", "Debug", "Info"]:
        fail("the sheet's tabs are %r" % captions)
    expect_named(nodes, [pyatspi.ROLE_PUSH_BUTTON], ["OK", "Cancel", "Help", "More languages..."])
    expect_named(nodes, [pyatspi.ROLE_CHECK_BOX], ["Always put this program on top.",
                                                   "Run this program when your computer starts."])
    expect_named(nodes, [pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY], ["User ID"])
    expect_named(nodes, [pyatspi.ROLE_PASSWORD_TEXT], ["Password"])
    expect_named(nodes, [pyatspi.ROLE_RADIO_BUTTON], ["Update always when the newest version is available."])
    lists = {n.name: labelled_by(n) for n in nodes if n.getRole() == pyatspi.ROLE_COMBO_BOX}
    if not any("Site" in labels for labels in lists.values()):
        fail("no drop-down list labelled by 'Site': %r" % lists)
    if not any("Select language" in labels for labels in lists.values()):
        fail("no drop-down list labelled by 'Select language': %r" % lists)

    network = tabs[2].queryAction()
    network.doAction(0)
    page = lambda: [n for n in showing(descendants(sheet)) if n.getRole() == pyatspi.ROLE_RADIO_BUTTON
                    and n.name == "I am behind a firewall"]
    if not pump(10, lambda: bool(page())):
        fail("the Network tab's action did not show the Network page")
    nodes = showing(descendants(sheet))
    print("Network page: %d objects shown" % len(nodes))
    expect_named(nodes, [pyatspi.ROLE_PUSH_BUTTON], ["Network Detect Wizard", "Select a random port",
                                                     "Default port"])
    expect_named(nodes, [pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY], ["Voice data port"])
    expect_named(nodes, [pyatspi.ROLE_CHECK_BOX], ["I'll use a proxy server"])

    cancel = by_name(nodes, pyatspi.ROLE_PUSH_BUTTON, "Cancel")
    cancel.queryAction().doAction(0)
    if not pump(10, lambda: window_titled("Settings", showing=True) is None):
        fail("Cancel pressed through AT-SPI did not close the sheet")
    print("ok")


def shown_popup(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if (window is not None and window.getRole() == pyatspi.ROLE_POPUP_MENU and
                    window.name == name and window.getState().contains(pyatspi.STATE_SHOWING)):
                return window
    return None


def action_index(node, wanted):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == wanted:
            return action, i
    fail("%s %r has no %r action" % (node.getRoleName(), node.name, wanted))


def settings_menu():
    if not pump(20, lambda: main_window() is not None):
        fail("no accessible window titled %s" % WINDOW_TITLE)
    nodes = descendants(main_window())
    settings = by_name(nodes, pyatspi.ROLE_COMBO_BOX, "Settings")
    if settings is None:
        fail("no drop-down list named 'Settings'")
    action, index = action_index(settings, "press")
    action.doAction(index)
    if not pump(10, lambda: shown_popup("Settings") is not None):
        fail("pressing the Settings list did not show a popup menu named 'Settings'")
    menu = shown_popup("Settings")
    rows = [row for row in menu if row is not None]
    print("Settings menu: %r" % [(row.getRoleName(), row.name) for row in rows])
    if len(rows) < 2 or any(row.getRole() != pyatspi.ROLE_MENU_ITEM or not row.name for row in rows):
        fail("the Settings menu's rows are not named menu items")

    focused = []

    def heard(event):
        try:
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_MENU_ITEM:
                focused.append(event.source.name)
        except Exception:  # the source may be gone already
            pass

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    # The keys go to the skin's window, which keeps the keyboard while its menu is open.
    main = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % WINDOW_TITLE],
                          capture_output=True, text=True).stdout.split()
    if not main:
        fail("no X window titled %s" % WINDOW_TITLE)
    subprocess.run(["xdotool", "windowfocus", "--sync", main[0]], check=False)
    subprocess.run(["xdotool", "key", "--delay", "100", "Down", "Down"], check=True)
    expected = [rows[0].name, rows[1].name]
    if not pump(10, lambda: focused[-2:] == expected):
        fail("Down Down did not focus %r; heard %r" % (expected, focused))
    print("heard the focus on: %r" % focused)
    if not rows[1].getState().contains(pyatspi.STATE_SELECTED):
        fail("the lit row %r is not selected" % rows[1].name)
    # The lit row is the second: the first row's own action chooses the first.
    action, index = action_index(rows[0], "press")
    action.doAction(index)
    if not pump(10, lambda: shown_popup("Settings") is None):
        fail("pressing the row %r did not close the menu" % rows[0].name)
    print("ok")


def main():
    if sys.argv[1:] == ["settings"]:
        settings_sheet()
        return
    if sys.argv[1:] == ["settings-menu"]:
        settings_menu()
        return
    window = None
    if not pump(20, lambda: main_window() is not None):
        fail("no accessible window titled %s" % WINDOW_TITLE)
    window = main_window()
    nodes = descendants(window)
    print("accessible objects: %d" % len(nodes))
    for node in nodes:
        print("  %-14s %r" % (node.getRoleName(), node.name))

    keys = {}
    for name in KEYPAD:
        key = by_name(nodes, pyatspi.ROLE_PUSH_BUTTON, name)
        if key is None:
            fail("no push button named %r" % name)
        keys[name] = key
    dial = by_name(nodes, pyatspi.ROLE_PUSH_BUTTON, "Call")
    if dial is None:
        fail("no dial key named 'Call'")
    for name in ("Microphone", "Speaker"):
        slider = by_name(nodes, pyatspi.ROLE_SLIDER, name)
        if slider is None:
            fail("no slider named %r" % name)
        value = slider.queryValue()
        if not (0 <= value.currentValue <= value.maximumValue == 65535):
            fail("slider %r has no usable value" % name)
    number = by_name(nodes, pyatspi.ROLE_TEXT, "Phone Number")
    if number is None:
        fail("no editable number field named 'Phone Number'")

    events = []

    def heard(event):
        source = event.source
        try:
            events.append((event.type, source.getRoleName(), source.name))
        except Exception:  # the source may be gone already
            pass

    pyatspi.Registry.registerEventListener(
        heard, "object:property-change:accessible-name", "object:text-changed")

    before = field_text(number)
    for name in ("4", "1", "5"):
        action = keys[name].queryAction()
        if action.nActions < 1 or action.getName(0).lower() != "press":
            fail("key %r has no press action" % name)
        action.doAction(0)
    if not pump(10, lambda: field_text(number) == before + "415"):
        fail("the number field holds %r after pressing 4 1 5" % field_text(number))
    print("number field after 4 1 5: %r" % field_text(number))
    # The rest of a number the gateway answers, then the dial key.
    for name in "5550123":
        keys[name].queryAction().doAction(0)
    if not pump(10, lambda: field_text(number) == before + "4155550123"):
        fail("the number field holds %r" % field_text(number))

    dial.queryAction().doAction(0)
    dialing = lambda: any(kind.startswith("object:property-change:accessible-name") and
                          role == "label" and text == "Dialing..."
                          for kind, role, text in events)
    if not pump(20, dialing):
        fail("the call's state was not announced; heard %r" % events)
    # The dial key turns into the key that ends the call, and says so.
    end_key = lambda: by_name(descendants(window), pyatspi.ROLE_PUSH_BUTTON, "End")
    if not pump(20, lambda: end_key() is not None):
        fail("the dial key is not named 'End' during the call")
    end_key().queryAction().doAction(0)
    ended = lambda: by_name(descendants(window), pyatspi.ROLE_PUSH_BUTTON, "Call") is not None
    if not pump(20, ended):
        fail("the dial key did not return to 'Call' after the call")
    pump(1)
    print("heard:")
    for kind, role, text in events:
        if kind.startswith("object:property-change"):
            print("  %s %r" % (role, text))
    print("ok")


if __name__ == "__main__":
    main()
