#!/usr/bin/python3
"""Gives the viewable top-level windows of the given process a new size, as a
window manager would (with none running, the window system applies it).

    redimensionner.py --pid PID --largeur L --hauteur H"""
import argparse
import sys

from Xlib import X, display, error


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--pid", type=int, required=True)
    arguments.add_argument("--largeur", type=int, required=True)
    arguments.add_argument("--hauteur", type=int, required=True)
    options = arguments.parse_args()

    affichage = display.Display()
    atome_pid = affichage.intern_atom("_NET_WM_PID")
    faites = 0
    for fenetre in affichage.screen().root.query_tree().children:
        try:
            pid = fenetre.get_full_property(atome_pid, X.AnyPropertyType)
            if pid is None or pid.value[0] != options.pid or fenetre.get_attributes().map_state != X.IsViewable:
                continue
            fenetre.configure(width=options.largeur, height=options.hauteur)
            faites += 1
        except error.BadWindow:
            continue
    affichage.sync()
    if faites == 0:
        print(f"aucune fenêtre du processus {options.pid}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
