/*
 * Holds the JavaScript that gives a page its side of the bridge, as one C string. A call goes from
 * appeler through corps, which frames the command as text, to a POST on the channel, and
 * lireReponse turns the answer's bytes into a value or a rejection. Events come the other way: the
 * host calls recevoir, which hands the data to the functions that ecouter registered. The two
 * directions share only the abonnes map, from an event's name to its subscriptions. The script
 * must run before the page's own scripts, since it captures fetch and the JSON functions as it
 * finds them.
 */
#include "script_pont.hpp"

namespace tessel {

const char* const SCRIPT_PONT = R"js((() => {
  "use strict";
  // Taken at once, so that no later script of the page stands in for them.
  const envoyer = window.fetch.bind(window);
  const lireJson = JSON.parse.bind(JSON);
  const ecrireJson = JSON.stringify.bind(JSON);
  // A byte-order mark at the start of a text is kept: a planning that
  // starts with one is refused, not read without it.
  const decodeur = new TextDecoder("utf-8", { ignoreBOM: true });
  const abonnes = new Map();
  const CANAL = "tessel://app/pont";

  // Whether a value nests arrays and objects deeper than the host reads.
  // Measured breadth first, each object once, without recursion: writing a
  // deeper one as JSON could exhaust the stack before the host refuses it.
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

  // A call is posted to the host's channel: the JSON text of the message
  // and, when the arguments hold a text "contenu" (a planning, a page, a CSV
  // text), a NUL and that text, beside the JSON rather than inside it, where
  // it would be escaped and parsed again on each side. WebKit writes a
  // posted text in UTF-8 as it hands it over, each lone surrogate, which has
  // no UTF-8 form, becoming U+FFFD.
  const corps = (commande, args) => {
    const envoi = { commande: String(commande), arguments: args === undefined ? {} : args };
    let contenu = null;
    if (args !== null && typeof args === "object" && !Array.isArray(args) && typeof args.contenu === "string") {
      const { contenu: texte, ...autres } = args;
      envoi.arguments = autres;
      contenu = texte;
    }
    if (tropProfond(envoi)) {
      throw new Error(ecrireJson({ code: "message_trop_profond", details: { maximum: PROFONDEUR_MAXIMALE } }));
    }
    const json = ecrireJson(envoi);
    return contenu === null ? json : json + "\u0000" + contenu;
  };

  // The answer is the result's JSON text, so that records keep the order of
  // their keys, or the failure's when the status is not OK; a result's
  // "contenu" comes after a NUL, as its UTF-8 bytes, null in the JSON where
  // the text goes back.
  const lireReponse = async (reponse) => {
    const octets = new Uint8Array(await reponse.arrayBuffer());
    const fin = octets.indexOf(0);
    const json = decodeur.decode(fin < 0 ? octets : octets.subarray(0, fin));
    if (!reponse.ok) throw new Error(json);
    const valeur = lireJson(json);
    if (fin >= 0) valeur.contenu = decodeur.decode(octets.subarray(fin + 1));
    return valeur;
  };

  // A Promise of the command's JSON result, rejected with an Error whose
  // message is the JSON text of the host's failure; arguments that cannot be
  // sent reject too, a message too deep with the host's own failure record.
  const appeler = (commande, args) =>
    new Promise((resoudre) => resoudre(envoyer(CANAL, { method: "POST", body: corps(commande, args) }))).then(lireReponse);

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
