#include "fichiers/empreinte.hpp"
#include "fichiers/identite.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

TEST(EmpreinteTest, VecteursDeReference) {
  struct Cas {
    const char* nom;
    std::string octets;
    const char* attendu;
  };
  const Cas cas[] = {
      {"vide", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"896 bits",
       "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {"un million de a", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // Around the block size: the length still fits the last block at 55
      // bytes, needs a second one from 56, and a full block has its padding
      // in a block of its own.
      {"55 octets", std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
      {"56 octets", std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
      {"63 octets", std::string(63, 'x'), "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2"},
      {"64 octets", std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
      {"65 octets", std::string(65, 'x'), "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9"},
      // Bytes above 0x7F, which a signed char would turn negative.
      {"octets hauts", "\xC3\x89quipe d\xE2\x80\x99\xC3\xA9t\xC3\xA9\xFF",
       "06f46f3e9f96421b0880929a26b090d40c1f4b1bc025e9168bb8695a12376d2d"},
      // A NUL is a byte like another, never the end of the text.
      {"octet nul", std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
  };
  for (const Cas& c : cas) EXPECT_EQ(enHexadecimal(sha256(c.octets)), c.attendu) << c.nom;
}

// The digest the host keeps of a planning it reads is the one the system's
// own tool gives for the file.
TEST(EmpreinteTest, PlanningLuCommeSha256sum) {
  for (const char* nom : {"demonstration-atelier.tessel", "demonstration-studio.tessel"}) {
    const std::string chemin = std::string(DOSSIER_SOURCES) + "/demonstrations/" + nom;
    gchar* sortie = nullptr;
    gint statut = 0;
    GError* erreur = nullptr;
    const gchar* argv[] = {"sha256sum", chemin.c_str(), nullptr};
    ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                             &sortie, nullptr, &statut, &erreur))
        << (erreur != nullptr ? erreur->message : "");
    const std::string ligne = sortie;
    g_free(sortie);
    ASSERT_TRUE(g_spawn_check_wait_status(statut, nullptr)) << ligne;

    const LectureIdentifiee lue = lireTexteIdentifie(chemin, 20971520);
    ASSERT_TRUE(lue.lecture.reussie) << lue.lecture.erreur.enJson().dump();
    EXPECT_EQ(enHexadecimal(lue.identite.empreinte), ligne.substr(0, 64)) << nom;
  }
}

}  // namespace
}  // namespace tessel
