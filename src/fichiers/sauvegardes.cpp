#include "fichiers/sauvegardes.hpp"

#include "fichiers/ecriture.hpp"
#include "fichiers/parcours.hpp"
#include "fichiers/systeme.hpp"
#include "fichiers/utf8.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

namespace tessel {
namespace {

constexpr std::string_view extensionCopie = ".tessel";
constexpr std::string_view prefixeJour = "jour_";
constexpr std::string_view prefixeAvantRestauration = "avant-restauration_";

bool estChiffre(char c) { return c >= '0' && c <= '9'; }

// Digits everywhere but at the given separator positions.
bool aLaForme(std::string_view texte, std::string_view modele) {
  if (texte.size() != modele.size()) return false;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    // In the model, '9' stands for any ASCII digit and other characters for themselves. Values are
    // not checked: "2024-99-99" has the shape of a date.
    if (modele[i] == '9' ? !estChiffre(texte[i]) : texte[i] != modele[i]) return false;
  }
  return true;
}

// Whether an entry of the folder is a regular file, by its type when the
// listing gives it, else by its own metadata (links not followed).
bool estFichierCopie(const std::filesystem::path& dossier, const dirent& entree) {
  if (entree.d_type == DT_REG) return true;
  // Some file systems give no type in the listing; only then is the extra metadata call made.
  if (entree.d_type != DT_UNKNOWN) return false;
  struct stat infos {};
  return systeme().etatLien((dossier / entree.d_name).c_str(), &infos) == 0 && S_ISREG(infos.st_mode);
}

// An unreadable size gives 0, so the copy stays in the listing.
std::uintmax_t tailleDe(const std::filesystem::path& chemin) {
  struct stat infos {};
  if (systeme().etatLien(chemin.c_str(), &infos) != 0) return 0;
  return static_cast<std::uintmax_t>(infos.st_size);
}

// The whole file, however large: a backup must hold all of the planning. Its
// permissions come along, so that a copy is no more readable than its source.
// Opened without waiting: what is not a regular file is refused.
std::optional<Echec> copierFichier(const std::filesystem::path& source, const std::filesystem::path& copie) {
  const int fd = systeme().ouvrir(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return echecSysteme("lecture_impossible", source, errno);
  struct stat infos {};
  std::optional<Echec> erreur;
  if (systeme().etatOuvert(fd, &infos) != 0) erreur = echecSysteme("lecture_impossible", source, errno);
  else if (!S_ISREG(infos.st_mode)) erreur = pasUnFichier(source, infos.st_mode);
  else erreur = copierAtomiquement(copie, fd, infos.st_mode & 0777);
  systeme().fermer(fd);
  return erreur;
}

}  // namespace

bool estHorodatageHeure(std::string_view texte) { return aLaForme(texte, "9999-99-99_99"); }

bool estHorodatagePrecis(std::string_view texte) { return aLaForme(texte, "9999-99-99_99-99-99"); }

bool estDateCopie(std::string_view texte) { return aLaForme(texte, "9999-99-99"); }

std::string_view nomSorte(SorteCopie sorte) {
  switch (sorte) {
    case SorteCopie::heure: return "heure";
    case SorteCopie::jour: return "jour";
    case SorteCopie::avant_restauration: return "avant_restauration";
  }
  return "";
}

// These are numbers of copies, not spans of time: 24 hourly copies may cover weeks. A new kind
// needs its own case, because the final 0 would have faireCopie delete every copy of that kind,
// including the one just made.
std::size_t copiesGardees(SorteCopie sorte) {
  switch (sorte) {
    case SorteCopie::heure: return 24;
    case SorteCopie::jour: return 30;
    case SorteCopie::avant_restauration: return 10;
  }
  return 0;
}

// The suffix is added to the name itself: "/x/plan.tessel" gives "/x/plan.tessel.sauvegardes".
// Plannings that differ only by extension therefore have separate folders.
std::filesystem::path dossierSauvegardes(const std::filesystem::path& planning) {
  std::filesystem::path dossier = planning;
  dossier += ".sauvegardes";
  return dossier;
}

std::string radicalCopies(const std::filesystem::path& planning) {
  // path::stem keeps a name that begins with its only dot whole (".tessel").
  const std::string radical = planning.filename().stem().native();
  if (radical.empty() || !estUtf8(radical)) return "planning";
  return radical;
}

// "plan" with the daily kind and "2024-05-06" gives "plan_jour_2024-05-06.tessel".
std::string nomCopie(std::string_view radical, SorteCopie sorte, std::string_view quand) {
  std::string nom(radical);
  nom += '_';
  if (sorte == SorteCopie::jour) nom += prefixeJour;
  if (sorte == SorteCopie::avant_restauration) nom += prefixeAvantRestauration;
  nom += quand;
  nom += extensionCopie;
  return nom;
}

std::optional<Sauvegarde> reconnaitreCopie(std::string_view radical, std::string_view nom) {
  const std::size_t debut = radical.size() + 1;
  // The length test comes first: it makes the index `radical.size()` valid and keeps the
  // subtraction below from wrapping. For "plan_2024-05-06_14.tessel", `debut` is 5 and the middle
  // part is 25 - 5 - 7 = 13 characters.
  if (nom.size() < debut + extensionCopie.size() || !nom.starts_with(radical) || nom[radical.size()] != '_' ||
      !nom.ends_with(extensionCopie)) {
    return std::nullopt;
  }
  const std::string_view milieu = nom.substr(debut, nom.size() - debut - extensionCopie.size());
  // A middle part that announces a kind is judged as that kind only.
  if (milieu.starts_with(prefixeJour)) {
    const std::string_view date = milieu.substr(prefixeJour.size());
    if (!estDateCopie(date)) return std::nullopt;
    return Sauvegarde{std::string(nom), SorteCopie::jour, std::string(date)};
  }
  if (milieu.starts_with(prefixeAvantRestauration)) {
    const std::string_view horodatage = milieu.substr(prefixeAvantRestauration.size());
    if (!estHorodatagePrecis(horodatage)) return std::nullopt;
    return Sauvegarde{std::string(nom), SorteCopie::avant_restauration, std::string(horodatage)};
  }
  if (!estHorodatageHeure(milieu)) return std::nullopt;
  return Sauvegarde{std::string(nom), SorteCopie::heure, std::string(milieu)};
}

void ordonnerCopies(std::vector<Sauvegarde>& copies) {
  // std::string compares its bytes as unsigned char.
  std::stable_sort(copies.begin(), copies.end(), [](const Sauvegarde& a, const Sauvegarde& b) {
    // Stamps have fixed widths with the year first, so text order is time order. Across kinds, a
    // longer stamp ranks as newer than its own prefix: "2024-05-06_14" comes before "2024-05-06".
    if (a.quand != b.quand) return a.quand > b.quand;
    return a.nom > b.nom;
  });
}

ListeCopies listerCopies(const std::filesystem::path& planning) {
  ListeCopies liste;
  const std::filesystem::path dossier = dossierSauvegardes(planning);
  // Only a folder that is not there, or an entry that is no folder, means no
  // copies; a folder that cannot be examined must not pass for an empty one.
  struct stat infos {};
  if (systeme().etat(dossier.c_str(), &infos) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) liste.erreur = echecSysteme("lecture_impossible", dossier, errno);
    return liste;
  }
  if (!S_ISDIR(infos.st_mode)) return liste;

  const std::string radical = radicalCopies(planning);
  liste.erreur = parcourirDossier(dossier, [&](const dirent& entree) {
    const std::string_view nom = entree.d_name;
    if (!estUtf8(nom) || !estFichierCopie(dossier, entree)) return;
    if (auto copie = reconnaitreCopie(radical, nom)) {
      copie->taille = tailleDe(dossier / copie->nom);
      liste.copies.push_back(std::move(*copie));
    }
  });
  if (liste.erreur) {
    liste.copies.clear();
    return liste;
  }
  ordonnerCopies(liste.copies);
  return liste;
}

namespace {

// Deletes the oldest copies of `sorte` beyond its number kept.
std::optional<Echec> elaguer(const std::filesystem::path& planning, SorteCopie sorte) {
  const std::filesystem::path dossier = dossierSauvegardes(planning);
  ListeCopies liste = listerCopies(planning);
  if (liste.erreur) return liste.erreur;
  // The listing is newest first, and a kind and a stamp make one name: the
  // copies of this kind past the number kept are its oldest, removed oldest first.
  std::erase_if(liste.copies, [sorte](const Sauvegarde& copie) { return copie.sorte != sorte; });
  for (std::size_t i = liste.copies.size(); i > copiesGardees(sorte); --i) {
    const std::filesystem::path ancienne = dossier / liste.copies[i - 1].nom;
    if (systeme().supprimer(ancienne.c_str()) != 0) return echecSysteme("suppression_impossible", ancienne, errno);
  }
  return std::nullopt;
}

// What `copier` did: its failure, or the copy it made (none when one of that
// name stood there already).
struct CopieFaite {
  std::optional<Echec> erreur;
  std::optional<std::filesystem::path> copie;
};

// `faireCopie`; `jumelle`, when given, is a copy of the planning that this
// same save made a moment ago: the new one is then a second name of it,
// which costs no copy (a file system without hard links gets a copy). The
// copies are never written in place, so the two names never part in content.
CopieFaite copier(const std::filesystem::path& planning, const std::string& nom, SorteCopie sorte,
                  const std::optional<std::filesystem::path>& jumelle) {
  const std::filesystem::path dossier = dossierSauvegardes(planning);
  if (auto erreur = creerDossiers(dossier)) return {erreur, std::nullopt};

  const std::filesystem::path copie = dossier / nom;
  struct stat infos {};
  if (systeme().etatLien(copie.c_str(), &infos) == 0) return {};
  if (errno != ENOENT) return {echecSysteme("lecture_impossible", copie, errno), std::nullopt};

  // What an earlier copy killed halfway left: the folder is ours, and only
  // copies of this planning are written into it.
  const std::string debut = radicalCopies(planning) + "_";
  supprimerTemporairesAbandonnes(dossier, [&debut](std::string_view cible) { return cible.starts_with(debut); });

  if (!jumelle || nommerAussi(*jumelle, copie)) {
    if (auto erreur = copierFichier(planning, copie)) return {erreur, std::nullopt};
  }
  return {elaguer(planning, sorte), copie};
}

}  // namespace

std::optional<Echec> faireCopie(const std::filesystem::path& planning, const std::string& nom, SorteCopie sorte) {
  return copier(planning, nom, sorte, std::nullopt).erreur;
}

std::optional<Echec> copiesAvantEnregistrement(const std::filesystem::path& planning, std::string_view horodatage) {
  if (!estHorodatageHeure(horodatage)) return Echec{"horodatage_invalide"}.avec("horodatage", std::string(horodatage));
  // Nothing to keep when the planning is not on disk (yet, or any more).
  struct stat infos {};
  if (systeme().etat(planning.c_str(), &infos) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return echecSysteme("lecture_impossible", planning, errno);
  }
  const std::string radical = radicalCopies(planning);
  const CopieFaite jour = copier(planning, nomCopie(radical, SorteCopie::jour, horodatage.substr(0, 10)),
                                 SorteCopie::jour, std::nullopt);
  if (jour.erreur) return jour.erreur;
  // The first save of a day is the first of its hour too: both copies hold
  // the same text.
  return copier(planning, nomCopie(radical, SorteCopie::heure, horodatage), SorteCopie::heure, jour.copie).erreur;
}

std::optional<Echec> copieAvantRestauration(const std::filesystem::path& planning, std::string_view horodatage) {
  if (!estHorodatagePrecis(horodatage)) return Echec{"horodatage_invalide"}.avec("horodatage", std::string(horodatage));
  struct stat infos {};
  if (systeme().etat(planning.c_str(), &infos) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return echecSysteme("lecture_impossible", planning, errno);
  }
  return faireCopie(planning, nomCopie(radicalCopies(planning), SorteCopie::avant_restauration, horodatage),
                    SorteCopie::avant_restauration);
}

}  // namespace tessel
