#!/usr/bin/python3
"""Asks Tessel''s window to close, as a window manager does: a WM_PROTOCOLS /
WM_DELETE_WINDOW client message to the top-level window whose _NET_WM_NAME is
Tessel''s ("Tessel'" while the page loads, "{planning} — Tessel'" then;
optionally, whose _NET_WM_PID is one of the given pids).

    fermer_fenetre.py [--pid PID]... [--fois N]

Waits for the window to appear; exits with status 1 if it never does."""
import argparse
import sys
import time

from Xlib import X, display, error
from Xlib.protocol import event

TITRE = "Tessel'"
SUFFIXE = " — Tessel'"


def fenetres(racine):
    yield racine
    try:
        enfants = racine.query_tree().children
    except error.BadWindow:
        return  # destroyed meanwhile (another program's, or a closing one)
    for enfant in enfants:
        yield from fenetres(enfant)


def propriete(fenetre, atome, sorte):
    try:
        return fenetre.get_full_property(atome, sorte)
    except error.BadWindow:
        return None


def trouver(affichage, pids):
    nom = affichage.intern_atom("_NET_WM_NAME")
    utf8 = affichage.intern_atom("UTF8_STRING")
    atome_pid = affichage.intern_atom("_NET_WM_PID")
    for fenetre in fenetres(affichage.screen().root):
        titre = propriete(fenetre, nom, utf8)
        texte = None if titre is None else titre.value.decode("utf-8", "replace")
        if texte != TITRE and not (texte or "").endswith(SUFFIXE):
            continue
        if pids:
            pid = propriete(fenetre, atome_pid, X.AnyPropertyType)
            if pid is None or pid.value[0] not in pids:
                continue
        return fenetre
    return None


def attendre(affichage, pids):
    """The window, once it appears within 20 s; None if it never does."""
    limite = time.monotonic() + 20
    fenetre = trouver(affichage, pids)
    while fenetre is None and time.monotonic() <= limite:
        time.sleep(0.05)
        fenetre = trouver(affichage, pids)
    if fenetre is None:
        print("fenêtre « Tessel' » introuvable", file=sys.stderr)
    return fenetre


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--pid", type=int, action="append", default=[])
    arguments.add_argument("--fois", type=int, default=1)
    options = arguments.parse_args()

    affichage = display.Display()
    fenetre = attendre(affichage, options.pid)
    if fenetre is None:
        return 1

    protocoles = affichage.intern_atom("WM_PROTOCOLS")
    fermeture = affichage.intern_atom("WM_DELETE_WINDOW")
    for _ in range(options.fois):
        message = event.ClientMessage(
            window=fenetre, client_type=protocoles, data=(32, [fermeture, X.CurrentTime, 0, 0, 0]))
        fenetre.send_event(message, event_mask=X.NoEventMask)
    affichage.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main())
