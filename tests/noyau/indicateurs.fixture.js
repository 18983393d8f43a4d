// A small planning whose dashboard figures are known, shared by the tests of
// the figures and of the dashboard screen.
import { planningEssai } from "../commun/planning.js";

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
  const { planning, personnes, projets, taches } = planningEssai({
    personnes: { alice: { nom: "Alice Martin" }, bruno: { nom: "Bruno Durand" }, chloe: { nom: "Chloé Garcia", archivee: true } },
    projets: {
      atelier: { nom: "Atelier" },
      banc: { nom: "Banc" },
      vieux: { nom: "Vieux", archive: true },
      neuf: { nom: "Neuf" },
      clos: { nom: "Clos", archive: true },
    },
    taches: {
      retardAlice: { titre: "r1", qui: "alice", jour: "2026-03-10", duree_h: 4, echeance: "2026-03-10" },
      enCours: { titre: "c", qui: "alice", jour: "2026-03-10", duree_h: 6, statut: "en_cours" },
      bloquee: { titre: "b", qui: "bruno", semaine: "2026-03-09", duree_h: 3, statut: "bloque", echeance: "2026-03-01" },
      sansPersonne: { titre: "s", projet: "banc", duree_h: 2, echeance: "2026-03-05" },
      aTemps: { titre: "f1", projet: "banc", qui: "alice", duree_h: 1, statut: "fait", statut_depuis: "2026-03-06", echeance: "2026-03-06" },
      enRetardFaite: { titre: "f2", projet: "banc", qui: "bruno", duree_h: 2, statut: "fait", statut_depuis: "2026-03-07", echeance: "2026-03-06" },
      sansStatutDepuis: { titre: "f3", projet: "banc", qui: "bruno", statut: "fait", echeance: "2026-03-06" },
      projetClos: { titre: "a", projet: "clos", qui: "alice" },
      semaineSuivante: { titre: "n", qui: "bruno", jour: "2026-03-16", duree_h: 5 },
      retardBruno: { titre: "r2", projet: "banc", qui: "bruno", jour: "2026-03-02", duree_h: 1, echeance: "2026-03-02" },
    },
  });
  const { alice, bruno, chloe } = personnes;
  const { atelier, banc, vieux, neuf, clos } = projets;
  return { planning, alice, bruno, chloe, atelier, banc, vieux, neuf, clos, t: taches };
}
