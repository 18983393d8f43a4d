// The terms of use of Tessel', in French: data shown by the licences window.
export default `Conditions d'utilisation de Tessel'
==================================

Tessel' est un logiciel de planification d'équipe publié par Velmora.

1. Utilisation
Vous pouvez installer Tessel' et l'utiliser, à titre personnel ou
professionnel, sur autant d'ordinateurs que vous le souhaitez.

2. Vos données
Vos plannings vous appartiennent. Tessel' les enregistre uniquement dans
les fichiers que vous choisissez, avec des copies de sauvegarde à côté de
ces fichiers, et les préférences d'affichage dans votre dossier personnel.
Tessel' n'envoie rien sur le réseau : ni planning, ni statistique, ni
rapport d'erreur. Les pages HTML exportées ne font aucune requête.

3. Composants
Tessel' s'appuie sur des composants libres (la police Atkinson
Hyperlegible, GTK, GLib, WebKitGTK, brotli, nlohmann-json et d'autres
bibliothèques du système). Chacun reste sous sa propre licence, dont le
texte figure dans l'onglet « Composants » de cette fenêtre. Les présentes
conditions ne restreignent aucun des droits que ces licences vous donnent.

4. Absence de garantie
Tessel' est fourni « en l'état », sans garantie d'aucune sorte. Pensez à
conserver vos fichiers de planning sur un support sauvegardé. Velmora ne
saurait être tenue responsable d'une perte de données ou d'un préjudice
résultant de l'utilisation du logiciel, dans les limites permises par la
loi.

5. Contact
tessel@velmora.fr
`;
