"""Polls the X screen every 20 ms and prints when its picture changes.

Started by outils/bench-demarrage.js and outils/bench-memoire.js:
    /usr/bin/python3 outils/sonde-ecran.py DUREE_MS [BANDE_BAS_PX]
Prints "pret" once connected to the display, then one line per grab whose
picture differs from the previous one: the grab's time (milliseconds since
the epoch, the clock the caller reads too) and a digest of the picture, and
"fin" after DUREE_MS. The bottom BANDE_BAS_PX rows of the window area are
left out of the digest: the application's message line appears and fades
there on its own timer, after the drawing is done.
"""
import hashlib
import sys
import time

from Xlib import X, display

HAUTEUR_FENETRE = 800  # the window's default height, at the top left of the screen
INTERVALLE = 0.020


def main():
    duree = int(sys.argv[1]) / 1000
    bande = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    ecran = display.Display()
    racine = ecran.screen().root
    geometrie = racine.get_geometry()
    hauteur = min(geometrie.height, HAUTEUR_FENETRE) - bande
    print("pret", flush=True)
    debut = time.time()
    precedent = None
    prochain = debut
    while time.time() - debut < duree:
        quand = time.time()
        image = racine.get_image(0, 0, geometrie.width, hauteur, X.ZPixmap, 0xFFFFFFFF)
        empreinte = hashlib.blake2b(image.data, digest_size=8).hexdigest()
        if empreinte != precedent:
            print(f"{quand * 1000:.1f} {empreinte}", flush=True)
            precedent = empreinte
        prochain += INTERVALLE
        attente = prochain - time.time()
        if attente > 0:
            time.sleep(attente)
    print("fin", flush=True)


main()
