// A small planning whose dashboard figures are known, shared by the tests of
// the figures and of the dashboard screen.
import { planningVide, nouvellePersonne, nouveauProjet, nouvelleTache, placementJour, placementSemaine } from "../../interface/noyau/modele.js";

// Wednesday; its Monday-to-Sunday week runs from 2026-03-09 to 2026-03-15.
export const JOUR = "2026-03-11";

/**
 * A small team: Alice and Bruno (7 h a day, Monday to Friday), Chloé a former
 * member; projects Atelier and Banc, an archived project without tasks, an
 * active one without tasks, and an archived one that still has a task.
 * Known figures at JOUR: 7 open tasks (21 h), 3 done, 4 late, 1 blocked,
 * 2 without date; deadlines: 2 done with a date, 1 on time.
 */
export function fixture() {
  const planning = planningVide("Essai");
  const [alice, bruno, chloe] = ["Alice Martin", "Bruno Durand", "Chloé Garcia"].map((nom) => nouvellePersonne({ nom }));
  chloe.archivee = true;
  planning.personnes.push(alice, bruno, chloe);
  const [atelier, banc, vieux, neuf, clos] = ["Atelier", "Banc", "Vieux", "Neuf", "Clos"].map((nom) => nouveauProjet({ nom }));
  vieux.archive = true;
  clos.archive = true;
  planning.projets.push(atelier, banc, vieux, neuf, clos);
  /** @param {{ titre: string, [champ: string]: any }} champs */
  const tache = (champs) => {
    const t = nouvelleTache({ projet: atelier.id, ...champs });
    planning.taches.push(t);
    return t;
  };
  const t = {
    retardAlice: tache({ titre: "r1", personne: alice.id, placement: placementJour("2026-03-10"), duree_h: 4, echeance: "2026-03-10" }),
    enCours: tache({ titre: "c", personne: alice.id, placement: placementJour("2026-03-10"), duree_h: 6, statut: "en_cours" }),
    bloquee: tache({ titre: "b", personne: bruno.id, placement: placementSemaine("2026-03-09"), duree_h: 3, statut: "bloque", echeance: "2026-03-01" }),
    sansPersonne: tache({ titre: "s", projet: banc.id, duree_h: 2, echeance: "2026-03-05" }),
    aTemps: tache({ titre: "f1", projet: banc.id, personne: alice.id, duree_h: 1, statut: "fait", statut_depuis: "2026-03-06", echeance: "2026-03-06" }),
    enRetardFaite: tache({ titre: "f2", projet: banc.id, personne: bruno.id, duree_h: 2, statut: "fait", statut_depuis: "2026-03-07", echeance: "2026-03-06" }),
    sansStatutDepuis: tache({ titre: "f3", projet: banc.id, personne: bruno.id, statut: "fait", echeance: "2026-03-06" }),
    projetClos: tache({ titre: "a", projet: clos.id, personne: alice.id }),
    semaineSuivante: tache({ titre: "n", personne: bruno.id, placement: placementJour("2026-03-16"), duree_h: 5 }),
    retardBruno: tache({ titre: "r2", projet: banc.id, personne: bruno.id, placement: placementJour("2026-03-02"), duree_h: 1, echeance: "2026-03-02" }),
  };
  return { planning, alice, bruno, chloe, atelier, banc, vieux, neuf, clos, t };
}
