/*
 * Exposes the desktop's colour scheme and the variant of the window decorations as two commands
 * that forward straight to Apparence, so no state or locking is needed here.
 */
#include "groupes.hpp"

namespace tessel {

void enregistrerCommandesApparence(Repartiteur& repartiteur, Apparence& apparence) {
  repartiteur.ajouter("theme_systeme", {{}, false, [&apparence](const nlohmann::json&) {
                        return Reponse::resultat(apparence.themeSysteme());
                      }});
  repartiteur.ajouter("theme_fenetre", {{{"sombre", TypeArgument::booleen}}, false, [&apparence](const nlohmann::json& a) {
                        apparence.themeFenetre(a.at("sombre").get<bool>());
                        return Reponse::resultat();
                      }});
}

}  // namespace tessel
