#include "script_pont.hpp"

namespace tessel {

const char* const SCRIPT_PONT = R"js((() => {
  "use strict";
  const canal = window.webkit.messageHandlers.tessel;
  const lireJson = JSON.parse.bind(JSON);
  const abonnes = new Map();

  // Whether a value nests arrays and objects deeper than the host reads.
  // Measured breadth first, each object once, without recursion: WebKit
  // drops a message too deep to carry, whose call would then never end.
  const PROFONDEUR_MAXIMALE = 32;
  const tropProfond = (valeur) => {
    const vus = new Set();
    let niveau = [valeur];
    for (let profondeur = 0; niveau.length > 0; profondeur += 1) {
      const suivant = [];
      for (const v of niveau) {
        if (v === null || typeof v !== "object" || vus.has(v)) continue;
        if (profondeur >= PROFONDEUR_MAXIMALE) return true;
        vus.add(v);
        for (const enfant of Object.values(v)) suivant.push(enfant);
      }
      niveau = suivant;
    }
    return false;
  };

  // The argument "contenu" (a planning, a page, a CSV text) goes beside the
  // message's arguments, not inside them: the host reads it as it is, where
  // inside the arguments it would be written as JSON and parsed again. Read
  // that way, a lone surrogate would cut the text short: each becomes U+FFFD,
  // as writing the text in UTF-8 makes it.
  const message = (commande, args) => {
    const envoi = { commande: String(commande), arguments: args === undefined ? {} : args };
    if (args !== null && typeof args === "object" && !Array.isArray(args) && typeof args.contenu === "string") {
      const { contenu, ...autres } = args;
      envoi.arguments = autres;
      envoi.contenu = contenu.toWellFormed();
    }
    return envoi;
  };

  // The host answers with the result's JSON text, so that records keep the
  // order of their keys; a result's "contenu" comes beside it, as
  // [JSON, text], null in the JSON where the text goes back.
  const lireReponse = (reponse) => {
    if (typeof reponse === "string") return lireJson(reponse);
    const [json, contenu] = reponse;
    const valeur = lireJson(json);
    valeur.contenu = contenu;
    return valeur;
  };

  // A Promise of the command's JSON result, rejected with an Error whose
  // message is the JSON text of the host's failure; arguments that cannot be
  // sent reject too, a message too deep with the host's own failure record.
  const appeler = (commande, args) =>
    new Promise((resoudre) => {
      const envoi = message(commande, args);
      if (tropProfond(envoi)) {
        throw new Error(JSON.stringify({ code: "message_trop_profond", details: { maximum: PROFONDEUR_MAXIMALE } }));
      }
      resoudre(canal.postMessage(envoi));
    }).then(lireReponse);

  const ecouter = (evenement, fonction) => {
    if (typeof fonction !== "function") throw new TypeError("tessel.ecouter : une fonction est attendue");
    let liste = abonnes.get(evenement);
    if (!liste) {
      liste = new Set();
      abonnes.set(evenement, liste);
    }
    // A record per subscription: the same function may subscribe twice.
    const abonnement = { fonction };
    liste.add(abonnement);
    return () => {
      liste.delete(abonnement);
    };
  };

  // A subscriber that throws is reported and does not keep the others from
  // hearing the event. Answers how many subscribers heard it: the host tells
  // a page that is not listening yet from one that is.
  const recevoir = (evenement, donnees) => {
    const liste = [...(abonnes.get(evenement) ?? [])];
    for (const { fonction } of liste) {
      try {
        fonction(donnees);
      } catch (erreur) {
        queueMicrotask(() => {
          throw erreur;
        });
      }
    }
    return liste.length;
  };

  Object.defineProperty(window, "tessel", { value: Object.freeze({ appeler, ecouter }), enumerable: true });
  Object.defineProperty(window, "__tesselRecevoir", { value: recevoir });
})();
)js";

}  // namespace tessel
