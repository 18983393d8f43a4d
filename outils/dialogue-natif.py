#!/usr/bin/python3
"""Screenshot of a native file dialog of Tessel': presses Ctrl+O in the
window of the given process (through the XTEST extension, the window given
the keyboard's focus first), waits for the dialog, writes the whole screen
as a PNG file, then closes the dialog with Escape.

    dialogue-natif.py --pid PID --sortie FICHIER.png"""
import argparse
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402
from Xlib import X, XK, display, error  # noqa: E402
from Xlib.ext import xtest  # noqa: E402


def fenetre_du_processus(affichage, pid):
    atome_pid = affichage.intern_atom("_NET_WM_PID")
    for fenetre in affichage.screen().root.query_tree().children:
        try:
            valeur = fenetre.get_full_property(atome_pid, X.AnyPropertyType)
            if valeur is not None and valeur.value[0] == pid and fenetre.get_attributes().map_state == X.IsViewable:
                return fenetre
        except error.BadWindow:
            continue
    return None


def taper(affichage, *touches):
    codes = [affichage.keysym_to_keycode(XK.string_to_keysym(t)) for t in touches]
    for code in codes:
        xtest.fake_input(affichage, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(affichage, X.KeyRelease, code)
    affichage.sync()


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--pid", type=int, required=True)
    arguments.add_argument("--sortie", required=True)
    options = arguments.parse_args()

    affichage = display.Display()
    fenetre = fenetre_du_processus(affichage, options.pid)
    if fenetre is None:
        print(f"aucune fenêtre du processus {options.pid}", file=sys.stderr)
        return 1
    fenetre.set_input_focus(X.RevertToParent, X.CurrentTime)
    affichage.sync()
    taper(affichage, "Control_L", "o")
    time.sleep(2)
    racine = Gdk.get_default_root_window()
    image = Gdk.pixbuf_get_from_window(racine, 0, 0, racine.get_width(), racine.get_height())
    image.savev(options.sortie, "png", [], [])
    taper(affichage, "Escape")
    return 0


if __name__ == "__main__":
    sys.exit(main())
