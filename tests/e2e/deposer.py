#!/usr/bin/python3
"""Drops files on a window of the given process, as a file manager does: a
small GTK window offers them as a drag source (text/uri-list), and the
pointer, driven through the XTEST extension, presses on it, carries the
drag to the middle of the target window and releases.

    deposer.py --pid PID FICHIER...

Exits with status 0 once the target has accepted the drop, 1 when it refused
it or nothing happened within the time limit."""
import argparse
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402
from Xlib import X, display, error  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

LIMITE_MS = 20000
PAS = 24  # pointer moves between the press and the release


def fenetre_cible(affichage, pid):
    """The middle of the viewable top-level window of `pid`, in screen coordinates."""
    atome_pid = affichage.intern_atom("_NET_WM_PID")
    racine = affichage.screen().root
    for fenetre in racine.query_tree().children:
        try:
            valeur = fenetre.get_full_property(atome_pid, X.AnyPropertyType)
            if valeur is None or valeur.value[0] != pid or fenetre.get_attributes().map_state != X.IsViewable:
                continue
            geometrie = fenetre.get_geometry()
            position = fenetre.translate_coords(racine, 0, 0)
        except error.BadWindow:
            continue
        return (-position.x + geometrie.width // 2, -position.y + geometrie.height // 2)
    return None


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--pid", type=int, required=True)
    arguments.add_argument("fichiers", nargs="+")
    options = arguments.parse_args()

    affichage = display.Display()
    cible = fenetre_cible(affichage, options.pid)
    if cible is None:
        print(f"aucune fenêtre du processus {options.pid}", file=sys.stderr)
        return 1
    adresses = [GLib.filename_to_uri(f, None) for f in options.fichiers]
    resultat = {"fini": False, "refuse": False}

    source = Gtk.Window(title="source du dépôt")
    source.set_default_size(120, 80)
    ecran = affichage.screen()
    source.move(ecran.width_in_pixels - 160, ecran.height_in_pixels - 120)
    boite = Gtk.EventBox()
    boite.add(Gtk.Label(label="fichiers"))
    source.add(boite)
    boite.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
    boite.drag_source_add_uri_targets()
    boite.connect("drag-data-get", lambda _w, _c, donnees, _i, _t: donnees.set_uris(adresses))
    boite.connect("drag-failed", lambda *_: resultat.update(refuse=True) or False)

    def fin(*_):
        resultat["fini"] = True
        Gtk.main_quit()

    boite.connect("drag-end", fin)

    def deplacer(x, y):
        xtest.fake_input(affichage, X.MotionNotify, x=x, y=y)
        affichage.sync()

    def etapes():
        gauche, haut = boite.get_window().get_origin()[1:]
        depart = (gauche + 40, haut + 30)
        yield lambda: deplacer(*depart)
        yield lambda: (xtest.fake_input(affichage, X.ButtonPress, 1), affichage.sync())
        for i in range(1, PAS + 1):
            x = depart[0] + (cible[0] - depart[0]) * i // PAS
            y = depart[1] + (cible[1] - depart[1]) * i // PAS
            yield lambda x=x, y=y: deplacer(x, y)
        yield lambda: (xtest.fake_input(affichage, X.ButtonRelease, 1), affichage.sync())

    suite = None

    def pas_suivant():
        try:
            next(suite)()
        except StopIteration:
            return False
        return True

    def commencer(*_):
        nonlocal suite
        suite = etapes()
        GLib.timeout_add(40, pas_suivant)
        return False

    def trop_long():
        Gtk.main_quit()
        return False

    source.connect("map-event", lambda *_: GLib.timeout_add(200, commencer) and False)
    GLib.timeout_add(LIMITE_MS, trop_long)
    source.show_all()
    Gtk.main()
    if not resultat["fini"]:
        print("le glisser n'a pas fini", file=sys.stderr)
        return 1
    if resultat["refuse"]:
        print("dépôt refusé", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
