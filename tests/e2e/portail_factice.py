#!/usr/bin/python3
"""A stand-in for the desktop's settings portal, on the session bus that
DBUS_SESSION_BUS_ADDRESS names (a private one, started by the test): it owns
org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Settings
with one setting, org.freedesktop.appearance color-scheme (0 no preference,
1 dark, 2 light).

    portail_factice.py VALEUR [--ancien]

--ancien: a portal older than ReadOne, with only Read, whose answer wraps the
value in a second variant. Prints "pret" once the name is owned; each line
then read on the standard input, a number, becomes the setting's value and is
signalled as SettingChanged. Ends when the standard input closes."""
import argparse
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NOM = "org.freedesktop.portal.Desktop"
CHEMIN = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
ESPACE = "org.freedesktop.appearance"
CLE = "color-scheme"


class Reglages(dbus.service.Object):
    def __init__(self, bus, valeur, ancien):
        super().__init__(bus, CHEMIN)
        self.valeur = valeur
        self.ancien = ancien

    def lire(self, espace, cle):
        if (espace, cle) != (ESPACE, CLE):
            raise dbus.exceptions.DBusException("réglage inconnu", name="org.freedesktop.portal.Error.NotFound")
        return dbus.UInt32(self.valeur)

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="v")
    def ReadOne(self, espace, cle):
        if self.ancien:
            raise dbus.exceptions.DBusException("méthode inconnue", name="org.freedesktop.DBus.Error.UnknownMethod")
        return self.lire(espace, cle)

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="v")
    def Read(self, espace, cle):
        return dbus.UInt32(self.lire(espace, cle), variant_level=2)

    @dbus.service.method(INTERFACE, in_signature="as", out_signature="a{sa{sv}}")
    def ReadAll(self, espaces):
        return {ESPACE: {CLE: dbus.UInt32(self.valeur)}}

    @dbus.service.signal(INTERFACE, signature="ssv")
    def SettingChanged(self, espace, cle, valeur):
        pass


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("valeur", type=int)
    arguments.add_argument("--ancien", action="store_true")
    options = arguments.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    reglages = Reglages(bus, options.valeur, options.ancien)
    nom = dbus.service.BusName(NOM, bus, do_not_queue=True)
    boucle = GLib.MainLoop()

    def lire_ligne(source, condition):
        ligne = sys.stdin.readline()
        if not ligne:
            boucle.quit()
            return False
        if ligne.strip():
            reglages.valeur = int(ligne)
            reglages.SettingChanged(ESPACE, CLE, dbus.UInt32(reglages.valeur, variant_level=1))
            print("change", flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, lire_ligne)
    print("pret", flush=True)
    boucle.run()
    del nom
    return 0


if __name__ == "__main__":
    sys.exit(main())
