#!/usr/bin/python3
"""Prints the variant of its decorations that GTK gives Tessel''s window, the
_GTK_THEME_VARIANT property that window managers read: "dark", or an empty
line for the default, light one.

    variante_fenetre.py [--pid PID]...

Waits for the window to appear; exits with status 1 if it never does."""
import argparse
import sys

from Xlib import display

from fermer_fenetre import attendre, propriete


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--pid", type=int, action="append", default=[])
    options = arguments.parse_args()

    affichage = display.Display()
    fenetre = attendre(affichage, options.pid)
    if fenetre is None:
        return 1
    variante = propriete(fenetre, affichage.intern_atom("_GTK_THEME_VARIANT"), affichage.intern_atom("UTF8_STRING"))
    print("" if variante is None else variante.value.decode("utf-8", "replace"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
