#include "commandes/dialogues_scriptes.hpp"
#include "commandes/groupes.hpp"
#include "fichiers/empreinte.hpp"
#include "fichiers/systeme.hpp"
#include "fichiers/verrous.hpp"
#include "outils_fichiers_test.hpp"

#include <chrono>
#include <functional>
#include <thread>

namespace tessel {
namespace {

using essais_fichiers::echoueAvec;
using essais_fichiers::Environnement;
using essais_fichiers::ecrireFichier;
using essais_fichiers::entrees;
using essais_fichiers::lireFichier;
using essais_fichiers::PanneAuRang;
using essais_fichiers::reussitAvec;
using nlohmann::json;

const std::string AUCUN_FICHIER = "aucun fichier ouvert : utilisez « Enregistrer sous… »";

// "This save was refused because the file holds `surDisque`."
::testing::AssertionResult refuseCarModifie(const Reponse& reponse, const std::string& surDisque) {
  const nlohmann::ordered_json donnees = {{"contenu", surDisque}, {"empreinte", enHexadecimal(sha256(surDisque))}};
  return echoueAvec(reponse, "planning modifié ailleurs : rien n'a été écrit\n" + donnees.dump());
}

// Moves the modification time of `chemin` by `decalage`, as a sync service or
// `touch` would.
void decalerDate(const std::filesystem::path& chemin, std::chrono::seconds decalage) {
  std::filesystem::last_write_time(chemin, std::filesystem::last_write_time(chemin) + decalage);
}

class CommandesFichiersTest : public essais_fichiers::DossierTemporaire {
 protected:
  CommandesFichiersTest() {
    enregistrerCommandesFichiers(repartiteur, etat, dialogues);
    std::filesystem::create_directories(plannings());
  }

  std::filesystem::path plannings() const { return racine() / "Plannings"; }
  std::filesystem::path planning() const { return plannings() / "Équipe.tessel"; }
  static std::filesystem::path verrouDe(std::filesystem::path p) { return p += ".verrou"; }

  Reponse appeler(const std::string& commande, const json& arguments = nullptr) {
    return repartiteur.appeler(commande, arguments);
  }
  Reponse ouvrir(const std::filesystem::path& chemin) {
    dialogues.repondre(chemin);
    return appeler("ouvrir");
  }
  Reponse confirmer(bool demonstration = false) {
    return appeler("confirmer_ouverture", {{"demonstration", demonstration}});
  }
  Reponse enregistrer(const std::string& contenu, const std::string& horodatage = "2024-05-13_09") {
    return appeler("enregistrer", {{"contenu", contenu}, {"horodatage", horodatage}});
  }
  Reponse enregistrerEnRemplacant(const std::string& contenu, const json& remplace) {
    return appeler("enregistrer", {{"contenu", contenu}, {"horodatage", "2024-05-13_09"}, {"remplace", remplace}});
  }
  Reponse enregistrerSous(const std::optional<std::filesystem::path>& choix, const std::string& contenu,
                          const std::string& nomPropose = "Équipe") {
    dialogues.repondre(choix);
    return appeler("enregistrer_sous", {{"contenu", contenu}, {"nomPropose", nomPropose}});
  }
  // Opens and adopts `chemin` as the current file.
  void adopter(const std::filesystem::path& chemin) {
    ASSERT_TRUE(ouvrir(chemin).reussie);
    ASSERT_TRUE(reussitAvec(confirmer(), nullptr));
  }
  std::string memoire(const char* nom) const { return lireFichier(configuration() / nom); }

  Etat etat;
  DialoguesScriptes dialogues;
  Repartiteur repartiteur;
};

TEST_F(CommandesFichiersTest, OuvrirPuisConfirmerAdopteLeFichier) {
  ecrireFichier(planning(), "{\"format\":\"tessel\"}");
  EXPECT_TRUE(reussitAvec(ouvrir(planning()),
                          nlohmann::ordered_json({{"nom", "Équipe.tessel"},
                                                  {"contenu", "{\"format\":\"tessel\"}"},
                                                  {"verrou", nullptr},
                                                  {"verrous", nlohmann::ordered_json::array()}})));
  const auto demande = dialogues.demandes().at(0);
  EXPECT_EQ(demande.sorte, DialoguesScriptes::Sorte::ouvrir);
  EXPECT_EQ(demande.titre, "Ouvrir un planning");
  EXPECT_EQ(demande.filtre.nom, "Planning Tessel'");
  EXPECT_EQ(demande.filtre.extensions, std::vector<std::string>{"tessel"});
  // Opening only reads: no lock, no memory, no current file yet.
  EXPECT_FALSE(std::filesystem::exists(verrouDe(planning())));
  EXPECT_FALSE(etat.fichier_courant);
  EXPECT_EQ(etat.ouverture_en_attente, planning());

  EXPECT_TRUE(reussitAvec(confirmer(), nullptr));
  EXPECT_EQ(etat.fichier_courant, planning());
  EXPECT_FALSE(etat.ouverture_en_attente);
  EXPECT_EQ(lireFichier(verrouDe(planning())), identiteVerrou());
  EXPECT_EQ(memoire("dernier_fichier.txt"), planning().string());
  EXPECT_EQ(memoire("dossier_plannings.txt"), plannings().string());

  // The next dialog starts in the remembered planning folder.
  dialogues.repondre(std::nullopt);
  EXPECT_TRUE(reussitAvec(appeler("ouvrir"), nullptr));
  EXPECT_EQ(dialogues.demandes().at(1).dossierDepart, plannings());
  EXPECT_EQ(etat.fichier_courant, planning());
}

TEST_F(CommandesFichiersTest, ConfirmerSansOuvertureEnCours) {
  EXPECT_TRUE(echoueAvec(confirmer(), "aucune ouverture en cours"));
  ecrireFichier(planning(), "{}");
  adopter(planning());
  EXPECT_TRUE(echoueAvec(confirmer(), "aucune ouverture en cours"));  // twice in a row
  ASSERT_TRUE(ouvrir(planning()).reussie);
  EXPECT_TRUE(reussitAvec(appeler("abandonner_ouverture"), nullptr));
  EXPECT_TRUE(echoueAvec(confirmer(), "aucune ouverture en cours"));
  EXPECT_TRUE(reussitAvec(appeler("abandonner_ouverture"), nullptr));  // cannot fail
}

TEST_F(CommandesFichiersTest, OuvrirAnnuleNeChangeRien) {
  dialogues.repondre(std::nullopt);
  EXPECT_TRUE(reussitAvec(appeler("ouvrir"), nullptr));
  EXPECT_FALSE(etat.ouverture_en_attente);
  EXPECT_TRUE(echoueAvec(confirmer(), "aucune ouverture en cours"));
}

TEST_F(CommandesFichiersTest, VerrouRapporteALOuverture) {
  struct Cas {
    const char* nom;
    std::optional<std::string> verrou;
    json attendu;
  };
  const Cas cas[] = {
      {"autre instance", "marie@poste-2 (processus 4242)", "marie@poste-2 (processus 4242)"},
      {"verrou blanc", "  \n", ""},
      {"notre propre verrou", identiteVerrou(), nullptr},
      {"aucun verrou", std::nullopt, nullptr},
  };
  ecrireFichier(planning(), "{}");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove(verrouDe(planning()));
    if (c.verrou) ecrireFichier(verrouDe(planning()), *c.verrou);
    const Reponse reponse = ouvrir(planning());
    ASSERT_TRUE(reponse.reussie) << reponse.erreur;
    EXPECT_EQ(reponse.valeur.at("verrou"), c.attendu);
    if (c.verrou) {
      EXPECT_EQ(lireFichier(verrouDe(planning())), *c.verrou);  // only read
    }
  }
  // Adopting anyway overwrites another instance's lock with ours.
  ecrireFichier(verrouDe(planning()), "marie@poste-2 (processus 4242)");
  adopter(planning());
  EXPECT_EQ(lireFichier(verrouDe(planning())), identiteVerrou());
}

TEST_F(CommandesFichiersTest, LesDetenteursDisentLeurPosteEtLAgeDeLeurVerrou) {
  Environnement poste("COMPUTERNAME", "poste-1");
  ecrireFichier(planning(), "{}");
  ecrireFichier(verrouDe(planning()), "marie@poste-2 (processus 4242)");
  decalerDate(verrouDe(planning()), std::chrono::hours(-30));
  const std::filesystem::path copie = plannings() / "Équipe.tessel (conflicted copy 2024-05-13 093012).verrou";
  ecrireFichier(copie, "jean@poste-1 (processus 99)");
  const Reponse reponse = ouvrir(planning());
  ASSERT_TRUE(reponse.reussie) << reponse.erreur;
  const auto& verrous = reponse.valeur.at("verrous");
  ASSERT_EQ(verrous.size(), 2u);
  EXPECT_EQ(verrous[0].at("identite"), "marie@poste-2 (processus 4242)");
  EXPECT_EQ(verrous[0].at("utilisateur"), "marie");
  EXPECT_EQ(verrous[0].at("poste"), "poste-2");
  EXPECT_EQ(verrous[0].at("processus"), 4242);
  EXPECT_EQ(verrous[0].at("cePoste"), false);
  const auto maintenant = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
  EXPECT_NEAR(maintenant - verrous[0].at("modifie").get<std::int64_t>(), 30 * 3600 * 1000, 60 * 1000);
  EXPECT_EQ(verrous[1].at("identite"), "jean@poste-1 (processus 99)");
  EXPECT_EQ(verrous[1].at("cePoste"), true);

  // Once adopted, the same holders are read again for the watch over the folder.
  adopter(planning());
  const Reponse lus = appeler("lire_verrous");
  ASSERT_TRUE(lus.reussie) << lus.erreur;
  ASSERT_EQ(lus.valeur.size(), 1u);  // ours replaced marie's lock
  EXPECT_EQ(lus.valeur[0].at("identite"), "jean@poste-1 (processus 99)");
}

TEST_F(CommandesFichiersTest, ErreursDeLectureALOuverture) {
  struct Cas {
    const char* nom;
    std::string octets;
    std::string erreur;
  };
  const Cas cas[] = {
      {"un octet au-delà de 20 Mio", std::string(20971521, ' '), "fichier trop volumineux (20480 Ko, maximum 20480 Ko)"},
      {"Windows-1252", "{\"nom\":\"\xC9quipe d'\xE9t\xE9\"}", "ce n'est pas un fichier texte (UTF-8)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ecrireFichier(planning(), c.octets);
    EXPECT_TRUE(echoueAvec(ouvrir(planning()), c.erreur));
    EXPECT_FALSE(etat.ouverture_en_attente);
  }
  EXPECT_TRUE(echoueAvec(ouvrir(plannings() / "absent.tessel"), "lecture impossible : " + descriptionErreur(ENOENT)));
  EXPECT_TRUE(echoueAvec(confirmer(), "aucune ouverture en cours"));
}

TEST_F(CommandesFichiersTest, UneSecondeOuvertureRemplaceCelleEnAttente) {
  const auto autre = plannings() / "Autre.tessel";
  ecrireFichier(planning(), "{}");
  ecrireFichier(autre, "{}");
  ASSERT_TRUE(ouvrir(planning()).reussie);
  ASSERT_TRUE(ouvrir(autre).reussie);
  EXPECT_TRUE(reussitAvec(confirmer(), nullptr));
  EXPECT_EQ(etat.fichier_courant, autre);
  EXPECT_FALSE(std::filesystem::exists(verrouDe(planning())));
}

TEST_F(CommandesFichiersTest, RouvrirDernier) {
  EXPECT_TRUE(reussitAvec(appeler("rouvrir_dernier"), nullptr));  // no memory yet
  ecrireFichier(planning(), "{\"a\":1}");
  struct Cas {
    const char* nom;
    std::string memoire;
    bool ouvre;
  };
  const Cas cas[] = {
      {"chemin entouré d'espaces", "  " + planning().string() + "\n", true},
      {"fichier supprimé", (plannings() / "supprimé.tessel").string(), false},
      {"un dossier", plannings().string(), false},
      {"vide", "", false},
      {"trop long", std::string(4097, '/'), false},
      {"octet nul après un chemin existant", planning().string() + std::string(1, '\0') + "x", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    etat.ouverture_en_attente.reset();
    ecrireFichier(configuration() / "dernier_fichier.txt", c.memoire);
    const Reponse reponse = appeler("rouvrir_dernier");
    ASSERT_TRUE(reponse.reussie) << reponse.erreur;
    if (c.ouvre) {
      EXPECT_EQ(reponse.valeur, nlohmann::ordered_json({{"nom", "Équipe.tessel"},
                                                        {"contenu", "{\"a\":1}"},
                                                        {"verrou", nullptr},
                                                        {"verrous", nlohmann::ordered_json::array()}}));
      EXPECT_EQ(etat.ouverture_en_attente, planning());
    } else {
      EXPECT_EQ(reponse.valeur, nullptr);
      EXPECT_FALSE(etat.ouverture_en_attente);
    }
  }
  ecrireFichier(planning(), "\xFF");
  ecrireFichier(configuration() / "dernier_fichier.txt", planning().string());
  EXPECT_TRUE(echoueAvec(appeler("rouvrir_dernier"), "ce n'est pas un fichier texte (UTF-8)"));
}

TEST_F(CommandesFichiersTest, ConfirmerUneDemonstrationLibereLeFichierCourant) {
  const auto demonstration = racine() / "Applications" / "demonstration.tessel";
  ecrireFichier(planning(), "{}");
  ecrireFichier(demonstration, "{\"demo\":true}");
  adopter(planning());

  ASSERT_TRUE(ouvrir(demonstration).reussie);
  EXPECT_TRUE(reussitAvec(confirmer(true), nullptr));
  EXPECT_FALSE(etat.fichier_courant);
  EXPECT_FALSE(std::filesystem::exists(verrouDe(planning())));
  EXPECT_FALSE(std::filesystem::exists(verrouDe(demonstration)));
  EXPECT_EQ(memoire("dernier_fichier.txt"), planning().string());
  EXPECT_EQ(memoire("dossier_plannings.txt"), demonstration.parent_path().string());

  EXPECT_TRUE(echoueAvec(enregistrer("{}"), AUCUN_FICHIER));
  EXPECT_EQ(lireFichier(demonstration), "{\"demo\":true}");
}

TEST_F(CommandesFichiersTest, EnregistrerEcritLeFichierCourantApresSesCopies) {
  EXPECT_TRUE(echoueAvec(enregistrer("{}"), AUCUN_FICHIER));
  ecrireFichier(planning(), "avant");
  adopter(planning());
  // A save neither reads nor rewrites the lock file.
  ecrireFichier(verrouDe(planning()), "modifié à la main");

  EXPECT_TRUE(reussitAvec(enregistrer("après", "2024-05-13_09"), "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "après");
  EXPECT_EQ(lireFichier(verrouDe(planning())), "modifié à la main");
  const auto copies = plannings() / "Équipe.tessel.sauvegardes";
  EXPECT_EQ(entrees(copies), (std::vector<std::string>{"Équipe_2024-05-13_09.tessel", "Équipe_jour_2024-05-13.tessel"}));
  EXPECT_EQ(lireFichier(copies / "Équipe_2024-05-13_09.tessel"), "avant");
  EXPECT_EQ(entrees(plannings()),
            (std::vector<std::string>{"Équipe.tessel", "Équipe.tessel.sauvegardes", "Équipe.tessel.verrou"}));

  // Deleted meanwhile: written again, no copy.
  std::filesystem::remove(planning());
  EXPECT_TRUE(reussitAvec(enregistrer("recréé", "2024-05-13_10"), "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "recréé");
  EXPECT_EQ(entrees(copies).size(), 2u);
}

TEST_F(CommandesFichiersTest, EnregistrerRefuseSansRienEcrire) {
  ecrireFichier(planning(), "avant");
  adopter(planning());
  const auto copies = plannings() / "Équipe.tessel.sauvegardes";
  const std::pair<std::string, std::string> cas[] = {
      {"2024-05-13 09", "copie de sauvegarde impossible : horodatage invalide"},
      {"2024-05-13_9", "copie de sauvegarde impossible : horodatage invalide"},
      {"", "copie de sauvegarde impossible : horodatage invalide"},
  };
  for (const auto& [horodatage, erreur] : cas) EXPECT_TRUE(echoueAvec(enregistrer("après", horodatage), erreur));
  EXPECT_TRUE(echoueAvec(enregistrer(std::string(20971521, ' ')), "planning trop volumineux (plus de 20 Mo)"));
  EXPECT_EQ(lireFichier(planning()), "avant");
  EXPECT_FALSE(std::filesystem::exists(copies));

  // A copy that cannot be made aborts the save before the planning is touched.
  ecrireFichier(copies, "un fichier à la place du dossier");
  const Reponse copieImpossible = enregistrer("après");
  EXPECT_FALSE(copieImpossible.reussie);
  EXPECT_TRUE(copieImpossible.erreur.starts_with("copie de sauvegarde impossible : ")) << copieImpossible.erreur;
  EXPECT_EQ(lireFichier(planning()), "avant");

  // A planning whose state cannot be read is not taken for a deleted one:
  // overwriting it without its copies would lose the previous content.
  std::filesystem::remove(copies);
  {
    PanneAuRang panne(PanneAuRang::Appel::etat, 1, EIO);
    SubstitutionSysteme substitution(panne);
    EXPECT_TRUE(echoueAvec(enregistrer("après"), "copie de sauvegarde impossible : " + descriptionErreur(EIO)));
  }
  EXPECT_EQ(lireFichier(planning()), "avant");
  EXPECT_FALSE(std::filesystem::exists(copies));
}

TEST_F(CommandesFichiersTest, EnregistrerRapporteUnEchecDEcriture) {
  ecrireFichier(planning(), "avant");
  adopter(planning());
  // Ranks count the calls of the backups as well; the last rename is the planning's.
  PanneAuRang panne(PanneAuRang::Appel::renommer, 3, ENOSPC);
  SubstitutionSysteme substitution(panne);
  EXPECT_TRUE(echoueAvec(enregistrer("après"), "enregistrement impossible : " + descriptionErreur(ENOSPC)));
  EXPECT_EQ(lireFichier(planning()), "avant");
  EXPECT_FALSE(std::filesystem::exists(plannings() / "Équipe.tessel.tmp"));
}

TEST_F(CommandesFichiersTest, EnregistrerRefuseUnFichierModifieAilleurs) {
  struct Cas {
    const char* nom;
    std::function<void(const std::filesystem::path&)> modifier;
    std::optional<std::string> surDisque;  // the refused text; none when the save goes on
  };
  const auto remplacer = [](const std::string& texte, std::chrono::seconds decalage) {
    return [texte, decalage](const std::filesystem::path& p) {
      const auto date = std::filesystem::last_write_time(p);
      auto autre = p;
      autre += ".autre";
      ecrireFichier(autre, texte);
      std::filesystem::last_write_time(autre, date + decalage);
      std::filesystem::rename(autre, p);
    };
  };
  const Cas cas[] = {
      {"texte plus long", [](const auto& p) { ecrireFichier(p, "avant, modifié"); }, "avant, modifié"},
      {"même taille, autre date",
       [](const auto& p) {
         ecrireFichier(p, "AVANT");
         decalerDate(p, std::chrono::seconds(10));
       },
       "AVANT"},
      // Replaced as a whole, as another instance or a sync service does:
      // the same size and time do not hide the new file.
      {"remplacé, même taille et même date", remplacer("AVANT", std::chrono::seconds(0)), "AVANT"},
      {"remplacé par le même texte", remplacer("avant", std::chrono::seconds(5)), std::nullopt},
      {"date seule", [](const auto& p) { decalerDate(p, std::chrono::seconds(10)); }, std::nullopt},
      {"supprimé", [](const auto& p) { std::filesystem::remove(p); }, std::nullopt},
  };
  const auto copies = plannings() / "Équipe.tessel.sauvegardes";
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove_all(copies);
    ecrireFichier(planning(), "avant");
    adopter(planning());
    c.modifier(planning());
    if (c.surDisque) {
      EXPECT_TRUE(refuseCarModifie(enregistrer("après"), *c.surDisque));
      EXPECT_EQ(lireFichier(planning()), *c.surDisque);
      EXPECT_FALSE(std::filesystem::exists(copies));  // nothing written at all
    } else {
      EXPECT_TRUE(reussitAvec(enregistrer("après"), "Équipe.tessel"));
      EXPECT_EQ(lireFichier(planning()), "après");
    }
    // Whatever happened, the text now on disk is known: the next save is not
    // refused, and a change after it is.
    if (!c.surDisque) {
      EXPECT_TRUE(reussitAvec(enregistrer("encore"), "Équipe.tessel"));
      ecrireFichier(planning(), "d'ailleurs");
      EXPECT_TRUE(refuseCarModifie(enregistrer("après"), "d'ailleurs"));
    }
  }
}

TEST_F(CommandesFichiersTest, LeTexteConnuEstCeluiLuParLOuverture) {
  ecrireFichier(planning(), "lu");
  ASSERT_TRUE(ouvrir(planning()).reussie);
  ecrireFichier(planning(), "changé avant la confirmation");
  ASSERT_TRUE(reussitAvec(confirmer(), nullptr));
  EXPECT_TRUE(refuseCarModifie(enregistrer("après"), "changé avant la confirmation"));

  // Saved as: the text written is the known one, in the new file.
  const auto copie = plannings() / "Copie.tessel";
  ASSERT_TRUE(reussitAvec(enregistrerSous(copie, "v1"), "Copie.tessel"));
  EXPECT_TRUE(reussitAvec(enregistrer("v2"), "Copie.tessel"));
  EXPECT_TRUE(reussitAvec(enregistrer("v3"), "Copie.tessel"));
  ecrireFichier(copie, "v3 d'ailleurs");
  EXPECT_TRUE(refuseCarModifie(enregistrer("v4"), "v3 d'ailleurs"));
  EXPECT_EQ(lireFichier(copie), "v3 d'ailleurs");

  // A demonstration leaves no current file, hence nothing to compare.
  ASSERT_TRUE(ouvrir(planning()).reussie);
  ASSERT_TRUE(reussitAvec(confirmer(true), nullptr));
  EXPECT_TRUE(echoueAvec(enregistrer("v5"), AUCUN_FICHIER));
}

TEST_F(CommandesFichiersTest, EnregistrerRemplaceLeTexteRefuseQuIlNomme) {
  ecrireFichier(planning(), "base");
  adopter(planning());
  ecrireFichier(planning(), "leur version");
  const std::string leur = enHexadecimal(sha256("leur version"));
  // Refused again until the caller says which text it replaces: a caller
  // that ignores the refusal never overwrites the other's work.
  EXPECT_TRUE(refuseCarModifie(enregistrer("notre version"), "leur version"));
  EXPECT_TRUE(refuseCarModifie(enregistrer("notre version"), "leur version"));
  EXPECT_TRUE(refuseCarModifie(enregistrerEnRemplacant("fusion", enHexadecimal(sha256("base"))), "leur version"));

  // Changed again while the merge was made: that text is refused in turn.
  ecrireFichier(planning(), "leur deuxième version");
  EXPECT_TRUE(refuseCarModifie(enregistrerEnRemplacant("fusion", leur), "leur deuxième version"));
  EXPECT_TRUE(reussitAvec(enregistrerEnRemplacant("fusion", enHexadecimal(sha256("leur deuxième version"))),
                          "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "fusion");
  EXPECT_TRUE(reussitAvec(enregistrer("suite"), "Équipe.tessel"));  // ours now

  // Named by its digest, the replaced text is compared even when the file is
  // back to the one last written: the caller's text no longer replaces it.
  EXPECT_TRUE(refuseCarModifie(enregistrerEnRemplacant("autre", leur), "suite"));
  EXPECT_TRUE(reussitAvec(enregistrerEnRemplacant("recréé", nullptr), "Équipe.tessel"));  // null: not given
  std::filesystem::remove(planning());
  EXPECT_TRUE(reussitAvec(enregistrerEnRemplacant("après suppression", leur), "Équipe.tessel"));
  EXPECT_EQ(lireFichier(planning()), "après suppression");
  EXPECT_TRUE(echoueAvec(enregistrerEnRemplacant("x", 12), "enregistrer : l'argument « remplace » doit être un texte"));
}

TEST_F(CommandesFichiersTest, UnFichierModifieIlliblePourLaComparaisonNEstPasRemplace) {
  struct Cas {
    const char* nom;
    std::string surDisque;
    std::optional<PanneAuRang::Appel> panne;  // at the first such call, with EACCES
    std::string erreur;
  };
  const Cas cas[] = {
      {"ouverture refusée", "plus long que la base", PanneAuRang::Appel::ouvrir,
       "enregistrement impossible : lecture impossible : " + descriptionErreur(EACCES)},
      {"Windows-1252", "\xC9t\xE9 plus long", std::nullopt,
       "enregistrement impossible : ce n'est pas un fichier texte (UTF-8)"},
      {"plus de 20 Mio", std::string(20971521, ' '), std::nullopt,
       "enregistrement impossible : fichier trop volumineux (20480 Ko, maximum 20480 Ko)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ecrireFichier(planning(), "base");
    adopter(planning());
    ecrireFichier(planning(), c.surDisque);
    {
      std::optional<PanneAuRang> panne;
      std::optional<SubstitutionSysteme> substitution;
      if (c.panne) substitution.emplace(panne.emplace(*c.panne, 1, EACCES));
      EXPECT_TRUE(echoueAvec(enregistrer("après"), c.erreur));
    }
    EXPECT_EQ(lireFichier(planning()), c.surDisque);
    EXPECT_FALSE(std::filesystem::exists(plannings() / "Équipe.tessel.sauvegardes"));
  }
}

TEST_F(CommandesFichiersTest, UnEchecApresLeRenommageLaisseNotreTexteConnu) {
  ecrireFichier(planning(), "avant");
  adopter(planning());
  ASSERT_TRUE(reussitAvec(enregistrer("v1"), "Équipe.tessel"));  // this hour's copies now exist
  {
    // The second flush of the write is the folder's, after the rename.
    PanneAuRang panne(PanneAuRang::Appel::synchroniser, 2, EIO);
    SubstitutionSysteme substitution(panne);
    EXPECT_TRUE(echoueAvec(enregistrer("v2"), "enregistrement impossible : " + descriptionErreur(EIO)));
  }
  ASSERT_EQ(lireFichier(planning()), "v2");
  EXPECT_TRUE(reussitAvec(enregistrer("v3"), "Équipe.tessel"));
}

TEST_F(CommandesFichiersTest, RelireDonneLeTexteQuUnAutreALaisse) {
  const auto relire = [&](const std::optional<std::string>& connue = std::nullopt) {
    return appeler("relire_fichier", connue ? json{{"connue", *connue}} : json::object());
  };
  EXPECT_TRUE(reussitAvec(relire(), nullptr));  // no current file
  ecrireFichier(planning(), "{\"a\":1}");
  adopter(planning());
  EXPECT_TRUE(reussitAvec(relire(), nullptr));  // the text opened
  ASSERT_TRUE(enregistrer("{\"a\":2}").reussie);
  EXPECT_TRUE(reussitAvec(relire(), nullptr));  // our own write

  // Another writer's text, by a rename over the file as sync engines do.
  ecrireFichier(plannings() / "ailleurs", "{\"a\":3}");
  std::filesystem::rename(plannings() / "ailleurs", planning());
  const nlohmann::ordered_json attendu = {{"contenu", "{\"a\":3}"}, {"empreinte", enHexadecimal(sha256("{\"a\":3}"))}};
  EXPECT_TRUE(reussitAvec(relire(), attendu));
  EXPECT_TRUE(reussitAvec(relire(), attendu));  // told again until the page has it
  EXPECT_TRUE(reussitAvec(relire(attendu.at("empreinte").get<std::string>()), nullptr));
  // Relire never makes that text ours: a save still has to name it.
  EXPECT_TRUE(refuseCarModifie(enregistrer("{\"a\":4}"), "{\"a\":3}"));

  // Our own text again with a new time only: nothing to tell, and known from now on.
  ecrireFichier(planning(), "{\"a\":2}");
  decalerDate(planning(), std::chrono::seconds(5));
  EXPECT_TRUE(reussitAvec(relire(), nullptr));
  EXPECT_TRUE(reussitAvec(enregistrer("{\"a\":5}"), "Équipe.tessel"));

  std::filesystem::remove(planning());
  EXPECT_TRUE(reussitAvec(relire(), nullptr));  // gone: written again by the next save
  EXPECT_TRUE(echoueAvec(appeler("relire_fichier", {{"connue", 3}}), "relire_fichier : l'argument « connue » doit être un texte"));
}

TEST_F(CommandesFichiersTest, EnregistrerSousProposeUnNomNettoye) {
  const std::pair<std::string, std::string> cas[] = {
      {"Équipe", "Équipe.tessel"},
      {"../../etc/passwd", "etc passwd.tessel"},
      {"///", "planning.tessel"},
      {"", "planning.tessel"},
      {std::string(100, 'n'), std::string(70, 'n') + ".tessel"},
  };
  for (const auto& [propose, nom] : cas) {
    EXPECT_TRUE(reussitAvec(enregistrerSous(std::nullopt, "{}", propose), nullptr));  // cancelled
    const auto demande = dialogues.demandes().back();
    EXPECT_EQ(demande.sorte, DialoguesScriptes::Sorte::enregistrer);
    EXPECT_EQ(demande.titre, "Enregistrer le planning");
    EXPECT_EQ(demande.filtre.nom, "Planning Tessel'");
    EXPECT_EQ(demande.nomPropose, nom);
  }
  EXPECT_FALSE(etat.fichier_courant);
  EXPECT_EQ(entrees(plannings()), std::vector<std::string>{});
}

TEST_F(CommandesFichiersTest, EnregistrerSousImposeLExtension) {
  const std::pair<std::string, std::string> cas[] = {
      {"rapport.json", "rapport.tessel"},
      {"note", "note.tessel"},
      {"Bilan.TESSEL", "Bilan.tessel"},
      {"a.b.tessel", "a.b.tessel"},
      {".tessel", ".tessel.tessel"},
  };
  for (const auto& [choisi, ecrit] : cas) {
    SCOPED_TRACE(choisi);
    EXPECT_TRUE(reussitAvec(enregistrerSous(plannings() / choisi, "{\"n\":1}"), ecrit));
    EXPECT_EQ(lireFichier(plannings() / ecrit), "{\"n\":1}");
    EXPECT_EQ(etat.fichier_courant, plannings() / ecrit);
  }
}

TEST_F(CommandesFichiersTest, EnregistrerSousNeRemplacePasEnSilenceLeFichierDUnAutreNom) {
  ecrireFichier(plannings() / "rapport.tessel", "à garder");
  const Reponse reponse = enregistrerSous(plannings() / "rapport", "{}");
  EXPECT_TRUE(echoueAvec(reponse, "enregistrement impossible : le fichier « rapport.tessel » existe déjà ; "
                                  "choisissez ce nom dans la fenêtre d'enregistrement pour le remplacer"));
  EXPECT_EQ(lireFichier(plannings() / "rapport.tessel"), "à garder");
  EXPECT_FALSE(etat.fichier_courant);
  // Chosen by that very name, the dialog has confirmed the overwrite.
  EXPECT_TRUE(reussitAvec(enregistrerSous(plannings() / "rapport.tessel", "{}"), "rapport.tessel"));
  EXPECT_EQ(lireFichier(plannings() / "rapport.tessel"), "{}");
}

TEST_F(CommandesFichiersTest, EnregistrerSousChangeDeFichierCourantEtDeVerrou) {
  ecrireFichier(planning(), "{}");
  adopter(planning());
  const auto ailleurs = racine() / "Ailleurs";
  std::filesystem::create_directories(ailleurs);
  ecrireFichier(plannings() / "Autre.tessel", "{}");
  ASSERT_TRUE(ouvrir(plannings() / "Autre.tessel").reussie);  // pending, untouched by the save-as

  EXPECT_TRUE(reussitAvec(enregistrerSous(ailleurs / "Copie.tessel", "{\"copie\":1}"), "Copie.tessel"));
  EXPECT_EQ(dialogues.demandes().back().dossierDepart, plannings());
  EXPECT_EQ(etat.fichier_courant, ailleurs / "Copie.tessel");
  EXPECT_EQ(etat.ouverture_en_attente, plannings() / "Autre.tessel");
  EXPECT_FALSE(std::filesystem::exists(verrouDe(planning())));
  EXPECT_EQ(lireFichier(verrouDe(ailleurs / "Copie.tessel")), identiteVerrou());
  EXPECT_EQ(memoire("dernier_fichier.txt"), (ailleurs / "Copie.tessel").string());
  EXPECT_EQ(memoire("dossier_plannings.txt"), ailleurs.string());
  EXPECT_EQ(entrees(ailleurs), (std::vector<std::string>{"Copie.tessel", "Copie.tessel.verrou"}));

  EXPECT_TRUE(reussitAvec(enregistrer("{\"copie\":2}"), "Copie.tessel"));
  EXPECT_EQ(lireFichier(ailleurs / "Copie.tessel"), "{\"copie\":2}");
  EXPECT_EQ(lireFichier(planning()), "{}");
}

TEST_F(CommandesFichiersTest, EnregistrerSousEnEchecLaisseLEtatInchange) {
  ecrireFichier(planning(), "{}");
  adopter(planning());
  EXPECT_TRUE(echoueAvec(enregistrerSous(racine() / "absent" / "x.tessel", "{}"),
                         "enregistrement impossible : " + descriptionErreur(ENOENT)));
  EXPECT_EQ(etat.fichier_courant, planning());
  EXPECT_EQ(lireFichier(verrouDe(planning())), identiteVerrou());
  EXPECT_EQ(memoire("dernier_fichier.txt"), planning().string());

  const size_t demandes = dialogues.demandes().size();
  EXPECT_TRUE(echoueAvec(enregistrerSous(plannings() / "gros.tessel", std::string(20971521, ' ')),
                         "planning trop volumineux (plus de 20 Mo)"));
  EXPECT_EQ(dialogues.demandes().size(), demandes);  // refused before any dialog
}

TEST_F(CommandesFichiersTest, SeulesLesCommandesADialogueOntLeurFil) {
  for (const char* commande : {"ouvrir", "enregistrer_sous"}) EXPECT_TRUE(repartiteur.avecDialogue(commande));
  for (const char* commande : {"rouvrir_dernier", "confirmer_ouverture", "abandonner_ouverture", "enregistrer"}) {
    EXPECT_TRUE(repartiteur.existe(commande));
    EXPECT_FALSE(repartiteur.avecDialogue(commande));
  }
}

// Checks, at each dialog and at each rename, that the process mutex is free.
struct MutexLibre final : Dialogues, Systeme {
  explicit MutexLibre(Etat& e) : etat(e) {}
  Etat& etat;
  std::vector<std::filesystem::path> reponses;
  int occupe = 0;

  // From another thread: try_lock by the owning thread would be undefined.
  void verifier() {
    std::thread([this] {
      if (etat.mutex.try_lock()) etat.mutex.unlock();
      else ++occupe;
    }).join();
  }
  std::optional<std::filesystem::path> suivante() {
    verifier();
    auto reponse = reponses.front();
    reponses.erase(reponses.begin());
    return reponse;
  }
  std::optional<std::filesystem::path> choisirFichierAOuvrir(const std::string&, const FiltreFichiers&,
                                                             const std::optional<std::filesystem::path>&) override {
    return suivante();
  }
  std::optional<std::filesystem::path> choisirFichierAEnregistrer(
      const std::string&, const FiltreFichiers&, const std::string&,
      const std::optional<std::filesystem::path>&) override {
    return suivante();
  }
  std::optional<std::filesystem::path> choisirDossier(const std::string&,
                                                      const std::optional<std::filesystem::path>&) override {
    return suivante();
  }
  int renommer(const char* source, const char* cible) override {
    if (std::string_view(cible).ends_with(".tessel")) verifier();
    return Systeme::renommer(source, cible);
  }
};

TEST_F(CommandesFichiersTest, LeMutexNEstTenuNiPendantUnDialogueNiPendantUneEcriture) {
  MutexLibre sonde(etat);
  Repartiteur sonde_repartiteur;
  enregistrerCommandesFichiers(sonde_repartiteur, etat, sonde);
  SubstitutionSysteme substitution(sonde);
  ecrireFichier(planning(), "{}");
  sonde.reponses = {planning(), plannings() / "Copie.tessel"};

  ASSERT_TRUE(sonde_repartiteur.appeler("ouvrir", nullptr).reussie);
  ASSERT_TRUE(sonde_repartiteur.appeler("confirmer_ouverture", {{"demonstration", false}}).reussie);
  ASSERT_TRUE(sonde_repartiteur.appeler("enregistrer", {{"contenu", "{}"}, {"horodatage", "2024-05-13_09"}}).reussie);
  ASSERT_TRUE(sonde_repartiteur.appeler("enregistrer_sous", {{"contenu", "{}"}, {"nomPropose", "Copie"}}).reussie);
  EXPECT_EQ(sonde.occupe, 0);
}

}  // namespace
}  // namespace tessel
