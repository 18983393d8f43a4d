#!/usr/bin/python3
"""Lists the top-level windows of the display that belong to the given
processes, as JSON: [{"titre", "pid", "largeur", "hauteur", "maximisee"}],
what the window system itself shows of Tessel''s windows (title, size, and
whether the window asks to be maximised).

    fenetres.py --pid PID [--pid PID]..."""
import argparse
import json
import sys

from Xlib import X, display, error


def fenetres(racine):
    yield racine
    try:
        enfants = racine.query_tree().children
    except error.BadWindow:
        return
    for enfant in enfants:
        yield from fenetres(enfant)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--pid", type=int, action="append", default=[])
    options = arguments.parse_args()

    affichage = display.Display()
    nom = affichage.intern_atom("_NET_WM_NAME")
    utf8 = affichage.intern_atom("UTF8_STRING")
    atome_pid = affichage.intern_atom("_NET_WM_PID")
    etat = affichage.intern_atom("_NET_WM_STATE")
    maximisee = {affichage.intern_atom("_NET_WM_STATE_MAXIMIZED_VERT"), affichage.intern_atom("_NET_WM_STATE_MAXIMIZED_HORZ")}
    trouvees = []
    for fenetre in fenetres(affichage.screen().root):
        try:
            titre = fenetre.get_full_property(nom, utf8)
            pid = fenetre.get_full_property(atome_pid, X.AnyPropertyType)
            if titre is None or pid is None or pid.value[0] not in options.pid:
                continue
            # GTK's hidden client-leader window carries the program's name, not a title.
            attributs = fenetre.get_attributes()
            if attributs.map_state != X.IsViewable:
                continue
            geometrie = fenetre.get_geometry()
            etats = fenetre.get_full_property(etat, X.AnyPropertyType)
        except error.BadWindow:
            continue
        trouvees.append({
            "titre": titre.value.decode("utf-8", "replace"),
            "pid": pid.value[0],
            "largeur": geometrie.width,
            "hauteur": geometrie.height,
            "maximisee": etats is not None and maximisee <= set(etats.value),
        })
    json.dump(trouvees, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
