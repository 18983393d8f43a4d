/*
 * Exercises the lock file that sits beside a document, using real files in the fixture's folder.
 * The text from identiteVerrou links the operations: prendreVerrou writes it, inspecterVerrou
 * reports nothing when it finds it, and libererVerrou deletes the file only when it matches. That
 * text is read from the environment, so the variables must stay the same between taking a lock and
 * releasing it.
 */
#include "fichiers/verrous.hpp"
#include "outils_fichiers_test.hpp"

#include <unistd.h>

namespace tessel {
namespace {

using essais_fichiers::ecrireFichier;
using essais_fichiers::Environnement;
using essais_fichiers::lireFichier;

// Two instances run by the same user on the same machine differ only by this process number.
const std::string PROCESSUS = " (processus " + std::to_string(::getpid()) + ")";

TEST(VerrousTest, IdentiteSelonLEnvironnement) {
  using Valeur = std::optional<std::string>;
  struct Cas {
    Valeur username, user, computername, hostname;
    std::string identite;
  };
  // USERNAME wins over USER and COMPUTERNAME over HOSTNAME, each half being chosen separately.
  // With all four unset, the user half is empty and the machine half becomes "ce poste".
  const Cas cas[] = {
      {"marie", "m", "POSTE-1", "hote", "marie@POSTE-1"},
      {std::nullopt, "jean", std::nullopt, "hote", "jean@hote"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "@ce poste"},
      {"\xFF", "jean", "\xFE", "hote", "jean@hote"},  // not valid UTF-8: not counted
      {"", "jean", "", "hote", "@"},                   // set but empty: counted
  };
  for (const Cas& c : cas) {
    Environnement a("USERNAME", c.username), b("USER", c.user), d("COMPUTERNAME", c.computername),
        e("HOSTNAME", c.hostname);
    EXPECT_EQ(identiteVerrou(), c.identite + PROCESSUS);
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
  // A blank lock still counts as someone else's and yields an empty string, which differs from
  // nullopt. Blanks around our own identity are ignored, and 1025 bytes is already too long to be
  // reported.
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
    // Drops the file left by the previous case, so that a case without content really starts with
    // no lock.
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
  // The link occupies the lock's own path, so a plain open for writing would go through it and
  // overwrite the target.
  std::filesystem::create_symlink(autre, verrou());
  prendreVerrou(planning());
  EXPECT_EQ(lireFichier(autre), "à ne pas toucher");
  // Removes the directory entry itself, link or file, so the release below finds nothing.
  std::filesystem::remove(verrou());

  libererVerrou(planning());  // nothing to release: ignored
  prendreVerrou(racine() / "absent" / "x.tessel");  // folder missing: ignored
  EXPECT_FALSE(std::filesystem::exists(racine() / "absent"));
}

TEST_F(VerrouFichierTest, NotreVerrouEstReconnuQuandNotreNomCommenceParUnBlanc) {
  // Since inspection ignores blanks around the file's text, " jean@..." must still match an
  // identity that itself begins with a space.
  for (const char* utilisateur : {" jean", "\tjean", "\n"}) {
    SCOPED_TRACE(utilisateur);
    Environnement nom("USERNAME", utilisateur);
    prendreVerrou(planning());
    EXPECT_EQ(inspecterVerrou(planning()), std::nullopt);
    libererVerrou(planning());
    EXPECT_FALSE(std::filesystem::exists(verrou()));
  }
}

}  // namespace
}  // namespace tessel
