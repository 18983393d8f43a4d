#include "fichiers/verrous.hpp"
#include "outils_fichiers_test.hpp"

#include <glib.h>
#include <unistd.h>

namespace tessel {
namespace {

using essais_fichiers::ecrireFichier;
using essais_fichiers::Environnement;
using essais_fichiers::lireFichier;

const std::string PROCESSUS = " (processus " + std::to_string(::getpid()) + ")";

TEST(VerrousTest, IdentiteComposeeDeNomsJamaisVides) {
  struct Cas {
    std::string utilisateur, poste, identite;
  };
  const Cas cas[] = {
      {"marie", "poste-1", "marie@poste-1 (processus 42)"},
      {"", "", "utilisateur inconnu@ce poste (processus 42)"},
      {" \t", "\n", "utilisateur inconnu@ce poste (processus 42)"},
      // Trimmed, so that our own lock, read back trimmed, is recognised.
      {" jean ", " hote\n", "jean@hote (processus 42)"},
      {"j\xFF", "h\xFE", "j\uFFFD@h\uFFFD (processus 42)"},
  };
  for (const Cas& c : cas) EXPECT_EQ(composerIdentite(c.utilisateur, c.poste, 42), c.identite) << c.utilisateur;
}

TEST(VerrousTest, IdentiteDesNomsDuSystemeQuelQueSoitLEnvironnement) {
  const std::string attendue = composerIdentite(g_get_user_name(), g_get_host_name(), ::getpid());
  for (const std::optional<std::string> valeur : {std::optional<std::string>(), std::optional<std::string>("autre")}) {
    Environnement a("USERNAME", valeur), b("USER", valeur), d("COMPUTERNAME", valeur), e("HOSTNAME", valeur);
    const std::string identite = identiteVerrou();
    EXPECT_EQ(identite, attendue);
    EXPECT_EQ(identite.find("@ce poste"), std::string::npos) << identite;
    EXPECT_NE(identite.find('@'), 0u) << identite;
  }
}

class VerrouFichierTest : public essais_fichiers::DossierTemporaire {
 protected:
  std::filesystem::path planning() const { return racine() / "Équipe.tessel"; }
  std::filesystem::path verrou() const { return racine() / "Équipe.tessel.verrou"; }
};

TEST_F(VerrouFichierTest, InspecterRapporteLeVerrouDesAutres) {
  struct Cas {
    const char* nom;
    std::optional<std::string> contenu;  // none: no lock file
    std::optional<std::string> rapport;
  };
  const Cas cas[] = {
      {"aucun verrou", std::nullopt, std::nullopt},
      {"autre instance", "marie@poste-2 (processus 4242)\n", "marie@poste-2 (processus 4242)"},
      {"verrou blanc", "   ", ""},
      {"le nôtre", " " + identiteVerrou() + "\r\n", std::nullopt},
      {"illisible (non UTF-8)", "\xFF\xFE", std::nullopt},
      {"trop long", std::string(1025, 'x'), std::nullopt},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::filesystem::remove(verrou());
    if (c.contenu) ecrireFichier(verrou(), *c.contenu);
    EXPECT_EQ(inspecterVerrou(planning()), c.rapport);
    if (c.contenu) {
      EXPECT_EQ(lireFichier(verrou()), *c.contenu);  // inspecting never writes
    }
  }
}

TEST_F(VerrouFichierTest, PrendreEcraseLeVerrouEtLibererNeSupprimeQueLeNotre) {
  ecrireFichier(verrou(), "marie@poste-2 (processus 4242)");
  libererVerrou(planning());
  EXPECT_EQ(lireFichier(verrou()), "marie@poste-2 (processus 4242)");

  prendreVerrou(planning());
  EXPECT_EQ(lireFichier(verrou()), identiteVerrou());
  libererVerrou(planning());
  EXPECT_FALSE(std::filesystem::exists(verrou()));

  // A link under the lock's name is not followed: the file it points to keeps its content.
  const auto autre = racine() / "autre fichier";
  ecrireFichier(autre, "à ne pas toucher");
  std::filesystem::create_symlink(autre, verrou());
  prendreVerrou(planning());
  EXPECT_EQ(lireFichier(autre), "à ne pas toucher");
  std::filesystem::remove(verrou());

  libererVerrou(planning());  // nothing to release: ignored
  prendreVerrou(racine() / "absent" / "x.tessel");  // folder missing: ignored
  EXPECT_FALSE(std::filesystem::exists(racine() / "absent"));
}

TEST_F(VerrouFichierTest, NotreVerrouEstReconnuEtLibere) {
  prendreVerrou(planning());
  EXPECT_EQ(inspecterVerrou(planning()), std::nullopt);
  libererVerrou(planning());
  EXPECT_FALSE(std::filesystem::exists(verrou()));
}

}  // namespace
}  // namespace tessel
