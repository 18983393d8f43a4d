// Runs the seeded random user session of the end-to-end tests on demand, as
// long as asked, and says where it found a fault:
//   GRAINE=123 PAS=3000 GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" node outils/session-aleatoire.js
// Without GRAINE a seed is drawn and printed; the status is 1 on a fault.
import { marcher } from "../tests/e2e/marche.js";

const graine = process.env.GRAINE === undefined ? Math.floor(Math.random() * 2 ** 31) : Number(process.env.GRAINE);
const pas = Number(process.env.PAS ?? 200);
if (!Number.isInteger(graine) || !Number.isInteger(pas) || pas < 1) {
  console.error("GRAINE et PAS : des entiers (PAS au moins 1)");
  process.exit(2);
}
const debut = Date.now();
try {
  const bilan = await marcher({ graine, pas, journal: (ligne) => console.log(ligne) });
  console.log(`fin sans défaut : ${pas} pas en ${Math.round((Date.now() - debut) / 1000)} s, ${bilan.redemarrages} redémarrages, ${bilan.pointsDeControle} points de contrôle`);
  console.log(`actions : ${JSON.stringify(bilan.actions)}`);
} catch (erreur) {
  console.error(`DÉFAUT après ${Math.round((Date.now() - debut) / 1000)} s : ${erreur instanceof Error ? erreur.stack : erreur}`);
  process.exitCode = 1;
}
